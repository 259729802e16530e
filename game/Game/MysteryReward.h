#pragma once
#include "engine/core/Component.h"

// One mystery pickup of free drive: a trigger tagged "MysteryReward" whose kind and amount are set in
// the scene. The car reports touching it with this component; its identity is its index among its
// siblings, which the player's record keeps once it is found.
class MysteryReward : public engine::Component {
public:
    enum class Reward : int { Cash = 0, Gold = 1, Exp = 2 };

    Reward _reward = Reward::Cash;
    int rewardAmount = 0;

    // Pays the pickup: money or gold with the cash boost, experience with the experience boost.
    void ClaimReward();
};
