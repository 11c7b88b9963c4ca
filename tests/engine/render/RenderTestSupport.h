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
