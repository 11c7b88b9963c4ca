#pragma once
// Fills a text that holds one integer field ("Level %d"): every "%d"
// becomes the number, "%%" becomes "%", and everything else, other "%"
// sequences included, is copied as it stands. Language texts may be
// downloaded, so they are never used as printf formats.

#include <string>

class IntTemplate {
public:
    IntTemplate() = delete;

    static std::string fill(const std::string& text, long long value);
};
