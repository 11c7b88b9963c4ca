// The purchase popups' art and texts in the sample pack: every picture the
// popups name (the award icons of kinds 1 to 12, the success popup's icons,
// each tool's picture) and every language key they read, in the three
// language files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/ToolComponent.h"
#include "GameData/GameData.h"
#include "GameData/GiftData.h"
#include "GameData/ToolConfigData.h"
#include "ShopScreenTest.h"
#include "UI/GameHelper.h"
#include "render/SpriteFrameCache.h"

namespace {

class ShopResourcesTest : public ShopScreenTest {};

TEST_F(ShopResourcesTest, EveryPictureThePopupsNameIsInTheArtPack) {
    std::vector<std::string> frames = {"icon_xinchatu.png", "icon_yinbi_1.png", "icon_jinbi_1.png",
                                       "icon_djmanqi.png",  "icon_djjiabs.png", "icon_prop_3.png"};
    // The tool dialog's pack skins and the shop window's tab and pack pictures.
    for (const char* frame : {"btn_play.png", "btn_play2.png", "btn_connect.png", "btn_connect2.png",
                              "btn_huodong_open.png", "btn_huodong_close.png", "btn_huodong2_open.png",
                              "btn_huodong2_close.png", "icon_caidai1.png", "icon_caidai2.png", "icon_caidai3.png"}) {
        frames.push_back(frame);
    }
    for (int kind = 1; kind <= 12; ++kind) {
        const std::string icon = GameHelper::getAwardIconName(kind);
        EXPECT_FALSE(icon.empty()) << kind;
        frames.push_back(icon);
    }
    std::vector<ToolConfigData*> tools;
    ToolComponent::getInstance()->getToolList(tools);
    ASSERT_FALSE(tools.empty());
    for (const ToolConfigData* tool : tools) {
        frames.push_back(tool->m_sIcon + ".png");
    }
    // The boosters' pictures (award kinds 4 and 5) are in the play screen's
    // sheet, loaded when a level is played; the rest in the start sheets.
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("play_ui0.plist"));
    expectFramesExist(frames);
}

TEST_F(ShopResourcesTest, EveryLanguageKeyThePopupsReadIsInEachLanguage) {
    expectLanguageKeys("buy_gold", {"title", "label_1", "label_2"});
    expectLanguageKeys("buy_silver", {"title"});
    expectLanguageKeys("first_buy", {"title", "label", "buy_button"});
    expectLanguageKeys("buy_success_tips_box",
                       {"tips", "title_1", "title_2", "title_5", "title_6", "title_7", "continue_button"});
    expectLanguageKeys("buy_life", {"title", "label_1", "label_2"});
    expectLanguageKeys("life_max_tips_box", {"tips"});
    expectLanguageKeys("mainmenu", {"ok_button"});
    expectLanguageKeys("reward_box", {"title"});
    expectLanguageKeys("common", {"ok_button"});
    std::vector<ToolConfigData*> tools;
    ToolComponent::getInstance()->getToolList(tools);
    std::vector<std::string> names;
    for (const ToolConfigData* tool : tools) {
        names.push_back(tool->m_sName);
        names.push_back(tool->m_sDesc);
    }
    ASSERT_FALSE(names.empty());
    expectLanguageKeys("buy_tool", names);
    std::vector<std::string> gift = {"buy_button"};
    std::vector<GiftData*> packs;
    GameData::getInstance()->getGiftDataList(packs);
    ASSERT_EQ(packs.size(), 3u);
    for (const GiftData* pack : packs) {
        gift.push_back("title_" + std::to_string(pack->m_nId));
    }
    expectLanguageKeys("gift", gift);
}

}  // namespace
