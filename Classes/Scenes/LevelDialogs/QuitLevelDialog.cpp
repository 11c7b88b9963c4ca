/*
 * Builds the quit confirmation in one of three looks and posts the player's answer while it
 * closes. The constructor reads the kind from the parameter, buildContent uses it to pick the
 * language section and the picture, and onCancel uses it again to decide whether to answer at all.
 * The close button, Cancel and doQuitEvent share onCancel; OK alone goes to onConfirm.
 */
#include "Scenes/LevelDialogs/QuitLevelDialog.h"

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
constexpr float kLandscapeShare = 0.9f;

// The texts and the picture of a kind.
struct KindLook {
    const char* section;
    const char* picture;
    float raise;  // points above the layout's position
    float scale;  // 0: the layout's scale
};

// Maps a kind to its look. Hidden and time-up share one, and an unlisted number such as 5 falls to
// the ordinary look, so a bad parameter still gives a complete dialog.
KindLook lookOf(int kind) {
    switch (kind) {
    case QuitLevelDialog::kHidden:
    case QuitLevelDialog::kTimeUp:
        return {"hide_quit_level_dialog", "panel_ch_gbbx.png", 30.0f, 0.8f};
    case QuitLevelDialog::kLadder:
        return {"jjc_quit_level_dialog", "icon_chahua.png", 0.0f, 0.7f};
    default:
        return {"normal_quit_level_dialog", "panel_lifesui.png", 0.0f, 0.0f};
    }
}

}  // namespace

QuitLevelDialog::QuitLevelDialog(const std::string& parameter)
    : PopupView(
          Rule(kLayoutFile).dim(LevelDialogFrame::kDimOpacity).vertical().wideShare(kLandscapeShare).byVisibleArea()) {
    // An empty parameter leaves m_nKind at kNormal, its initial value in the class.
    if (!parameter.empty()) {
        m_nKind = LevelDialogFrame::readSigned(parameter);
    }
}

bool QuitLevelDialog::buildContent(const ViewLayout& layout) {
    const KindLook look = lookOf(m_nKind);
    const struct {
        const char* widget;
        const char* key;
        int style;
    } texts[] = {
        {"Title", "title", TEXT_TYEP_BOLD_LANGUAGE},
        {"Notes", "tips", TEXT_TYEP_NORMAL},
        {"okAndQuit", "ok_button", TEXT_TYEP_WHITE_SHADOW},
        {"Cancel", "cancel_button", TEXT_TYEP_WHITE_SHADOW},
    };
    // The keys are the same in each section, so a new kind needs a language section with these
    // four keys.
    for (const auto& text : texts) {
        PopupFrame::setText(layout.find<eng::ui::Text>(text.widget),
                            GameHelper::getLanguageString(look.section, text.key, ""), text.style);
    }
    if (auto* icon = layout.find<eng::ui::ImageView>("LifeIcon")) {
        icon->loadTexture(look.picture, eng::ui::TextureResType::PLIST);
        // Relative to the layout's own position: an icon at y 200 goes to 230 for a hidden level
        // and stays at 200 for the ladder.
        icon->setPositionY(icon->getPositionY() + look.raise);
        // 0 stands for "keep the layout's scale"; passing it on to setScale would shrink the
        // picture to nothing.
        if (look.scale > 0.0f) {
            icon->setScale(look.scale);
        }
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { onCancel(); });
    TapHandler::attach(layout.find<eng::ui::Button>("OKButton"), [this] { onConfirm(); });
    TapHandler::attach(layout.find<eng::ui::Button>("CancelButton"), [this] { onCancel(); });
    return true;
}

void QuitLevelDialog::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App::getInstance()->postNotify(kNotifyPause, "", true);
}

void QuitLevelDialog::onExit() { Abs_Vesk_UI_View::onExit(); }

void QuitLevelDialog::onConfirm() {
    closeAnimated([] { Vesk_App::getInstance()->postNotify(kNotifyShowPause, "1", false); });
}

void QuitLevelDialog::onCancel() {
    // Read before the exit starts and captured by value, so the closing action needs nothing from
    // the dialog.
    const bool answers = m_nKind != kTimeUp;
    closeAnimated([answers] {
        if (!answers) {
            return;
        }
        Vesk_App* app = Vesk_App::getInstance();
        // The resume goes out at once and the "2" waits for the next tick, so the level is running
        // again before the play screen hears of the cancel.
        app->postNotify(kNotifyResume, "", true);
        app->postNotify(kNotifyShowPause, "2", false);
    });
}

void QuitLevelDialog::doQuitEvent() { onCancel(); }
