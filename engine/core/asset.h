// Assets: content loaded by path (templates, clips, meshes, materials, fonts, ...). Each asset
// type registers one loader; the engine keeps what it loaded, once per type and path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // The path it was loaded by, relative to the content folder ("templates/Enemy").
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

class AssetLoaders {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path)>;
    static bool Register(std::type_index type, Loader loader);
    // Throws ContentError when the type has no loader or the loader fails.
    static std::shared_ptr<Asset> Load(std::type_index type, const std::string& path);

    // A type whose assets can be read when first used registers a second loader that only
    // makes sure the asset is there (a misspelt path still fails with the content naming it)
    // and returns the asset unread.
    static bool RegisterWhenUsed(std::type_index type, Loader loader);
    // Through that loader; a type without one is loaded at once.
    static std::shared_ptr<Asset> LoadWhenUsed(std::type_index type, const std::string& path);
};

}  // namespace engine
