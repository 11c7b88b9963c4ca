/*
 * Builds small zip archives through libzip for the tests, queueing the entries and writing them
 * all on close.
 */
#include "TestArchives.h"

#include <sys/stat.h>
#include <zip.h>

namespace nettest {

bool makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    for (const ZipEntry& e : entries) {
        // The 0 leaves the bytes with the caller, uncopied, so entries must stay alive until
        // zip_close reads them.
        zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
        if (source == nullptr) {
            zip_discard(archive);
            return false;
        }
        // The overwrite flag makes a repeated name replace the earlier entry instead of failing.
        zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A failed add leaves the source with the caller; a successful one gives it to the
            // archive.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (e.symlink) {
            zip_uint32_t attributes = static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16;
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, attributes);
        }
    }
    return zip_close(archive) == 0;
}

}  // namespace nettest
