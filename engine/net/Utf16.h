#pragma once
// UTF-8 <-> UTF-16 conversion for Java strings. Java's "modified UTF-8"
// (what GetStringUTFChars returns) differs from UTF-8 for NUL and for
// characters outside the basic plane, so the bridge converts through
// UTF-16 instead. Invalid input becomes U+FFFD.

#include <string>

namespace eng {

class Utf16 {
public:
    static std::string toUtf8(const char16_t* text, size_t length);
    static std::string toUtf8(const std::u16string& text) { return toUtf8(text.data(), text.size()); }
    static std::u16string fromUtf8(const std::string& text);
};

}  // namespace eng
