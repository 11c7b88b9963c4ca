/*
 * Creates the node and initialises it with the inherited init().
 */
#include "render/NodeGrid.h"

#include "render/RenderCreate.h"

namespace eng {

NodeGrid* NodeGrid::create() {
    auto* node = new NodeGrid();
    return autoreleaseOrNull(node, node->init());
}

}  // namespace eng
