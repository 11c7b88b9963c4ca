/*
 * Builds a scrollable list of number fields bound by pointer to the static values of
 * GameConfig_Play. relayout() walks the row table and putCfg() makes each row, storing the value's
 * pointer and giving the edit box its row number as tag. When a box reports return, that tag leads
 * apply() back to the pointer, and the parsed number is written there. The pointer list and the
 * tags must therefore be built together and in the same order.
 */
#include "GameLogic/PlayScene/GameWidget_Debug.h"

#include <cstdio>

#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "Vesk/Vesk_Helper.h"
#include "render/Scale9Sprite.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

// Holds a pointer, not a copy, so that an edit changes the setting itself.
struct TunedValue {
    const char* label;
    float* value;
};

// The rows, in the order they are shown.
const TunedValue kRows[] = {
    {"自选关卡[0为默认关卡]", &GameConfig_Play::s_fUserCheckPoint},
    {"棋子掉落时间", &GameConfig_Play::s_fTime_drop},
    {"普通棋子移除时间", &GameConfig_Play::s_fTime_removeNormal},
    {"[目标棋子移除]飞行时间[已经不用]", &GameConfig_Play::s_fTime_removeGoal},
    {"[目标棋子移除]起飞间隔", &GameConfig_Play::s_fTime_removeGoalFlyOff},
    {"[目标棋子移除]飞行速度", &GameConfig_Play::s_fTime_removeGoalFlyV},
    {"【交换棋子】单次时间", &GameConfig_Play::s_fTime_switchItem},
    {"【交换棋子】中间停顿时间", &GameConfig_Play::s_fTime_switchItem_midWaitting},
    {"【交换棋子】交换子放大倍数", &GameConfig_Play::s_fScale_switchItem},
    {"【交换棋子】触发交换最小位移因子", &GameConfig_Play::s_fLength_switchItem},
    {"提示间隔时间", &GameConfig_Play::s_fTime_waitTips},
    {"游戏开始目标提示时间【暂时没有作用】", &GameConfig_Play::s_fTime_dropTipsAni},
    {"游戏完成目标提示时间【暂时没有左右】", &GameConfig_Play::s_fTime_removeTipsAni},
    {"喷出时间【阳光】", &GameConfig_Play::s_fTime_erupt},
    {"喷出高度倍数【阳光】", &GameConfig_Play::s_fHeight_erupt},
    {"无子消缩小时间", &GameConfig_Play::s_fTime_noChess_scaleSamll},
    {"无子消中间等待时间", &GameConfig_Play::s_fTime_noChess_wait},
    {"小tab面板移入屏幕内动画时间", &GameConfig_Play::s_fTime_MoveIntoScreen},
};

const eng::Rect kFieldInsets(12.0f, 12.0f, 36.0f, 36.0f);
const eng::Color3B kLabelColour(255, 0, 255);
const eng::Color3B kFieldColour(0, 255, 0);
const eng::Color3B kGrey(128, 128, 128);

}  // namespace

GameWidget_Debug::~GameWidget_Debug() = default;

bool GameWidget_Debug::init() { return eng::Node::init(); }

void GameWidget_Debug::relayout(const eng::Size& size) {
    // This drops the old scroll view too, so the pointer to it is cleared in the next step.
    removeAllChildren();
    m_pScrollView = nullptr;
    // Has to come before the rows are made: putCfg() takes the field width from the content size.
    setContentSize(size);

    eng::ui::Button* back = eng::ui::Button::create(kBackFrame, kBackFrame, "", eng::ui::TextureResType::PLIST);
    if (back != nullptr) {
        back->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { cbBtn_back(sender, type); });
        const eng::Size own = back->getContentSize();
        back->setPosition(eng::Vec2(own.width / 2, own.height / 2));
        // Added before the scroll view, but its z-order of 1 keeps it drawn above the grey
        // background.
        addChild(back, 1);
    }

    m_pScrollView = eng::ui::ScrollView::create();
    m_pScrollView->setContentSize(size);
    m_pScrollView->setPosition(eng::Vec2(0.0f, 0.0f));
    m_pScrollView->setBounceEnabled(true);
    m_pScrollView->setBackGroundColorType(eng::ui::BackGroundColorType::SOLID);
    m_pScrollView->setBackGroundColor(kGrey);
    addChild(m_pScrollView);

    // Row numbers come from the length of this list, so it must be empty for the tags to start at
    // 1 again.
    m_vValues.clear();
    for (const TunedValue& row : kRows) {
        putCfg(m_pScrollView, row.label, row.value, kRowHeight);
    }
    // The height is known once the rows are in: 18 rows of 144 give 2592 points to scroll through.
    m_pScrollView->setInnerContainerSize(eng::Size(size.width, static_cast<float>(m_vValues.size()) * kRowHeight));
}

// Rows stack upwards from the bottom of the container, the first one lowest. With a row height of
// 144, row 1 has its label centred at y 144 and its field, 72 high, centred at y 72; row 2 has
// them at 288 and 216.
void GameWidget_Debug::putCfg(eng::Node* container, const std::string& label, float* value, float rowHeight) {
    m_vValues.push_back(value);
    const auto n = static_cast<float>(m_vValues.size());

    eng::ui::Text* text = eng::ui::Text::create(label, "", static_cast<int>(rowHeight / 2));
    text->setColor(kLabelColour);
    text->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    text->setPosition(eng::Vec2(0.0f, n * rowHeight));
    container->addChild(text);

    const eng::Size fieldSize(getContentSize().width / 2, rowHeight / 2);
    eng::Scale9Sprite* frame = eng::Scale9Sprite::createWithSpriteFrameName(kFieldFrame, kFieldInsets);
    eng::ui::EditBox* box = eng::ui::EditBox::create(fieldSize, frame);
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The box is anchored at its centre, so half its width as x puts its left edge at 0, in line
    // with the label.
    box->setPosition(eng::Vec2(fieldSize.width / 2, n * rowHeight - rowHeight / 2));
    box->setInputMode(eng::ui::EditBox::InputMode::NUMERIC);
    box->setFontColor(kFieldColour);
    box->setTag(static_cast<int>(m_vValues.size()));
    box->setDelegate(this);
    // Large enough for any finite float: the longest has 39 digits before the point and 6 after
    // it.
    char current[64];
    std::snprintf(current, sizeof(current), "%f", static_cast<double>(*value));
    // The current value is shown as the placeholder, which is not refreshed after an edit; the
    // next relayout() shows the new number.
    box->setPlaceHolder(current);
    container->addChild(box);
}

void GameWidget_Debug::cbBtn_back(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED) {
        // The parent may hold the last reference to the panel, so nothing here may use a member
        // after this call.
        removeFromParent();
    }
}

void GameWidget_Debug::textFieldEvent(eng::Ref* /*sender*/, int /*event*/) {}

// Starting, changing or leaving a field writes nothing; a value changes when editBoxReturn() is
// called.
void GameWidget_Debug::editBoxEditingDidBegin(eng::ui::EditBox* /*box*/) {}
void GameWidget_Debug::editBoxEditingDidEnd(eng::ui::EditBox* /*box*/) {}
void GameWidget_Debug::editBoxTextChanged(eng::ui::EditBox* /*box*/, const std::string& /*text*/) {}

void GameWidget_Debug::editBoxReturn(eng::ui::EditBox* box) {
    if (box != nullptr) {
        apply(box->getTag(), box->getText());
    }
}

void GameWidget_Debug::apply(int tag, const std::string& text) {
    // The lower bound matters for tag 0: it would pass the size test, and then tag - 1 would wrap
    // round to a huge index. A valid tag 7 writes entry 6, the swap time.
    if (tag < 1 || static_cast<size_t>(tag) > m_vValues.size()) {
        return;
    }
    *m_vValues[static_cast<size_t>(tag) - 1] = Vesk_Helper::string_atof(text, 0.0f);
}
