/*
 * Queues push and pop of a clip rectangle as renderer commands, so every begin needs a matching
 * end; the rectangle is captured by value, but the renderer must outlive its queued command.
 */
#include "ui/ClipCommands.h"

#include "core/CustomCommand.h"
#include "object/Rect.h"
#include "core/Renderer.h"

namespace eng {
namespace ui {

void ClipCommands::begin(Renderer* renderer, const Rect& worldRect, float globalZOrder) {
    CustomCommand command(globalZOrder);
    command.func = [renderer, worldRect] { renderer->pushClipRect(worldRect); };
    renderer->addCommand(command);
}

void ClipCommands::end(Renderer* renderer, float globalZOrder) {
    CustomCommand command(globalZOrder);
    command.func = [renderer] { renderer->popClipRect(); };
    renderer->addCommand(command);
}

}  // namespace ui
}  // namespace eng
