/*
 * Turns layout JSON into a widget tree. A file load works out the layout's folder and passes the
 * text on; the string load parses it and picks a reader by version, and both readers meet in
 * createWidget. There LayoutReader produces a tree of descriptions, which buildWidget walks
 * recursively. Each widget gets its content first, then the common properties, then its children,
 * and a layout is arranged last. A failure on the way to the root gives null, while a child that
 * cannot be built is left out.
 */
#include "ui/GUIReader.h"

#include <memory>
#include <rapidjson/document.h>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace eng {
namespace ui {

namespace {

// Created on first use and owned here until destroyInstance. Pointers obtained earlier are invalid
// after that, and the next getInstance starts a new reader with an empty file path.
GUIReader* s_reader = nullptr;

Color3B s_color(const DescColor& c) { return Color3B(c.r, c.g, c.b); }
Size s_size(const DescVec2& v) { return Size(v.x, v.y); }
Vec2 s_vec(const DescVec2& v) { return Vec2(v.x, v.y); }

TextHAlignment s_hAlign(TextHAlign a) {
    switch (a) {
    case TextHAlign::CENTER:
        return TextHAlignment::CENTER;
    case TextHAlign::RIGHT:
        return TextHAlignment::RIGHT;
    // LEFT and any other value end up here, so an unexpected alignment falls back to the left.
    default:
        return TextHAlignment::LEFT;
    }
}

TextVAlignment s_vAlign(TextVAlign a) {
    switch (a) {
    case TextVAlign::CENTER:
        return TextVAlignment::CENTER;
    case TextVAlign::BOTTOM:
        return TextVAlignment::BOTTOM;
    default:
        return TextVAlignment::TOP;
    }
}

// The switch has no default, so a compiler can warn when a new WidgetKind is not handled. A value
// outside the cases gives null, and buildWidget then drops that widget with its whole subtree.
Widget* s_create(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::Layout:
        return Layout::create();
    case WidgetKind::Button:
        return Button::create();
    case WidgetKind::ImageView:
        return ImageView::create();
    case WidgetKind::Text:
        return Text::create();
    case WidgetKind::TextBMFont:
        return TextBMFont::create();
    case WidgetKind::LoadingBar:
        return LoadingBar::create();
    case WidgetKind::ScrollView:
        return ScrollView::create();
    case WidgetKind::ListView:
        return ListView::create();
    case WidgetKind::Widget:
        return Widget::create();
    }
    return nullptr;
}

// What must be in place before the size is set: pictures, fonts, texts.
void s_applyContent(Widget* widget, const WidgetDesc& d) {
    if (auto* button = dynamic_cast<Button*>(widget)) {
        // Fields missing from the description are skipped, so the widget's own defaults stand.
        // Turning nine-slice on also stops the size from following the picture; an
        // ignoreContentAdapt in the description is applied later, in s_applyCommon, and has the
        // last word.
        if (d.scale9) button->setScale9Enabled(*d.scale9);
        if (d.capInsets) {
            button->setCapInsets(Rect(d.capInsets->x, d.capInsets->y, d.capInsets->width, d.capInsets->height));
        }
        // These load without a test: an empty path simply means the button has no such picture.
        button->loadTextureNormal(d.normal.path, d.normal.type);
        button->loadTexturePressed(d.pressed.path, d.pressed.type);
        button->loadTextureDisabled(d.disabled.path, d.disabled.type);
    } else if (auto* image = dynamic_cast<ImageView*>(widget)) {
        if (d.texture.isSet()) image->loadTexture(d.texture.path, d.texture.type);
    } else if (auto* bar = dynamic_cast<LoadingBar*>(widget)) {
        if (d.texture.isSet()) bar->loadTexture(d.texture.path, d.texture.type);
        if (d.percent) bar->setPercent(*d.percent);
        if (d.barDirection) bar->setDirection(*d.barDirection);
    } else if (auto* text = dynamic_cast<Text*>(widget)) {
        if (d.fontName) text->setFontName(*d.fontName);
        if (d.fontSize) text->setFontSize(*d.fontSize);
        if (d.textArea) text->setTextAreaSize(s_size(*d.textArea));
        if (d.hAlign) text->setTextHorizontalAlignment(s_hAlign(*d.hAlign));
        if (d.vAlign) text->setTextVerticalAlignment(s_vAlign(*d.vAlign));
        if (d.text) text->setString(*d.text);
    } else if (auto* bmfont = dynamic_cast<TextBMFont*>(widget)) {
        if (d.text) bmfont->setString(*d.text);
        if (d.fnt) bmfont->setFntFile(*d.fnt);
    }
    // These tests stand outside the chain above, so a widget that is of several of these types
    // receives the settings of each, from the general to the more special.
    if (auto* layout = dynamic_cast<Layout*>(widget)) {
        if (d.layoutType) layout->setLayoutType(*d.layoutType);
        if (d.backgroundColorType) layout->setBackGroundColorType(*d.backgroundColorType);
        if (d.backgroundColor) layout->setBackGroundColor(s_color(*d.backgroundColor));
        if (d.backgroundOpacity) layout->setBackGroundColorOpacity(static_cast<uint8_t>(*d.backgroundOpacity));
        if (d.clipping) layout->setClippingEnabled(*d.clipping);
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(widget)) {
        if (d.direction) scroll->setDirection(*d.direction);
        if (d.bounce) scroll->setBounceEnabled(*d.bounce);
    }
    if (auto* list = dynamic_cast<ListView*>(widget)) {
        if (d.itemsMargin) list->setItemsMargin(*d.itemsMargin);
        if (d.gravity) list->setGravity(*d.gravity);
    }
}

void s_applyCommon(Widget* widget, const WidgetDesc& d) {
    widget->setName(d.name);
    if (d.tag) widget->setTag(*d.tag);
    if (d.anchor) widget->setAnchorPoint(s_vec(*d.anchor));
    // Must come before the size, because it decides whether the size follows the content or the
    // one given in the description is kept.
    if (d.ignoreContentAdapt) widget->ignoreContentAdaptWithSize(*d.ignoreContentAdapt);
    if (d.size) widget->setContentSize(s_size(*d.size));
    if (d.position) widget->setPosition(s_vec(*d.position));
    if (d.scale) widget->setScale(d.scale->x, d.scale->y);
    if (d.rotation) widget->setRotation(*d.rotation);
    if (d.visible) widget->setVisible(*d.visible);
    if (d.opacity) widget->setOpacity(static_cast<uint8_t>(*d.opacity));
    if (d.zOrder) widget->setLocalZOrder(*d.zOrder);
    if (d.color) widget->setColor(s_color(*d.color));
    if (d.flipX) widget->setFlippedX(*d.flipX);
    if (d.flipY) widget->setFlippedY(*d.flipY);
    if (d.touchEnabled) widget->setTouchEnabled(*d.touchEnabled);
    // One kind of parameter serves both arrangements: layoutRelative reads its alignment and
    // margin, while layoutLinear reads only the margin.
    if (d.layoutParameter) {
        RelativeLayoutParameter* param = RelativeLayoutParameter::create();
        param->setAlign(d.layoutParameter->align);
        const float* m = d.layoutParameter->margin;
        param->setMargin(Margin(m[0], m[1], m[2], m[3]));
        widget->setLayoutParameter(param);
    }
    // Applied after the widget's own size, so whatever a resize does to the inner container, the
    // described inner size comes last.
    if (auto* scroll = dynamic_cast<ScrollView*>(widget); scroll && d.innerSize) {
        scroll->setInnerContainerSize(s_size(*d.innerSize));
    }
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    if (!s_reader) s_reader = new GUIReader();
    return s_reader;
}

void GUIReader::destroyInstance() {
    delete s_reader;
    s_reader = nullptr;
}

int GUIReader::getVersionInteger(const std::string& version) const { return LayoutReader::getVersionInteger(version); }

Widget* GUIReader::buildWidget(const WidgetDesc& desc) {
    Widget* widget = s_create(desc.kind);
    if (!widget) return nullptr;
    // Content goes first so that pictures, fonts and texts are in place when s_applyCommon sets
    // the size.
    s_applyContent(widget, desc);
    s_applyCommon(widget, desc);
    // A list takes its children as items rather than plain children; the cast is done once for the
    // whole loop.
    auto* list = dynamic_cast<ListView*>(widget);
    for (const WidgetDesc& childDesc : desc.children) {
        // The child comes back with its own subtree built and arranged, so its size is settled
        // before this widget places it.
        Widget* child = buildWidget(childDesc);
        if (!child) continue;
        if (list)
            list->pushBackCustomItem(child);
        else
            widget->addChild(child);
    }
    // Arranges the children now that all are attached. Otherwise a caller reading positions before
    // the first visit would see the described ones, not those the layout computes.
    if (auto* layout = dynamic_cast<Layout*>(widget)) layout->forceDoLayout();
    return widget;
}

Widget* GUIReader::createWidget(const rapidjson::Value& document, const std::string& dir, const std::string& file) {
    // The description tree is freed when this returns, so widgets must not keep pointers into it.
    std::unique_ptr<LayoutDesc> layout = LayoutReader::parseDocument(document, dir, file);
    return layout ? buildWidget(layout->root) : nullptr;
}

Widget* GUIReader::createWidgetBefore250(const rapidjson::Value& document, const std::string& dir,
                                         const std::string& file) {
    return createWidget(document, dir, file);
}

Widget* GUIReader::createWidgetFrom250(const rapidjson::Value& document, const std::string& dir,
                                       const std::string& file) {
    return createWidget(document, dir, file);
}

Widget* GUIReader::widgetFromJsonString(const std::string& content, const std::string& dir, const std::string& file) {
    rapidjson::Document document;
    if (!LayoutReader::parseJson(content, file, document)) return nullptr;
    std::string version;
    // A missing version, or one that is not a string, stays empty and goes to the reader for older
    // layouts.
    if (document.IsObject() && document.HasMember("version") && document["version"].IsString())
        version = document["version"].GetString();
    if (version.empty() || getVersionInteger(version) < 250) return createWidgetBefore250(document, dir, file);
    return createWidgetFrom250(document, dir, file);
}

Widget* GUIReader::widgetFromJsonFile(const std::string& file) {
    if (file.empty()) {
        ENG_LOG_ERROR("layout: no file name given");
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        ENG_LOG_ERROR("layout %s: file not found", file.c_str());
        return nullptr;
    }
    const std::string content = files->getStringFromFile(file);
    const size_t slash = file.find_last_of('/');
    // The slash is kept so that names can be appended directly: "ui/menu/main.json" gives
    // "ui/menu/", and "main.json" gives an empty folder.
    const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    // Recorded only once the file is found, so a failed lookup leaves the previous folder. Calling
    // widgetFromJsonString directly does not change it either; the build itself uses the dir
    // argument.
    setFilePath(dir);
    return widgetFromJsonString(content, dir, file);
}

Widget* widgetFromJsonFile(const std::string& file) { return GUIReader::getInstance()->widgetFromJsonFile(file); }

TimelineNodeReader* TimelineNodeReader::getInstance() {
    static TimelineNodeReader reader;
    return &reader;
}

Node* TimelineNodeReader::createNodeWithContent(const std::string& /*content*/) {
    ENG_LOG_WARN("layout: timeline layouts are not supported");
    return nullptr;
}

bool TimelineNodeReader::loadAnimationFromContent(const std::string& /*name*/, const std::string& /*content*/) {
    return false;
}

}  // namespace ui
}  // namespace eng
