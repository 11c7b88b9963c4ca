/*
 * Reads the board side from a level's description, accepting a short list.
 */
#include "LevelRecord.h"

namespace leveldb {

int LevelRecord::side() const {
    const std::vector<int>& description = column(LevelColumns::Description);
    return description.size() >= 2 ? description[1] : 0;
}

}  // namespace leveldb
