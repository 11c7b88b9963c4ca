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

#include "Scenes/LevelDialogs/LevelDialogExit.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
namespace ui {
class ImageView;
class Layout;
}  // namespace ui
}  // namespace eng

class Shader;
class ViewLayout;

class PauseLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "PauseLayer";
    static constexpr const char* kLayoutFile = "PauseView.json";
    // Where the play screen adds the panel.
    static constexpr int kZOrder = 2;
    static constexpr int kTag = 4;

    VESK_VIEW_CREATE_ME(PauseLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void doQuitEvent() override;

    bool isClosing() const { return m_exit.isStarted(); }
    eng::ui::Layout* getContentPanel() const { return m_pContentLayer; }

protected:
    explicit PauseLayer(const std::string& /*parameter*/) {}
    ~PauseLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void setUpLayout(const ViewLayout& layout);
    void close(const char* notification);

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    LevelDialogExit m_exit;
};
