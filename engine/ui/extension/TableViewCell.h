#pragma once
// One row (or column) of a TableView. The table sets its index; a cell
// taken back into the reuse queue is reset to no index.

#include "core/Node.h"

namespace eng {
namespace extension {

class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();

    ssize_t getIdx() const { return m_idx; }
    void setIdx(ssize_t idx) { m_idx = idx; }
    // Back to no index, ready for reuse.
    virtual void reset() { m_idx = INVALID_INDEX; }

protected:
    TableViewCell() = default;

private:
    ssize_t m_idx = INVALID_INDEX;
};

}  // namespace extension
}  // namespace eng
