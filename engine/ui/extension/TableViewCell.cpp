/*
 * Creates cells through the shared two-phase helper, so a failed init gives null.
 */
#include "ui/extension/TableViewCell.h"

#include "ui/WidgetFactory.h"

namespace eng {
namespace extension {

TableViewCell* TableViewCell::create() {
    return ui::finishCreate(new TableViewCell(), [](TableViewCell* c) { return c->init(); });
}

}  // namespace extension
}  // namespace eng
