/*
 * Copies a text in one pass from left to right, putting the number's decimal digits in place of
 * its fields.
 */
#include "UI/IntTemplate.h"

std::string IntTemplate::fill(const std::string& text, long long value) {
    const std::string number = std::to_string(value);
    std::string out;
    out.reserve(text.size() + number.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Each pair is consumed whole, so "%%d" gives "%d" and not the number; a final lone "%" is
        // copied.
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == 'd') {
                out += number;
                ++i;
                continue;
            }
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
