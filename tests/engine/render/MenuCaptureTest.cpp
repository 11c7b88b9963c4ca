/*
 * Covers two features that share a fixture: menu items driven by injected touches, and screen
 * captures that finish during a later frame. The touch test follows one item through press, move
 * and release and counts callback calls. The capture test collects each callback's result in a
 * list and then opens the written file to see what was saved. Capture settings are static, so they
 * outlive a test and have to be put back.
 */
#include "core/InputInjector.h"
#include "render/Image.h"
#include "render/Menu.h"
#include "render/MenuItemImage.h"
#include "render/ScreenCapture.h"
#include "render/Sprite.h"

#include "RenderTestSupport.h"

#include <filesystem>

namespace eng {
namespace {

class MenuCaptureTest : public test::RenderNodeTest {
protected:
    void SetUp() override {
        test::RenderNodeTest::SetUp();
        // The pictures must exist before the item is created, because create returns null when one
        // is missing.
        writePng("btn.png", 100, 50);
        writePng("btn_down.png", 100, 50);
        menu = Menu::create();
        item = MenuItemImage::create("btn.png", "btn_down.png", "", [this](Ref*) { ++activations; });
        ASSERT_NE(item, nullptr);
        item->setPosition(300, 200);  // covers 250..350 x 175..225
        menu->addChild(item);
        scene->addChild(menu);
    }
    void TearDown() override {
        // Done here so that a test which stops early at a failed assertion cannot leave forced
        // failure on for the next one.
        ScreenCapture::setForcedFailure(false);
        test::RenderNodeTest::TearDown();
    }
    // Plain pointers that own nothing: the scene keeps the menu alive and the menu keeps the item.
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int activations = 0;
};

TEST_F(MenuCaptureTest, AnItemIsSelectedOnBeganAndActivatedOnlyWhenTheTouchEndsInside) {
    // With the menu at the origin, the item's position can be used directly as touch coordinates.
    EXPECT_EQ(menu->getPosition(), Vec2::ZERO);
    input()->injectTouchBegan(1, 300, 200);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    input()->injectTouchEnded(1, 310, 205);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(activations, 1);

    input()->injectTouchBegan(1, 300, 200);
    input()->injectTouchMoved(1, 600, 200);  // out: unselected
    EXPECT_FALSE(item->isSelected());
    input()->injectTouchEnded(1, 600, 200);
    EXPECT_EQ(activations, 1);
    // The position of the release itself decides, so an item still selected from the press is not
    // activated here.
    input()->injectTouchBegan(1, 300, 200);
    input()->injectTouchEnded(1, 600, 200);  // released outside, no move on the way
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(activations, 1);

    input()->tap(100, 100);  // beside the item
    EXPECT_EQ(activations, 1);
    // A disabled menu and a disabled item each block the tap on their own, and the count stays at
    // 1 until both are enabled again.
    menu->setEnabled(false);
    input()->tap(300, 200);
    EXPECT_EQ(activations, 1);
    menu->setEnabled(true);
    item->setEnabled(false);
    input()->tap(300, 200);
    EXPECT_EQ(activations, 1);
    item->setEnabled(true);
    input()->tap(300, 200);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(MenuItemImage::create("nope.png", "", [](Ref*) {}), nullptr);

    // An item taken out of the menu (its last reference) under the finger
    // is not activated, and the menu never reaches a freed item.
    input()->injectTouchBegan(1, 300, 200);
    item->removeFromParent();
    // The pointer would dangle after the removal.
    item = nullptr;
    input()->injectTouchMoved(1, 305, 200);
    input()->injectTouchEnded(1, 305, 200);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuCaptureTest, CaptureCompletesAfterTheNextDrawWithAPictureOrAFailure) {
    std::vector<std::pair<bool, std::string>> results;
    // The callback writes to the local list by reference, so the list has to live until the frame
    // that completes the capture.
    utils::captureScreen([&results](bool ok, const std::string& path) { results.emplace_back(ok, path); },
                         "shortCut.png");
    EXPECT_TRUE(results.empty());
    step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].first);
    EXPECT_EQ(results[0].second, FileUtils::getInstance()->getWritablePath() + "shortCut.png");
    Image* shot = new Image();
    ASSERT_TRUE(shot->initWithImageFile(results[0].second));
    // With no frame source set, the picture is one pixel wide.
    EXPECT_EQ(shot->getWidth(), 1);
    shot->release();

    ScreenCapture::setFrameSource([](int* w, int* h, std::vector<uint8_t>* rgba) {
        *w = 4;
        *h = 2;
        // 4 * 2 pixels at four bytes each make 32.
        rgba->assign(32, 7);
        return true;
    });
    utils::captureScreen([&results](bool ok, const std::string& path) { results.emplace_back(ok, path); },
                         "shortCut.png");
    step();
    ScreenCapture::setFrameSource(nullptr);
    Image* frame = new Image();
    ASSERT_TRUE(frame->initWithImageFile(results.at(1).second));
    // The same file name was used before, so a width of 4 shows that the old picture was replaced.
    EXPECT_EQ(frame->getWidth(), 4);
    frame->release();

    ScreenCapture::setForcedFailure(true);
    utils::captureScreen([&results](bool ok, const std::string& path) { results.emplace_back(ok, path); }, "other.png");
    step();
    // A failed capture still calls back and passes a path, but no file may exist there.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[2].first);
    EXPECT_FALSE(std::filesystem::exists(results[2].second));
}

}  // namespace
}  // namespace eng
