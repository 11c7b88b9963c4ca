#pragma once
// A fresh framework (see GameTestSupport) with a headless 1280x1280 view and
// a running scene, the sample art pack on the search path, frames made in
// memory, logs captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "platform/FileUtils.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "support/GameTestSupport.h"

class UIHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::GameTestSupport::beginTest();
        m_log = std::make_unique<eng::LogCapture>();
        eng::FileUtils::getInstance()->setResourceRoots({std::string(ORBIS_BINARY_DIR) + "/Resources/"});
        director = eng::Director::getInstance();
        director->setOpenGLView(eng::GLView::createWithFrameSize("ui helper test", 1280, 1280));
        scene = eng::Scene::create();
        director->runWithScene(scene);
        texture = new eng::Texture2D();
        texture->initWithSize(64, 16);
    }

    void TearDown() override {
        texture->release();
        orbis::test::GameTestSupport::endTest();
        m_log.reset();
    }

    // Frames "<prefix><i>.png" for i in [0, count), each a 16x16 cell.
    void addFrames(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            eng::SpriteFrame* frame =
                eng::SpriteFrame::create(texture, eng::Rect(static_cast<float>(16 * (i % 4)), 0, 16, 16));
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, prefix + std::to_string(i) + ".png");
        }
    }

    void step(float dt) { director->step(dt); }
    eng::LogCapture& log() { return *m_log; }

    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;
    eng::Texture2D* texture = nullptr;

private:
    std::unique_ptr<eng::LogCapture> m_log;
};
