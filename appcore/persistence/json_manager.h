// AppCore::JsonManager: the JSON service. Holds the client the settings choose
// (optionalManagers.jsonClient) for the whole run and forwards to it.
#pragma once

#include <optional>
#include <string>

#include "appcore/persistence/json_client.h"
#include "appcore/persistence/missing_object_error.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class JsonManager final : public engine::Component {
    VELKAR_REFLECTED(JsonManager);

public:
    // The live service, or null before start-up created it.
    static JsonManager* Instance() { return _instance.Get(); }

    // The configured client, or null when the settings name none.
    AppCore::JsonClient* JsonClient() const { return _jsonClient.Get(); }

    // Both throw MissingObjectError without a client; the client's errors reach the caller.
    template <class T>
    std::string Serialize(const T& obj) const {
        return Client().Serialize(obj);
    }
    template <class T>
    std::optional<T> Deserialize(const std::string& json) const {
        return Client().template Deserialize<T>(json);
    }

    // A second service removes its own object; the first keeps serving.
    void OnCreate() override;

private:
    AppCore::JsonClient& Client() const;

    static engine::Ref<JsonManager> _instance;
    engine::Ref<AppCore::JsonClient> _jsonClient;
};

}  // namespace AppCore
