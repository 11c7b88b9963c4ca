#pragma once
// Checks a layout file against the layout format and against the widgets a
// screen looks up in it, so that a missing or misspelt widget name fails a
// test instead of leaving a screen half built.
//
//   EXPECT_THAT(LayoutValidator::checkFile(path, {
//                   {"BtnClose", WidgetKind::Button},
//                   {"WinPanel/Score", WidgetKind::Text},   // "Score" inside "WinPanel"
//               }),
//               testing::IsEmpty());

#include <string>
#include <vector>

#include "ui/LayoutDesc.h"

namespace eng {
namespace ui {

// One widget a screen looks up: its name and the class it casts the widget
// to. A name "A/B" is "B" searched inside the first widget named "A", as a
// screen does when a name repeats in several panels. Names are matched
// exactly (case-sensitive), depth first, first match in child order.
struct WidgetLookup {
    std::string name;
    WidgetKind kind = WidgetKind::Widget;
};

class LayoutValidator {
public:
    // Every problem found, one readable line each; empty when the layout is
    // well formed and every lookup finds a widget of a fitting kind.
    static std::vector<std::string> checkString(const std::string& content,
                                                const std::vector<WidgetLookup>& lookups = {});
    static std::vector<std::string> checkFile(const std::string& path, const std::vector<WidgetLookup>& lookups = {});
    // The lookups alone, on an already parsed tree.
    static std::vector<std::string> checkLookups(const WidgetDesc& root, const std::vector<WidgetLookup>& lookups);
};

}  // namespace ui
}  // namespace eng
