#pragma once
// The quit confirmation. The play screen opens it on the content layer when
// the pause panel's Quit is chosen, with the level's mode as parameter (empty
// for an ordinary level, "1" a hidden level, "-1" the ladder); the time-up
// offer lays it over itself with "2". It posts
// "notify_chessboard_game_pause" each time it enters the tree. OK answers
// "notify_chessboard_show_pause" "1" at the next logic tick (the play screen
// leaves the level); Cancel, Close and the back key answer
// "notify_chessboard_game_resume" at once and "notify_chessboard_show_pause"
// "2" at the next tick, and nothing at all for kind 2 (the time-up offer
// underneath stays). One answer per dialog, in the first action of its exit.

#include <string>

#include "UI/PopupView.h"

namespace eng {
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

class QuitLevelDialog : public PopupView {
public:
    static constexpr const char* kViewName = "QuitLevelDialog";
    static constexpr const char* kLayoutFile = "QuitLevelDialog.json";

    // The modes the dialog is opened for; any other number acts as kNormal.
    enum Kind { kLadder = -1, kNormal = 0, kHidden = 1, kTimeUp = 2 };

    VESK_VIEW_CREATE_ME(QuitLevelDialog)

    void onEnter() override;
    void onExit() override;
    void doQuitEvent() override;

    int getKind() const { return m_nKind; }
    eng::ui::Layout* getContentPanel() const { return getContentLayer(); }

protected:
    explicit QuitLevelDialog(const std::string& parameter);
    ~QuitLevelDialog() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onConfirm();
    void onCancel();

    int m_nKind = kNormal;
};
