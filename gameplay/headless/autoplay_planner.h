// The autoplay bot's choice of where to stand: given what lies ahead on the road, in road
// coordinates, which sideways offset to steer to now. Pure logic, so it can be tested and tuned
// without a scene.
#pragma once

#include <vector>

namespace Velkar {

struct TrackItem {
    enum class Kind { Crystal, Enemy, Obstacle, Springboard };
    Kind kind = Kind::Crystal;
    float ahead = 0.0f;      // road units from the player's centre to the item's (negative: behind)
    float lateral = 0.0f;    // sideways offset from the road's centre line, + is right
    float halfWidth = 0.5f;  // half of its sideways extent
    int needLevel = 0;
    int giveLevels = 0;
    bool freeKill = false;
};

struct PlanInput {
    float lateral = 0.0f;    // the player's sideways offset now
    int level = 1;           // the player's level now
    float maxOffset = 1.7f;  // how far to either side the player may go
    float playerRadius = 0.4f;
    float lossOnHit = 10.0f;
    // How far sideways the bot can move per unit of road travelled.
    float lateralPerAhead = 0.6f;
    float horizon = 24.0f;  // road units looked ahead
    std::vector<TrackItem> items;
};

struct Plan {
    float targetLateral = 0.0f;
    float score = 0.0f;
};

// Plans over rows of items ahead with a dynamic programme over sideways lanes: every lane of a
// row keeps the best score reaching it and the level it would have there, so a chain of kills
// that grows the player before a stronger enemy is preferred over the stronger enemy itself.
Plan PlanLateral(const PlanInput& input);

}  // namespace Velkar
