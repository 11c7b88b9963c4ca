#pragma once
// The UI kit's headless game with the tutorial overlay as the start-up
// logic leaves it (hidden, touch filtering off, on the root layer at
// z-order 16) and a test screen under it. The overlay reads the guide
// script "guide.xml" of this folder's fixtures, or the one a test writes
// into the writable directory before calling makeOverlay.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GuideTestView.h"
#include "Guide/GuideScene.h"
#include "UI/UIKitFixture.h"
#include "Vesk/Vesk_App.h"
#include "core/Layer.h"
#include "render/Scale9Sprite.h"
#include "platform/FileUtils.h"

class GuideOverlayTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        m_writable = std::filesystem::temp_directory_path() /
                     ("orbis_guide_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_writable);
        std::filesystem::create_directories(m_writable);
        m_oldWritable = eng::FileUtils::getInstance()->getWritablePath();
        eng::FileUtils::getInstance()->setWritablePath(m_writable.string() + "/");
    }

    void TearDown() override {
        UIKitTest::TearDown();
        eng::FileUtils::getInstance()->setWritablePath(m_oldWritable);
        std::filesystem::remove_all(m_writable);
    }

    // A guide script in the writable directory, found before the fixtures'.
    void writeScript(const std::string& text) {
        std::ofstream(m_writable / "guide.xml", std::ios::binary) << text;
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }

    // The overlay as the start-up logic adds it, and the screen under it.
    void makeOverlay() {
        overlay = GuideScene::createMe("");
        ASSERT_NE(overlay, nullptr);
        overlay->setVisible(false);
        overlay->setTouchEnable(false);
        gameLayer()->addChild(overlay, 16);
        view = GuideTestView::create();
        ASSERT_NE(view, nullptr);
        gameLayer()->addView(view);
        step();
        ASSERT_TRUE(view->isRunning());
    }

    // A new overlay and screen (for the next row of a table) over a player
    // record with these finished guides and this level list.
    void remake(const std::vector<int>& finished = {}, const std::vector<int>& levels = {}) {
        overlay->removeFromParent();
        view->removeFromParent();
        step();
        data()->clearGuideData();
        LevelComponent::getInstance()->setCheckpointList({});
        for (int id : finished) {
            data()->setGuideIndex(id);
        }
        for (int level : levels) {
            LevelComponent::getInstance()->addCheckpoint(CheckPoint(level, 0, 0, false, false));
        }
        makeOverlay();
    }

    // Starts a screen guide over the test screen.
    bool start(int id) { return GuideScene::showGuideScene(view, id, GuideObjEnum_Map); }

    static GameData* data() { return GameData::getInstance(); }
    size_t holes() const { return overlay->getStencil()->getChildrenCount(); }
    // Hole frames: the nine-slice sprites of the top layer.
    size_t frames() const {
        size_t count = 0;
        for (eng::Node* child : overlay->getTopLayer()->getChildren()) {
            count += dynamic_cast<eng::Scale9Sprite*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    GuideScene* overlay = nullptr;
    GuideTestView* view = nullptr;

private:
    std::filesystem::path m_writable;
    std::string m_oldWritable;
};
