#pragma once
// Ads on the platform side, and the table of which ad platforms report an
// ad ready (one table for every ad type). All on the main thread.

#include <string>
#include <vector>

class Vesk_Plat_Ad {
public:
    Vesk_Plat_Ad() = delete;

    // Message 40: {"action":"show","type":type,"plat":plat}.
    static void showAd(int type, const std::string& plat);
    // Message 40: {"action":"hide","type":0,"plat":""}.
    static void hideAd();
    // Message 42: the names joined by "," (the type is not sent).
    static void postAdReadyStatus(int type, const std::vector<std::string>& plats);
    // True when a listed platform reported an ad ready; unreported names
    // are not ready. The type plays no part.
    static bool getAdReadyStatus(int type, const std::vector<std::string>& plats);
    // The platform's report (message 42): plat = ready, inserted or
    // overwritten; an empty name changes nothing. The kind is not used.
    static void setAdReadyStatus(int kind, const std::string& plat, bool ready);
};
