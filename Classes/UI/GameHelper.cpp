/*
 * Styles text nodes, shrinks them to fit boxes, places pairs of nodes side by side and looks up
 * strings and icon files. A text node may be a Label or a ui::Text; FitText hides the difference
 * from the fitting code, while the style functions cast on the spot and skip other nodes. Styling
 * sets the font size and fitting only lowers it, so a style goes first and updateTextLabelSize
 * after it. A parent tagged 101 or 102 serves as the text's box, and resetNodePositionCenter moves
 * that box instead of the text on one side of the pair.
 */
#include "UI/GameHelper.h"

#include <cstdio>

#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_RandomStream.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Text.h"

namespace {

// The size goes to a Label as a float but is cut to an int for a ui::Text, so a fractional size
// would differ between the two kinds.
struct TextStyle {
    const char* font;
    float size;
    eng::Color3B color;
    bool shadow;
};

const eng::Color3B kBrown(180, 108, 0);
const eng::Color4B kStyleShadow(0, 0, 0, 127);
const eng::Size kStyleShadowOffset(1.0f, -1.0f);

// Without an app or a model the result is empty, which does not match "en", so
// TEXT_TYEP_BOLD_LANGUAGE then takes size 40.
std::string currentLanguage() {
    Vesk_App* app = Vesk_App::getInstance();
    return app != nullptr && app->getModel() != nullptr ? app->getModel()->getLocalLang() : std::string();
}

// TEXT_TYEP_BOLD has no case of its own: it gets the default style, as does a type outside the
// enum.
TextStyle styleOf(int type) {
    switch (type) {
    case TEXT_TYEP_NORMAL:
        return {"DroidSans", 30.0f, kBrown, false};
    case TEXT_TYEP_BOLD_SHADOW:
        return {"DroidSans-Bold", 30.0f, kBrown, true};
    case TEXT_TYEP_BOLD_LANGUAGE:
        return {"DroidSans-Bold", currentLanguage() == "en" ? 30.0f : 40.0f, kBrown, false};
    case TEXT_TYEP_WHITE_SHADOW:
        return {"DroidSans-Bold", 40.0f, eng::Color3B(255, 255, 255), true};
    case TEXT_TYEP_SMALL:
        return {"DroidSans", 22.0f, kBrown, false};
    default:
        return {"DroidSans-Bold", 30.0f, kBrown, false};
    }
}

// One text node of either kind, with the operations the fitting rule needs.
class FitText {
public:
    // At most one of the two pointers matters, the Label first. A null node or one of another
    // class leaves both null.
    explicit FitText(eng::Node* node)
        : m_label(dynamic_cast<eng::Label*>(node)), m_text(dynamic_cast<eng::ui::Text*>(node)) {}

    bool valid() const { return m_label != nullptr || m_text != nullptr; }
    // Reads m_text unchecked when there is no Label, so valid() must have returned true before
    // this or any method built on it is called.
    eng::Size size() const { return m_label != nullptr ? m_label->getContentSize() : m_text->getContentSize(); }
    bool fits(const eng::Size& target) const {
        const eng::Size s = size();
        return s.width <= target.width && s.height <= target.height;
    }
    void unwrap() {
        if (m_label != nullptr) {
            m_label->setMaxLineWidth(0.0f);
            m_label->setDimensions(0.0f, 0.0f);
        } else {
            m_text->setTextAreaSize(eng::Size(0.0f, 0.0f));
        }
    }
    void wrap(float width) {
        if (m_label != nullptr) {
            // The cast drops the fraction, so a Label wraps at whole units: a width of 120.7
            // becomes 120, which stays inside the box.
            m_label->setMaxLineWidth(static_cast<float>(static_cast<unsigned int>(width)));
        } else {
            m_text->setTextAreaSize(eng::Size(width, 0.0f));
        }
    }
    // One step down by 2; false when the font is at its floor or the step
    // left the text's size unchanged, so no loop can run forever.
    bool shrink() {
        const eng::Size before = size();
        if (m_label != nullptr) {
            // With the floor at 8, a font of 10 goes to 8 and then stops, while a font of 9 stays
            // at 9 because 7 would be too small.
            const float next = m_label->getSystemFontSize() - 2.0f;
            if (next < GameHelper::kMinFontSize) {
                return false;
            }
            m_label->setSystemFontSize(next);
        } else {
            const int next = m_text->getFontSize() - 2;
            if (static_cast<float>(next) < GameHelper::kMinFontSize) {
                return false;
            }
            m_text->setFontSize(next);
        }
        // The smaller font is already set at this point, even when the answer is false.
        return !(size() == before);
    }
    void shrinkWhileWider(float width) {
        while (size().width > width && shrink()) {
        }
    }
    void shrinkWhileTaller(float height) {
        while (size().height > height && shrink()) {
        }
    }
    bool isLabel() const { return m_label != nullptr; }

private:
    eng::Label* m_label;
    eng::ui::Text* m_text;
};

// Accepts null, so the result of getParent() can be passed in directly for a node without a
// parent.
bool isFitWrapper(const eng::Node* node) {
    return node != nullptr &&
           (node->getTag() == GameHelper::kTagFitWrapped || node->getTag() == GameHelper::kTagFitOneLine);
}

}  // namespace

// Created on the first call and kept for the rest of the run, so the panel flags on it are shared
// by all callers.
GameHelper* GameHelper::getInstance() {
    static GameHelper* s_instance = new GameHelper();
    return s_instance;
}

std::string GameHelper::getLanguageString(const std::string& section, const std::string& key, const std::string& def) {
    Vesk_App* app = Vesk_App::getInstance();
    if (app == nullptr || app->getModel() == nullptr) {
        // With no model to ask, the caller's default is shown, or the key itself if that default
        // is empty.
        return def.empty() ? key : def;
    }
    return app->getModel()->getStringRes(section, key, def);
}

void GameHelper::updateTextLabelWithType(eng::Node* node, int type) {
    const TextStyle style = styleOf(type);
    if (style.shadow) {
        updateTextLabelShadow(node, kStyleShadow, kStyleShadowOffset, 0);
    }
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->setSystemFontName(style.font);
        label->setColor(style.color);
        label->setSystemFontSize(style.size);
        label->setVerticalAlignment(eng::TextVAlignment::CENTER);
    } else if (auto* text = dynamic_cast<eng::ui::Text*>(node)) {
        text->setFontName(style.font);
        text->setTextColor(eng::Color4B(style.color, 255));
        text->setFontSize(static_cast<int>(style.size));
        text->setTextVerticalAlignment(eng::TextVAlignment::CENTER);
    }
}

void GameHelper::updateTextLabelShadow(eng::Node* node, const eng::Color4B& color, const eng::Size& offset, int blur) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->enableShadow(color, offset, blur);
    } else if (auto* text = dynamic_cast<eng::ui::Text*>(node)) {
        text->enableShadow(color, offset, blur);
    }
}

void GameHelper::updateTextLabelOutline(eng::Node* node, const eng::Color4B& color, int width) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->enableOutline(color, width);
    } else if (auto* text = dynamic_cast<eng::ui::Text*>(node)) {
        text->enableOutline(color, width);
    }
}

// The box is chosen in order: a tagged parent when `box` is zero, then `box` when both its sides
// are non-zero. In other cases, such as a box with one zero side, the text is only unwrapped.
void GameHelper::updateTextLabelSize(eng::Node* node, const eng::Size& box, bool oneLine) {
    FitText text(node);
    if (!text.valid()) {
        return;
    }
    // Limits left by an earlier call would distort the measured size, so they go first. The font
    // size is not put back: a text shrunk earlier keeps its smaller font until a style sets it
    // again.
    text.unwrap();
    const eng::Node* parent = node->getParent();
    const bool zeroBox = box.width == 0.0f && box.height == 0.0f;
    if (parent != nullptr && parent->getTag() == kTagFitWrapped && zeroBox) {
        const eng::Size target = parent->getContentSize();
        if (text.fits(target)) {
            return;
        }
        // Wrapping comes before shrinking because broken lines may already fit; from here on only
        // the height decides how far the font goes down.
        text.wrap(target.width);
        text.shrinkWhileTaller(target.height);
    } else if (parent != nullptr && parent->getTag() == kTagFitOneLine && zeroBox) {
        const eng::Size target = parent->getContentSize();
        if (text.isLabel()) {
            text.shrinkWhileWider(target.width);
        } else if (!text.fits(target)) {
            text.shrinkWhileWider(target.width);
            text.shrinkWhileTaller(target.height);
        }
    } else if (box.width != 0.0f && box.height != 0.0f) {
        if (text.fits(box)) {
            return;
        }
        if (oneLine) {
            text.shrinkWhileWider(box.width);
        } else {
            text.wrap(box.width);
            text.shrinkWhileTaller(box.height);
        }
    }
}

void GameHelper::resetNodePositionCenter(eng::Node* container, eng::Node* left, eng::Node* right, float gap, int type) {
    if (container == nullptr || left == nullptr || right == nullptr ||
        (type != NODE_TYEP_EDGES && type != NODE_TYEP_CENTRE_LEFT)) {
        return;
    }
    const float wl = left->getContentSize().width * left->getScaleX();
    const float wr = right->getContentSize().width * right->getScaleX();
    // The free space left of the pair. With a container 300 wide, scaled widths of 80 and 100 and
    // a gap of 20, s is (300 - 200) / 2 = 50; the left node's centre goes to 90 and the right
    // node's left edge to 150.
    const float s = (container->getContentSize().width - (wl + gap + wr)) / 2.0f;
    if (type == NODE_TYEP_CENTRE_LEFT) {
        left->setPositionX(s + wl / 2.0f);
        eng::Node* moved = isFitWrapper(right->getParent()) ? right->getParent() : right;
        moved->setPositionX(s + wl + gap);
        return;
    }
    const float boundary = s + wl;
    eng::Node* leftParent = left->getParent();
    if (isFitWrapper(leftParent)) {
        // Puts the wrapper's right edge on the boundary whatever its anchor. With the boundary at
        // 130, a width of 100 and an anchor of 0.5, x is 130 - 50 = 80.
        leftParent->setPositionX(boundary -
                                 leftParent->getContentSize().width * (1.0f - leftParent->getAnchorPoint().x));
    } else {
        left->setPositionX(boundary);
    }
    right->setPosition(boundary + gap, right->getPositionY());
}

std::string GameHelper::getCollectInfoString(int goalType) {
    // Goals 25 and 26 share the text of goal 7; goal 3, for example, reads "tips_3".
    const std::string key = goalType == 25 || goalType == 26 ? "tips_7" : "tips_" + std::to_string(goalType);
    return getLanguageString("level_goal_title", key, "");
}

eng::Sprite* GameHelper::createRndMapHeadIcon(int index) {
    // Drawn on every call, so each call steps the generator once.
    const int random = Vesk_RandomStream::screens().nextInt(1, 19);
    // An index below 1 asks for a random picture, and one above 18 gives picture 19. Index 7 makes
    // "ic_map_photo_07.png".
    if (index < 1) {
        index = random;
    } else if (index > 18) {
        index = 19;
    }
    char name[32];
    std::snprintf(name, sizeof name, "ic_map_photo_%02d.png", index);
    return eng::Sprite::create(name);
}

// A kind without a case falls to the default, so a new award type needs its own line here to get
// an icon.
std::string GameHelper::getAwardIconName(int kind) {
    switch (kind) {
    case AwardType_Gold:
        return "icon_jinbi_1.png";
    case AwardType_Silver:
        return "icon_yinbi_1.png";
    case AwardType_Macaron1:
        return "icon_hbdg1.png";
    case AwardType_Tool1:
        return "zd_chuizi.png";
    case AwardType_Tool2:
        return "zd_mofabang.png";
    case AwardType_Macaron2:
        return "icon_hbdg2.png";
    case AwardType_Tool3:
        return "icon_+5.png";
    case AwardType_Lives:
        return "icon_xinchatu.png";
    case AwardType_Pet1:
        return "icon_cwtx1_0.png";
    case AwardType_Pet3:
        return "icon_cwtx3_0.png";
    case AwardType_Pet4:
        return "icon_cwtx4_0.png";
    case AwardType_Pet6:
        return "icon_cwtx6_0.png";
    default:
        return "";
    }
}
