/*
 * Steps a modal tips strip through its display states, one frame at a time. Building the strip or
 * entering the scene arms the entrance; a timer then carries the panel through its minimum and
 * auto-close times and the slide-out, while a tap can only cut the wait after the minimum. The
 * strip is placed from the panel's current size, so the size must be set before the text.
 */
#include "GameLogic/PlayScene/GameWidget_PlayTips.h"

#include <algorithm>

#include "UI/GameHelper.h"
#include "UI/SwallowingTouch.h"
#include "core/MoveBy.h"
#include "object/Color4B.h"
#include "object/Rect.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"

namespace {

const eng::Rect kFrameCapInsets(62.0f, 62.0f, 1.0f, 1.0f);
const eng::Vec2 kPicturePosition(40.0f, -9.0f);
constexpr float kTextOffsetX = 50.0f;
const eng::Size kTextBox(350.0f, 180.0f);

// x / from x to, keeping x where there is nothing to scale from.
float rescale(float x, float from, float to) { return from != 0.0f ? x / from * to : x; }

}  // namespace

GameWidget_PlayTips::~GameWidget_PlayTips() = default;

bool GameWidget_PlayTips::init() {
    if (!eng::LayerColor::init()) {
        return false;
    }
    regTouchEvent();
    // update() makes the timed state changes, so without this the panel would stay in state 1 and
    // not close.
    scheduleUpdate();
    return true;
}

bool GameWidget_PlayTips::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) {
        return false;
    }
    regTouchEvent();
    return true;
}

void GameWidget_PlayTips::regTouchEvent() { addSwallowingTouchListener(this); }

void GameWidget_PlayTips::onEnter() {
    eng::LayerColor::onEnter();
    m_nState = 1;
}

void GameWidget_PlayTips::onExit() { eng::LayerColor::onExit(); }

void GameWidget_PlayTips::setTimeInfo(float minimum, float autoClose) {
    m_fMinTime = minimum;
    m_fAutoCloseTime = autoClose;
}

void GameWidget_PlayTips::setTips(const std::string& text) {
    m_fTimer = 0.0f;
    m_nState = 1;
    removeAllChildren();
    m_pContent = eng::Node::create();

    const float width = getContentSize().width;
    const eng::Size strip(width, kStripHeight);
    if (eng::Scale9Sprite* frame = eng::Scale9Sprite::createWithSpriteFrameName(kFrame, kFrameCapInsets)) {
        frame->setContentSize(eng::Size(kFrameWidth, kStripHeight));
        if (eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(kPicture)) {
            picture->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            picture->setPosition(kPicturePosition);
            frame->addChild(picture, 2);
        }
        frame->setPosition(eng::Vec2(width / 2, kStripHeight / 2));
        m_pContent->addChild(frame);
    }
    if (eng::Label* label = eng::Label::createWithSystemFont(text, kFont, kFontSize)) {
        label->setPosition(eng::Vec2(width / 2 + kTextOffsetX, kStripHeight / 2));
        m_pContent->addChild(label);
        GameHelper::updateTextLabelWithType(label, TEXT_TYEP_BOLD);
        GameHelper::updateTextLabelSize(label, kTextBox, true);
    }
    m_pContent->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pContent->setContentSize(strip);
    m_pContent->setPosition(eng::Vec2(width / 2, getContentSize().height));
    addChild(m_pContent);
}

void GameWidget_PlayTips::exec() {
    if (m_fnClose) {
        m_fnClose();
    }
}

void GameWidget_PlayTips::update(float dt) {
    const eng::Size& size = getContentSize();
    switch (m_nState) {
    case 1: {
        float entrance = 0.0f;
        if (m_pContent != nullptr) {
            m_pContent->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            entrance = GameHelper::doEnterAnimation(true, m_pContent, this);
        }
        m_fTimer = 0.0f;
        m_nState = 2;
        // The minimum is raised to cover the entrance: 0.8 with an entrance of 1.0 becomes 1.0.
        // Without content the entrance counts as 0 and the set minimum holds.
        m_fMinTime = std::max(m_fMinTime, entrance);
        break;
    }
    case 2:
        m_fTimer += dt;
        if (m_fTimer >= m_fMinTime) {
            m_nState = 3;
        }
        break;
    case 3:
        // The timer runs on from state 2, so both limits count from the start of the display: with
        // 0.8 and 1.8 the wait for a tap lasts about one second. An auto-close time at or below
        // the minimum ends the wait on the next update.
        m_fTimer += dt;
        if (m_fTimer >= m_fAutoCloseTime) {
            m_nState = 4;
        }
        break;
    case 4:
        if (m_pContent != nullptr) {
            // Moving by the full height takes a centred strip past the top edge: in a panel 640
            // high its centre goes from 320 to 960.
            m_pContent->runAction(eng::MoveBy::create(kLeaveTime, eng::Vec2(0.0f, size.height)));
        }
        m_fTimer = 0.0f;
        m_nState = 5;
        break;
    case 5:
        m_fTimer += dt;
        if (m_fTimer >= kLeaveTime) {
            m_nState = 6;
        }
        break;
    case 6: {
        // Cleared before the callback, which may destroy the owner or store a new panel in the
        // same pointer; clearing afterwards could write to freed memory or wipe the new pointer.
        if (m_ppOwner != nullptr && *m_ppOwner != nullptr) {
            *m_ppOwner = nullptr;
        }
        m_ppOwner = nullptr;
        // The callback may remove the panel's parent; the panel stays alive
        // until it has removed itself.
        retain();
        exec();
        removeFromParent();
        release();
        break;
    }
    default:
        break;
    }
}

bool GameWidget_PlayTips::doTouchDown(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    // Earlier taps are swallowed without effect, so the minimum holds; later ones can't start the
    // slide-out again.
    if (m_nState == 3) {
        m_nState = 4;
    }
    return true;
}

void GameWidget_PlayTips::doTouchMoved(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void GameWidget_PlayTips::doTouchUp(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void GameWidget_PlayTips::doTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

// Keeps the strip at the same relative place: x 480 of 960 becomes 640 of 1280. A move still
// running was built for the old size, so it is stopped before the position is read. The strip's
// inner layout isn't rebuilt.
void GameWidget_PlayTips::setContentSize(const eng::Size& size) {
    const eng::Size old = getContentSize();
    eng::Vec2 position;
    if (m_pContent != nullptr) {
        m_pContent->stopAllActions();
        position = m_pContent->getPosition();
        position.x = rescale(position.x, old.width, size.width);
        position.y = rescale(position.y, old.height, size.height);
    }
    eng::LayerColor::setContentSize(size);
    if (m_pContent != nullptr) {
        m_pContent->setPosition(position);
    }
}
