#pragma once
// Lives: a level costs one. They refill by themselves, one every 900 s,
// until the player has 5; bought and granted lives may raise the count up
// to 99, and nothing refills until it falls below 5 again. A 1 s engine
// timer hands out the refills that are due. Every change is announced on
// "notify_life_change" (the new count, delivered at once). One instance for
// the whole program.

#include <functional>

#include "GameData/DataComponent.h"

class LifeComponent : public DataComponent {
public:
    // Created on first use, never released.
    static LifeComponent* getInstance();

    static constexpr int kRefillSeconds = 900;
    static constexpr int kRefillCeiling = 5;
    static constexpr int kMaxLives = 99;
    static constexpr float kTickSeconds = 1.0f;
    // Gain kinds of AddLife.
    static constexpr int kRefill = 1;
    static constexpr int kGranted = 2;

    int getLife() const { return m_nLife; }
    // Seconds since the epoch when the next refill is due; 0 for none.
    int getLifeRecoveryTime() const { return m_nLifeRecoveryTime; }

    // The state of the player record, caught up with the time the game was
    // closed: a next-life time more than 900 s ahead (below 5 lives) comes
    // back to now + 900; one that has passed hands out a life per 900 s
    // until 5. Starts the tick while a refill is pending. Neither saves nor
    // posts. Always true.
    bool init(int lives, long nextLifeTime);

    // Kind 1 (a refill) up to 5, refused from 5 on; kind 2 (bought or
    // granted) up to 99, refused at 99. A gain saves the record and posts
    // the new count. Any other kind is refused.
    bool AddLife(unsigned int n, int kind);
    // False, and no change, with fewer than n lives. Below 5 the refill
    // starts (a pending one keeps its time). Posts the new count; no save.
    bool ReduceLife(unsigned int n);
    // One life for a level; saves when it was taken.
    bool useLife();
    // Kind 1 buys one life for 3 gold, any other kind five for 9 gold. The
    // lives are added first and the gold taken only when they were; the
    // callback hears whether the purchase happened (false when short of
    // gold and at 99 lives, when nothing is spent).
    void buyLifeUseMoney(int kind, const std::function<void(bool)>& callback);
    // One life for 3 prestige; nothing is spent at 99 lives.
    void buyLifeUsePrestige(const std::function<void(bool)>& callback);
    // Seconds until the lives are 5: the wait for the pending refill plus
    // 900 s for each further life below 5.
    int getFullLifeTime() const;
    // Below 5 lives: a next-life time that has come moves on by 900 s (from
    // now when none was pending); from 5 on it is cleared and the tick
    // stops.
    void resetLifeRecoverTime();
    // Five granted lives (the sale shop) and n granted lives (rewards).
    void recoverLife();
    void addManyLife(int n);
    // Whether n more lives stay within 99.
    bool isCanAddLife(unsigned int n) const;

    // The 1 s tick: hands out every refill that is due.
    void startLifeSchedule();
    void stopLifeSchedule();
    void scheduleUpdate(float dt);

private:
    LifeComponent() = default;

    int m_nLife = 0;
    int m_nLifeRecoveryTime = 0;
};
