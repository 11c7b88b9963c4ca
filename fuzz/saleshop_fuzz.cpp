// The sale shop's table reader over arbitrary text (a downloaded resource
// package can bring its own "sale_shop.xml"): it must stay inside what it
// was given and file every item under the group it was read from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameData/ShopComponent.h"
#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    ShopComponent::GoodsTable table;
    ShopComponent::parseShopXml(table, std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& group : table) {
        for (const ShopGoodsConfig& item : group.second) {
            if (item.m_nLevelGroup != group.first) {
                std::abort();
            }
        }
    }
    return 0;
}
