// How the game reports the progress of its levels to analytics.
#pragma once

namespace Pyxo {

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    virtual void SendStartLevel(int levelNumber) = 0;
    virtual void SendFailLevel(int levelNumber) = 0;
    virtual void SendCompleteLevel(int levelNumber) = 0;
};

}  // namespace Pyxo
