/*
 * Translates widget kinds to and from their layout-file names and answers whether one kind can
 * stand in for another. Names come from a linear search of one table, kinship from climbing
 * s_baseKind a step at a time. A new kind needs a table row, and a case in s_baseKind unless it
 * derives straight from Widget.
 */
#include "ui/UITypes.h"

#include <cstring>
#include <iterator>

namespace eng {
namespace ui {

namespace {

struct KindName {
    WidgetKind kind;
    const char* name;
};

const KindName s_kindNames[] = {
    {WidgetKind::Widget, "Widget"},
    {WidgetKind::Layout, "Layout"},
    {WidgetKind::Button, "Button"},
    {WidgetKind::ImageView, "ImageView"},
    {WidgetKind::Text, "Text"},
    {WidgetKind::TextBMFont, "TextBMFont"},
    {WidgetKind::LoadingBar, "LoadingBar"},
    {WidgetKind::ScrollView, "ScrollView"},
    {WidgetKind::ListView, "ListView"},
};

// The class each kind derives from; Widget is the top.
WidgetKind s_baseKind(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::ListView:
        return WidgetKind::ScrollView;
    case WidgetKind::ScrollView:
        return WidgetKind::Layout;
    default:
        return WidgetKind::Widget;
    }
}

}  // namespace

const char* widgetKindName(WidgetKind kind) {
    for (const KindName& entry : s_kindNames) {
        if (entry.kind == kind) return entry.name;
    }
    return "Widget";
}

bool widgetKindFromName(const char* name, WidgetKind* kind) {
    for (const KindName& entry : s_kindNames) {
        // The match is exact and case-sensitive; when no row matches, *kind keeps its old value.
        if (std::strcmp(entry.name, name) == 0) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool widgetKindIsA(WidgetKind actual, WidgetKind expected) {
    // ListView against Layout climbs through ScrollView and succeeds; Button against Layout
    // reaches Widget and fails. s_baseKind gives Widget as its own base, so the loop has to stop
    // there.
    for (WidgetKind k = actual;; k = s_baseKind(k)) {
        if (k == expected) return true;
        if (k == WidgetKind::Widget) return false;
    }
}

}  // namespace ui
}  // namespace eng
