// engine::Scene: a named set of root objects. The engine keeps the loaded scenes and one
// scene whose objects survive scene changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/owned_list.h"

namespace engine {

class Engine;
class Object;

class Scene {
public:
    Scene(Engine* engine, std::string name, bool survivesChanges);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool SurvivesChanges() const { return survivesChanges_; }
    Engine* GetEngine() const { return engine_; }

    int RootCount() const { return static_cast<int>(roots_.size()); }
    Object& Root(int index) const { return *roots_[static_cast<std::size_t>(index)]; }
    std::vector<Object*> Roots() const;
    // A root by name, or a descendant by a '/' path from a root; null when absent.
    Object* Find(const std::string& path) const;

private:
    friend class Engine;
    friend class Object;

    Engine* engine_;
    std::string name_;
    bool survivesChanges_;
    OwnedList<Object> roots_;
};

}  // namespace engine
