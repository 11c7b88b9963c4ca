/*
 * Loads widget trees from layout files and offers helpers for styling, filling, fitting and moving
 * text and nodes. A layout's text first has its language placeholders filled from the game's
 * configuration, and only then goes to the timeline reader or is parsed as JSON for the builder
 * that suits its version. The helpers mostly return the node they were given, so calls can be
 * chained, and they let null or unsuitable nodes through unchanged.
 */
#include "UI/GameUtils.h"

#include <cmath>
#include <cstring>

#include <rapidjson/document.h>

#include "GameLogic/GameModel.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Json.h"
#include "base/Log.h"
#include "core/Node.h"
#include "object/RefPtr.h"
#include "object/Value.h"
#include "platform/FileUtils.h"
#include "render/Label.h"
#include "ui/GUIReader.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {

constexpr int kPlaceholderMaxLength = 64;

bool isOutlinedStyle(int style) { return style == 1 || style == 2; }

const eng::Color4B kOutlineColor(12, 66, 140, 255);
const eng::Color4B kShadowColor(12, 140, 64, 156);
const eng::Size kShadowOffset(2.0f, -2.0f);
constexpr int kOutlineWidth = 2;

// The directory is passed on only if the reader records layout paths. A root node that is not a
// Widget makes the cast, and so the result, null.
eng::ui::Widget* widgetFromTimeline(const std::string& content, const std::string& dir, const std::string& file) {
    eng::ui::TimelineNodeReader* reader = eng::ui::TimelineNodeReader::getInstance();
    if (reader == nullptr) {
        return nullptr;
    }
    std::string path;
    if (reader->recordsLayoutPaths()) {
        reader->setLayoutPath(dir);
        path = dir;
    }
    eng::ui::GUIReader::getInstance()->setFilePath(path);
    eng::Node* node = reader->createNodeWithContent(content);
    reader->loadAnimationFromContent(file, content);
    return dynamic_cast<eng::ui::Widget*>(node);
}

}  // namespace

std::string GameUtils::getGameFontName() { return "fonts/DroidSansFallback.ttf"; }

eng::Label* GameUtils::createGameLabel(const std::string& text, int style, float fontSize) {
    eng::Label* label = eng::Label::createWithTTF(text, getGameFontName(), fontSize, eng::Size::ZERO,
                                                  eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    // If the TTF label cannot be made, the system font stands in with the same size and alignment.
    if (label == nullptr) {
        label = eng::Label::createWithSystemFont(text, "", fontSize, eng::Size::ZERO, eng::TextHAlignment::LEFT,
                                                 eng::TextVAlignment::TOP);
    }
    return updateGameLabel(label, style);
}

eng::Label* GameUtils::updateGameLabel(eng::Label* label, int style) {
    if (label != nullptr && isOutlinedStyle(style)) {
        label->enableOutline(kOutlineColor, kOutlineWidth);
        label->enableShadow(kShadowColor, kShadowOffset, 0);
    }
    return label;
}

eng::ui::Widget* GameUtils::updateGameWidget(eng::ui::Widget* widget, int style) {
    // Only Text widgets take the style; for any other kind the cast gives null and the widget goes
    // back as it came.
    auto* text = dynamic_cast<eng::ui::Text*>(widget);
    if (text != nullptr && isOutlinedStyle(style)) {
        text->enableOutline(kOutlineColor, kOutlineWidth);
        text->enableShadow(kShadowColor, kShadowOffset, 0);
    }
    return widget;
}

eng::Node* GameUtils::setLabelString(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->setString(text);
    } else if (auto* uiText = dynamic_cast<eng::ui::Text*>(node)) {
        uiText->setString(text);
    } else if (auto* bmText = dynamic_cast<eng::ui::TextBMFont*>(node)) {
        bmText->setString(text);
    }
    return node;
}

// With `relative` set, `size` holds fractions of the parent: (0.5, 0.25) in a parent of 400 by 200
// gives a target of 200 by 50. Without a parent there is nothing to measure against, so the node
// is left alone.
eng::Node* GameUtils::resizeLabel(eng::Node* node, bool relative, const eng::Size& size) {
    if (node == nullptr) {
        return node;
    }
    eng::Size target = size;
    if (relative) {
        if (node->getParent() == nullptr) {
            return node;
        }
        const eng::Size& parent = node->getParent()->getContentSize();
        target = eng::Size(parent.width * size.width, parent.height * size.height);
    }
    const eng::Size& content = node->getContentSize();
    const float width = content.width * node->getScaleX();
    const float height = content.height * node->getScaleY();
    // Comparisons with NaN are false, so without the explicit tests a NaN height would count as
    // too big and reach setScale. A node that already fits is never enlarged.
    if (std::isnan(height) || std::isnan(target.height) || (width <= target.width && height <= target.height)) {
        return node;
    }
    // The smaller ratio makes both sides fit: 200 by 40 at scale 1 in a target of 100 by 30 gives
    // 0.5 and 0.75, so 0.5 is used.
    node->setScale(std::min(target.width / width, target.height / height));
    return node;
}

eng::ui::Widget* GameUtils::getWidgetFromJsonFile(const std::string& file, bool timeline) {
    if (file.empty()) {
        return nullptr;
    }
    std::string content = eng::FileUtils::getInstance()->getStringFromFile(file);
    replaceLanguageInfo(content);
    const size_t slash = file.rfind('/');
    // Keeps the trailing slash: "ui/shop/a.json" gives "ui/shop/".
    const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    if (timeline) {
        return widgetFromTimeline(content, dir, file);
    }
    eng::ui::GUIReader* reader = eng::ui::GUIReader::getInstance();
    reader->setFilePath(dir);
    rapidjson::Document document;
    // Up to the first NUL, as the layout text was always read.
    const eng::Json::Result parsed = eng::Json::parse(content.c_str(), std::strlen(content.c_str()), document);
    if (!parsed) {
        ENG_LOG("GetParseError %s\n", parsed.message());
        // A document that did not parse holds no tree to build.
        return nullptr;
    }
    int version = 0;
    if (document.IsObject()) {
        const auto found = document.FindMember("version");
        if (found != document.MemberEnd() && found->value.IsString()) {
            version = reader->getVersionInteger(found->value.GetString());
        }
    }
    // A missing or non-string version leaves 0, so such a layout goes to the older builder.
    if (version < 250) {
        return reader->createWidgetBefore250(document, dir, file);
    }
    return reader->createWidgetFrom250(document, dir, file);
}

// Used as the lookup for placeholders in replaceLanguageInfo. Returns false and leaves `value`
// untouched when there is no configuration, no entry, or the entry is a container; any other type
// is turned into a string.
bool GameUtils::findConfigValue(const std::string& name, std::string& value) {
    if (GameModel::csp_instance == nullptr) {
        return false;
    }
    // Static because getValue takes it as the fallback and its result is held by reference, which
    // must not outlive the fallback.
    static const eng::Value kNone;
    const eng::Value& found = GameModel::csp_instance->getValue(name, kNone);
    switch (found.getType()) {
    case eng::Value::Type::NONE:
    case eng::Value::Type::VECTOR:
    case eng::Value::Type::MAP:
    case eng::Value::Type::INT_KEY_MAP:
        return false;
    default:
        value = found.asString();
        return true;
    }
}

void replaceLanguageInfo(std::string& text) {
    Vesk_Helper::string_replace(text, GameUtils::getGameFontName(), "font_1.ttf");
    text = Vesk_Helper::string_replace(text, &GameUtils::findConfigValue, "<?", "?>", kPlaceholderMaxLength);
}

void GameUtils::reparent(eng::Node* node, eng::Node* parent, int zOrder, bool cleanup) {
    if (node == nullptr || parent == nullptr) {
        return;
    }
    // Removal drops the old parent's reference, which may be the last one. This extra reference
    // keeps the node alive until the new parent has it.
    const eng::RefPtr<eng::Node> keep(node);
    node->removeFromParentAndCleanup(cleanup);
    parent->addChild(node, zOrder);
}
