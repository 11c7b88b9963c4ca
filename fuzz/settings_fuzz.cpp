// The settings file over arbitrary bytes: a file that is not a JSON object
// is kept aside and the settings start empty; whatever loads is written
// back as strict JSON (valid UTF-8) that loads and writes again to the very
// same bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "base/Json.h"
#include "platform/UserDefault.h"

namespace {

using fuzz::check;

// Removes the copies kept aside as damaged; true when there was one.
bool removeDamagedCopies(const std::string& folder) {
    bool found = false;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().filename().string().find(".damaged-") != std::string::npos) {
            std::filesystem::remove(item.path());
            found = true;
        }
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::scratchFolder() + "writable/";
    const std::string file = folder + eng::UserDefault::kFileName;
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    fuzz::writeFile(file, reinterpret_cast<const char*>(data), size);
    settings->reload();

    rapidjson::Document doc;
    const bool object = eng::Json::parse(reinterpret_cast<const char*>(data), size, doc) && doc.IsObject();
    check(removeDamagedCopies(folder) != object, "exactly the files that are not objects are kept aside");
    check(std::filesystem::exists(file) == object, "a damaged file is moved, a good one stays");

    check(settings->flush(), "the settings are written");
    const std::string first = fuzz::readFile(file);
    check(static_cast<bool>(eng::Json::parse(first, doc, eng::Json::Utf8::Checked)) && doc.IsObject(),
          "the written file is a JSON object of valid UTF-8");
    settings->reload();
    check(settings->flush(), "the settings are written again");
    check(fuzz::readFile(file) == first, "what was written reads back to the same file");
    return 0;
}
