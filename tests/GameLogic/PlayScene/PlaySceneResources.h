#pragma once
// The resources of the play-screen tests, for one test: this folder's
// fixtures, the authored sample pack and the generated art pack on the
// resource roots, and a scratch writable directory of the test's own
// (named with the process id, so that the same test run from two trees at
// once keeps apart), removed (with the search paths reset) when the object
// goes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/FileUtils.h"

class PlaySceneResources {
public:
    explicit PlaySceneResources(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_writable = std::filesystem::temp_directory_path() / (prefix + std::string(info->test_suite_name()) + "_" +
                                                               info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_writable);
        std::filesystem::create_directories(m_writable);
        auto* files = eng::FileUtils::getInstance();
        files->setResourceRoots({std::string(ORBIS_TEST_FIXTURES) + "/", std::string(ORBIS_SOURCE_DIR) + "/Resources/",
                                 std::string(ORBIS_BINARY_DIR) + "/Resources/"});
        files->setWritablePath(m_writable.string() + "/");
        files->purgeCachedEntries();
    }
    ~PlaySceneResources() {
        eng::FileUtils::getInstance()->setSearchPaths({""});
        std::error_code ignored;
        std::filesystem::remove_all(m_writable, ignored);
    }
    const std::filesystem::path& writable() const { return m_writable; }

    PlaySceneResources(const PlaySceneResources&) = delete;
    PlaySceneResources& operator=(const PlaySceneResources&) = delete;

private:
    std::filesystem::path m_writable;
};
