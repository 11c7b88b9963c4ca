/*
 * Turns the pause layout into a working panel: buildContent fills the texts, ties two switches to
 * the application's sound settings and gives the other three buttons an answer to post. The
 * switches are driven by one table, so a single handler serves both and reads the application's
 * state instead of keeping a copy here. Entering the tree announces the pause; the way out runs
 * through close(), which hands the chosen notification to the exit animation. The back path
 * through doQuitEvent gives the same answer as Resume.
 */
#include "Scenes/LevelDialogs/PauseLayer.h"

#include "Scenes/LevelDialogs/LevelDialogFrame.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kNotifyPause = "notify_chessboard_game_pause";
constexpr const char* kNotifyResume = "notify_chessboard_game_resume";
constexpr const char* kNotifyShowPause = "notify_chessboard_show_pause";
constexpr const char* kSection = "pause";
constexpr float kLandscapeShare = 0.9f;

// One switch: its picture and button, the application's switch, the
// pictures of its two states.
struct Switch {
    const char* picture;
    const char* button;
    // Plain function pointers, which the table's lambdas convert to because they capture nothing.
    // The state is asked for at each call, so a change made elsewhere shows the next time the
    // picture is loaded.
    bool (*isOn)();
    void (*setOn)(bool);
    const char* onPicture;
    const char* offPicture;
};

// Tap handlers keep references to these entries after buildContent has returned, so the table must
// stay at namespace scope.
const Switch kSwitches[] = {
    {"MusicImage", "MusicButton", [] { return Vesk_App::getInstance()->sound_isOn(); },
     [](bool on) { Vesk_App::getInstance()->sound_setOn(on); }, "btn_yinyue.png", "btn_yinyueclose.png"},
    {"VolumeImage", "VolumeButton", [] { return Vesk_App::getInstance()->effect_isOn(); },
     [](bool on) { Vesk_App::getInstance()->effect_setOn(on); }, "btn_yinliang.png", "btn_yinliangclose.png"},
};

void showSwitch(eng::ui::ImageView* picture, const Switch& which) {
    // A layout without the picture still gets a working switch; just the image update is left out.
    if (picture != nullptr) {
        picture->loadTexture(which.isOn() ? which.onPicture : which.offPicture, eng::ui::TextureResType::PLIST);
    }
}

}  // namespace

PauseLayer::PauseLayer(const std::string& /*parameter*/)
    : PopupView(Rule(kLayoutFile).dim(LevelDialogFrame::kDimOpacity).wideShare(kLandscapeShare).byVisibleArea()) {}

bool PauseLayer::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("Title"), GameHelper::getLanguageString(kSection, "title", ""),
                        TEXT_TYEP_BOLD_LANGUAGE);
    PopupFrame::setText(layout.find<eng::ui::Text>("Resume"),
                        GameHelper::getLanguageString(kSection, "resume_button", ""), TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(layout.find<eng::ui::Text>("Quit"), GameHelper::getLanguageString(kSection, "quit_button", ""),
                        TEXT_TYEP_WHITE_SHADOW);
    for (const Switch& which : kSwitches) {
        eng::ui::ImageView* picture = layout.find<eng::ui::ImageView>(which.picture);
        showSwitch(picture, which);
        TapHandler::attach(layout.find<eng::ui::Button>(which.button), [this, picture, &which] {
            // During the exit the panel is still on screen and can be tapped, so a late tap must
            // not flip a stored setting.
            if (isClosing()) {
                return;
            }
            which.setOn(!which.isOn());
            // Drawn after the setter by asking isOn again, so the picture follows what the
            // application stored.
            showSwitch(picture, which);
        });
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(kNotifyResume); });
    TapHandler::attach(layout.find<eng::ui::Button>("ResumeButton"), [this] { close(kNotifyResume); });
    TapHandler::attach(layout.find<eng::ui::Button>("QuitButton"), [this] { close(kNotifyShowPause); });
    return true;
}

void PauseLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App::getInstance()->postNotify(kNotifyPause, "", true);
}

void PauseLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void PauseLayer::close(const char* notification) {
    // The lambda runs after this call has returned and holds just the pointer, so callers must
    // pass text that lives on, as the constants above do.
    closeAnimated([notification] { Vesk_App::getInstance()->postNotify(notification, "0", true); });
}

void PauseLayer::doQuitEvent() { close(kNotifyResume); }
