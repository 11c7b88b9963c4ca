#pragma once
// A fresh director with a headless 1280x720 design view and a running scene
// for every test, touches injected at once in design points, and a leak
// check on tear-down.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/InputInjector.h"
#include "core/PoolManager.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "ui/Widget.h"

namespace eng {

// Readable test failures for the geometry types.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.origin.x << ", " << r.origin.y << ") " << r.size.width << " x " << r.size.height;
}

namespace ui {

class UIFixture : public ::testing::Test {
protected:
    using TouchEventType = Widget::TouchEventType;

    void SetUp() override {
        Director::destroyInstance();
        MainThreadQueue::instance().clear();
        m_baseline = Ref::liveObjectCount();
        director = Director::getInstance();
        GLView* view = GLView::createWithFrameSize("ui test", 1280, 720);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1280, 720, ResolutionPolicy::NO_BORDER);
        scene = Scene::create();
        director->runWithScene(scene);
        PoolManager::getInstance()->drain();
    }

    void TearDown() override {
        Director::destroyInstance();
        MainThreadQueue::instance().clear();
        EXPECT_EQ(Ref::liveObjectCount(), m_baseline) << "engine objects leaked";
    }

    void step(float dt = 1.0f / 60.0f) { director->step(dt); }
    InputInjector* input() const { return director->getInputInjector(); }

    // Records every widget touch event of `widget`.
    std::vector<TouchEventType>& record(Widget* widget) {
        m_records.emplace_back(std::make_unique<std::vector<TouchEventType>>());
        std::vector<TouchEventType>* events = m_records.back().get();
        widget->addTouchEventListener([events](Ref*, TouchEventType type) { events->push_back(type); });
        return *events;
    }

    Director* director = nullptr;
    Scene* scene = nullptr;

private:
    int64_t m_baseline = 0;
    std::vector<std::unique_ptr<std::vector<TouchEventType>>> m_records;
};

}  // namespace ui
}  // namespace eng
