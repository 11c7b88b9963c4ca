#pragma once
// When the game may ask the player to rate it. The state lives in three
// stored settings, flushed after each change: "review_version" (the
// application version the state holds for), "review_model" (0 may ask,
// 2 closed without rating, 4 went to rate, anything else: do not ask) and
// "review_info" (the context of the last answer). A new application
// version starts over at 0. All on the main thread.

#include <string>

class Vesk_Plat_Review {
public:
    Vesk_Plat_Review() = delete;

    // 0 do not ask, 1 may ask (fresh state), 2 may ask (closed before).
    static int canReview();
    // Keeps the context for the next answer; true when the state allows
    // asking and the context differs from the stored "review_info".
    static bool canReviewWithInfo(const std::string& context);
    // The player goes to rate: state 4 with the last context, then the
    // store's rating page (message 15).
    static void commit_review();
    // The request was closed without rating: the given state with the last
    // context.
    static void commit_cancelReview(int state);
    // The stored "review_info".
    static std::string getLastCommitInfo();
};
