#pragma once
// Widget lookups over a loaded tree.

#include <string>

namespace eng {
class Node;
namespace ui {

class Widget;

class Helper {
public:
    // The first widget named `name` in depth-first order, `root` itself
    // first, children in child order; null when there is none. Names are
    // case-sensitive. The search goes through plain nodes too.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace ui
}  // namespace eng
