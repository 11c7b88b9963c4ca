/*
 * Looks up a parsed widget by name through plain recursion, returning a pointer into the caller's
 * own tree.
 */
#include "ui/LayoutDesc.h"

namespace eng {
namespace ui {

const WidgetDesc* findWidgetDesc(const WidgetDesc& root, const std::string& name) {
    if (root.name == name) return &root;
    for (const WidgetDesc& child : root.children) {
        if (const WidgetDesc* found = findWidgetDesc(child, name)) return found;
    }
    return nullptr;
}

}  // namespace ui
}  // namespace eng
