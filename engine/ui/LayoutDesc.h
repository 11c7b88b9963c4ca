#pragma once
// The widget tree of a layout file after parsing, before any widget exists.
// A member that the file leaves out stays empty, so the widget keeps its own
// default for it.

#include <optional>
#include <string>
#include <vector>

#include "ui/UITypes.h"

namespace eng {
namespace ui {

struct DescVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct DescRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct DescColor {
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
};

// A texture reference: a frame name (PLIST) or a file (LOCAL). The reader
// resolves files against the layout's folder.
struct DescTexture {
    std::string path;
    TextureResType type = TextureResType::LOCAL;
    bool isSet() const { return !path.empty(); }
};

struct DescLayoutParameter {
    RelativeAlign align = RelativeAlign::NONE;
    // left, top, right, bottom
    float margin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct WidgetDesc {
    WidgetKind kind = WidgetKind::Widget;
    std::string name;
    std::optional<int> tag;
    std::optional<DescVec2> position;
    std::optional<DescVec2> anchor;
    std::optional<DescVec2> size;
    std::optional<DescVec2> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<int> opacity;
    std::optional<int> zOrder;
    std::optional<DescColor> color;
    std::optional<bool> flipX;
    std::optional<bool> flipY;
    std::optional<bool> ignoreContentAdapt;
    std::optional<bool> touchEnabled;
    std::optional<DescLayoutParameter> layoutParameter;

    // Layout, ScrollView, ListView
    std::optional<LayoutType> layoutType;
    std::optional<BackGroundColorType> backgroundColorType;
    std::optional<DescColor> backgroundColor;
    std::optional<int> backgroundOpacity;
    std::optional<bool> clipping;
    // ScrollView, ListView
    std::optional<ScrollDirection> direction;
    std::optional<bool> bounce;
    std::optional<DescVec2> innerSize;
    // ListView
    std::optional<float> itemsMargin;
    std::optional<ListViewGravity> gravity;
    // Button
    DescTexture normal;
    DescTexture pressed;
    DescTexture disabled;
    std::optional<bool> scale9;
    std::optional<DescRect> capInsets;
    // ImageView, LoadingBar
    DescTexture texture;
    // LoadingBar
    std::optional<float> percent;
    std::optional<LoadingBarDirection> barDirection;
    // Text, TextBMFont
    std::optional<std::string> text;
    // Text
    std::optional<std::string> fontName;
    std::optional<int> fontSize;
    std::optional<TextHAlign> hAlign;
    std::optional<TextVAlign> vAlign;
    std::optional<DescVec2> textArea;
    // TextBMFont, resolved against the layout's folder
    std::optional<std::string> fnt;

    std::vector<WidgetDesc> children;
};

struct LayoutDesc {
    std::string version;
    WidgetDesc root;
};

// Depth-first, first match in child order, the root itself included: the
// same order as Helper::seekWidgetByName on the built tree.
const WidgetDesc* findWidgetDesc(const WidgetDesc& root, const std::string& name);

}  // namespace ui
}  // namespace eng
