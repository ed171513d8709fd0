#include "gameplay/headless/autoplay_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velkar {
namespace {

constexpr float kLaneStep = 0.1f;
constexpr float kRowGap = 0.6f;  // items closer than this along the road are met together
constexpr float kDeath = -1.0e6f;
// Steering is not exact: a touch only counts as sure this far inside the contact distance, and
// a harmful one is feared this far outside it.
constexpr float kMargin = 0.15f;
// How far behind the player's centre an item can still touch it, road units.
constexpr float kBehind = 0.9f;
// Sideways the player can always still move before the next row, however close it is.
constexpr float kMinimumReach = 0.1f;

struct Cell {
    float score = -std::numeric_limits<float>::infinity();
    int level = 0;
    int from = -1;
};

// What meeting one row at this offset is worth, and the level after it.
float MeetRow(const std::vector<const TrackItem*>& row, float x, int& level, const PlanInput& input) {
    float score = 0.0f;
    for (const TrackItem* item : row) {
        const float gap = std::fabs(item->lateral - x);
        const float contact = item->halfWidth + input.playerRadius;
        const bool harmful =
            item->kind == TrackItem::Kind::Obstacle ||
            (item->kind == TrackItem::Kind::Enemy && !item->freeKill && level < item->needLevel);
        if (gap >= contact + (harmful ? kMargin : -kMargin)) continue;
        switch (item->kind) {
            case TrackItem::Kind::Crystal:
                score += 3.0f + (1.0f - gap / contact);
                break;
            case TrackItem::Kind::Springboard:
                score += 0.5f;
                break;
            case TrackItem::Kind::Obstacle:
                level -= static_cast<int>(input.lossOnHit);
                score += level < 1 ? kDeath : -1000.0f;
                break;
            case TrackItem::Kind::Enemy:
                if (item->freeKill || level >= item->needLevel) {
                    level += item->giveLevels;
                    // Aim at the middle: an edge touch may miss.
                    score += 10.0f + static_cast<float>(item->giveLevels) + (1.0f - gap / contact);
                } else {
                    level -= static_cast<int>(input.lossOnHit);
                    score += level < 1 ? kDeath : -1000.0f;
                }
                break;
        }
    }
    return score;
}

}  // namespace

Plan PlanLateral(const PlanInput& input) {
    const int lanes = 2 * static_cast<int>(std::lround(input.maxOffset / kLaneStep)) + 1;
    auto laneX = [&](int lane) { return -input.maxOffset + kLaneStep * static_cast<float>(lane); };
    const float clampedNow = std::clamp(input.lateral, -input.maxOffset, input.maxOffset);

    std::vector<const TrackItem*> ahead;
    for (const TrackItem& item : input.items) {
        // Still in reach until the player's body has passed its far side.
        if (item.ahead > -kBehind && item.ahead <= input.horizon) ahead.push_back(&item);
    }
    std::sort(ahead.begin(), ahead.end(),
              [](const TrackItem* a, const TrackItem* b) { return a->ahead < b->ahead; });
    std::vector<std::vector<const TrackItem*>> rows;
    std::vector<float> rowAhead;
    for (const TrackItem* item : ahead) {
        if (rows.empty() || item->ahead - rowAhead.back() > kRowGap) {
            rows.emplace_back();
            rowAhead.push_back(item->ahead);
        }
        rows.back().push_back(item);
    }
    if (rows.empty()) return {clampedNow, 0.0f};

    std::vector<std::vector<Cell>> table(rows.size(), std::vector<Cell>(static_cast<std::size_t>(lanes)));
    float previousAhead = 0.0f;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float reach =
            input.lateralPerAhead * std::max(0.0f, rowAhead[r] - previousAhead) + kMinimumReach;
        // Distance weighting: what is near is certain, what is far may still change.
        const float weight = 1.0f / (1.0f + rowAhead[r] / input.horizon);
        for (int lane = 0; lane < lanes; ++lane) {
            const float x = laneX(lane);
            Cell& cell = table[r][static_cast<std::size_t>(lane)];
            auto consider = [&](float fromScore, int fromLevel, float fromX, int fromLane) {
                if (std::fabs(x - fromX) > reach + 1e-4f) return;
                int level = fromLevel;
                float score =
                    fromScore + weight * MeetRow(rows[r], x, level, input) - 0.01f * std::fabs(x - fromX);
                if (score > cell.score) cell = {score, level, fromLane};
            };
            if (r == 0) {
                consider(0.0f, input.level, clampedNow, -1);
            } else {
                for (int from = 0; from < lanes; ++from) {
                    const Cell& before = table[r - 1][static_cast<std::size_t>(from)];
                    if (std::isfinite(before.score)) consider(before.score, before.level, laneX(from), from);
                }
            }
        }
        previousAhead = rowAhead[r];
    }

    int best = -1;
    const auto& last = table.back();
    for (int lane = 0; lane < lanes; ++lane) {
        if (!std::isfinite(last[static_cast<std::size_t>(lane)].score)) continue;
        if (best < 0 ||
            last[static_cast<std::size_t>(lane)].score > last[static_cast<std::size_t>(best)].score) {
            best = lane;
        }
    }
    if (best < 0) return {clampedNow, kDeath};
    float score = last[static_cast<std::size_t>(best)].score;
    for (std::size_t r = rows.size() - 1; r > 0; --r)
        best = table[r][static_cast<std::size_t>(best)].from;
    return {laneX(best), score};
}

}  // namespace Velkar
