// The sections of the application settings. Settings reference content prepared as
// templates (loadable services, the first-scene condition, the JSON and haptics clients): a
// field holds the template, and the component inside it is found by its type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "engine/core/reflection.h"

namespace AppCore {

class JsonClient;

// The first component of type T on the root of a settings template, or null.
template <class T>
T* TemplateComponent(const std::shared_ptr<engine::Template>& prepared) {
    return prepared ? prepared->MutableRoot().GetComponent<T>() : nullptr;
}

struct InitializationSettings {
    VELKAR_REFLECTED(InitializationSettings);

    // Templates whose root carries a ServiceInitializer, run at start-up in this order.
    std::vector<std::shared_ptr<engine::Template>> serviceInitializers;
};

struct SceneManagementSettings {
    VELKAR_REFLECTED(SceneManagementSettings);

    bool firstSceneConditionEnabled = false;
    // A template whose root carries the scene-load condition that names the first scene.
    std::shared_ptr<engine::Template> firstSceneLoadCondition;
    // A SceneName member name.
    std::string firstSceneToLoad = "InitScene";
    // Kept for the settings editor; the running game does not read them.
    std::vector<std::string> sceneEnums;
    std::vector<std::string> sceneNames;
};

struct OptionManagersSettings {
    VELKAR_REFLECTED(OptionManagersSettings);

    // A template whose root carries the JSON client of the whole application.
    std::shared_ptr<engine::Template> jsonClient;
    bool networkManagerEnabled = false;
    bool inputManagerEnabled = true;
    bool frameHelpersEnabled = true;
    bool tapticEnabled = true;
    // A template whose root carries the haptics client.
    std::shared_ptr<engine::Template> tapticClient;

    AppCore::JsonClient* FindJsonClient() const;
};

}  // namespace AppCore
