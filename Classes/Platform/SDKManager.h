#pragma once
// The one bridge object through which the game asks the platform for its
// services. For now: the local notifications scheduled while the game is
// in the background.

class SDKManager {
public:
    // Created on first use, never released.
    static SDKManager* getInstance();

    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;

    // "applicationLifesAreFull" while the buy-lives dialog's switch is on and
    // the lives are full in more than 30 s (GameData::getFullLifeTime);
    // "applicationSleepTooLong" after a day, always.
    void addLocalNotification();
    // Spelled so: cancels every pending local notification.
    void removeLocalNofification();

private:
    SDKManager() = default;
};
