#pragma once
// A fresh engine with a headless 1280x720 view and a running scene for
// every test; checks on tear-down, once every cache is dropped, that no
// engine object leaked.

#include <gtest/gtest.h>

#include "core/Director.h"
#include "core/GLView.h"
#include "core/InputInjector.h"
#include "object/PoolManager.h"
#include "object/Ref.h"
#include "core/Renderer.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "support/SceneTestSupport.h"

namespace eng {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::SceneTestSupport::beginTest();
        m_baseline = Ref::liveObjectCount();
        director = Director::getInstance();
        GLView* view = GLView::createWithFrameSize("test", 1280, 720);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1280, 720, ResolutionPolicy::NO_BORDER);
        scene = Scene::create();
        director->runWithScene(scene);
        PoolManager::getInstance()->drain();
    }

    void TearDown() override {
        orbis::test::SceneTestSupport::endTest();
        EXPECT_EQ(Ref::liveObjectCount(), m_baseline) << "engine objects leaked";
    }

    void step(float dt = 1.0f / 60.0f) { director->step(dt); }
    Scheduler* scheduler() const { return director->getScheduler(); }
    InputInjector* input() const { return director->getInputInjector(); }
    Renderer* renderer() const { return director->getRenderer(); }

    Director* director = nullptr;
    Scene* scene = nullptr;

private:
    int64_t m_baseline = 0;
};

}  // namespace eng
