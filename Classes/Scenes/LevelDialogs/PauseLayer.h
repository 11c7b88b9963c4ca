#pragma once
// The pause panel of a running level. The play screen adds it to itself
// (z-order kZOrder, tag kTag) from its pause button or its back key, and
// closes it through doQuitEvent. Entering the tree posts
// "notify_chessboard_game_pause"; Resume, Close and the back key answer
// "notify_chessboard_game_resume" "0", Quit answers
// "notify_chessboard_show_pause" "0" (the play screen opens the quit
// confirmation, the level stays paused), each at once in the first action of
// the exit, once. The music and sound-effect switches change the
// application's stored switches at once and show the new state's picture.

#include <string>

#include "UI/PopupView.h"

namespace eng {
namespace ui {
class ImageView;
class Layout;
}  // namespace ui
}  // namespace eng

class PauseLayer : public PopupView {
public:
    static constexpr const char* kViewName = "PauseLayer";
    static constexpr const char* kLayoutFile = "PauseView.json";
    // Where the play screen adds the panel.
    static constexpr int kZOrder = 2;
    static constexpr int kTag = 4;

    VESK_VIEW_CREATE_ME(PauseLayer)

    void onEnter() override;
    void onExit() override;
    void doQuitEvent() override;

    eng::ui::Layout* getContentPanel() const { return getContentLayer(); }

protected:
    explicit PauseLayer(const std::string& parameter);
    ~PauseLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void close(const char* notification);
};
