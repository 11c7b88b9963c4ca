#pragma once
// Analytics reports on the platform side (message 70): compact JSON
// {"plugintype":"analytics","func":..,"info":{..}}.

#include <string>

class Vesk_Plat_Analytics {
public:
    Vesk_Plat_Analytics() = delete;

    // "onLevel" with "op" "entry", "finish" or "fail" and "lvl"; the reason
    // of a failure is not sent.
    static void onLevel_begin(int level);
    static void onLevel_finish(int level);
    static void onLevel_fail(int level, const std::string& reason);
    // "onPay" with "gameCoins", "money" (numbers) and "channel".
    static void onPay(double gameCoins, double money, int channel);
};
