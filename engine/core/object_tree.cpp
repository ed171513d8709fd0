#include "engine/core/object_tree.h"

#include <array>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/content_value.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"
#include "engine/core/misuse.h"
#include "engine/core/recent_few.h"

namespace engine {

// A file's parsed document and the file as it was when read: it stands for the file while the
// file's size and time of writing are the same.
struct Template::KeptDocument {
    ContentDocument document;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
};

namespace {

// Template paths currently being read, to refuse a template that contains itself.
std::set<std::string>& TemplatesInProgress() {
    static std::set<std::string> paths;
    return paths;
}

// `read()`, the tree of the template file `path`, refusing a template that contains itself.
template <class Read>
std::unique_ptr<Object> ReadTemplateOnce(const std::string& path, Read&& read) {
    auto& inProgress = TemplatesInProgress();
    if (inProgress.count(path)) throw ContentError(path, "", "template", "the template contains itself");
    inProgress.insert(path);
    try {
        std::unique_ptr<Object> root = read();
        inProgress.erase(path);
        return root;
    } catch (...) {
        inProgress.erase(path);
        throw;
    }
}

}  // namespace

Template::Template(std::unique_ptr<Object> root) : root_(std::move(root)) {}
Template::Template(std::unique_ptr<Object> root, std::string file)
    : root_(std::move(root)), file_(std::move(file)) {}
Template::~Template() = default;

const Object& Template::Root() const {
    if (!root_) {
        VELKAR_MISUSE_STOP_IF(file_.empty(),
                              "Template::Root: '{}' was handed over and has no file to read again", Path());
        root_ = ReadTemplateOnce(file_, [this] { return ReadStoredTree(); });
    }
    return *root_;
}

Object& Template::MutableRoot() {
    Root();
    return *root_;
}

void Template::ReleaseStoredTree() {
    if (!file_.empty()) root_.reset();
}

std::unique_ptr<Object> Template::TakeRoot() {
    Root();
    return std::move(root_);
}

namespace {
// The pose keys' names as a field names them in a message, made once.
const std::string kPositionField = "position";
const std::string kRotationField = "rotation";
const std::string kScaleField = "scale";
}  // namespace

// Reads object nodes; a friend of Object so it can assemble trees that are in no scene.
class ObjectTree {
public:
    explicit ObjectTree(std::string file) { context_.file = std::move(file); }

    std::unique_ptr<Object> ReadNode(ContentValue node, const Object* parent) {
        // The path is one text for the whole file: each object appends its name and takes it
        // off again, so a level of many objects makes no text per object.
        const std::size_t parentPathLength = context_.objectPath.size();
        if (!node.IsObject()) Fail("", "expected an object, found " + node.Dump());
        const NodeKeys keys = ReadKeys(node);

        std::unique_ptr<Object> object;
        if (keys.name.Exists() && !keys.name.IsString()) Fail("name", "expected a text");
        const std::string_view name = keys.name.Exists() ? keys.name.String() : std::string_view();
        EnterPath(parentPathLength, parent, name.empty() ? std::string_view("Object") : name);
        if (keys.templatePath.Exists()) {
            if (!keys.templatePath.IsString()) Fail("template", "expected a template path");
            std::shared_ptr<Template> stored;
            try {
                stored = Engine::Current().Load<Template>(std::string(keys.templatePath.String()));
            } catch (const ContentError& error) {
                Fail("template", error.what());
            }
            object = CopyTree(stored->Root());
            if (!name.empty()) object->name_ = NameOf(name);
            EnterPath(parentPathLength, parent, object->Name());  // an unnamed copy has its template's
        } else {
            object.reset(new Object(NameOf(name.empty() ? std::string_view("Object") : name)));
        }
        object->parent_ = const_cast<Object*>(parent);

        if (keys.id.Exists()) {
            if (!keys.id.IsInteger()) Fail("id", "expected a whole number");
            const long long id = keys.id.Integer();
            if (!ids_.emplace(id, object.get()).second)
                Fail("id", "id " + std::to_string(id) + " is used twice");
        }
        if (keys.active.Exists()) {
            if (!keys.active.IsBool()) Fail("active", "expected true or false");
            object->activeSelf_ = keys.active.Bool();
        }
        if (keys.position.Exists()) object->localPosition_ = ReadAs<Vec3>(keys.position, kPositionField);
        if (keys.rotation.Exists()) object->localRotation_ = ReadAs<Quat>(keys.rotation, kRotationField);
        if (keys.scale.Exists()) object->localScale_ = ReadAs<Vec3>(keys.scale, kScaleField);
        object->activeInHierarchy_ = object->activeSelf_ && (!parent || parent->activeInHierarchy_);

        if (keys.overrides.Exists()) ApplyOverrides(*object, keys.overrides);
        if (keys.components.Exists()) {
            if (!keys.components.IsArray()) Fail("components", "expected an array");
            object->components_.reserve(object->components_.size() + keys.components.Size());
            std::size_t index = 0;
            for (ContentValue component : keys.components.Elements())
                ReadComponent(*object, component, index++);
        }
        if (keys.children.Exists()) {
            if (!keys.children.IsArray()) Fail("children", "expected an array");
            object->children_.reserve(object->children_.size() + keys.children.Size());
            for (ContentValue child : keys.children.Elements())
                object->children_.push_back(ReadNode(child, object.get()));
        }
        context_.objectPath.resize(parentPathLength);
        return object;
    }

    // References wait until every object of the file exists.
    void ResolveReferences() {
        for (const ReadContext::PendingRef& pending : context_.pendingRefs) {
            context_.objectPath = pending.objectPath;
            if (!pending.id) Fail(pending.fieldName, "a reference needs an \"id\"");
            if (!pending.pathIsText) Fail(pending.fieldName, "expected the reference's \"path\" as a text");
            const long long id = *pending.id;
            auto it = ids_.find(id);
            if (it == ids_.end()) Fail(pending.fieldName, "no object has id " + std::to_string(id));
            Object* target = it->second;
            if (!pending.path.empty()) {
                target = target->Find(pending.path);
                if (!target)
                    Fail(pending.fieldName,
                         "object " + std::to_string(id) + " has no child '" + pending.path + "'");
            }
            if (!pending.desc->setRefToObject(pending.field, target)) {
                Fail(pending.fieldName,
                     "object '" + target->Name() + "' has no component of the field's type");
            }
        }
        context_.pendingRefs.clear();
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError(context_.file, context_.objectPath, field, problem);
    }

private:
    // The keys an object node may have; an absent one reads as absent.
    struct NodeKeys {
        ContentValue name, id, active, position, rotation, scale, components, children, templatePath,
            overrides;
    };

    NodeKeys ReadKeys(ContentValue node) const {
        // One walk as written, a repeated key's last value kept; only a file with an unknown key
        // is walked again in key order, so the message names the first of them there.
        NodeKeys keys;
        bool unknown = false;
        node.ForEachMemberAsWritten([&](const ContentValue::Member& member) {
            ContentValue NodeKeys::*slot = nullptr;
            if (!NodeKey(member.key, slot)) {
                unknown = true;
            } else if (slot) {
                keys.*slot = member.value;
            }
        });
        if (unknown) {
            node.ForEachMember([&](const ContentValue::Member& member) {
                ContentValue NodeKeys::*slot = nullptr;
                if (!NodeKey(member.key, slot)) Fail(std::string(member.key), "unknown key");
            });
        }
        return keys;
    }

    // Whether `key` is an object node's, and where it goes (nowhere for a comment).
    static bool NodeKey(std::string_view key, ContentValue NodeKeys::*& slot) {
        static constexpr std::pair<std::string_view, ContentValue NodeKeys::*> kKeys[] = {
            {"name", &NodeKeys::name},
            {"id", &NodeKeys::id},
            {"active", &NodeKeys::active},
            {"position", &NodeKeys::position},
            {"rotation", &NodeKeys::rotation},
            {"scale", &NodeKeys::scale},
            {"components", &NodeKeys::components},
            {"children", &NodeKeys::children},
            {"template", &NodeKeys::templatePath},
            {"overrides", &NodeKeys::overrides},
            {"comment", nullptr},
        };
        for (const auto& [name, to] : kKeys) {
            if (key != name) continue;
            slot = to;
            return true;
        }
        return false;
    }

    void EnterPath(std::size_t parentPathLength, const Object* parent, std::string_view name) {
        std::string& path = context_.objectPath;
        if (parent) {
            path.resize(parentPathLength);
            path += '/';
        } else {
            path.clear();
        }
        path += name;
    }

    // A level names thousands of objects with a few names, one after another: the last few
    // are kept at hand, so an object takes its name without a search of the game's names.
    const SharedName& NameOf(std::string_view name) {
        if (const SharedName* recent =
                recentNames_.Find([name](const SharedName& kept) { return kept.Text() == name; }))
            return *recent;
        return recentNames_.Keep(SharedName(name));
    }

    template <class T>
    T ReadAs(ContentValue value, const std::string& field) {
        // A single number for a vector (a uniform scale) is read as the field reader reads it.
        T result{};
        ReadValue(DescOf<T>(), &result, value, context_, field);
        return result;
    }

    template <class Field>
    const TypeInfo& ComponentType(ContentValue typeName, const Field& field) {
        if (!typeName.IsString()) Fail(field(), "expected a component type name");
        // A level names a few types many times, one after another: each is looked up in the
        // registry once a file, and the last few are at hand without a search of those.
        const std::string_view name = typeName.String();
        using NamedType = std::pair<std::string_view, const TypeInfo*>;
        const NamedType* recent =
            recentTypes_.Find([name](const NamedType& kept) { return kept.first == name; });
        if (!recent) {
            auto [known, isNew] = componentTypes_.try_emplace(name, nullptr);
            if (isNew) known->second = reflection::FindByName(name);
            recent = &recentTypes_.Keep({name, known->second});
        }
        const TypeInfo* type = recent->second;
        if (!type) Fail(field(), "unknown component type '" + std::string(typeName.String()) + "'");
        if (!type->isComponent) Fail(field(), "'" + type->name + "' is not a component");
        if (!type->createComponent) Fail(field(), "'" + type->name + "' is abstract");
        return *type;
    }

    void ReadComponent(Object& object, ContentValue node, std::size_t index) {
        if (CopyAlike(object, node)) return;
        // Made only for a message.
        const auto field = [index] { return "components[" + std::to_string(index) + "]"; };
        // The component's own two keys in one walk; a repeated key's last value counts.
        ContentValue typeName;
        ContentValue enabled;
        node.ForEachMemberAsWritten([&](const ContentValue::Member& member) {
            if (member.key == "type") {
                typeName = member.value;
            } else if (member.key == "enabled") {
                enabled = member.value;
            }
        });
        if (!typeName.Exists()) Fail(field(), "expected an object with a \"type\"");
        const TypeInfo& type = ComponentType(typeName, [&field] { return field() + ".type"; });
        Component& component = object.AddComponent(type);
        if (enabled.Exists()) {
            if (!enabled.IsBool()) Fail(field() + ".enabled", "expected true or false");
            component.enabled_ = enabled.Bool();
        }
        ReadFields(type, static_cast<Component*>(&component), node, context_);
        RememberRead(type, node, component);
    }

    // A long level writes the same component many times over (every enemy's collider and
    // model alike): a component written alike to one of the last few read in this file is
    // made as that one was, its type, flag and fields copied, instead of being read again.
    // Only fields whose value is what the text gives are copied so (no references: those wait
    // for the whole file; no records, which are read into what the component already holds).
    struct RecentComponent {
        const TypeInfo* type = nullptr;
        ContentValue node;
        const Component* read = nullptr;
        // The fields the node names, with where each lies in a component of the type; known at
        // the first copy.
        std::vector<std::pair<const FieldInfo*, std::ptrdiff_t>> fields;
        bool fieldsKnown = false;
        bool copyable = false;
    };

    static bool CopiesAsRead(const TypeDesc& desc) {
        switch (desc.kind) {
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
            case FieldKind::Record:
                return false;
            case FieldKind::List:
            case FieldKind::Optional:
                return CopiesAsRead(*desc.element());
            default:
                return true;
        }
    }

    static void LearnFields(RecentComponent& recent) {
        recent.fieldsKnown = true;
        recent.copyable = true;
        auto* from = static_cast<Component*>(const_cast<Component*>(recent.read));
        recent.node.ForEachMemberAsWritten([&](const ContentValue::Member& member) {
            if (member.key == "type" || member.key == "enabled") return;
            const FieldInfo* field = recent.type->FindField(member.key);
            if (!field || !CopiesAsRead(*field->desc)) {
                recent.copyable = false;
                return;
            }
            const std::ptrdiff_t offset =
                static_cast<char*>(field->address(from)) - reinterpret_cast<char*>(from);
            recent.fields.emplace_back(field, offset);
        });
    }

    bool CopyAlike(Object& object, ContentValue node) {
        // Looked through from the one after the last copied: a level repeats its components in
        // the same order (an enemy's, then the next enemy's), so that is mostly the one.
        for (std::size_t looked = 0; looked < recentComponents_.size(); ++looked) {
            const std::size_t at = (lastCopied_ + 1 + looked) % recentComponents_.size();
            RecentComponent& recent = recentComponents_[at];
            if (!recent.type || !node.WrittenAlike(recent.node)) continue;
            lastCopied_ = at;
            if (!recent.fieldsKnown) LearnFields(recent);
            if (!recent.copyable) return false;
            Component& component = object.AddComponent(*recent.type);
            component.enabled_ = recent.read->enabled_;
            static const RemapTable kNoRemap;
            const auto* from = reinterpret_cast<const char*>(static_cast<const Component*>(recent.read));
            auto* to = reinterpret_cast<char*>(&component);
            for (const auto& [field, offset] : recent.fields) {
                const TypeDesc& desc = *field->desc;
                if (desc.kind == FieldKind::List || desc.kind == FieldKind::Optional) {
                    CopyValue(desc, from + offset, to + offset, kNoRemap);
                } else {
                    desc.assign(to + offset, from + offset);  // what CopyValue does for a plain value
                }
            }
            return true;
        }
        return false;
    }

    void RememberRead(const TypeInfo& type, ContentValue node, const Component& component) {
        RecentComponent* recent = nullptr;
        for (RecentComponent& candidate : recentComponents_) {
            if (candidate.type == &type) recent = &candidate;
        }
        if (!recent) {
            recent = &recentComponents_[nextRecentComponent_];
            nextRecentComponent_ = (nextRecentComponent_ + 1) % recentComponents_.size();
            recent->type = &type;
        }
        recent->node = node;
        recent->read = &component;
        recent->fields.clear();
        recent->fieldsKnown = false;
        recent->copyable = false;
    }

    void ApplyOverrides(Object& instance, ContentValue overrides) {
        if (!overrides.IsObject()) Fail("overrides", "expected {object path: {component type: {fields}}}");
        overrides.ForEachMember([&](const ContentValue::Member& at) {
            const std::string path(at.key);
            Object* target = path.empty() ? &instance : instance.Find(path);
            if (!target) Fail("overrides", "the instance has no object '" + path + "'");
            if (!at.value.IsObject()) Fail("overrides." + path, "expected {component type: {fields}}");
            at.value.ForEachMember([&](const ContentValue::Member& byType) {
                const std::string field = "overrides." + path + "." + std::string(byType.key);
                const TypeInfo* type = reflection::FindByName(byType.key);
                if (!type) Fail(field, "unknown component type '" + std::string(byType.key) + "'");
                Component* component = nullptr;
                for (auto& candidate : target->components_) {
                    if (candidate->type_ && candidate->type_->IsA(*type)) {
                        component = candidate.get();
                        break;
                    }
                }
                if (!component) Fail(field, "the object has no " + type->name);
                if (const ContentValue enabled = byType.value.Find("enabled"); enabled.IsBool())
                    component->enabled_ = enabled.Bool();
                ReadFields(*component->type_, component, byType.value, context_);
            });
        });
    }

    RecentFew<SharedName, 4> recentNames_;
    ReadContext context_;
    std::unordered_map<long long, Object*> ids_;
    // By the names as written, which live in the file's entries while it is read.
    std::unordered_map<std::string_view, const TypeInfo*> componentTypes_;
    RecentFew<std::pair<std::string_view, const TypeInfo*>, 4> recentTypes_;
    std::array<RecentComponent, 4> recentComponents_;
    std::size_t nextRecentComponent_ = 0;
    std::size_t lastCopied_ = 0;
};

namespace {

// A file's text is let go as soon as it is parsed, before any object is made: what the level
// makes next reuses the text's memory (a long level's layout is megabytes, and a page the
// program touches for the first time is dear).
ContentDocument ParseContentFile(const std::string& path, std::size_t* bytes = nullptr) {
    const std::string text = ReadContentFile(path);
    if (bytes) *bytes = text.size();
    return ContentDocument::Parse(text, path);
}

std::vector<std::unique_ptr<Object>> ReadSceneDocument(const ContentDocument& document,
                                                       const std::string& name) {
    ObjectTree tree(name);
    const ContentValue objects = document.Root().Find("objects");
    if (!objects.IsArray()) tree.Fail("objects", "a scene file holds {\"objects\": [ ... ]}");
    std::vector<std::unique_ptr<Object>> roots;
    roots.reserve(objects.Size());
    for (ContentValue node : objects.Elements())
        roots.push_back(tree.ReadNode(node, nullptr));
    tree.ResolveReferences();
    return roots;
}

std::unique_ptr<Object> ReadTemplateDocument(const ContentDocument& document, const std::string& name) {
    ObjectTree tree(name);
    std::unique_ptr<Object> root = tree.ReadNode(document.Root(), nullptr);
    tree.ResolveReferences();
    return root;
}

}  // namespace

std::vector<std::unique_ptr<Object>> ReadSceneText(const std::string& text, const std::string& name) {
    return ReadSceneDocument(ContentDocument::Parse(text, name), name);
}

std::unique_ptr<Object> ReadTemplateText(const std::string& text, const std::string& name) {
    return ReadTemplateDocument(ContentDocument::Parse(text, name), name);
}

std::vector<std::unique_ptr<Object>> ReadSceneFile(const std::string& path) {
    return ReadSceneDocument(ParseContentFile(path), path);
}

std::unique_ptr<Object> ReadTemplateFile(const std::string& path) {
    return ReadTemplateOnce(path, [&path] { return ReadTemplateDocument(ParseContentFile(path), path); });
}

namespace {
// A layout becomes the level it builds (InstantiateOnce), so a restart builds it again; parsing
// its file is most of that, so a file of this size or less keeps its parsed document, about
// twice the file. A longer one (a long level) is parsed again instead: its document would add
// about half again to what the level holds.
constexpr std::size_t kKeptDocumentBytes = std::size_t{1} << 20;
}  // namespace

std::unique_ptr<Object> Template::ReadStoredTree() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    const auto written =
        error ? std::filesystem::file_time_type() : std::filesystem::last_write_time(file_, error);
    if (kept_ && !error && kept_->size == size && kept_->written == written)
        return ReadTemplateDocument(kept_->document, file_);
    kept_.reset();
    std::size_t bytes = 0;
    ContentDocument document = ParseContentFile(file_, &bytes);
    std::unique_ptr<Object> root = ReadTemplateDocument(document, file_);
    if (!error && bytes == size && bytes <= kKeptDocumentBytes)
        kept_ = std::make_unique<const KeptDocument>(KeptDocument{std::move(document), size, written});
    return root;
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

    // A root placed before it comes to life, as its pose setters would place it, the change
    // told down its tree once (a long level's layout is hundreds of thousands of objects) and
    // not at all when it is already there (a layout built where it was read).
    static void PlaceRoot(Object& root, const Vec3* position, const Quat* rotation) {
        const Vec3 placedAt = position ? *position : root.localPosition_;
        const Quat turned = rotation ? glm::normalize(*rotation) : root.localRotation_;
        if (placedAt == root.localPosition_ && turned == root.localRotation_) return;
        root.localPosition_ = placedAt;
        root.localRotation_ = turned;
        root.MarkPoseDirty();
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
        std::unique_ptr<Object> to(new Object(from.name_));
        to->parent_ = parent;
        to->activeSelf_ = from.activeSelf_;
        to->activeInHierarchy_ = from.activeSelf_ && (!parent || parent->activeInHierarchy_);
        to->localPosition_ = from.localPosition_;
        to->localRotation_ = from.localRotation_;
        to->localScale_ = from.localScale_;
        remap[&from] = to.get();
        // Sized as the original: a template's enemies are copied many times into a layout.
        to->components_.reserve(from.components_.size());
        to->children_.reserve(from.children_.size());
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
        ObjectCopier::PlaceRoot(placed, position, rotation);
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
Object& InstantiateOnce(Template& original, const Vec3& position, const Quat& rotation, Object* parent) {
    return PlaceAndLive(original.TakeRoot(), parent, &position, &rotation);
}

namespace {

const bool kTemplateLoader = AssetLoaders::Register(typeid(Template), [](const std::string& path) {
    auto stored = std::make_shared<Template>(nullptr, Engine::Current().JsonContentPath(path));
    stored->Root();  // read now: a broken file fails its load
    return stored;
});

// Read when its tree is first needed: only a file that is not there fails now.
const bool kTemplateWhenUsedLoader =
    AssetLoaders::RegisterWhenUsed(typeid(Template), [](const std::string& path) {
        std::string location = Engine::Current().JsonContentPath(path);
        std::error_code error;
        if (!std::filesystem::is_regular_file(location, error))
            throw ContentError(location, "", "", "cannot open the file");
        return std::make_shared<Template>(nullptr, std::move(location));
    });

}  // namespace

}  // namespace engine
