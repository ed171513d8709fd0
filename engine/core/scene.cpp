/*
 * Holds a scene's root objects and resolves '/' paths by matching the first part against the roots
 * and leaving the rest to Object::Find.
 */
#include "engine/core/scene.h"

#include "engine/core/object.h"

namespace engine {

Scene::Scene(Engine* engine, std::string name, bool survivesChanges)
    : engine_(engine), name_(std::move(name)), survivesChanges_(survivesChanges) {}

Scene::~Scene() {
    roots_.clear();
}

std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_)
        roots.push_back(root.get());
    return roots;
}

Object* Scene::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->IsDestroyed() || root->Name() != first) continue;
        if (slash == std::string::npos) return root.get();
        // A miss moves on to the next root of the same name: for "Level/Door", a second "Level" is
        // searched when the first has no "Door".
        if (Object* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
