#pragma once
// Where the board model posts its notifications. The model knows no
// framework class: the application installs a notifier once (for the real
// bus, a GameModel_AppNotifier<Vesk_App>), and tests install a recorder.
// Without a notifier the posts are dropped.

#include <string>

class GameModel_Notifier {
public:
    // Names the board posts; payloads are text.
    static constexpr const char* s_szScoreChange = "notify_chessboard_score_change";
    static constexpr const char* s_szGoalChange = "notify_chessboard_goal_change";

    GameModel_Notifier() = default;
    virtual ~GameModel_Notifier();
    GameModel_Notifier(const GameModel_Notifier&) = delete;
    GameModel_Notifier& operator=(const GameModel_Notifier&) = delete;

    // immediate: every listener now; otherwise at the next logic tick.
    virtual void postNotify(const std::string& name, const std::string& payload, bool immediate) = 0;

    // The notifier every board posts through (not owned); null for none.
    static void setCurrent(GameModel_Notifier* notifier);
    static GameModel_Notifier* getCurrent();
    // Posts through the current notifier, if any.
    static void post(const std::string& name, const std::string& payload, bool immediate);
};
