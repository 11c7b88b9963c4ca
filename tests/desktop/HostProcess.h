#pragma once
// The orbisfall executable run as a user would, with a scratch folder of
// its own (its per-user data and its output) that goes with the object.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class HostProcess {
public:
    // `name` makes the scratch folder unique (with the process id).
    explicit HostProcess(std::string name) {
        for (char& c : name) c = (c == '/') ? '_' : c;
        m_dir = std::filesystem::temp_directory_path() / ("orbis_host_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
    }
    ~HostProcess() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // The host's exit code for the arguments (its output goes to a file).
    int run(const std::string& args) const {
        const std::string command = std::string("'") + ORBIS_HOST_EXE + "' --writable '" + (m_dir / "data").string() +
                                    "' " + args + " > '" + (m_dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The host, headless, on one view for `frames` frames of `size`
    // ("720x1280"), writing its last frame to `file` (an older file of that
    // name is removed first): its exit code.
    int screenshot(const std::string& view, const std::string& size, int frames, const std::string& file) const {
        std::filesystem::remove(file);
        return run("--headless --frames " + std::to_string(frames) + " --frame-size " + size + " --view " + view +
                   " --screenshot '" + file + "'");
    }
    std::string output() const {
        std::ifstream in(m_dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A file in the scratch folder.
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
};
