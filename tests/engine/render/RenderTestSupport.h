#pragma once
// Shared set-up of the render tests: resources come from this folder's
// fixtures and from the generated sample pack; a scratch writable folder
// per test; the log captured.

#include "base/Clock.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::test {

inline std::string generatedPack() { return std::string(ORBIS_BINARY_DIR) + "/Resources/"; }
inline std::string fixtures() { return std::string(ORBIS_TEST_FIXTURES) + "/"; }

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_scratch = std::filesystem::temp_directory_path() /
                    ("orbis_render_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(m_scratch);
        std::filesystem::create_directories(m_scratch);
        FileUtils* fu = FileUtils::getInstance();
        fu->setWritablePath(m_scratch.string());
        fu->setResourceRoots({fixtures(), generatedPack(), m_scratch.string() + "/"});
        fu->setSearchPaths({""});
        Clock::setNow(1700000000.0);
    }
    void TearDown() override {
        FileUtils* fu = FileUtils::getInstance();
        fu->setResourceRoots({""});
        fu->setSearchPaths({""});
        Clock::useSystem();
        std::filesystem::remove_all(m_scratch);
    }

    // Writes a file into the scratch folder (which is also a resource root).
    std::string writeScratch(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path p = m_scratch / name;
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.string().c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        FileUtils::getInstance()->purgeCachedEntries();
        return p.string();
    }
    std::string writeScratch(const std::string& name, const std::string& text) {
        return writeScratch(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    std::filesystem::path m_scratch;
    LogCapture m_log;
};

}  // namespace eng::test

#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/PoolManager.h"
#include "core/Renderer.h"
#include "core/Scene.h"
#include "render/ArmatureDataManager.h"
#include "render/BMFontConfiguration.h"
#include "render/ImageCodec.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace eng::test {

// A running 1280x720 scene on the manual clock, the render caches empty,
// and a leak check on tear-down.
class RenderNodeTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Director::destroyInstance();
        MainThreadQueue::instance().clear();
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
        ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        BMFontConfiguration::purgeCache();
        Director::destroyInstance();
        MainThreadQueue::instance().clear();
        EXPECT_EQ(Ref::liveObjectCount(), m_baseline) << "engine objects leaked";
        RenderTest::TearDown();
    }

    void step(float dt = 1.0f / 60.0f) { director->step(dt); }
    Renderer* renderer() const { return director->getRenderer(); }

    // A PNG of w x h in the scratch folder.
    std::string writePng(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
        std::vector<uint8_t> png;
        ImageCodec::encodePng(w, h, px, &png);
        return writeScratch(name, png);
    }

    Director* director = nullptr;
    Scene* scene = nullptr;

private:
    int64_t m_baseline = 0;
};

}  // namespace eng::test
