// The sample pack's "guide.xml": it loads without a refusal, holds the
// guides the other screens start, uses every positional form, and every
// picture, armature, language key and element name it uses exists in the
// sample pack and among the names the screens answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameData/ToolComponent.h"
#include "GameData/ToolConfigData.h"
#include "GuideOverlayFixture.h"
#include "Vesk/Vesk_Helper.h"
#include "render/ArmatureData.h"
#include "render/ArmatureDataManager.h"
#include "render/SpriteFrameCache.h"

namespace {

// The element names the screens answer in getGuideRect.
const std::set<std::string> kScreenNames = {
    "map_money",   "map_pet_store",  "map_arena",     "map_task",       "map_dream",
    "map_achieve", "levelinfo_play", "levelinfo_pet", "hidelevel_play", "hidelevel_bribe",
    "pet_store_2", "pet_feed_btn",   "select_pet_6",  "select_pet_ok",  "play_chessboard",
    "play_menu",   "play_target",    "play_pet",      "play_steps",     "play_character",
};

// A name passes in one of two ways. With the prefix "play_prop_" the rest must be one or more
// digits, so "play_prop_3" passes while "play_prop_" and "play_prop_3a" fail without a look at the
// set. Any other name must match an entry of kScreenNames exactly. A name shorter than the prefix
// compares unequal and goes on to the set.
bool isScreenName(const std::string& name) {
    const std::string prop = "play_prop_";
    if (name.compare(0, prop.size(), prop) == 0) {
        const std::string id = name.substr(prop.size());
        return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return kScreenNames.count(name) > 0;
}

class GuideSamplePackTest : public GuideOverlayTest {
protected:
    // The order matters: the base class first prepares the writable directory, then the resource
    // roots are pointed at the sample pack, and makeOverlay comes last because the overlay reads
    // its script when it is created. No test here writes a script of its own, so the overlay gets
    // the pack's. A fatal failure in makeOverlay keeps the test body from running.
    void SetUp() override {
        GuideOverlayTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoots(
            {std::string(ORBIS_SOURCE_DIR) + "/Resources/", std::string(ORBIS_BINARY_DIR) + "/Resources/"});
        // Drops what the set-up has logged so far, so that the counts in the first test cover the
        // loading of the script and nothing before it.
        log().clear();
        makeOverlay();
    }
    const std::vector<Guide>& guides() const { return overlay->getGuides(); }

    // Every step of every guide.
    std::vector<const Guide_Node*> steps() const {
        // The pointers lead into the overlay's own guide list, so they hold only as long as this
        // overlay does; a call of remake would leave them dangling.
        std::vector<const Guide_Node*> all;
        for (const Guide& guide : guides()) {
            for (const Guide_Node& step : guide.m_vNodes) {
                all.push_back(&step);
            }
        }
        return all;
    }
};

TEST_F(GuideSamplePackTest, TheScriptLoadsWithTheGuidesTheScreensStart) {
    // The parser logs a warning for each guide, step, board, panel or image it skips, so a count
    // of zero means that the whole script was taken. The log's text is added to the failure to
    // show which element was refused.
    EXPECT_EQ(log().count(eng::LogLevel::Warn), 0) << log().text();
    EXPECT_EQ(log().count(eng::LogLevel::Error), 0) << log().text();
    for (int id : {2, 6, 7, 11, 17, 18, 19, 23, 24, 25, 26, 27, 28, 29}) {
        const Guide* guide = overlay->getGuideById(id);
        ASSERT_NE(guide, nullptr) << "guide " << id;
        EXPECT_EQ(guide->m_nType, Guide::kTypeScreen) << "guide " << id;
    }
    // Level guides: level 1 and a few more, one of them with a booster.
    const Guide* first = overlay->getGuideByMapId(1);
    ASSERT_NE(first, nullptr);
    // Taking the first step without a size check relies on the parser, which drops a guide that
    // has no steps.
    ASSERT_NE(first->m_vNodes[0].m_pBoard, nullptr);
    EXPECT_FALSE(first->m_vNodes[0].m_pBoard->m_vCells.empty());
    int levelGuides = 0;
    int boosters = 0;
    for (const Guide& guide : guides()) {
        if (guide.m_nType == Guide::kTypeLevel) {
            ++levelGuides;
            // Just the first step is looked at: a level guide that brings its booster in at a
            // later step adds to levelGuides but not to boosters.
            const Guide_Board* board = guide.m_vNodes[0].m_pBoard.get();
            boosters += board != nullptr && board->m_nPropId > 0 ? 1 : 0;
        }
    }
    EXPECT_GE(levelGuides, 3);
    EXPECT_GE(boosters, 1);
}

TEST_F(GuideSamplePackTest, EveryPositionalFormIsUsed) {
    // One flag for each form. The subscript creates a missing flag as false, and each line below
    // keeps a flag that is already set, so one use anywhere in the script is enough.
    std::map<std::string, bool> used;
    for (const Guide& guide : guides()) {
        used["checkpoint 0"] = used["checkpoint 0"] || guide.m_nCheckPoint == 0;
        used["a checkpoint"] = used["a checkpoint"] || guide.m_nCheckPoint != 0;
        used["done at start"] = used["done at start"] || guide.m_nDoneOnStart > 0;
    }
    for (const Guide_Node* step : steps()) {
        const bool names = !step->m_vMaskNames.empty();
        const Guide_Board* board = step->m_pBoard.get();
        const bool panels = !step->m_vTexts.empty();
        used["dimmed"] = used["dimmed"] || step->m_bShade;
        used["not dimmed"] = used["not dimmed"] || !step->m_bShade;
        used["waiting"] = used["waiting"] || step->m_bWait;
        used["tap to go on"] = used["tap to go on"] || !step->m_bWait;
        used["mengban"] = used["mengban"] || names;
        used["board with rectangles"] = used["board with rectangles"] || (board != nullptr && !board->m_vCells.empty());
        used["board without rectangles"] =
            used["board without rectangles"] || (board != nullptr && board->m_vCells.empty());
        // A step opens with element names or a board, then panels, then images. With neither names
        // nor a board, the first part present decides: a step with one panel and one image counts
        // as "text first", and "img first" needs a step without panels.
        used["text first"] = used["text first"] || (!names && board == nullptr && panels);
        used["img first"] = used["img first"] || (!names && board == nullptr && !panels && !step->m_vImages.empty());
        for (const Guide_Text& panel : step->m_vTexts) {
            used["a button"] = used["a button"] || panel.hasButton();
            used["no button"] = used["no button"] || !panel.hasButton();
            // A place written as one number leaves the landscape value at 0, so a value other than
            // 0 on either axis shows that a pair was given.
            used["landscape place"] = used["landscape place"] || panel.m_fLandscapeX != 0 || panel.m_fLandscapeY != 0;
        }
        for (const Guide_Image& image : step->m_vImages) {
            used["picture"] = used["picture"] || image.m_nKind == 0;
            used["narrowing hand"] = used["narrowing hand"] || image.m_nKind == 1;
            used["hand"] = used["hand"] || image.m_nKind > 1;
            // The column is -1 unless the image names a board cell, so column 0 counts as a cell
            // too. An image tied to an element also keeps -1, which is why "by percent" asks for
            // an empty element name as well.
            used["board_x"] = used["board_x"] || image.m_nCellX > -1;
            used["meng_1"] = used["meng_1"] || !image.m_sMaskName.empty();
            used["by percent"] = used["by percent"] || (image.m_sMaskName.empty() && image.m_nCellX < 0);
        }
    }
    for (const char* form : {"checkpoint 0",
                             "a checkpoint",
                             "done at start",
                             "dimmed",
                             "not dimmed",
                             "waiting",
                             "tap to go on",
                             "mengban",
                             "board with rectangles",
                             "board without rectangles",
                             "text first",
                             "img first",
                             "a button",
                             "no button",
                             "landscape place",
                             "picture",
                             "narrowing hand",
                             "hand",
                             "board_x",
                             "meng_1",
                             "by percent"}) {
        // A label that no line above has set reads as false here, so a spelling that differs
        // between the two places fails the test instead of passing unnoticed.
        EXPECT_TRUE(used[form]) << form;
    }
}

TEST_F(GuideSamplePackTest, EveryNameTheScriptUsesExists) {
    std::map<int, ToolConfigData> tools;
    ToolComponent::ReadToolConfigFile(tools, "tool.txt");
    ASSERT_FALSE(tools.empty());
    // Text keys are collected over all guides and looked up after the loop, so a key shared by
    // several panels is checked once in each language.
    std::set<std::string> keys;
    for (const Guide& guide : guides()) {
        for (const Guide_Node& step : guide.m_vNodes) {
            SCOPED_TRACE("guide " + std::to_string(guide.m_nId) + " step " + std::to_string(step.m_nStep));
            for (const std::string& name : step.m_vMaskNames) {
                EXPECT_TRUE(isScreenName(name)) << name;
            }
            // A board whose m_nPropId is 0 asks for no booster and needs no entry in the tool
            // table.
            if (step.m_pBoard != nullptr && step.m_pBoard->m_nPropId > 0) {
                EXPECT_EQ(tools.count(step.m_pBoard->m_nPropId), 1u) << "booster " << step.m_pBoard->m_nPropId;
            }
            for (const Guide_Text& panel : step.m_vTexts) {
                keys.insert(panel.m_sText);
                // A button key of "0" stands for no button and must not be looked up as a string.
                // An empty key does count as a button, so it would be collected and then missed in
                // the language files.
                if (panel.hasButton()) {
                    keys.insert(panel.m_sButton);
                }
            }
            for (const Guide_Image& image : step.m_vImages) {
                if (!image.m_sMaskName.empty()) {
                    EXPECT_TRUE(isScreenName(image.m_sMaskName)) << image.m_sMaskName;
                }
                // Pictures are plain files named after the image. The other kinds are armatures
                // and go through the checks below, hence the continue.
                if (image.m_nKind == Guide_Image::kKindPicture) {
                    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(image.m_sImage + ".png")) << image.m_sImage;
                    continue;
                }
                // All armatures share one picture sheet, while each has its own ExportJson file
                // named after the image. The data is then asked for by that same name, so the file
                // name and the armature name inside it have to agree. The data must exist before
                // its movements are counted; a null ends the whole test here.
                auto* armatures = eng::ArmatureDataManager::getInstance();
                EXPECT_TRUE(armatures->addArmatureFileInfo("new_hand_click0.png", "new_hand_click0.plist",
                                                           "guide.bundle/" + image.m_sImage + ".ExportJson"))
                    << image.m_sImage;
                const auto data = armatures->getArmatureData(image.m_sImage);
                ASSERT_NE(data, nullptr) << image.m_sImage;
                EXPECT_GT(data->animation.getMovementCount(), 0) << image.m_sImage;
            }
        }
    }
    // Every key in the section "guide" of every language.
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        rapidjson::Document strings;
        ASSERT_TRUE(Vesk_Helper::json_readFromString(
            eng::FileUtils::getInstance()->getStringFromFile(std::string("lng_") + language + "_or_str.json"), strings,
            false));
        // Must be an ASSERT: rapidjson's subscript may not be used with a member that is absent.
        ASSERT_TRUE(strings.HasMember("guide"));
        const rapidjson::Value& section = strings["guide"];
        for (const std::string& key : keys) {
            // The order of the conditions matters: the subscript is reached once the member is
            // known to exist, and the length is read once it is known to be a string. Being an
            // EXPECT, it lists every missing key of a language in one run.
            EXPECT_TRUE(section.HasMember(key.c_str()) && section[key.c_str()].IsString() &&
                        section[key.c_str()].GetStringLength() > 0)
                << key;
        }
    }
}

TEST_F(GuideSamplePackTest, TheDisplaysArtIsInThePack) {
    for (const char* picture : {"black_ui.png", "black_ui_bg.png", "panel_xsyd.png"}) {
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(picture)) << picture;
    }
    // The button frames come with a sheet the loading step loads.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui01.plist");
    // Frames are looked up in the cache by their name within the sheet, not as files, so the sheet
    // has to be added first.
    for (const char* frame : {"btn_play.png", "btn_play2.png"}) {
        EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
    }
}

}  // namespace
