#pragma once
// Set-up of the game-state tests: the test support's base layer, then a
// scratch folder per test holding the packaged resources ("res/", a
// resource root) and the writable directory ("write/"), the search paths
// reset, every random stream from its start, the clock manual and the log
// captured. withSamplePack also puts the sample pack on the resource roots
// (the authored tables, then the generated art pack).

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/RandomStreams.h"
#include "support/TestSupport.h"

class GameStateFixture : public ::testing::Test {
protected:
    explicit GameStateFixture(bool withSamplePack = false) : m_bSamplePack(withSamplePack) {}

    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        orbis::test::resetRandomStreams();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path() / ("orbis_gamestate_" + std::string(info->test_suite_name()) +
                                                           "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "res");
        std::filesystem::create_directories(m_root / "write");
        std::vector<std::string> roots{(m_root / "res").string() + "/"};
        if (m_bSamplePack) {
            roots.push_back(std::string(ORBIS_SOURCE_DIR) + "/Resources/");
            roots.push_back(std::string(ORBIS_BINARY_DIR) + "/Resources/");
        }
        auto* files = eng::FileUtils::getInstance();
        files->setResourceRoots(roots);
        files->setSearchPaths({""});
        files->setWritablePath((m_root / "write").string());
        eng::UserDefault::getInstance()->reload();
        eng::Clock::setNow(1700000000.0);
        eng::Log::setQuiet(true);
        m_log = std::make_unique<eng::LogCapture>();
    }

    void TearDown() override {
        m_log.reset();
        auto* files = eng::FileUtils::getInstance();
        files->setSearchPaths({""});
        files->setResourceRoots({""});
        eng::Clock::useSystem();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        orbis::test::TestSupport::endTest();
    }

    // Sets the clock to a local time of November 2023 (the 1st is a
    // Wednesday).
    static void setNovemberDay(int day, int hours = 0, int minutes = 0, int seconds = 0) {
        std::tm date{};
        date.tm_year = 2023 - 1900;
        date.tm_mon = 10;
        date.tm_mday = day;
        date.tm_hour = hours;
        date.tm_min = minutes;
        date.tm_sec = seconds;
        date.tm_isdst = -1;
        eng::Clock::setNow(static_cast<double>(std::mktime(&date)));
    }

    // A packaged resource (found through the search paths).
    std::string writeResource(const std::string& name, const std::string& text) {
        return writeFile(m_root / "res" / name, text);
    }
    // A file of the configuration folder "game_cfg/" of the writable directory.
    std::string writeConfig(const std::string& name, const std::string& text) {
        return writeFile(m_root / "write" / "game_cfg" / name, text);
    }
    std::filesystem::path writable() const { return m_root / "write"; }

    eng::LogCapture& log() { return *m_log; }

private:
    static std::string writeFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        eng::FileUtils::getInstance()->purgeCachedEntries();
        return path.string();
    }

    bool m_bSamplePack;
    std::filesystem::path m_root;
    std::unique_ptr<eng::LogCapture> m_log;
};
