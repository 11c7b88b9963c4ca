#pragma once
// The device's language as the engine's application object reports it.

#include <string>

class Vesk_Language {
public:
    Vesk_Language() = delete;

    // Two-letter code, for example "en" or "zh".
    static std::string getCurrentLanguageCode();
    // The engine's language value of a two-letter code (en 0, zh 1, fr 2,
    // it 3, de 4, es 5, nl 6, ru 7, ko 8, ja 9, hu 10, pt 11, ar 12, nb 13,
    // pl 14); any other code gives the device's current value.
    static int getCurrentLanguage(const std::string& code);
    // Two-letter country code ("TW", "CN"...), used to tell the Chinese
    // scripts apart.
    static std::string getDeviceCountryCode();
};
