#pragma once
// What the pet dialogs share: the dim layer and the loaded layout with its
// content panel, and the parameter form "<pet id>_<second field>".

#include <string>

class Shader;
class ViewLayout;

namespace eng {
class Node;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

class PetDialogFrame {
public:
    PetDialogFrame() = delete;

    static constexpr int kDimOpacity = 130;

    // Adds the black dim layer at z-order 0 (into `dim`) and the layout's
    // tree at `layoutZ` to the view; answers the layout's "ContentLayer",
    // or null (with the layout's log line) when the file or the panel is
    // missing.
    static eng::ui::Layout* build(eng::Node* view, const ViewLayout& layout, int layoutZ, Shader*& dim);
    // True, with both set, when the parameter has exactly two "_" fields.
    static bool splitParameter(const std::string& parameter, int& petId, std::string& second);
};
