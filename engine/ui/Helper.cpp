/*
 * Looks up widgets in a node tree by name or tag. Both lookups pass their test to one recursive
 * template, which stops at the first match; a null root gives null.
 */
#include "ui/Helper.h"

#include "ui/Widget.h"

namespace eng {
namespace ui {

namespace {

template <class Match>
Widget* s_seek(Node* node, const Match& match) {
    if (!node) return nullptr;
    // A plain node fails the cast and cannot match, but its children are still searched.
    if (auto* widget = dynamic_cast<Widget*>(node); widget && match(widget)) return widget;
    for (Node* child : node->getChildren()) {
        if (Widget* found = s_seek(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return s_seek(root, [&name](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return s_seek(root, [tag](Widget* w) { return w->getTag() == tag; });
}

}  // namespace ui
}  // namespace eng
