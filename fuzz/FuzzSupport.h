#pragma once
// Shared by the fuzz targets that need more than a buffer: a check that
// stops the run with the input (libFuzzer keeps it as a crash artifact), a
// scratch folder of the process that the file readers are pointed at, and
// quiet engine logs.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fuzz {

inline void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// "/tmp/orbis-fuzz-<pid>/", made on first use, with the engine's resource
// root, search path and writable folder set to it (the writable folder is
// its "writable/" folder).
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        eng::Log::setQuiet(true);
        std::string path = "/tmp/orbis-fuzz-" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path + "writable");
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoots({path});
        files->setSearchPaths({""});
        files->setWritablePath(path + "writable/");
        std::atexit([] { std::filesystem::remove_all("/tmp/orbis-fuzz-" + std::to_string(::getpid()) + "/"); });
        return path;
    }();
    return folder;
}

inline void writeFile(const std::string& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    check(static_cast<bool>(out), "the scratch file is written");
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
