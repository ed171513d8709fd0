/*
 * Keeps two tables from an asset's type to the function that loads it, one for loading at once and
 * one for putting the reading off. Both load paths run the loader they find, turn a null result
 * into a ContentError naming the path, and set the path on the asset. Nothing loaded is kept here,
 * so a repeated call runs the loader again.
 */
#include "engine/core/asset.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/content_error.h"

namespace engine {
namespace {
// Built on the first call, so a registration made while static objects are still being initialised
// finds a ready map.
std::unordered_map<std::type_index, AssetLoaders::Loader>& Loaders() {
    static std::unordered_map<std::type_index, AssetLoaders::Loader> loaders;
    return loaders;
}
std::unordered_map<std::type_index, AssetLoaders::Loader>& WhenUsedLoaders() {
    static std::unordered_map<std::type_index, AssetLoaders::Loader> loaders;
    return loaders;
}
}  // namespace

bool AssetLoaders::Register(std::type_index type, Loader loader) {
    // A second registration for the same type replaces the first.
    Loaders()[type] = std::move(loader);
    return true;
}

std::shared_ptr<Asset> AssetLoaders::Load(std::type_index type, const std::string& path) {
    auto it = Loaders().find(type);
    if (it == Loaders().end()) {
        throw ContentError(path, "", "", std::string("no loader for assets of type ") + type.name());
    }
    std::shared_ptr<Asset> asset = it->second(path);
    if (!asset) throw ContentError(path, "", "", "the asset could not be loaded");
    asset->SetPath(path);
    return asset;
}

bool AssetLoaders::RegisterWhenUsed(std::type_index type, Loader loader) {
    WhenUsedLoaders()[type] = std::move(loader);
    return true;
}

std::shared_ptr<Asset> AssetLoaders::LoadWhenUsed(std::type_index type, const std::string& path) {
    auto it = WhenUsedLoaders().find(type);
    if (it == WhenUsedLoaders().end()) return Load(type, path);
    std::shared_ptr<Asset> asset = it->second(path);
    if (!asset) throw ContentError(path, "", "", "the asset could not be loaded");
    asset->SetPath(path);
    return asset;
}

}  // namespace engine
