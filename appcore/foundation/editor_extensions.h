// AppCore::EditorExtensions: loading of settings assets from the resource store.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/reflection.h"
#include "engine/core/resources.h"

namespace AppCore {

class EditorExtensions {
public:
    // The settings asset of type T named `resourcesPath` in the resource store, or a new T
    // with its constructor defaults when there is none. `assetPath` is where the asset lives
    // in the editor project; the running game does not use it. A malformed asset throws
    // engine::ContentError; a type that can neither be loaded nor made throws runtime_error.
    template <class T>
    static std::shared_ptr<T> LoadOrCreateAsset(const std::string& assetPath,
                                                const std::string& resourcesPath) {
        (void)assetPath;
        const engine::TypeInfo* type = engine::TypeOf<T>();
        std::shared_ptr<T> asset;
        if (type && type->createRecord) {
            asset = std::make_shared<T>();
            if (!engine::Resources::LoadRecord(resourcesPath, *type, asset.get()))
                asset = std::make_shared<T>();
        }
        if (!asset)
            throw std::runtime_error("Resources object of type '" + TypeName(type, typeid(T)) +
                                     "' doesn't exist at path '" + resourcesPath + "'");
        return asset;
    }

private:
    static std::string TypeName(const engine::TypeInfo* type, const std::type_info& id);
};

}  // namespace AppCore
