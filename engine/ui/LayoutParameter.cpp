/*
 * Creates autoreleased relative layout parameters, so a caller must retain one to keep it.
 */
#include "ui/LayoutParameter.h"

namespace eng {
namespace ui {

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    auto* parameter = new RelativeLayoutParameter();
    parameter->autorelease();
    return parameter;
}

}  // namespace ui
}  // namespace eng
