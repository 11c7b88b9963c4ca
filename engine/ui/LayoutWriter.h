#pragma once
// Writes a LayoutDesc back as a layout file, and builds the skeleton layout
// of a screen from the widgets it looks up: the fixture generator for
// layouts that tests and new screens start from.

#include <string>
#include <vector>

#include "ui/LayoutDesc.h"
#include "ui/LayoutValidator.h"

namespace eng {
namespace ui {

class LayoutWriter {
public:
    // The layout as indented JSON in the format of docs/layout-format.md.
    // Unset members are left out. `dir` is taken off the front of image and
    // font files, so that a tree read with a folder writes back as it was.
    static std::string toJson(const LayoutDesc& layout, const std::string& dir = "");

    // A layout whose root is a Layout of `rootSize` named `rootName`, holding
    // one widget of the asked kind for every lookup, in order; "A/B" puts B
    // inside A (A is made a Layout when no lookup names its kind first).
    static LayoutDesc skeleton(const std::string& rootName, DescVec2 rootSize,
                               const std::vector<WidgetLookup>& lookups);
};

}  // namespace ui
}  // namespace eng
