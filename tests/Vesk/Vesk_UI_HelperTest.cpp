/*
 * Tests the helpers that make sprites, convert boxes between node and world coordinates, and work
 * out how long an armature animation lasts. Sprites come from a cached frame, a picture file or
 * raw file bytes, and sources that cannot be used give a null sprite. The box tests place a node
 * under a moved and scaled parent, so both the offset and the scale have to be applied. Null nodes
 * and a null armature give zero results.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "UIHelperFixture.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Image.h"
#include "render/Sprite.h"

namespace {

class VeskUIHelperTest : public UIHelperTest {};

TEST_F(VeskUIHelperTest, SpritesFromFilesFramesAndRawBytes) {
    addFrames("cell_", 1);
    eng::Sprite* fromFrame = Vesk_UI_Helper::createSprite("cell_0.png", Vesk_UI_Helper::kSpriteFromFrame);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getFrameName(), "cell_0.png");

    log().clear();
    EXPECT_EQ(Vesk_UI_Helper::createSprite("nothing.png", Vesk_UI_Helper::kSpriteFromFrame), nullptr);
    EXPECT_TRUE(log().contains("Invalid spriteFrameName: nothing.png"));
    log().clear();
    // An unknown source kind gives null without a log line, unlike a missing frame. The log is
    // cleared first so that the count covers this call alone.
    EXPECT_EQ(Vesk_UI_Helper::createSprite("cell_0.png", 3), nullptr);
    EXPECT_EQ(log().lineCount(), 0);

    eng::Sprite* fromFile = Vesk_UI_Helper::createSprite("ic_map_photo_01.png", Vesk_UI_Helper::kSpriteFromFile);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), eng::Size(100, 100));

    // Raw bytes: a PNG written outside the search paths.
    const std::string dir =
        std::filesystem::temp_directory_path() / ("vesk_ui_helper_bytes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 8 by 4 pixels with 4 bytes each make 128 bytes.
    std::vector<uint8_t> rgba(8 * 4 * 4, 200);
    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), rgba.size(), 8, 4));
    ASSERT_TRUE(image->saveToFile(dir + "/pic.png"));
    image->release();
    eng::Sprite* fromBytes = Vesk_UI_Helper::createSprite(dir + "/pic.png", Vesk_UI_Helper::kSpriteFromBytes);
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromBytes->getContentSize(), eng::Size(8, 4));
    std::ofstream(dir + "/empty.png").close();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // sprite call reads it.
    std::ofstream(dir + "/junk.png") << "not a picture";
    EXPECT_EQ(Vesk_UI_Helper::createSprite(dir + "/empty.png", Vesk_UI_Helper::kSpriteFromBytes), nullptr);
    EXPECT_EQ(Vesk_UI_Helper::createSprite(dir + "/junk.png", Vesk_UI_Helper::kSpriteFromBytes), nullptr);
    EXPECT_EQ(Vesk_UI_Helper::createSprite(dir + "/none.png", Vesk_UI_Helper::kSpriteFromBytes), nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(VeskUIHelperTest, WorldBoxesWholeNarrowedAndBack) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(60, 100);
    parent->setScale(2.0f);
    scene->addChild(parent);
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(20, 30));
    node->setPosition(20, 50);
    parent->addChild(node);

    // The parent doubles and then shifts: x is 60 + 2 * 20 = 100, y is 100 + 2 * 50 = 200, and the
    // size 20 by 30 becomes 40 by 60.
    EXPECT_EQ(Vesk_UI_Helper::getNodeToWorldBox(node), eng::Rect(100, 200, 40, 60));
    // The last four arguments are fractions of the box: left, bottom, width and height. Left is
    // 100 + 0.25 * 40 = 110 and the width 0.5 * 40 = 20.
    EXPECT_EQ(Vesk_UI_Helper::getNodeToWorldBox_lb_wh(node, 0.25f, 0, 0.5f, 1), eng::Rect(110, 200, 20, 60));
    // Here the last pair is the right and top edge, not a size. The width is (0.75 - 0.25) * 40 =
    // 20 and the height (1 - 0.5) * 60 = 30.
    EXPECT_EQ(Vesk_UI_Helper::getNodeToWorldBox_lb_rt(node, 0.25f, 0.5f, 0.75f, 1), eng::Rect(110, 230, 20, 30));
    EXPECT_EQ(Vesk_UI_Helper::getWorldToNodeBox(node, eng::Rect(100, 200, 40, 60)), eng::Rect(0, 0, 20, 30));
    EXPECT_EQ(Vesk_UI_Helper::getNodeToWorldBox(nullptr), eng::Rect::ZERO);
    EXPECT_EQ(Vesk_UI_Helper::getNodeToWorldBox_lb_wh(nullptr, 0, 0, 1, 1), eng::Rect::ZERO);
    EXPECT_EQ(Vesk_UI_Helper::getWorldToNodeBox(nullptr, eng::Rect(1, 2, 3, 4)), eng::Rect::ZERO);
}

TEST_F(VeskUIHelperTest, ArmatureDurationIsFramesTimesSpeedOverN) {
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("play_ani.bundle/play_ani_0.ExportJson"));
    eng::Armature* armature = eng::Armature::create("play_ani_0");
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("0_0_0");
    const int frames = armature->getAnimation()->getRawDuration();
    ASSERT_GT(frames, 0);
    armature->getAnimation()->setSpeedScale(2.0f);
    EXPECT_FLOAT_EQ(Vesk_UI_Helper::getArmatureAniDuration(armature, 4), 2.0f * static_cast<float>(frames) / 4.0f);
    // A divisor of 0 gives 0 instead of an infinite duration.
    EXPECT_EQ(Vesk_UI_Helper::getArmatureAniDuration(armature, 0), 0.0f);
    EXPECT_EQ(Vesk_UI_Helper::getArmatureAniDuration(nullptr, 1), 0.0f);
}

}  // namespace
