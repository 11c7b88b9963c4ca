/*
 * Stands in for a real screen behind the tutorial overlay, so that tests can steer what the
 * overlay is told and read back what it did. The overlay's questions come in through getGuideRect
 * and doGuideButtonAction, while touches come in through a listener that lives from onEnter to
 * onExit. Answers are taken from public members a test may change at any moment, and each question
 * is recorded before it is answered.
 */
#include "GuideTestView.h"

#include "Guide/GuideScene.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"

GuideTestView* GuideTestView::create() { return Vesk_Mgr_DynamicView::createMeFor<GuideTestView>("GuideTestView", ""); }

GuideTestView::GuideTestView(const std::string& /*parameter*/) {}

bool GuideTestView::init() {
    // The base class goes first; when it fails, the table stays empty and the view reports
    // failure.
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    rects = {
        {"btn_a", eng::Rect(100, 100, 200, 100)},       {"btn_b", eng::Rect(500, 100, 200, 100)},
        {"btn_c", eng::Rect(900, 100, 200, 100)},       {"play_target", eng::Rect(100, 1100, 200, 100)},
        {"play_steps", eng::Rect(400, 1100, 100, 100)}, {"play_prop_3", eng::Rect(100, 1000, 100, 80)},
        {"play_prop_4", eng::Rect(250, 1000, 100, 80)},
    };
    return true;
}

void GuideTestView::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* /*event*/) {
        touches.push_back(touch->getLocation());
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_pListener = listener;
}

void GuideTestView::onExit() {
    getEventDispatcher()->removeEventListener(m_pListener);
    m_pListener = nullptr;
    Abs_Vesk_UI_View::onExit();
}

eng::Rect GuideTestView::cellsRect(int x, int y, int w, int h) {
    // Cells (2, 3, 1, 2) give left 100 + 2 * 100 = 300, bottom 400, width 100 and height 200.
    return eng::Rect(kBoardLeft + static_cast<float>(x) * kCell, kBoardBottom + static_cast<float>(y) * kCell,
                     static_cast<float>(w) * kCell, static_cast<float>(h) * kCell);
}

eng::Rect GuideTestView::getGuideRect(const std::string& name) {
    asked.push_back(name);
    // A name in passOver moves the guide on from inside its own question, so changeStepGuide runs
    // before this call has returned a box. The box for the old name is still worked out and
    // returned afterwards.
    if (passOver.count(name) > 0) {
        GuideScene::changeStepGuide();
    }
    std::vector<std::string> parts;
    Vesk_Helper::string_split(name, parts, "@");
    // The marker and its four numbers make five parts; a board name with any other count falls
    // through to the table.
    if (parts.size() == 5 && parts[0] == "play_chessboard") {
        return cellsRect(Vesk_Helper::string_atoi(parts[1]), Vesk_Helper::string_atoi(parts[2]),
                         Vesk_Helper::string_atoi(parts[3]), Vesk_Helper::string_atoi(parts[4]));
    }
    const auto found = rects.find(name);
    // An unknown name gets an empty box at the origin instead of an error.
    return found != rects.end() ? found->second : eng::Rect(0, 0, 0, 0);
}

bool GuideTestView::doGuideButtonAction() {
    ++buttonPresses;
    return buttonAnswer;
}
