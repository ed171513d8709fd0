#include "engine/core/object_tree.h"

#include <nlohmann/json.hpp>

#include <set>
#include <unordered_map>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"
#include "engine/core/misuse.h"

namespace engine {

using nlohmann::json;

Template::Template(std::unique_ptr<Object> root) : root_(std::move(root)) {}
Template::~Template() = default;

// Reads object nodes; a friend of Object so it can assemble trees that are in no scene.
class ObjectTree {
public:
    explicit ObjectTree(std::string file) { context_.file = std::move(file); }

    std::unique_ptr<Object> ReadNode(const json& node, const Object* parent) {
        std::string savedPath = context_.objectPath;
        if (!node.is_object()) Fail("", "expected an object, found " + node.dump());
        static const std::set<std::string> kKeys = {"name",     "id",        "active",     "position",
                                                    "rotation", "scale",     "components", "children",
                                                    "template", "overrides", "comment"};
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!kKeys.count(it.key())) Fail(it.key(), "unknown key");
        }

        std::unique_ptr<Object> object;
        if (node.contains("name") && !node["name"].is_string()) Fail("name", "expected a text");
        std::string name = node.value("name", std::string{});
        const std::string shownName = name.empty() ? std::string("Object") : name;
        context_.objectPath = parent ? savedPath + "/" + shownName : shownName;
        if (node.contains("template")) {
            const json& templatePath = node["template"];
            if (!templatePath.is_string()) Fail("template", "expected a template path");
            std::shared_ptr<Template> stored;
            try {
                stored = Engine::Current().Load<Template>(templatePath.get<std::string>());
            } catch (const ContentError& error) {
                Fail("template", error.what());
            }
            object = CopyTree(stored->Root());
            if (!name.empty()) object->name_ = name;
        } else {
            object = std::make_unique<Object>(name.empty() ? std::string("Object") : name);
        }
        context_.objectPath = parent ? savedPath + "/" + object->name_ : object->name_;
        object->parent_ = const_cast<Object*>(parent);

        if (node.contains("id")) {
            if (!node["id"].is_number_integer()) Fail("id", "expected a whole number");
            long long id = node["id"].get<long long>();
            if (ids_.count(id)) Fail("id", "id " + std::to_string(id) + " is used twice");
            ids_[id] = object.get();
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) Fail("active", "expected true or false");
            object->activeSelf_ = node["active"].get<bool>();
        }
        if (node.contains("position")) object->localPosition_ = ReadAs<Vec3>(node["position"], "position");
        if (node.contains("rotation")) object->localRotation_ = ReadAs<Quat>(node["rotation"], "rotation");
        if (node.contains("scale")) object->localScale_ = ReadAs<Vec3>(node["scale"], "scale");
        object->activeInHierarchy_ = object->activeSelf_ && (!parent || parent->activeInHierarchy_);

        if (node.contains("overrides")) ApplyOverrides(*object, node["overrides"]);
        if (node.contains("components")) {
            const json& components = node["components"];
            if (!components.is_array()) Fail("components", "expected an array");
            for (std::size_t i = 0; i < components.size(); ++i)
                ReadComponent(*object, components[i], i);
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array()) Fail("children", "expected an array");
            for (const json& child : children)
                object->children_.push_back(ReadNode(child, object.get()));
        }
        context_.objectPath = savedPath;
        return object;
    }

    // References wait until every object of the file exists.
    void ResolveReferences() {
        for (const ReadContext::PendingRef& pending : context_.pendingRefs) {
            context_.objectPath = pending.objectPath;
            const json& value = *pending.value;
            long long id = 0;
            std::string path;
            if (value.is_number_integer()) {
                id = value.get<long long>();
            } else {
                if (!value.contains("id") || !value["id"].is_number_integer()) {
                    Fail(pending.fieldName, "a reference needs an \"id\"");
                }
                id = value["id"].get<long long>();
                if (value.contains("path")) path = value["path"].get<std::string>();
            }
            auto it = ids_.find(id);
            if (it == ids_.end()) Fail(pending.fieldName, "no object has id " + std::to_string(id));
            Object* target = it->second;
            if (!path.empty()) {
                target = target->Find(path);
                if (!target)
                    Fail(pending.fieldName, "object " + std::to_string(id) + " has no child '" + path + "'");
            }
            if (!pending.desc->setRefToObject(pending.field, target)) {
                Fail(pending.fieldName,
                     "object '" + target->name_ + "' has no component of the field's type");
            }
        }
        context_.pendingRefs.clear();
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError(context_.file, context_.objectPath, field, problem);
    }

private:
    template <class T>
    T ReadAs(const json& value, const std::string& field) {
        T result{};
        if constexpr (std::is_same_v<T, Vec3>) {
            if (value.is_number()) return Vec3(value.get<float>());
        }
        ReadValue(DescOf<T>(), &result, value, context_, field);
        return result;
    }

    const TypeInfo& ComponentType(const json& typeName, const std::string& field) {
        if (!typeName.is_string()) Fail(field, "expected a component type name");
        const TypeInfo* type = reflection::FindByName(typeName.get<std::string>());
        if (!type) Fail(field, "unknown component type '" + typeName.get<std::string>() + "'");
        if (!type->isComponent) Fail(field, "'" + type->name + "' is not a component");
        if (!type->createComponent) Fail(field, "'" + type->name + "' is abstract");
        return *type;
    }

    void ReadComponent(Object& object, const json& node, std::size_t index) {
        std::string field = "components[" + std::to_string(index) + "]";
        if (!node.is_object() || !node.contains("type")) Fail(field, "expected an object with a \"type\"");
        const TypeInfo& type = ComponentType(node["type"], field + ".type");
        Component& component = object.AddComponent(type);
        if (node.contains("enabled")) {
            if (!node["enabled"].is_boolean()) Fail(field + ".enabled", "expected true or false");
            component.enabled_ = node["enabled"].get<bool>();
        }
        ReadFields(type, static_cast<Component*>(&component), node, context_);
    }

    void ApplyOverrides(Object& instance, const json& overrides) {
        if (!overrides.is_object()) Fail("overrides", "expected {object path: {component type: {fields}}}");
        for (auto at = overrides.begin(); at != overrides.end(); ++at) {
            Object* target = at.key().empty() ? &instance : instance.Find(at.key());
            if (!target) Fail("overrides", "the instance has no object '" + at.key() + "'");
            if (!at.value().is_object()) Fail("overrides." + at.key(), "expected {component type: {fields}}");
            for (auto byType = at.value().begin(); byType != at.value().end(); ++byType) {
                std::string field = "overrides." + at.key() + "." + byType.key();
                const TypeInfo* type = reflection::FindByName(byType.key());
                if (!type) Fail(field, "unknown component type '" + byType.key() + "'");
                Component* component = nullptr;
                for (auto& candidate : target->components_) {
                    if (candidate->type_ && candidate->type_->IsA(*type)) {
                        component = candidate.get();
                        break;
                    }
                }
                if (!component) Fail(field, "the object has no " + type->name);
                if (byType.value().contains("enabled") && byType.value()["enabled"].is_boolean()) {
                    component->enabled_ = byType.value()["enabled"].get<bool>();
                }
                ReadFields(*component->type_, component, byType.value(), context_);
            }
        }
    }

    ReadContext context_;
    std::unordered_map<long long, Object*> ids_;
};

namespace {

// Template paths currently being read, to refuse a template that contains itself.
std::set<std::string>& TemplatesInProgress() {
    static std::set<std::string> paths;
    return paths;
}

}  // namespace

std::vector<std::unique_ptr<Object>> ReadSceneText(const std::string& text, const std::string& name) {
    json document = ParseContentJson(text, name);
    ObjectTree tree(name);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        tree.Fail("objects", "a scene file holds {\"objects\": [ ... ]}");
    }
    std::vector<std::unique_ptr<Object>> roots;
    for (const json& node : document["objects"])
        roots.push_back(tree.ReadNode(node, nullptr));
    tree.ResolveReferences();
    return roots;
}

std::unique_ptr<Object> ReadTemplateText(const std::string& text, const std::string& name) {
    json document = ParseContentJson(text, name);
    ObjectTree tree(name);
    std::unique_ptr<Object> root = tree.ReadNode(document, nullptr);
    tree.ResolveReferences();
    return root;
}

std::vector<std::unique_ptr<Object>> ReadSceneFile(const std::string& path) {
    return ReadSceneText(ReadContentFile(path), path);
}

std::unique_ptr<Object> ReadTemplateFile(const std::string& path) {
    auto& inProgress = TemplatesInProgress();
    if (inProgress.count(path)) throw ContentError(path, "", "template", "the template contains itself");
    inProgress.insert(path);
    try {
        std::unique_ptr<Object> root = ReadTemplateText(ReadContentFile(path), path);
        inProgress.erase(path);
        return root;
    } catch (...) {
        inProgress.erase(path);
        throw;
    }
}

// --- copies

class ObjectCopier {
public:
    static std::unique_ptr<Object> Copy(const Object& original) {
        // Sized once: a level's copy maps hundreds of thousands of objects and components.
        std::size_t objects = 0;
        std::size_t parts = 0;
        Count(original, objects, parts);
        RemapTable remap;
        remap.reserve(objects + parts);
        std::vector<std::pair<const Component*, Component*>> components;
        components.reserve(parts);
        auto copy = CopyShape(original, nullptr, remap, components);
        for (auto& [from, to] : components) {
            CopyFields(*from->Type(), static_cast<const Component*>(from), static_cast<Component*>(to),
                       remap);
        }
        return copy;
    }

    static void AttachChild(std::unique_ptr<Object> child, Object& parent) {
        child->parent_ = &parent;
        child->SetSceneRecursive(parent.scene_);
        child->MarkPoseDirty();
        parent.children_.push_back(std::move(child));
    }

private:
    static void Count(const Object& from, std::size_t& objects, std::size_t& components) {
        ++objects;
        components += from.components_.size();
        for (const auto& child : from.children_)
            Count(*child, objects, components);
    }

    static std::unique_ptr<Object> CopyShape(
        const Object& from, Object* parent, RemapTable& remap,
        std::vector<std::pair<const Component*, Component*>>& components) {
        auto to = std::make_unique<Object>(from.Name());
        to->parent_ = parent;
        to->activeSelf_ = from.activeSelf_;
        to->activeInHierarchy_ = from.activeSelf_ && (!parent || parent->activeInHierarchy_);
        to->localPosition_ = from.localPosition_;
        to->localRotation_ = from.localRotation_;
        to->localScale_ = from.localScale_;
        remap[&from] = to.get();
        for (const auto& component : from.components_) {
            if (component->destroyed_) continue;
            const TypeInfo* type = component->type_;
            VELKAR_MISUSE_STOP_IF(!type || !type->createComponent,
                                  "Instantiate: cannot copy '{}': a component type is not registered",
                                  from.Path());
            std::unique_ptr<Component> made = type->createComponent();
            made->type_ = type;
            made->moments_ = type->moments;
            made->enabled_ = component->enabled_;
            made->object_ = to.get();
            remap[component.get()] = made.get();
            components.emplace_back(component.get(), made.get());
            to->components_.push_back(std::move(made));
        }
        for (const auto& child : from.children_) {
            if (child->destroyed_) continue;
            to->children_.push_back(CopyShape(*child, to.get(), remap, components));
        }
        return to;
    }
};

std::unique_ptr<Object> CopyTree(const Object& original) {
    return ObjectCopier::Copy(original);
}

namespace {

Object& PlaceAndLive(std::unique_ptr<Object> copy, Object* parent, const Vec3* position,
                     const Quat* rotation) {
    Engine& engine = Engine::Current();
    Object& placed = *copy;
    Scene& scene = parent && parent->GetScene() ? *parent->GetScene() : engine.ActiveScene();
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(std::move(copy));
    if (!parent) {
        if (position) placed.SetLocalPosition(*position);
        if (rotation) placed.SetLocalRotation(*rotation);
        engine.Adopt(scene, std::move(roots));
        return placed;
    }
    // Under a parent: hand it over as a child, then bring the subtree to life.
    ObjectCopier::AttachChild(std::move(roots.front()), *parent);
    if (position) placed.SetPosition(*position);
    if (rotation) placed.SetRotation(*rotation);
    if (placed.IsLive()) engine.ActivateTree(placed);
    return placed;
}

}  // namespace

Object& Instantiate(const Object& original, Object* parent) {
    return PlaceAndLive(CopyTree(original), parent, nullptr, nullptr);
}
Object& Instantiate(const Template& original, Object* parent) {
    return Instantiate(original.Root(), parent);
}
Object& Instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
    return PlaceAndLive(CopyTree(original), parent, &position, &rotation);
}
Object& Instantiate(const Template& original, const Vec3& position, const Quat& rotation, Object* parent) {
    return Instantiate(original.Root(), position, rotation, parent);
}

namespace {
const bool kTemplateLoader = AssetLoaders::Register(typeid(Template), [](const std::string& path) {
    std::string file = path;
    if (file.size() < 5 || file.substr(file.size() - 5) != ".json") file += ".json";
    return std::make_shared<Template>(ReadTemplateFile(Engine::Current().ContentPath(file)));
});
}  // namespace

}  // namespace engine
