// The text parsers over arbitrary bytes: number parsing, splitting, line
// and property splitting, time texts, token replacement, Base64, JSON, the
// properties text and the cipher's inverse. Round trips must give back
// their input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Vesk/AES.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Properties.h"
#include "base/Log.h"

namespace {

using H = Vesk_Helper;

// Aborts, so the fuzzer records the input as a crash; unlike assert, it also works in builds that
// define NDEBUG.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression silences the log once, when the static is initialised on the first
    // input.
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The results of this group are dropped: the calls only have to survive any text.
    H::string_atoi(text, 7);
    H::string_atoi64(text, 7);
    H::string_atof(text, 7.0f);
    H::string_atob(text);
    H::string_getWordCount(text);
    H::string_isNumber(text);
    H::string_isEmail(text);
    H::string_trim(text);
    time_t when = 0;
    H::time_stot(text, &when);

    for (const char* separator : {",", "_", "@_@", "|"}) {
        std::vector<std::string> pieces;
        H::string_split(text, pieces, separator);
        // Joining can restore the text only if empty pieces are kept, the last one too: "a,,b,"
        // must give "a", "", "b", "".
        check(H::string_join(pieces, separator) == text);
        std::vector<std::string> noTail;
        H::string_splitNoEmptyTail(text, noTail, separator);
        // At most one piece may be missing: "1,2," has three pieces and two without the empty
        // tail. Adding on the left avoids an unsigned subtraction below zero.
        check(noTail.size() + 1 >= pieces.size() && noTail.size() <= pieces.size());
        std::vector<int> numbers;
        H::string_splitInt(text, numbers, separator);
        // Pieces that are no number must still yield an entry, so positions match those of the
        // plain split.
        check(numbers.size() == pieces.size());
    }

    std::vector<std::string> lines;
    H::string_splitLine(text, lines);
    for (const std::string& line : lines) {
        check(!line.empty() && line.find('\n') == std::string::npos);
    }
    std::string key = "k";
    std::string value = "v";
    H::string_splitProperty(text, key, value, "=");

    std::string replaced = text;
    // A replacement can form a new match: "abb" becomes "ab" after one step.
    H::string_replace(replaced, "ab", "a");
    H::string_replace(
        text,
        [](const std::string& k, std::string& v) {
            // Key "ab" gives "abab" and true, key "a" gives "aa" and false, so both answers of the
            // callback are used.
            v = k + k;
            return k.size() % 2 == 0;
        },
        "<?", "?>", 64);

    check(H::base64_decode(H::base64_encode(text)) == text);
    H::base64_decode(text);

    rapidjson::Document doc;
    if (H::json_readFromString(text, doc)) {
        H::json_readInt(doc, "a", 0);
        H::json_readString(doc, "b", "");
    } else {
        // After a failed parse the document must be an empty object, which callers can still read
        // with default values.
        check(doc.IsObject() && doc.MemberCount() == 0);
    }

    Vesk_Properties properties;
    properties.parseString(text);
    // The first output need not equal the input; it only has to be a form that reads and writes
    // back unchanged.
    const std::string once = properties.toString();
    Vesk_Properties again;
    again.parseString(once);
    check(again.toString() == once);

    static const AES aes("0123456789abcdef");
    std::string roundTrip = aes.Cipher(text);
    check(aes.InvCipher(roundTrip) == text);
    std::string cipher = text;
    // Arbitrary bytes are rarely real cipher text, so the result is not checked.
    aes.InvCipher(cipher);
    return 0;
}
