#pragma once
// A screen for the tutorial overlay's tests: it answers guide element names
// from a table, and every board area "play_chessboard@x@y@w@h" from a 9 x 9
// board of 100-point cells whose lower-left corner is at (100, 100); it
// notes every name asked, counts the guide-button presses it is told of
// and every touch that reaches it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "object/Rect.h"
#include "object/Vec2.h"

namespace eng {
class EventListenerTouchOneByOne;
}

class GuideTestView : public Abs_Vesk_UI_View {
public:
    static constexpr float kCell = 100.0f;
    static constexpr float kBoardLeft = 100.0f;
    static constexpr float kBoardBottom = 100.0f;

    static GuideTestView* create();

    explicit GuideTestView(const std::string& parameter);
    bool init() override;
    void onEnter() override;
    void onExit() override;

    eng::Rect getGuideRect(const std::string& name) override;
    bool doGuideButtonAction() override;

    // The world box of board cells x to x + w - 1, rows y to y + h - 1.
    static eng::Rect cellsRect(int x, int y, int w, int h);

    std::map<std::string, eng::Rect> rects;
    std::vector<std::string> asked;
    std::set<std::string> passOver;
    int buttonPresses = 0;
    bool buttonAnswer = true;
    std::vector<eng::Vec2> touches;

private:
    eng::EventListenerTouchOneByOne* m_pListener = nullptr;
};
