#pragma once
// A container for grid effects. No grid effect is used, so it draws its
// children as a plain node does; setGrid only keeps the pointer.

#include "core/Node.h"

namespace eng {

class GridBase;

class NodeGrid : public Node {
public:
    static NodeGrid* create();

    void setGrid(GridBase* grid) { m_grid = grid; }
    GridBase* getGrid() const { return m_grid; }

protected:
    NodeGrid() = default;
    ~NodeGrid() override = default;

private:
    GridBase* m_grid = nullptr;
};

}  // namespace eng
