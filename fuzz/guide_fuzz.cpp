// The guide script reader over arbitrary text (a downloaded resource package
// can bring its own "guide.xml"): it must stay inside what it was given and
// keep only guides that can be played to their end, whose steps carry the
// ids 1 to their number.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Guide/GuideScene.h"
#include "base/Log.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    const std::vector<Guide> guides =
        GuideScene::parseScript(std::string(reinterpret_cast<const char*>(data), size), "guide.xml");
    for (const Guide& guide : guides) {
        std::vector<int> ids;
        for (const Guide_Node& step : guide.m_vNodes) {
            ids.push_back(step.m_nStep);
            check(step.m_pBoard == nullptr || step.m_vMaskNames.empty());
        }
        std::sort(ids.begin(), ids.end());
        check(!ids.empty());
        for (size_t i = 0; i < ids.size(); ++i) {
            check(ids[i] == static_cast<int>(i) + 1);
        }
    }
    return 0;
}
