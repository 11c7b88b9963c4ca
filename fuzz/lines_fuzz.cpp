// Line tables over arbitrary bytes: the file's lines as the game reads
// them (Vesk_IO::file_get_lines), and the boss table built from them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "Vesk/Vesk_IO.h"

using fuzz::check;

// Writes the input to the scratch folder as a file and reads it back by its bare name, which
// resolves because scratchFolder has pointed the engine's search there first. The lines obtained
// are compared with the raw text, and the same file is then read as a boss table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(folder + "boss.txt", text.data(), text.size());

    std::vector<std::string> lines;
    const bool read = Vesk_IO::file_get_lines("boss.txt", lines);
    check(read == !text.empty(), "a file with bytes has lines");
    size_t kept = 0;
    for (const std::string& line : lines) {
        check(line.find_first_of("\r\n") == std::string::npos, "no line holds a line end");
        check(text.find(line) != std::string::npos, "every line is text of the file");
        kept += line.size();
    }
    // Catches text handed out twice, which the search above would miss: "a\nb" is 3 bytes and may
    // keep at most 2 here.
    check(kept <= text.size(), "the lines hold no more than the file");

    ConfigData::BossMap bosses;
    ConfigData::ReadBossConfigFile(bosses, "boss.txt");
    check(bosses.empty() || lines.size() >= 3, "a boss table needs a heading and two lines");
    for (const auto& entry : bosses) {
        check(entry.second != nullptr && entry.second->m_vecSkills.size() == 3, "every boss has three stages");
    }
    return 0;
}
