#pragma once
// Shared set-up of the render tests: resources come from this folder's
// fixtures, the generated sample pack and a scratch folder per test (also
// the writable directory); the log is captured and the clock is manual.

#include "../core/CoreFixture.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/ArmatureDataManager.h"
#include "render/BMFontConfiguration.h"
#include "render/ImageCodec.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::test {

inline std::string generatedPack() { return std::string(ORBIS_BINARY_DIR) + "/Resources/"; }
inline std::string fixtures() { return std::string(ORBIS_TEST_FIXTURES) + "/"; }

// The file side of the set-up, mixed into both fixtures below.
class ScratchFiles {
protected:
    void setUpFiles() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_scratch = std::filesystem::temp_directory_path() / ("orbis_render_" + std::string(info->test_suite_name()) +
                                                              "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_scratch);
        std::filesystem::create_directories(m_scratch);
        FileUtils* fu = FileUtils::getInstance();
        fu->setWritablePath(m_scratch.string());
        fu->setResourceRoots({fixtures(), generatedPack(), m_scratch.string() + "/"});
        fu->setSearchPaths({""});
        Clock::setNow(1700000000.0);
    }
    void tearDownFiles() { std::filesystem::remove_all(m_scratch); }

    // Writes a file into the scratch folder (a resource root too).
    std::string writeScratch(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path p = m_scratch / name;
        std::filesystem::create_directories(p.parent_path());
        if (FILE* f = std::fopen(p.string().c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        FileUtils::getInstance()->purgeCachedEntries();
        return p.string();
    }
    std::string writeScratch(const std::string& name, const std::string& text) {
        return writeScratch(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // A PNG of w x h in the scratch folder.
    std::string writePng(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
        std::vector<uint8_t> png;
        ImageCodec::encodePng(w, h, px, &png);
        return writeScratch(name, png);
    }

    std::filesystem::path m_scratch;
    LogCapture m_log;
};

// Tests without a scene.
class RenderTest : public ::testing::Test, protected ScratchFiles {
protected:
    void SetUp() override {
        orbis::test::SceneTestSupport::beginTest();
        setUpFiles();
    }
    void TearDown() override {
        orbis::test::SceneTestSupport::endTest();
        tearDownFiles();
    }
};

// A running 1280x720 scene with empty render caches; the core fixture's
// leak check runs after the caches are dropped.
class RenderNodeTest : public CoreFixture, protected ScratchFiles {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        setUpFiles();
    }
    void TearDown() override {
        CoreFixture::TearDown();
        tearDownFiles();
    }
};

}  // namespace eng::test
