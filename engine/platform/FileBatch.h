#pragma once
// Whole-file writes that land together or not at all: the step of a game
// that changes several files (a purchase: the player record, the payment
// records, the handled orders and a setting).
//
// While a batch is open on a thread, AtomicFile::write from that thread
// keeps the bytes in the batch (the last bytes given for a file win) and
// reports success. Closing the outermost level writes what was kept: one
// file as it is; two or more through a journal in the writable directory,
// which is written (atomically) before any of them, holds every file's new
// bytes under a checksum, and is removed once all of them are in place. A
// process killed at any point leaves either the old files and no journal,
// or a journal, which the next start finishes (recover): so the next start
// sees all the old files or all the new ones. Finishing is idempotent: a
// start killed while finishing finishes again.
//
// The journal names the files relative to the writable directory, and its
// reader writes nothing outside it. A journal that cannot be written, or a
// batch with a file outside that directory, leaves the files to be written
// one by one (each still atomic), with an error line. A file of a journaled batch
// that cannot be written stays in the journal for the next start, unless a
// later write of that file in this run succeeds first.

#include <cstddef>
#include <string>

namespace eng {

class FileBatch {
public:
    FileBatch() = delete;

    // The journal's name inside the writable directory.
    static const char* const kJournalName;

    // Opens a batch on the calling thread, or one more level of the open
    // one (a step inside a step belongs to the outer step).
    static void begin();
    // Closes one level; the outermost writes what was kept (see above).
    // True when everything kept was written, or nothing was kept.
    static bool end();
    // The levels open on the calling thread (0: no batch).
    static int depth();

    // AtomicFile::write: keeps the bytes when the calling thread has a
    // batch open and `path` names a file; false (nothing kept) otherwise.
    static bool keep(const std::string& path, const void* data, size_t size);
    // AtomicFile::writeNow, after `path` was replaced: a journal left for
    // the next start no longer rewrites it.
    static void written(const std::string& path);

    // At start, before any file a batch may write is read: finishes the
    // batch whose journal a killed process left in `folder` (the writable
    // directory), then removes the journal. A damaged journal is kept aside
    // with an error line and nothing of it is written. Safe to call
    // whenever no batch is open; without a journal it only looks.
    static void recover(const std::string& folder);
};

}  // namespace eng
