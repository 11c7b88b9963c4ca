#pragma once
// The shared UI helper every screen uses: language strings, the six label
// styles and the fitting of texts into boxes, popup and edge animations,
// button feedback, the combo banner, toasts, the badge rules and the flying
// coin. Screens style, animate and give feedback only through it.

#include <string>

#include "GameData/GameData_Codes.h"
#include "object/Color4B.h"
#include "object/Ref.h"
#include "object/Size.h"
#include "object/Vec2.h"

namespace eng {
class CallFuncN;
class Node;
class Sprite;
namespace ui {
class Button;
}
}  // namespace eng

// Label styles of updateTextLabelWithType.
enum TEXT_TYEP {
    TEXT_TYEP_NORMAL = 0,         // "DroidSans" 30
    TEXT_TYEP_BOLD = 1,           // "DroidSans-Bold" 30
    TEXT_TYEP_BOLD_SHADOW = 2,    // bold 30 with a soft black shadow
    TEXT_TYEP_BOLD_LANGUAGE = 3,  // bold 40, 30 in English
    TEXT_TYEP_WHITE_SHADOW = 4,   // bold 40 white with a shadow
    TEXT_TYEP_SMALL = 5,          // "DroidSans" 22
};

// Layouts of resetNodePositionCenter: 0 places the left node by its right
// edge, 1 by its centre; the right node always by its left edge.
enum NODE_TYEP { NODE_TYEP_EDGES = 0, NODE_TYEP_CENTRE_LEFT = 1 };

// Edges of the edge animations.
enum EDGE_TYEP { EDGE_TYEP_TOP = 0, EDGE_TYEP_BOTTOM = 1, EDGE_TYEP_LEFT = 2, EDGE_TYEP_RIGHT = 3 };

// Buttons that carry a badge (isCanRedDotIcon).
enum RedDotType {
    RedDotType_Pet = 0,
    RedDotType_Ladder = 1,
    RedDotType_Activity = 2,
    RedDotType_Achieve = 3,
    RedDotType_Task = 4,
    RedDotType_Dream = 5,
    RedDotType_Friends = 6,
};

class GameHelper : public eng::Ref {
public:
    // Parent tags of the fitting rule: 101 fits a text into the parent's box
    // with wrapping, 102 into the parent's width on one line.
    static constexpr int kTagFitWrapped = 101;
    static constexpr int kTagFitOneLine = 102;
    // Fitting never shrinks a font below this size.
    static constexpr float kMinFontSize = 8.0f;
    // Tag of the endless pulse of doZoomAnimation.
    static constexpr int kZoomActionTag = 1001;
    // Length of the popup entrance and of the combo banner.
    static constexpr float kEnterDuration = 0.45f;
    static constexpr float kCombDuration = 1.4f;
    // Seconds a toast stays before it leaves by itself.
    static constexpr float kToastSeconds = 5.0f;

    static GameHelper* getInstance();

    // True while the typed alert panel is on screen (set and cleared by it).
    bool m_bAlertPanelShowing = false;
    // The same for the rating panel.
    bool m_bRatePanelShowing = false;

    // ---- language and text styles
    static std::string getLanguageString(const std::string& section, const std::string& key, const std::string& def);
    static void updateTextLabelWithType(eng::Node* node, int type);
    static void updateTextLabelShadow(eng::Node* node, const eng::Color4B& color, const eng::Size& offset, int blur);
    static void updateTextLabelOutline(eng::Node* node, const eng::Color4B& color, int width);
    // Shrinks the text by steps of 2 until it fits `box` (or its tagged
    // parent's box when `box` is zero); stops at kMinFontSize and when a
    // step no longer changes the text's size.
    static void updateTextLabelSize(eng::Node* node, const eng::Size& box, bool oneLine);
    static void resetNodePositionCenter(eng::Node* container, eng::Node* left, eng::Node* right, float gap, int type);
    static std::string getCollectInfoString(int goalType);
    static eng::Sprite* createRndMapHeadIcon(int index);
    static std::string getAwardIconName(int kind);

    // ---- animations and feedback
    // The call-back actions may be null.
    static float doEnterAnimation(bool vertical, eng::Node* content, eng::Node* background);
    static void doRemoveAnimation(bool vertical, eng::Node* content, eng::Node* background, eng::CallFuncN* first,
                                  eng::CallFuncN* second);
    static void doShakeAnimation(eng::Node* node, float delay, eng::CallFuncN* done);
    static void doZoomAnimation(eng::Node* node, float amplitude);
    static void removeZoomAnimation(eng::Node* node);
    static void doEdgeMoveInAnimation(int edge, eng::Node* node, eng::Node* parent, float delay, float offset,
                                      eng::CallFuncN* done);
    static void doEdgeMoveOutAnimation(int edge, eng::Node* node, eng::Node* parent, float delay, eng::CallFuncN* done);
    static void doScaleAniWhenStringChanged(eng::Node* node, std::string text, eng::Node* target, float scale,
                                            float factor);
    // type: 0 began, 1 moved, 2 ended, 3 cancelled. The click sound on
    // began; with lockTouch, 0.2 s without touches after ended.
    static void updateButtonState(eng::ui::Button* button, int type, float delay, eng::Node* node, bool lockTouch);

    // ---- banners, toasts, badges, coins
    static float showPlayComb(int n, eng::Node* parent, int zOrder);
    // Null, with nothing added, when the icon or the text label is missing.
    static eng::Node* showPushTips(eng::Node* icon, std::string text, eng::Node* parent, bool wide,
                                   eng::CallFuncN* done, int zOrder);
    // The booster suggestion: the toast with the tool's icon and the text
    // of "recommend_box" / "tool_use_recommend"; null when the icon's frame
    // is not loaded.
    static eng::Node* showPropTips(int toolId, eng::Node* parent, bool wide, eng::CallFuncN* done, int zOrder);
    static bool isCanRedDotIcon(int type);
    static void updateMoneyNumMoveAni(eng::Node* coin, eng::Node* layer, const eng::Vec2& from, const eng::Vec2& to,
                                      int zOrder);

private:
    GameHelper() = default;
    ~GameHelper() override = default;
};
