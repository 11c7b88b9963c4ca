#pragma once
// A node the size of the window, placed by its lower-left corner.

#include "core/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

}  // namespace eng
