#pragma once
// One card of the friends' results panel: a friend's (or the player's own)
// head picture in a frame, the place number with a crown on the first
// three, the name and the score. A 150 x 200 widget; the panel's list view
// holds it.

#include <string>

#include "ui/Widget.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Friend_Node : public eng::ui::Widget {
public:
    static constexpr float kWidth = 150.0f;
    static constexpr float kHeight = 200.0f;

    static Friend_Node* create();
    bool init() override;

    // Builds the card's parts for the 1-based place.
    void initWidget(int rank);
    // Name, picture address, score and id text (the friend's game user
    // name, or the player's social id on the player's own card).
    void setData(const std::string& name, const std::string& picture, int score, const std::string& id);

    int getRank() const { return rank; }
    eng::Sprite* getHeadIcon() const { return headIcon; }
    eng::Label* getNameLabel() const { return nameLabel; }
    eng::Label* getScoreLabel() const { return scoreLabel; }
    eng::Label* getRankLabel() const { return rankLabel; }
    // The crown's frame name; empty from place 4 on.
    static std::string crownFrame(int rank);

protected:
    Friend_Node() = default;
    ~Friend_Node() override;

private:
    eng::Sprite* headIcon = nullptr;
    eng::Label* nameLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Label* rankLabel = nullptr;
    int rank = 0;
};
