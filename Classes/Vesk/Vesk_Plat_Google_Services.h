#pragma once
// Google services on the platform side (message 50). No caller in the game.

#include <string>

// Message 50: {"func":func,"info":info}.
void Vesk_Plat_Google_Services_doAction(const std::string& func, const std::string& info);

class Vesk_Plat_Google_Services {
public:
    Vesk_Plat_Google_Services() = delete;

    static void plus();
    static void share(const std::string& text);
    static void follow(const std::string& text);
};
