// The tool table reader over arbitrary text (a downloaded resource package
// can bring its own "tool.txt"): it must read no cell past its row and
// keep each row under its own id.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "GameData/ToolComponent.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    std::vector<std::string> lines;
    Vesk_IO::file_split_lines(std::string(reinterpret_cast<const char*>(data), size), lines);
    std::map<int, ToolConfigData> table;
    ToolComponent::ReadToolConfigLines(table, lines);
    if (table.size() + 1 > lines.size() && !table.empty()) {
        std::abort();
    }
    for (const auto& entry : table) {
        if (entry.first != entry.second.m_nId) {
            std::abort();
        }
    }
    return 0;
}
