/*
 * Converts between code points and UTF-8 bytes. decodeAt is the one reader: isWellFormed and
 * wellFormed walk a text by calling it repeatedly, and wellFormed hands each result to append.
 * Each call moves the position by at least one byte, so both loops end on malformed input too.
 */
#include "base/Utf8.h"

namespace eng {

void Utf8::append(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+20AC, for example, lands here: its top four bits give E2, the middle six give 82 and
        // the low six give AC.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

uint32_t Utf8::decodeAt(const std::string& text, size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    size_t extra;
    uint32_t codePoint;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codePoint = lead & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    // The last continuation byte sits at pos + extra, so it must lie inside the text before the
    // loop may read it.
    bool ok = pos + extra < text.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) {
            ok = false;
        } else {
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
    }
    // Indexed by the number of continuation bytes; a value below the entry is an overlong form. C0
    // 80 yields 0 with one continuation byte, which is under 0x80, so it is rejected.
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || codePoint < kSmallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return codePoint;
}

bool Utf8::isWellFormed(const std::string& text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        // A malformed byte decodes as U+FFFD and takes one byte; a U+FFFD
        // written out takes three.
        if (decodeAt(text, pos) == kReplacement && pos - start == 1) {
            return false;
        }
    }
    return true;
}

std::string Utf8::wellFormed(const std::string& text) {
    if (isWellFormed(text)) {
        return text;
    }
    std::string out;
    // A replaced byte grows from one to three, so the spare 8 bytes cover four replacements before
    // the string has to grow.
    out.reserve(text.size() + 8);
    for (size_t pos = 0; pos < text.size();) {
        append(out, decodeAt(text, pos));
    }
    return out;
}

}  // namespace eng
