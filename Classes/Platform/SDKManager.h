#pragma once
// The one bridge object through which the game asks the platform for its
// services. For now: the local notifications scheduled while the game is
// in the background.

#include <functional>

class SDKManager {
public:
    // Created on first use, never released.
    static SDKManager* getInstance();

    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;

    // "applicationLifesAreFull" when the game state allows it and the lives
    // refill in more than 30 s; "applicationSleepTooLong" after a day, always.
    void addLocalNotification();
    // Spelled so: cancels every pending local notification.
    void removeLocalNofification();

    // What the notifications ask of the game state: its local-notification
    // flag (GameData's own unless replaced here) and the seconds until the
    // lives are full. Until the game state keeps lives, no refill is
    // pending.
    void setGameStateQueries(std::function<bool()> localNotificationOn, std::function<int()> fullLifeTime);

private:
    SDKManager() = default;

    std::function<bool()> m_fnLocalNotificationOn;
    std::function<int()> m_fnFullLifeTime;
};
