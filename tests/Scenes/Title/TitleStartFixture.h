#pragma once
// Starts of the game as a device makes them, on the title screen in loading
// mode, against the backend stand-in (HTTPS on 127.0.0.1, "getVersion"
// scripted, the version file and the packages served from its folder) and
// the in-process Java side answering the host lookup. The writable
// directory is kept across the starts of one test (restartGame), so the
// stored versions, the configuration folder and the player record carry
// over as on a phone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BackendStandIn.h"
#include "support/ScreenTest.h"

class GameView_MainMenu;

class TitleStartFixture : public orbis::test::ScreenTest {
public:
    // What the platform's start-up message gives the game at each start.
    static constexpr const char* kAppVersion = "1.2";
    static constexpr const char* kChannel = "test-channel";
    static constexpr const char* kDownloadUrl = "https://127.0.0.1/orbisfall-download";

protected:
    TitleStartFixture() : ScreenTest(720, 1280, Start::OnTitle) {}

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void beforeLaunch() override;

    static BackendStandIn& backend() { return *s_backend; }

    // ---- what the backend and the Java side answer
    // The "getVersion" reply.
    void replyVersion(const std::string& body, int delayMs = 0);
    // A reply naming the package and the version file served by the stand-in.
    static std::string replyWith(const std::string& zipUrl, const std::string& versionUrl,
                                 const std::string& more = "");
    // The version file and the package the stand-in serves; the package
    // holds the named files.
    std::string serveVersion(const std::string& text);
    std::string servePackage(const std::vector<std::pair<std::string, std::string>>& files,
                             const std::string& name = "pkg.zip");

    // What the Java side answers to the host lookup from the next start on
    // (empty: the lookup as the Java side makes it), after that many frames
    // (0: at once). The title asks as soon as it enters, during the launch.
    void answerHostLookupWith(const std::string& answer, int afterFrames = 0) {
        m_sHostAnswer = answer;
        m_nHostAnswerFrames = afterFrames;
    }

    // The application's channel from the next start on.
    void useChannel(const std::string& channel) { m_sChannel = channel; }

    // ---- running a start
    GameView_MainMenu* title() const;
    // Frames until the title has posted its message to the logic and the
    // update manager's workers have ended; false on time-out.
    bool runToHandOver();
    // Frames until the update manager's workers have ended.
    bool runUntilUpdateIdle();
    // Frames until the title has turned into the menu (loading ended and
    // the 0.3 s after the full bar passed).
    bool runUntilMenu();
    // The messages posted to the logic: (id, sub-id as a signed 16-bit value).
    const std::vector<std::pair<int, int>>& messages() const { return m_vMessages; }

    // ---- what is stored
    std::string writable(const std::string& name) const;
    static std::string stored(const std::string& key);
    static std::string recordedKey(const std::string& packageUrl);
    static std::string waitingKey(const std::string& packageUrl);
    // The stand-in's requests to a path (method and path).
    size_t requestsTo(const std::string& path) const;

private:
    static BackendStandIn* s_backend;
    std::string m_sChannel = kChannel;
    std::string m_sHostAnswer;
    int m_nHostAnswerFrames = 0;
    std::vector<std::pair<int, int>> m_vMessages;
};
