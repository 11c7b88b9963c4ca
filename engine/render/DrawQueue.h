#pragma once
// Queues one draw record as a node's render command (run in global-z order
// by the renderer).

#include "core/CustomCommand.h"
#include "core/DrawRecord.h"
#include "core/Renderer.h"

#include <utility>

namespace eng {

inline void queueDrawRecord(Renderer* renderer, CustomCommand& command, float globalZOrder, DrawRecord record) {
    command.init(globalZOrder);
    command.func = [renderer, record = std::move(record)] { renderer->record(record); };
    renderer->addCommand(command);
}

}  // namespace eng
