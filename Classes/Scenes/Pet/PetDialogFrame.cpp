/*
 * Puts a dialog's dim layer and loaded layout into its view and splits the dialog's two-field
 * parameter.
 */
#include "Scenes/Pet/PetDialogFrame.h"

#include <vector>

#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "ui/Layout.h"

// The dim layer goes in before the layout is checked, so a null answer can still leave it on the
// view.
eng::ui::Layout* PetDialogFrame::build(eng::Node* view, const ViewLayout& layout, int layoutZ, Shader*& dim) {
    dim = Shader::create(eng::Color4B(0, 0, 0, kDimOpacity));
    if (dim != nullptr) {
        view->addChild(dim, 0);
    }
    if (layout.getRoot() == nullptr) {
        return nullptr;
    }
    view->addChild(layout.getRoot(), layoutZ);
    return PopupFrame::findContent(layout);
}

// Only the field count is checked; a wrong count leaves both outputs untouched.
bool PetDialogFrame::splitParameter(const std::string& parameter, int& petId, std::string& second) {
    std::vector<std::string> fields;
    Vesk_Helper::string_split(parameter, fields, "_");
    if (fields.size() != 2) {
        return false;
    }
    petId = Vesk_Helper::string_atoi(fields[0], 0);
    second = fields[1];
    return true;
}
