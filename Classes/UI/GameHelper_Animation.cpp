// GameHelper: popup entrance and exit, edge slides, pulses and button
// feedback. Positions are in the node's parent's space; ease-out is the
// sine ease-out, ease-in the sine ease-in.
#include "UI/GameHelper.h"

#include <memory>

#include "Vesk/Vesk_App.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"
#include "core/Node.h"
#include "render/Label.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

// How long updateButtonState keeps a button deaf to touches after a press with lockTouch.
constexpr float kLockSeconds = 0.2f;

// MoveTo takes an absolute target, so callers pass both coordinates even when the node slides
// along one axis.
eng::ActionInterval* easeOutMove(float duration, float x, float y) {
    return eng::EaseSineOut::create(eng::MoveTo::create(duration, eng::Vec2(x, y)));
}

eng::ActionInterval* easeInMove(float duration, float x, float y) {
    return eng::EaseSineIn::create(eng::MoveTo::create(duration, eng::Vec2(x, y)));
}

// Does nothing when there is no app, so the animations still run without sound.
void playPopupSound() {
    if (Vesk_App* app = Vesk_App::getInstance()) {
        app->effect_play("fx_6", false);
    }
}

// The area a popup content moves in: the background's size, else the
// content's parent's.
eng::Size popupArea(const eng::Node* content, const eng::Node* background) {
    if (background != nullptr) {
        return background->getContentSize();
    }
    // Content with neither a background nor a parent gets a zero area, which puts its centre line
    // at 0.
    return content->getParent() != nullptr ? content->getParent()->getContentSize() : eng::Size::ZERO;
}

// What an edge slide measures: the parent's size (the parent given, else
// the node's own), the node's scaled size and its position.
struct EdgeGeometry {
    eng::Size area;
    float w = 0.0f;
    float h = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

// Checks the input for both edge slides and fills `g`. On false `g` is left as it was and the
// caller must not move the node. The range test relies on the EDGE_TYEP values running without
// gaps from top to right.
bool edgeGeometry(int edge, const eng::Node* node, const eng::Node* parent, EdgeGeometry& g) {
    if (node == nullptr || edge < EDGE_TYEP_TOP || edge > EDGE_TYEP_RIGHT) {
        return false;
    }
    const eng::Node* measured = parent != nullptr ? parent : node->getParent();
    if (measured == nullptr) {
        return false;
    }
    g.area = measured->getContentSize();
    // Scaled sizes are used because the slide must clear the edge by what the node covers on
    // screen.
    g.w = node->getContentSize().width * node->getScaleX();
    g.h = node->getContentSize().height * node->getScaleY();
    g.x = node->getPositionX();
    g.y = node->getPositionY();
    return true;
}

// Returns false and leaves `text` alone when the node is null or not one of the three text
// classes.
bool textOf(eng::Node* node, std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        text = label->getString();
    } else if (auto* bmText = dynamic_cast<eng::ui::TextBMFont*>(node)) {
        text = bmText->getString();
    } else if (auto* uiText = dynamic_cast<eng::ui::Text*>(node)) {
        text = uiText->getString();
    } else {
        return false;
    }
    return true;
}

// Must handle the same classes as textOf; a class known only there would pulse without its text
// changing.
void setTextOf(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->setString(text);
    } else if (auto* bmText = dynamic_cast<eng::ui::TextBMFont*>(node)) {
        bmText->setString(text);
    } else if (auto* uiText = dynamic_cast<eng::ui::Text*>(node)) {
        uiText->setString(text);
    }
}

}  // namespace

// Drops the content in from above or slides it in from the left, overshooting twice before it
// rests. The steps of 0.2, 0.15 and 0.1 s add up to kEnterDuration, which is returned so callers
// can time what follows; change them together. Null content returns 0 and plays no sound.
float GameHelper::doEnterAnimation(bool vertical, eng::Node* content, eng::Node* background) {
    if (content == nullptr) {
        return 0.0f;
    }
    playPopupSound();
    const eng::Size area = popupArea(content, background);
    const eng::Size& size = content->getContentSize();
    const float cx = area.width / 2.0f;
    // The current y is taken as the resting height, so the content must already stand at its final
    // y. Its x is replaced by the centre of the area.
    const float y0 = content->getPositionY();
    if (vertical) {
        // Half the content's height plus 20 hides a centre-anchored node above the area. With an
        // area 800 high, content 400 high and y0 at 400, it starts at 1020 and moves to 380, 414
        // and 400.
        content->setPosition(cx, area.height + size.height / 2.0f + 20.0f);
        content->runAction(eng::Sequence::create(easeOutMove(0.2f, cx, y0 - 20.0f), easeOutMove(0.15f, cx, y0 + 14.0f),
                                                 easeOutMove(0.1f, cx, y0), nullptr));
    } else {
        content->setPosition(-size.width / 2.0f - 20.0f, y0);
        content->runAction(eng::Sequence::create(easeOutMove(0.2f, cx + 20.0f, y0), easeOutMove(0.15f, cx - 14.0f, y0),
                                                 easeOutMove(0.1f, cx, y0), nullptr));
    }
    return kEnterDuration;
}

// Moves the content a little the other way, then out by the side doEnterAnimation brought it in
// from. The two callbacks run one after the other, 0.4 s after the start (0.1 + 0.2 + 0.1). The
// content is only moved here, so removing it is up to the callbacks.
void GameHelper::doRemoveAnimation(bool vertical, eng::Node* content, eng::Node* background, eng::CallFuncN* first,
                                   eng::CallFuncN* second) {
    if (content == nullptr) {
        return;
    }
    playPopupSound();
    if (first == nullptr) {
        // An empty step keeps `second` in the sequence.
        first = eng::CallFuncN::create([](eng::Node*) {});
    }
    const eng::Size area = popupArea(content, background);
    const eng::Size& size = content->getContentSize();
    const float x = content->getPositionX();
    const float y = content->getPositionY();
    eng::ActionInterval* out1 = nullptr;
    eng::ActionInterval* out2 = nullptr;
    if (vertical) {
        out1 = easeInMove(0.1f, x, y - 20.0f);
        out2 = easeInMove(0.2f, x, area.height + size.height / 2.0f + 20.0f);
    } else {
        // For an area 480 wide and content 300 wide, x goes to 260 and then to -170, the point
        // where the sideways entrance starts.
        out1 = easeInMove(0.1f, area.width / 2.0f + 20.0f, y);
        out2 = easeInMove(0.2f, -size.width / 2.0f - 20.0f, y);
    }
    // The null ends the argument list, so a null `second` just ends the sequence one step earlier.
    content->runAction(eng::Sequence::create(out1, out2, eng::DelayTime::create(0.1f), first, second, nullptr));
}

// Squashes and stretches the node in six steps lasting 25/60 s after the delay, then calls `done`
// if it is given. The last step returns to the scale found at the call, so that scale must be the
// resting one, not a value in the middle of another scale action.
void GameHelper::doShakeAnimation(eng::Node* node, float delay, eng::CallFuncN* done) {
    if (node == nullptr) {
        return;
    }
    const float s = node->getScale();
    // Set at once rather than in the sequence, so the node is already at 80 percent while the
    // delay runs.
    node->setScale(0.8f * s);
    node->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::ScaleTo::create(4.0f / 60.0f, 1.1f * s, 0.8f * s),
        eng::ScaleTo::create(4.0f / 60.0f, 0.9f * s, 1.1f * s), eng::ScaleTo::create(3.0f / 60.0f, 0.9f * s, 1.05f * s),
        eng::ScaleTo::create(4.0f / 60.0f, 1.02f * s, 0.9f * s),
        eng::ScaleTo::create(5.0f / 60.0f, 1.01f * s, 1.05f * s), eng::ScaleTo::create(5.0f / 60.0f, s, s), done,
        nullptr));
}

// Pulses around the current scale until removeZoomAnimation is called. With a scale of 1 and an
// amplitude of 0.05 it swings between 0.95 and 1.05, 1.2 s each way.
void GameHelper::doZoomAnimation(eng::Node* node, float amplitude) {
    if (node == nullptr) {
        return;
    }
    const float s = node->getScale();
    // This node is not added to the scene; it only stores the resting scale for
    // removeZoomAnimation. It takes the node's user object slot, so the pulse does not suit a node
    // that keeps something else there.
    eng::Node* holder = eng::Node::create();
    holder->setScale(s);
    node->setUserObject(holder);
    eng::Action* pulse =
        eng::RepeatForever::create(eng::Sequence::create(eng::ScaleTo::create(1.2f, (1.0f - amplitude) * s),
                                                         eng::ScaleTo::create(1.2f, (1.0f + amplitude) * s), nullptr));
    // The tag lets the pulse be stopped alone, leaving the node's other actions running.
    pulse->setTag(kZoomActionTag);
    node->runAction(pulse);
}

void GameHelper::removeZoomAnimation(eng::Node* node) {
    if (node == nullptr) {
        return;
    }
    // Only a node with a stored scale is touched. The pulse may be stopped at any point of its
    // swing, so the scale is put back from the holder.
    if (auto* holder = dynamic_cast<eng::Node*>(node->getUserObject())) {
        node->setScale(holder->getScale());
        node->stopActionByTag(kZoomActionTag);
    }
}

// Slides the node in from outside the chosen edge to rest `offset` units inside it, overshooting
// by 20 and then 14 the other way. The sums treat the position as the node's lower left corner, so
// they fit a node anchored there.
void GameHelper::doEdgeMoveInAnimation(int edge, eng::Node* node, eng::Node* parent, float delay, float offset,
                                       eng::CallFuncN* done) {
    EdgeGeometry g;
    if (!edgeGeometry(edge, node, parent, g)) {
        return;
    }
    // The names bind to the fields of EdgeGeometry by order, not by name. Reordering its floats
    // would still compile but swap the values here and in doEdgeMoveOutAnimation.
    const auto& [area, w, h, x, y] = g;
    eng::Vec2 start;
    eng::Vec2 p[3];
    switch (edge) {
    case EDGE_TYEP_TOP: {
        // With an area 800 high, a node 100 high and an offset of 10, the rest is 690: the node
        // starts at 800 and moves to 670, 704 and 690.
        const float rest = area.height - h - offset;
        start = eng::Vec2(x, area.height);
        p[0] = eng::Vec2(x, rest - 20.0f);
        p[1] = eng::Vec2(x, rest + 14.0f);
        p[2] = eng::Vec2(x, rest);
        break;
    }
    case EDGE_TYEP_BOTTOM:
        start = eng::Vec2(x, -h);
        p[0] = eng::Vec2(x, 20.0f + offset);
        p[1] = eng::Vec2(x, -14.0f + offset);
        p[2] = eng::Vec2(x, offset);
        break;
    case EDGE_TYEP_LEFT:
        start = eng::Vec2(-w, y);
        p[0] = eng::Vec2(20.0f + offset, y);
        p[1] = eng::Vec2(-14.0f + offset, y);
        p[2] = eng::Vec2(offset, y);
        break;
    // Can only be the right edge, since edgeGeometry has turned away values outside the enum.
    default: {
        const float rest = area.width - w - offset;
        start = eng::Vec2(area.width, y);
        p[0] = eng::Vec2(rest - 20.0f, y);
        p[1] = eng::Vec2(rest + 14.0f, y);
        p[2] = eng::Vec2(rest, y);
        break;
    }
    }
    // The node jumps outside the edge before the delay starts, so it waits there out of view
    // instead of at its old place.
    node->setPosition(start);
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), easeOutMove(0.2f, p[0].x, p[0].y),
                                          easeOutMove(0.15f, p[1].x, p[1].y), easeOutMove(0.1f, p[2].x, p[2].y), done,
                                          nullptr));
}

// Takes no offset: the first move goes to 20 units inside the edge from wherever the node stands,
// and the second takes it just past the edge. The node stays in its parent afterwards, so `done`
// has to remove or hide it if that is wanted.
void GameHelper::doEdgeMoveOutAnimation(int edge, eng::Node* node, eng::Node* parent, float delay,
                                        eng::CallFuncN* done) {
    EdgeGeometry g;
    if (!edgeGeometry(edge, node, parent, g)) {
        return;
    }
    const auto& [area, w, h, x, y] = g;
    eng::Vec2 p[2];
    switch (edge) {
    case EDGE_TYEP_TOP:
        // With an area 800 high and a node 100 high, y goes to 680 and then to 800.
        p[0] = eng::Vec2(x, area.height - h - 20.0f);
        p[1] = eng::Vec2(x, area.height);
        break;
    case EDGE_TYEP_BOTTOM:
        p[0] = eng::Vec2(x, 20.0f);
        p[1] = eng::Vec2(x, -h);
        break;
    case EDGE_TYEP_LEFT:
        p[0] = eng::Vec2(20.0f, y);
        p[1] = eng::Vec2(-w, y);
        break;
    default:
        p[0] = eng::Vec2(area.width - w - 20.0f, y);
        p[1] = eng::Vec2(area.width, y);
        break;
    }
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), easeOutMove(0.2f, p[0].x, p[0].y),
                                          easeOutMove(0.15f, p[1].x, p[1].y), done, nullptr));
}

// Changes the text and pulses `target`, or the text node itself when `target` is null. An
// unchanged text causes no pulse, so this can be called on every refresh. `scale` is the final
// absolute scale: with 1 and a factor of 1.2 the node grows to 1.2 and returns to 1 in 0.3 s.
void GameHelper::doScaleAniWhenStringChanged(eng::Node* node, std::string text, eng::Node* target, float scale,
                                             float factor) {
    std::string current;
    if (!textOf(node, current) || current == text) {
        return;
    }
    eng::Node* animated = target != nullptr ? target : node;
    // Clears a pulse still under way so that two do not fight over the scale. Every other action
    // on this node ends too, including an endless pulse from doZoomAnimation.
    animated->stopAllActions();
    // The text is set by the first step. When another node runs the pulse,
    // the step holds the text node until it is gone, so a text node removed
    // meanwhile is not used after it was freed.
    std::shared_ptr<eng::Node> held;
    if (animated != node) {
        node->retain();
        // Copies of the step share this pointer, so the one retain is matched by one release when
        // the last copy goes, even if the sequence is stopped before the step runs.
        held.reset(node, [](eng::Node* n) { n->release(); });
    }
    eng::CallFunc* setText = eng::CallFunc::create([node, text, held]() { setTextOf(node, text); });
    animated->runAction(eng::Sequence::create(setText,
                                              eng::EaseSineIn::create(eng::ScaleTo::create(0.15f, scale * factor)),
                                              eng::EaseSineOut::create(eng::ScaleTo::create(0.15f, scale)), nullptr));
}

// Reacts to began and ended only; moved and cancelled do nothing, and an ended touch matters only
// with lockTouch.
void GameHelper::updateButtonState(eng::ui::Button* button, int type, float /*delay*/, eng::Node* /*node*/,
                                   bool lockTouch) {
    if (button == nullptr) {
        return;
    }
    if (type == static_cast<int>(eng::ui::Widget::TouchEventType::BEGAN)) {
        if (Vesk_App* app = Vesk_App::getInstance()) {
            app->effect_play_click();
        }
    } else if (type == static_cast<int>(eng::ui::Widget::TouchEventType::ENDED) && lockTouch) {
        // Blocks a quick second press. The unlock runs as an action of the button itself, so
        // stopping all the button's actions within this time would leave it disabled.
        button->setTouchEnabled(false);
        button->runAction(eng::Sequence::create(eng::DelayTime::create(kLockSeconds),
                                                eng::CallFuncN::create([](eng::Node* n) {
                                                    // The callback receives the button as a plain node,
                                                    // and setTouchEnabled belongs to Widget, hence the
                                                    // cast.
                                                    if (auto* widget = dynamic_cast<eng::ui::Widget*>(n)) {
                                                        widget->setTouchEnabled(true);
                                                    }
                                                }),
                                                nullptr));
    }
}
