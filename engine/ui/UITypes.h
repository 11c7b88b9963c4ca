#pragma once
// Small enumerations shared by the UI widgets and the layout-file reader.

namespace eng {
namespace ui {

// Where a widget texture comes from: an image file, or a frame of a loaded
// sprite sheet.
enum class TextureResType { LOCAL = 0, PLIST = 1 };

// The kinds of widget a layout file can hold. ListView is a ScrollView, and
// a ScrollView is a Layout; every kind is a Widget.
enum class WidgetKind { Widget, Layout, Button, ImageView, Text, TextBMFont, LoadingBar, ScrollView, ListView };

enum class LayoutType { ABSOLUTE, RELATIVE, VERTICAL, HORIZONTAL };
enum class BackGroundColorType { NONE, SOLID };
enum class ScrollDirection { NONE, VERTICAL, HORIZONTAL, BOTH };
enum class ListViewGravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
enum class LoadingBarDirection { LEFT, RIGHT };
enum class TextHAlign { LEFT, CENTER, RIGHT };
enum class TextVAlign { TOP, CENTER, BOTTOM };

// Placement of a child inside a RELATIVE layout.
enum class RelativeAlign {
    NONE,
    PARENT_TOP_LEFT,
    PARENT_TOP_CENTER_HORIZONTAL,
    PARENT_TOP_RIGHT,
    PARENT_LEFT_CENTER_VERTICAL,
    CENTER_IN_PARENT,
    PARENT_RIGHT_CENTER_VERTICAL,
    PARENT_LEFT_BOTTOM,
    PARENT_BOTTOM_CENTER_HORIZONTAL,
    PARENT_RIGHT_BOTTOM
};

// Name of a kind as written in layout files ("Button"), and back.
const char* widgetKindName(WidgetKind kind);
bool widgetKindFromName(const char* name, WidgetKind* kind);
// True when a widget of kind `actual` can be used where `expected` is asked
// for, as a dynamic_cast to the expected class would decide.
bool widgetKindIsA(WidgetKind actual, WidgetKind expected);

}  // namespace ui
}  // namespace eng
