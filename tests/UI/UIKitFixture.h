#pragma once
// A fresh headless game per test: the director with a 1280x1280 view (the design size), the
// application object started with the game's model and an idle logic, the
// root layer running, the sample art pack and this folder's fixtures on
// the search paths, audio recorded, logs captured.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "GameData/GameData.h"
#include "GameLogic/GameModel.h"
#include "IdleLogic.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/InputInjector.h"
#include "object/Rect.h"
#include "object/Ref.h"
#include "core/Scene.h"
#include "platform/FileUtils.h"
#include "render/AudioEngine.h"
#include "render/SpriteFrameCache.h"
#include "support/GameTestSupport.h"

namespace eng {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.origin.x << ", " << r.origin.y << ") " << r.size.width << " x " << r.size.height;
}
}  // namespace eng

class UIKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::GameTestSupport::beginTest();
        m_log = std::make_unique<eng::LogCapture>();
        eng::FileUtils::getInstance()->setResourceRoots(
            {std::string(ORBIS_TEST_FIXTURES) + "/", std::string(ORBIS_BINARY_DIR) + "/Resources/"});

        director = eng::Director::getInstance();
        eng::GLView* view = makeView();
        ASSERT_NE(view, nullptr);
        director->setOpenGLView(view);
        app = Vesk_App::getInstance();
        model = new GameModel();
        model->setLocalLang("en");
        app->setModel(model);
        app->startWithLogic(new IdleLogic());
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui01.plist");
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("play_ui0.plist");
        step();
    }

    void TearDown() override {
        orbis::test::GameTestSupport::endTest();
        m_log.reset();
    }

    // The view the director draws into; one point per pixel.
    virtual eng::GLView* makeView() { return eng::GLView::createWithFrameSize("ui kit test", 1280, 1280); }

    void step(float dt = 1.0f / 60.0f) { director->step(dt); }
    // Frames of 1/60 s until `seconds` have passed.
    void advance(double seconds) { director->advance(seconds); }
    eng::InputInjector* input() const { return director->getInputInjector(); }
    eng::Scene* scene() const { return director->getRunningScene(); }
    Vesk_GameLayer* gameLayer() const { return app->getGameLayer(); }
    eng::LogCapture& log() { return *m_log; }
    int effectPlays(const std::string& name) const {
        return eng::AudioEngine::recorder().count("playEffect", app->getAudioPath_effect(name));
    }

    eng::Director* director = nullptr;
    Vesk_App* app = nullptr;
    GameModel* model = nullptr;

private:
    std::unique_ptr<eng::LogCapture> m_log;
};
