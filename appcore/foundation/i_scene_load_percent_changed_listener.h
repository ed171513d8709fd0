// A class that follows the progress of asynchronous scene changes subscribes this handler.
#pragma once

namespace AppCore {

class ISceneLoadPercentChangedListener {
public:
    virtual ~ISceneLoadPercentChangedListener() = default;
    virtual void OnSceneLoadPercentChangedHandler(float percent) = 0;
};

}  // namespace AppCore
