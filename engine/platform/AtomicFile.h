#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes
// go to a temporary file in the target's folder, which is flushed, synced
// and renamed over the target. A crash at any point leaves either the old
// file or the new one. Temporary files left by a killed save are removed by
// the next save of the same file. While a FileBatch is open on the calling
// thread, write() hands the bytes to the batch instead, which writes them
// together with the other files of its step.

#include <cstddef>
#include <functional>
#include <string>

namespace eng {

class AtomicFile {
public:
    // Replaces (or creates) `path` with `size` bytes. False, with one log
    // line, when any step fails; the old file is then untouched.
    static bool write(const std::string& path, const void* data, size_t size);
    static bool write(const std::string& path, const std::string& bytes);
    // The same at once, also while a batch is open (the batch's own writes).
    static bool writeNow(const std::string& path, const void* data, size_t size);

    // The steps of one write, in order; Published is the moment the new
    // file has replaced the old one.
    enum class Step { Create, Write, Sync, Close, Rename, Published };
    // Tests: a hook asked before each step up to Rename; true makes that
    // step fail as an I/O error would. An empty function removes it.
    using FaultHook = std::function<bool(Step step)>;
    static void setFaultHook(FaultHook hook);
    // Tests: called before each step up to Rename and once the file is
    // Published, with the file's path: the points at which a killed
    // process leaves the files as they stand. The kill tests end the
    // process there. An empty function removes it.
    using StepObserver = std::function<void(const std::string& path, Step step)>;
    static void setStepObserver(StepObserver observer);

    // Removes the temporary files that saves of `path` by processes that no
    // longer run left behind. Every successful write does this; a caller
    // whose file may never be written again (a temporary that is itself
    // published under another name) calls it directly.
    static void removeStaleTemporaries(const std::string& path);
};

}  // namespace eng
