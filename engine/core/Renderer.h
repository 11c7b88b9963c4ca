#pragma once
// The render pass of a frame. Visiting the tree queues render commands;
// render() runs them sorted by global z-order (stable) and records what
// they draw. Scissor (from the GL view) and clip rectangles (from clipping
// nodes) are applied to every record made while they are active.

#include <cstddef>
#include <cstdint>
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
    // Queues a command that records one draw record: the returned record
    // is filled in by the caller right away (the reference lasts until the
    // next command is queued). Its storage is reused from earlier frames,
    // so every field holds an old value until set: start with
    // DrawRecord::setForNode, which sets them all.
    DrawRecord& addRecordCommand(float globalZOrder);
    size_t queuedCommandCount() const { return m_queue.size(); }

    // Render phase: clears the last frame's records, runs the queued
    // commands in global z-order, then the after-draw callbacks.
    void render();
    // Drops queued commands without running them.
    void clearQueue();

    // Called by render commands. Fills the clip fields.
    void record(DrawRecord record);
    // Clip rectangles in world points; nested ones intersect.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();
    // The clip in force now (scissor and clip rectangles); false when none.
    bool currentClip(Rect* out) const;

    // Runs once after the next render (screen captures).
    void runAfterDraw(std::function<void()> fn);

    // The display list of the last render (rebuilt during a render).
    const std::vector<DrawRecord>& getDrawRecords() const { return m_records; }
    std::vector<DrawRecord> findRecords(const std::string& kind) const;
    std::vector<DrawRecord> findRecordsByName(const std::string& nodeName) const;
    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }

    // Frames rendered so far.
    uint64_t getRenderCount() const { return m_renderCount; }

private:
    Renderer() = default;

    // A queued command: a record of m_pending, or a function of m_functions
    // (kFunction set in `index`); `sequence` keeps equal z-orders in the
    // order they were queued.
    struct Queued {
        float globalZOrder;
        uint32_t sequence;
        uint32_t index;
    };
    static constexpr uint32_t kFunction = 0x80000000u;

    // The next entry of m_records to write in this render.
    DrawRecord& nextRecord();

    GLView* m_glView = nullptr;
    std::vector<Queued> m_queue;
    std::vector<std::function<void()>> m_functions;
    // Records queued this frame, the first m_pendingCount of them; the
    // rest keep their storage for later frames. A record leaves by being
    // swapped with an m_records entry, so the strings' storage goes round
    // between the two instead of being allocated each frame.
    std::vector<DrawRecord> m_pending;
    size_t m_pendingCount = 0;
    std::vector<Rect> m_clipStack;
    std::vector<DrawRecord> m_records;
    size_t m_recordCount = 0;
    std::vector<std::function<void()>> m_afterDraw;
    bool m_recording = true;
    uint64_t m_renderCount = 0;
};

}  // namespace eng
