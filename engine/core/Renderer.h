#pragma once
// The render pass of a frame. Visiting the tree queues render commands;
// render() runs them sorted by global z-order (stable) and records what
// they draw. Scissor (from the GL view) and clip rectangles (from clipping
// nodes) are applied to every record made while they are active.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/CustomCommand.h"
#include "core/DrawRecord.h"
#include "object/Rect.h"
#include "object/Ref.h"

namespace eng {

class GLView;

class Renderer : public Ref {
public:
    static Renderer* create();

    void setGLView(GLView* view) { m_glView = view; }

    // Visit phase.
    void addCommand(const CustomCommand& command);
    size_t queuedCommandCount() const { return m_queue.size(); }

    // Render phase: clears the last frame's records, runs the queued
    // commands in global z-order, then the after-draw callbacks.
    void render();
    // Drops queued commands without running them.
    void clearQueue() { m_queue.clear(); }

    // Called by render commands. Fills the clip fields.
    void record(DrawRecord record);
    // Clip rectangles in world points; nested ones intersect.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();
    // The clip in force now (scissor and clip rectangles); false when none.
    bool currentClip(Rect* out) const;

    // Runs once after the next render (screen captures).
    void runAfterDraw(std::function<void()> fn);

    // The display list of the last render.
    const std::vector<DrawRecord>& getDrawRecords() const { return m_records; }
    std::vector<DrawRecord> findRecords(const std::string& kind) const;
    std::vector<DrawRecord> findRecordsByName(const std::string& nodeName) const;
    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }

    // Frames rendered so far.
    uint64_t getRenderCount() const { return m_renderCount; }

private:
    Renderer() = default;

    GLView* m_glView = nullptr;
    std::vector<CustomCommand> m_queue;
    std::vector<Rect> m_clipStack;
    std::vector<DrawRecord> m_records;
    std::vector<std::function<void()>> m_afterDraw;
    bool m_recording = true;
    uint64_t m_renderCount = 0;
};

}  // namespace eng
