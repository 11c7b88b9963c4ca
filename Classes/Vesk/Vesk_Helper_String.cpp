// Text and number helpers, splitting, joining and replacement.

#include "Vesk/Vesk_Helper.h"

#include <cstdio>
#include <cstring>

#include "base/Utf8.h"

namespace {

// Serves the std::string trims. The char* trims strip only spaces and tabs, so line ends survive
// there.
bool isTrimByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number parsers stop at the first NUL, as a C string would.
size_t parseLength(const std::string& text) {
    size_t nul = text.find('\0');
    return nul == std::string::npos ? text.size() : nul;
}

// An optional leading '-' or '+': where the digits start.
size_t skipSign(const std::string& text, size_t length, bool& negative) {
    // The length test comes first so that an empty text, or one that starts with NUL, is never
    // taken for a signed one.
    negative = length > 0 && text[0] == '-';
    return length > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
}

// The result carries six decimals whatever the value: 1.5f gives "1.500000". string_ftoa,
// string_cat_float and string_replace_float all share this form.
std::string formatFloat(float value) {
    // "%f" of the largest float needs 39 digits, the point and six decimals.
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// The separator goes in front of every item but the first, so an empty list gives "" and a single
// item stands without one.
template <typename T, typename Format>
std::string joinWith(const std::vector<T>& list, const std::string& separator, Format format) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += format(list[i]);
    }
    return out;
}

}  // namespace

bool Vesk_Helper::string_eq(const std::string& a, const std::string& b) { return a == b; }

// Bytes match when they are equal or exactly 32 apart, as 'A' (65) and 'a' (97) are. The distance
// alone decides, and texts of different length never match.
bool Vesk_Helper::string_eq_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The signed cast gives bytes from 0x80 up the same value whether plain char is signed or
        // not, so the distances do not change between platforms.
        int x = static_cast<signed char>(a[i]);
        int y = static_cast<signed char>(b[i]);
        if (x != y && x - y != 32 && y - x != 32) {
            return false;
        }
    }
    return true;
}

// compare clips its range to the end of the text, so a text shorter than the prefix compares
// unequal instead of throwing. An empty prefix matches every text.
bool Vesk_Helper::string_startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0 && text.size() >= prefix.size();
}

// The length test must come first: without it text.size() - suffix.size() would wrap round for a
// longer suffix and compare would throw.
bool Vesk_Helper::string_endsWith(const std::string& text, const std::string& suffix) {
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Allows only digits after an optional '-', so "+5" and " 5" fail. The size of the number is not
// looked at, so a text that passes can still wrap in string_atoi.
bool Vesk_Helper::string_isInteger(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// Allows one point, which may be neither the first character after the sign nor the last: "-1.5"
// passes, while ".5", "5." and "1.2.3" fail.
bool Vesk_Helper::string_isNumber(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    size_t start = text[0] == '-' ? 1 : 0;
    if (start < text.size() && (text[start] == '.' || text.back() == '.')) {
        return false;
    }
    bool point = false;
    for (size_t i = start; i < text.size(); ++i) {
        // A second point fails this test, falls through to the digit check and is refused there.
        if (text[i] == '.' && !point) {
            point = true;
        } else if (!isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

bool Vesk_Helper::string_isMobileNumber(const std::string& text) {
    if (text.size() != 11 || text[0] != '1') {
        return false;
    }
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

bool Vesk_Helper::string_isEmail(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    int ats = 0;
    int dotsAfterAt = 0;
    for (char c : text) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '-' ||
                       c == '.' || c == '@';
        if (!allowed) {
            return false;
        }
        if (c == '@') {
            ++ats;
        } else if (c == '.' && ats > 0) {
            ++dotsAfterAt;
        }
    }
    if (ats != 1 || dotsAfterAt < 1 || dotsAfterAt > 3 || text.back() == '.' || text.back() == '-') {
        return false;
    }
    for (const char* pair : {"@.", ".@", "..", "--", "-@", "@-"}) {
        if (text.find(pair) != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Both steps edit the buffer in place and return at once on null, so no check is needed here.
void Vesk_Helper::string_trim(char* buffer) {
    string_trim_left(buffer);
    string_trim_right(buffer);
}

void Vesk_Helper::string_trim_left(char* buffer) {
    if (buffer == nullptr) {
        return;
    }
    size_t skip = std::strspn(buffer, " \t");
    if (skip > 0) {
        // Source and destination overlap, which memmove allows and memcpy does not. The + 1
        // carries the terminating NUL along.
        std::memmove(buffer, buffer + skip, std::strlen(buffer + skip) + 1);
    }
}

void Vesk_Helper::string_trim_right(char* buffer) {
    if (buffer == nullptr) {
        return;
    }
    size_t n = std::strlen(buffer);
    while (n > 0 && (buffer[n - 1] == ' ' || buffer[n - 1] == '\t')) {
        buffer[--n] = '\0';
    }
}

// Drops everything up to and including the first c: "a/b/c" with '/' becomes "b/c". The buffer
// stays as it is when c is absent or has nothing after it.
void Vesk_Helper::string_trim_left(char* buffer, char c) {
    if (buffer == nullptr) {
        return;
    }
    char* found = std::strchr(buffer, c);
    // For a NUL c, strchr returns the terminator itself, so that test must come before found[1],
    // which would then read past the string.
    if (found == nullptr || c == '\0' || found[1] == '\0') {
        return;
    }
    std::memmove(buffer, found + 1, std::strlen(found + 1) + 1);
}

// Erases from the end back to and including the last c: "a/b/c" with '/' becomes "a/b". When c
// does not occur, the loop reaches the front and leaves an empty string.
void Vesk_Helper::string_trim_right(char* buffer, char c) {
    if (buffer == nullptr) {
        return;
    }
    for (size_t n = std::strlen(buffer); n > 0; --n) {
        bool stop = buffer[n - 1] == c;
        buffer[n - 1] = '\0';
        if (stop) {
            return;
        }
    }
}

std::string Vesk_Helper::string_trim(const std::string& text) { return string_trim_right(string_trim_left(text)); }

std::string Vesk_Helper::string_trim_left(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && isTrimByte(text[start])) {
        ++start;
    }
    // For a text of nothing but white space, start equals the size, which substr accepts and
    // answers with an empty string.
    return text.substr(start);
}

std::string Vesk_Helper::string_trim_right(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && isTrimByte(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

// Multiplies by 65599 and adds each byte, modulo 2^32: "ab" gives 97 * 65599 + 98 = 6363201. The
// final mask clears the top bit, so the result is never negative. Null gives 0, the same as an
// empty text.
int Vesk_Helper::string_hash(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    uint32_t h = 0;
    for (; *text != '\0'; ++text) {
        // Bytes from 0x80 up are added as negative numbers. Another cast would change the hash of
        // every text that holds them.
        h = h * 65599u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
    }
    return static_cast<int>(h & 0x7FFFFFFFu);
}

// Mixes each byte with the low six bits of the running hash and with k, which grows by 3 per byte,
// so position matters. For "a": (1 + 4) * 97 + 256 = 741, and 1 ^ 741 = 740. Bytes count as
// unsigned here, unlike in string_hash, and null gives the starting value 1, as an empty text
// does.
unsigned int Vesk_Helper::string_hashEx(const char* text) {
    uint32_t h = 1;
    if (text == nullptr) {
        return h;
    }
    uint32_t k = 4;
    for (; *text != '\0'; ++text) {
        uint32_t b = static_cast<unsigned char>(*text);
        h ^= ((h & 63u) + k) * b + (h << 8);
        k += 3;
    }
    return h;
}

// Turns one hex digit of either case into 0 to 15, so 'c' gives 12. Any other character gives -1,
// which callers must test for before combining digits.
int Vesk_Helper::string_htoi(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Every other text is false, including "" and " true", so a caller cannot tell a written "false"
// from an unreadable value.
bool Vesk_Helper::string_atob(const std::string& text) {
    return string_eq_case(text, "true") || string_eq_case(text, "on") || string_eq_case(text, "yes") || text == "1";
}

std::string Vesk_Helper::string_btoa(bool value) { return value ? "true" : "false"; }

// Each character after the sign must be a digit, so "12a" gives defaultValue. An empty text has no
// bad character and gives 0, not defaultValue. Numbers too large for 32 bits wrap: "4294967297"
// gives 1.
int Vesk_Helper::string_atoi(const std::string& text, int defaultValue) {
    const size_t n = parseLength(text);
    bool negative = false;
    size_t i = skipSign(text, n, negative);
    // Unsigned arithmetic wraps without undefined behaviour.
    uint32_t value = 0;
    for (; i < n; ++i) {
        if (!isDigit(text[i])) {
            return defaultValue;
        }
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    if (negative) {
        // Negating while still unsigned lets "-2147483648" through, whose positive value does not
        // fit an int.
        value = 0u - value;
    }
    return static_cast<int>(value);
}

// Takes no sign, unlike string_atoi: "-5" and "+5" both give defaultValue. An empty text gives 0,
// and larger values wrap modulo 2^64.
uint64_t Vesk_Helper::string_atoi64(const std::string& text, uint64_t defaultValue) {
    const size_t n = parseLength(text);
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!isDigit(text[i])) {
            return defaultValue;
        }
        value = value * 10u + static_cast<uint64_t>(text[i] - '0');
    }
    return value;
}

std::string Vesk_Helper::string_itoa(int value) { return std::to_string(value); }

std::string Vesk_Helper::string_itoa(unsigned int value) { return std::to_string(value); }

std::string Vesk_Helper::string_itoa(uint64_t value) { return std::to_string(value); }

// Once the point is seen, scale is the divisor of the next digit. For "-1.25" value goes 1, then 1
// + 2/10, then 1.2 + 5/100, and the sign is applied last. Exponents are not read, so "1e3" gives
// defaultValue.
float Vesk_Helper::string_atof(const std::string& text, float defaultValue) {
    const size_t n = parseLength(text);
    bool negative = false;
    size_t i = skipSign(text, n, negative);
    float value = 0.0f;
    float scale = 0.0f;  // 0 before the point
    for (; i < n; ++i) {
        char c = text[i];
        if (c == '.') {
            // A scale other than 0 means a point has already been read, so a second one makes the
            // text unreadable.
            if (scale != 0.0f) {
                return defaultValue;
            }
            scale = 10.0f;
        } else if (isDigit(c)) {
            float digit = static_cast<float>(c - '0');
            if (scale == 0.0f) {
                value = value * 10.0f + digit;
            } else {
                value += digit / scale;
                scale *= 10.0f;
            }
        } else {
            return defaultValue;
        }
    }
    return negative ? -value : value;
}

std::string Vesk_Helper::string_ftoa(float value) { return formatFloat(value); }

std::string Vesk_Helper::vc_to_string(const std::vector<char>* bytes) {
    // Copying by iterator range keeps NUL bytes inside the data, where a C string copy would stop.
    return bytes == nullptr ? std::string() : std::string(bytes->begin(), bytes->end());
}

std::string Vesk_Helper::vc_to_string(const std::vector<unsigned char>* bytes) {
    return bytes == nullptr ? std::string() : std::string(bytes->begin(), bytes->end());
}

// Counts UTF-8 characters, not words, by stepping over the length each lead byte announces: 0x61
// 0xC3 0xA9 takes steps of 1 and 2 and counts 2. The bytes stepped over are not looked at, and a
// character cut off at the end still counts as one.
int Vesk_Helper::string_getWordCount(const std::string& text) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        size_t step = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : 6;
        i += step;
        ++count;
    }
    return count;
}

void Vesk_Helper::string_cat(std::string& text, const std::string& piece) { text += piece; }

// Appends only when text does not already end with piece, so calling it twice in a row adds the
// piece at most once.
void Vesk_Helper::string_cat_isnotexistoflast(std::string& text, const std::string& piece) {
    if (!string_endsWith(text, piece)) {
        text += piece;
    }
}

void Vesk_Helper::string_cat_int(std::string& text, int value) { text += string_itoa(value); }

void Vesk_Helper::string_cat_float(std::string& text, float value) { text += formatFloat(value); }

// ---- splitting, joining, replacing -------------------------------------------------

std::string Vesk_Helper::string_join(const std::vector<std::string>& list, const std::string& separator) {
    return joinWith(list, separator, [](const std::string& s) { return s; });
}

std::string Vesk_Helper::string_joinInt(const std::vector<int>& list, const std::string& separator) {
    return joinWith(list, separator, [](int v) { return string_itoa(v); });
}

std::string Vesk_Helper::string_joinFloat(const std::vector<float>& list, const std::string& separator) {
    return joinWith(list, separator, [](float v) { return string_ftoa(v); });
}

// Adds to list without clearing it and keeps empty pieces: ",a," split at "," gives "", "a" and
// "". At least one piece is added for any text, which string_splitNoEmptyTail relies on.
void Vesk_Helper::string_split(const std::string& text, std::vector<std::string>& list, const std::string& separator) {
    // An empty separator would be found at start again and again without moving on, so the loop
    // below would never end.
    if (separator.empty()) {
        list.push_back(text);
        return;
    }
    size_t start = 0;
    for (size_t p = text.find(separator); p != std::string::npos; p = text.find(separator, start)) {
        list.push_back(text.substr(start, p - start));
        start = p + separator.size();
    }
    list.push_back(text.substr(start));
}

// A piece that is empty or not a number becomes 0, so positions are kept: "1,,x" gives 1, 0, 0.
void Vesk_Helper::string_splitInt(const std::string& text, std::vector<int>& list, const std::string& separator) {
    std::vector<std::string> pieces;
    string_split(text, pieces, separator);
    for (const std::string& piece : pieces) {
        list.push_back(string_atoi(piece, 0));
    }
}

void Vesk_Helper::string_splitFloat(const std::string& text, std::vector<float>& list, const std::string& separator) {
    std::vector<std::string> pieces;
    string_split(text, pieces, separator);
    for (const std::string& piece : pieces) {
        list.push_back(string_atof(piece, 0.0f));
    }
}

// Drops one empty piece at the end and no more: "a,," gives "a" and "". An empty text adds
// nothing.
void Vesk_Helper::string_splitNoEmptyTail(const std::string& text, std::vector<std::string>& list,
                                          const std::string& separator) {
    // Splitting into a local list keeps the test on the last piece away from entries the caller
    // already had.
    std::vector<std::string> pieces;
    string_split(text, pieces, separator);
    if (pieces.back().empty()) {
        pieces.pop_back();
    }
    list.insert(list.end(), pieces.begin(), pieces.end());
}

// An empty text adds no number here, where string_splitInt would add a 0.
void Vesk_Helper::string_splitIntNoEmptyTail(const std::string& text, std::vector<int>& list,
                                             const std::string& separator) {
    std::vector<std::string> pieces;
    string_splitNoEmptyTail(text, pieces, separator);
    for (const std::string& piece : pieces) {
        list.push_back(string_atoi(piece, 0));
    }
}

// "a = b" with "=" gives the key "a" and the value "b". When there is no separator, or it is the
// first character, the result is false and both outputs keep their old values.
bool Vesk_Helper::string_splitProperty(const std::string& text, std::string& key, std::string& value,
                                       const std::string& separators) {
    if (text.empty() || separators.empty()) {
        return false;
    }
    size_t p = text.find_first_of(separators);
    if (p == std::string::npos || p == 0) {
        return false;
    }
    size_t valueStart = p + separators.size();
    key = string_trim(text.substr(0, p));
    // valueStart can reach the end or, with a longer separators, pass it, where substr would
    // throw. "a=" therefore gives an empty value and still returns true.
    value = valueStart < text.size() ? string_trim(text.substr(valueStart)) : std::string();
    return true;
}

// Turns "\r\n" into "\n", splits there and removes empty lines. The filter runs over the whole
// list, so empty entries the caller had in it before the call go as well.
void Vesk_Helper::string_splitLine(const std::string& text, std::vector<std::string>& list) {
    std::string copy = text;
    string_replace(copy, "\n", "\r\n");
    // One pass only halves a run, because the search goes on after each replacement: three line
    // feeds become two. The filter below removes the empty lines this leaves.
    string_replace(copy, "\n", "\n\n");
    string_split(copy, list, "\n");
    std::vector<std::string> kept;
    kept.reserve(list.size());
    for (std::string& line : list) {
        if (!line.empty()) {
            kept.push_back(std::move(line));
        }
    }
    list.swap(kept);
}

// The replacement comes before the target in the arguments. The search resumes behind the inserted
// text, so a replacement that contains the target does not loop: "a" to "aa" turns "aba" into
// "aabaa".
void Vesk_Helper::string_replace(std::string& text, const std::string& replacement, const std::string& target) {
    // An empty target is found at every position, so the loop would have no end.
    if (target.empty()) {
        return;
    }
    for (size_t p = text.find(target); p != std::string::npos; p = text.find(target, p + replacement.size())) {
        text.replace(p, target.size(), replacement);
    }
}

void Vesk_Helper::string_replace_int(std::string& text, int value, const std::string& target) {
    string_replace(text, string_itoa(value), target);
}

namespace {

// The language-text filler of the two format helpers: "%%" is a percent
// sign, the first "%d" the number, the first "%s" the text when there is
// one; everything else is copied.
std::string fillFormat(const std::string& format, int value, const std::string* text) {
    std::string out;
    // The 11 extra bytes have room for the longest int, "-2147483648".
    out.reserve(format.size() + 11 + (text != nullptr ? text->size() : 0));
    bool numberPlaced = false;
    bool textPlaced = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // The NUL stands in for a missing next character, so a '%' at the very end matches no
        // marker and is copied.
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        // This pair is tested first and consumed whole, so "%%d" comes out as "%d" and takes no
        // number.
        if (c == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && next == 'd' && !numberPlaced) {
            out += Vesk_Helper::string_itoa(value);
            numberPlaced = true;
            ++i;
        } else if (c == '%' && next == 's' && text != nullptr && !textPlaced) {
            // The text goes straight to the output and is not scanned, so a '%' inside it stays as
            // it is.
            out += *text;
            textPlaced = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// With no text to place, "%s" is copied unchanged: "%d of %s" with 3 gives "3 of %s".
std::string Vesk_Helper::string_formatInt(const std::string& format, int value) {
    return fillFormat(format, value, nullptr);
}

std::string Vesk_Helper::string_formatIntText(const std::string& format, int value, const std::string& text) {
    return fillFormat(format, value, &text);
}

// Cuts at the last character boundary that fits, so the result may be shorter than maxBytes: two
// three-byte characters cut to 4 bytes leave 3.
std::string Vesk_Helper::string_cutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    size_t end = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = pos;
        // The loop ends only because decodeAt moves next forward; nothing else here advances it.
        eng::Utf8::decodeAt(text, next);
        if (next > maxBytes) {
            break;
        }
        end = next;
        pos = next;
    }
    return text.substr(0, end);
}

void Vesk_Helper::string_replace_float(std::string& text, float value, const std::string& target) {
    string_replace(text, formatFloat(value), target);
}

// Wraps the map in a lookup for the overload below; a key that is not in the map answers false,
// which keeps the token as written. Capturing values by reference is enough, since the lookup is
// used only during this call.
std::string Vesk_Helper::string_replace(const std::string& text, const std::map<std::string, std::string>& values,
                                        const std::string& open, const std::string& close, int maxKeyLength) {
    return string_replace(
        text,
        [&values](const std::string& key, std::string& value) {
            auto it = values.find(key);
            if (it == values.end()) {
                return false;
            }
            value = it->second;
            return true;
        },
        open, close, maxKeyLength);
}

// Goes through the text once, from left to right. In "Hi {n}!" the marks are at 3 and 5, so the
// key is 1 byte long and the search goes on at 6; with "you" for n the result is "Hi you!".
// Inserted values are not searched for further tokens.
std::string Vesk_Helper::string_replace(const std::string& text, const TokenLookup& lookup, const std::string& open,
                                        const std::string& close, int maxKeyLength) {
    std::string result;
    if (open.empty() || close.empty()) {
        return text;
    }
    std::string value;  // shared by every lookup of this call
    size_t p = 0;
    while (true) {
        size_t o = text.find(open, p);
        if (o == std::string::npos) {
            result.append(text, p, std::string::npos);
            return result;
        }
        result.append(text, p, o - p);
        // Starting one byte past the opening mark means a key has at least one byte, so the close
        // mark in "{}" does not end that token.
        size_t c = text.find(close, o + open.size() + 1);
        if (c == std::string::npos) {
            // An opening mark with no close after it is plain text, and so is everything behind
            // it.
            result.append(text, o, std::string::npos);
            return result;
        }
        size_t keyLength = c - o - open.size();
        size_t tokenEnd = c + close.size();
        // A negative maxKeyLength becomes a huge unsigned number, so -1 works as no limit.
        if (keyLength > static_cast<size_t>(static_cast<unsigned int>(maxKeyLength))) {
            result.append(text, o, tokenEnd - o);
        } else if (lookup && lookup(text.substr(o + open.size(), keyLength), value)) {
            // The lookup has to set value before it answers true, or what an earlier token left
            // there is inserted again.
            result += value;
        } else {
            result.append(text, o, tokenEnd - o);
        }
        p = tokenEnd;
    }
}
