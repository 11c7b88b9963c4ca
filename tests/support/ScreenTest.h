#pragma once
// The fixture of every screen's tests: one headless game per test, started
// as a device starts it and run frame by frame.
//
// Set-up: a scratch writable directory of the test's own; the sample
// resources (the authored Resources/ folder and the generated art pack);
// the engine's clock fixed and moving with the frames; an offscreen SDL
// view of the frame size (720 x 1280, a phone; the visible area is then
// 639 x 1136 design units); the game's application delegate (so every
// registered view is there) launched, and the loading step run to its end,
// after which the content is the empty home view kHomeView. A test that
// only checks that a screen opens registers RecordingView in its place,
// which notes what was opened with which parameter. The bus recorder and
// the audio recorder hear everything from the end of loading on; the
// captured log is cleared there too.
//
// A test then builds its screen on home() (or opens it by name), acts
// through the helpers below and checks what the player would see:
//
//   TEST_F(MyScreenTest, TheSilverButtonOpensTheShop) {
//       auto* bar = UpMenuLayer::create(0);
//       home()->addChild(bar, 4);
//       tapWidget(bar, "BuyYinBiButton");
//       EXPECT_EQ(RecordingView::created("ShopSystem").size(), 1u);
//   }
//
// A fixture made with Start::OnTitle starts the game as a device does
// instead: the first view is the title screen in loading mode, nothing is
// loaded, and the test runs the frames (runUntil) while the title checks
// the backend and hands over to the loading step. restartGame() ends the
// game and starts it again on the same writable directory, as the next
// start of the app does; beforeLaunch() runs at each start between the
// delegate's construction and its launch.
//
// Every lookup a screen makes through ViewLayout is heard, so
// expectLayoutMatchesLookups("MyScreen.json") checks the sample layout
// against exactly the names and kinds the screen asked for in the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "core/Node.h"
#include "object/Vec2.h"
#include "support/BusRecorder.h"
#include "support/RecordingView.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/LayoutValidator.h"

class AppDelegate;
class Vesk_App;
class Vesk_GameLayer;

namespace eng {
class Director;
class GLView;
class Node;
namespace ui {
class Widget;
}  // namespace ui
}  // namespace eng

namespace orbis::test {

class ScreenTest : public ::testing::Test {
public:
    // The empty view the content holds after loading.
    static constexpr const char* kHomeView = "ScreenTestHome";
    // The seconds of one frame.
    static constexpr float kFrame = 1.0f / 60.0f;
    // The epoch second the clock starts at (a Tuesday, 14:13:20 UTC).
    static constexpr double kStartTime = 1700000000.0;

protected:
    enum class Start {
        AfterLoading,  // loaded, on the home view
        OnTitle,       // as a device starts, on the title screen
    };

    explicit ScreenTest(int frameWidth = 720, int frameHeight = 1280, Start start = Start::AfterLoading);
    ~ScreenTest() override;

    void SetUp() override;
    void TearDown() override;
    // Each start: after the delegate is made, before it is launched.
    virtual void beforeLaunch() {}

    // ---- the game
    Vesk_App* app() const;
    Vesk_GameLayer* gameLayer() const;
    // The home view (the content after loading), where screens are added.
    eng::Node* home() const;
    eng::Director* director() const;
    // Seconds of frames (1/60 s each) with the clock moving along.
    void advance(double seconds);
    void frames(int count);
    // Seconds of the clock since the end of loading.
    double elapsed() const;
    // Frames (and what the workers hand to the main thread) until `done`
    // holds; false when it still does not after `seconds` of wall clock.
    bool runUntil(const std::function<bool()>& done, double seconds = 30.0);
    // Ends the game and starts it again on the same writable directory (the
    // stored settings and files stay, the process-wide state is as a new
    // process has it).
    void restartGame();
    // The player: lives with the next refill `secondsToNext` from now (0:
    // none pending), and the balances. Neither posts nor saves.
    void setLives(int lives, int secondsToNext);
    void setBalances(int gold, int silver, int macaron1, int macaron2);
    // The stored first-purchase flag, read again by the economy.
    void setFirstPurchaseMade(bool made);

    // ---- what happened
    BusRecorder& bus() { return *m_pBus; }
    eng::LogCapture& log() { return *m_pLog; }
    // How often the sound effect was played.
    int effectPlays(const std::string& name) const;
    // Captured log lines that hold the text.
    std::vector<std::string> logLines(const std::string& text) const;
    // The children of a node that are of a class, in child order.
    template <class T>
    static std::vector<T*> childrenOf(const eng::Node* parent) {
        std::vector<T*> found;
        for (eng::Node* child : parent->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // The live view of a type name (the first made), as its class; null
    // when there is none or it is of another class.
    template <class T>
    static T* liveView(const std::string& name) {
        return dynamic_cast<T*>(Vesk_Mgr_DynamicView::getViewWithViewType(name));
    }
    // Frames until a view of the type name is live, at most `seconds` of
    // the clock; the view, or null.
    template <class T>
    T* waitForView(const std::string& name, double seconds) {
        const double from = elapsed();
        while (liveView<T>(name) == nullptr && elapsed() - from < seconds) {
            frames(1);
        }
        return liveView<T>(name);
    }

    // ---- input
    // The widget of that name under `root` ("A/B": B inside the first A,
    // "A/B/C": C inside that B);
    // null, with a test failure, when there is none.
    eng::ui::Widget* widget(eng::Node* root, const std::string& name) const;
    // A touch that begins and ends on the centre of the named widget, as a
    // finger would: what is on top there gets it. False, with a test
    // failure, when there is no such widget.
    bool tapWidget(eng::Node* root, const std::string& name);
    // The text of the named text widget ("<none>", with a test failure,
    // when there is none), and whether the widget and all its ancestors
    // are visible.
    std::string textOf(eng::Node* root, const std::string& name) const;
    bool isShown(eng::Node* root, const std::string& name) const;
    // A tap at a point in world space (the GL view's design space).
    void tapAt(const eng::Vec2& worldPoint);
    void pressBack();

    // ---- the screen's files
    // The sample layout (Resources/layouts/<file>) checked by the layout
    // validator against every lookup the screens made in it during this
    // test; a failure when the screen made none.
    void expectLayoutMatchesLookups(const std::string& file) const;
    // The lookups made in a layout file so far, without repeats.
    std::vector<eng::ui::WidgetLookup> lookupsOf(const std::string& file) const;
    // Every name exists in the sample pack: the frames in the loaded
    // sheets, the armature files with their armature, the sound effects.
    void expectFramesExist(const std::vector<std::string>& frames) const;
    // (file, armature name) pairs.
    void expectArmaturesExist(const std::vector<std::pair<std::string, std::string>>& armatures) const;
    void expectEffectsExist(const std::vector<std::string>& effects) const;
    // The language section holds every key, with a text, in the three
    // language files.
    void expectLanguageKeys(const std::string& section, const std::vector<std::string>& keys) const;
    // A file in the writable directory (found before the resource roots).
    void writeFile(const std::string& name, const std::string& text) const;

    // ---- pictures
    // Draws the last frame and writes it as PNG: into $ORBIS_SCREENSHOTS
    // when that is set (to look at), else into the scratch folder. Returns
    // the path; a failure when the file is not a PNG of the frame size.
    std::string screenshot(const std::string& name);
    // The pixel (r, g, b) of the last screenshot at a point in the node's
    // space.
    struct Rgb {
        int r = 0, g = 0, b = 0;
    };
    Rgb pixelAt(const eng::Node* node, const eng::Vec2& point);

private:
    void startWorld();
    void startGame();
    void runLoading();
    void stopGame();
    void stopWorld();

    int m_nFrameWidth;
    int m_nFrameHeight;
    Start m_eStart;
    std::filesystem::path m_root;
    std::unique_ptr<AppDelegate> m_pApp;
    std::unique_ptr<BusRecorder> m_pBus;
    std::unique_ptr<eng::LogCapture> m_pLog;
    eng::GLView* m_pView = nullptr;
    double m_fLoadedAt = 0.0;
    std::map<std::string, std::vector<eng::ui::WidgetLookup>> m_lookups;
    std::vector<uint8_t> m_vPixels;
};

}  // namespace orbis::test
