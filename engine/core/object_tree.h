// Object trees as content: scene files, templates and their instances, and copies of live
// trees.
//
// An object in a file:
//   {"name": "Player", "id": 3, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Player", "forwardSpeed": 6, "sword": 7}],
//    "children": [ ... ]}
// "rotation" is Euler degrees [x, y, z] or a quaternion [x, y, z, w]; "scale" may be one
// number. A reference field names an object by its "id" in the same file (a component
// reference takes that object's first component of the field's type), or a descendant of it
// as {"id": 3, "path": "Model/Sword"}; null is none.
//
// A template instance:
//   {"template": "templates/Enemy", "name": "Enemy 2", "id": 9, "position": [...],
//    "overrides": {"": {"Enemy": {"needLevelToKill": 4}}, "Label": {"TextLabel": {...}}},
//    "components": [...], "children": [...]}
// copies the template's whole tree, applies the overrides (object path inside the instance ->
// component type -> fields) and adds the extra components and children.
//
// A scene file: {"objects": [ ... ]}. A template file: one object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

class Object;

// A stored object tree that instances copy. Its objects are in no scene and get no moments.
class Template final : public Asset {
public:
    explicit Template(std::unique_ptr<Object> root);
    // Read from `file`, which it reads again when its tree was handed over (TakeRoot); with no
    // root, the file is first read when the tree is needed.
    Template(std::unique_ptr<Object> root, std::string file);
    ~Template() override;
    // Throws ContentError when the tree was handed over and its file no longer reads.
    const Object& Root() const;
    Object& MutableRoot();
    // Hands the stored tree itself over (see InstantiateOnce). A template that was read from a
    // file reads its tree again the next time it is needed (from the file's parsed document,
    // kept for a file of up to 1 MiB while the file is unchanged, else from the file); one made
    // in code has none after.
    std::unique_ptr<Object> TakeRoot();
    // Frees the stored tree of a template read from a file until it is next needed (then the
    // file is read again); a template made in code keeps its tree.
    void ReleaseStoredTree();

private:
    struct KeptDocument;
    // The tree read from the kept document while the file is unchanged, else from the file.
    std::unique_ptr<Object> ReadStoredTree() const;

    mutable std::unique_ptr<Object> root_;
    mutable std::unique_ptr<const KeptDocument> kept_;  // the file's parsed document, when kept
    std::string file_;
};

// Throw ContentError naming the file, the object path and the field.
std::vector<std::unique_ptr<Object>> ReadSceneFile(const std::string& path);
std::unique_ptr<Object> ReadTemplateFile(const std::string& path);
// The same, from text (the name stands for the file in messages).
std::vector<std::unique_ptr<Object>> ReadSceneText(const std::string& text, const std::string& name);
std::unique_ptr<Object> ReadTemplateText(const std::string& text, const std::string& name);

// Copies the whole tree: every registered field of every component, with references into
// the tree pointed at the copies. The copy is in no scene yet.
std::unique_ptr<Object> CopyTree(const Object& original);

// Copies into the running game (under `parent`, else as a root of the active scene) and
// brings the copy to life: OnCreate and OnActivated run before these return.
Object& Instantiate(const Object& original, Object* parent = nullptr);
Object& Instantiate(const Template& original, Object* parent = nullptr);
// ... placed at a world pose before it comes to life.
Object& Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                    Object* parent = nullptr);
Object& Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                    Object* parent = nullptr);
// The same for a template that is built once and seldom again (a level's layout): its stored
// tree itself comes to life, so the game holds it once instead of beside a copy, and the copy
// is not made. The template reads its file again when it is next needed.
Object& InstantiateOnce(Template& original, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);

}  // namespace engine
