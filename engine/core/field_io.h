// Reading reflected fields from JSON content, writing them back, and copying them from one
// owner to another with references remapped (template instantiation).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/content_value.h"
#include "engine/core/reflection.h"

namespace engine {

// Where a read is, for messages, and the references waiting for the whole file.
struct ReadContext {
    std::string file;
    std::string objectPath;
    // A reference as written ({"id": 3, "path": "Model"} or 3), checked and resolved once every
    // object of the file exists.
    struct PendingRef {
        const TypeDesc* desc;
        void* field;
        std::optional<long long> id;  // absent: the reference gave no whole-number "id"
        std::string path;             // of a descendant of that object; empty: the object itself
        bool pathIsText = true;
        std::string objectPath;
        std::string fieldName;
    };
    std::vector<PendingRef> pendingRefs;
    // Set while a field whose assets are read when first used is read.
    bool assetsReadWhenUsed = false;
};

// Reads every key of `fields` into the record or component at `owner`; an unknown key or a
// value of the wrong shape throws ContentError naming the file, object path and field.
void ReadFields(const TypeInfo& type, void* owner, ContentValue fields, ReadContext& context);
void ReadValue(const TypeDesc& desc, void* field, ContentValue value, ReadContext& context,
               const std::string& fieldName);
// The same from a parsed document.
void ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& fields, ReadContext& context);
void ReadValue(const TypeDesc& desc, void* field, const nlohmann::json& value, ReadContext& context,
               const std::string& fieldName);

// For an Int or Enum field: the whole number `value` holds, when it holds one within the
// range of the field's type. A JSON text may carry any integer; storing one outside the
// type's range would wrap it silently.
std::optional<std::int64_t> WholeNumberInRange(const TypeDesc& desc, const nlohmann::json& value);
std::optional<std::int64_t> WholeNumberInRange(const TypeDesc& desc, ContentValue value);
// "out of range (MIN to MAX)", the message for an integer WholeNumberInRange refuses.
std::string OutOfRangeProblem(const TypeDesc& desc, const nlohmann::json& value);

// References become null (plain records do not hold them).
nlohmann::json WriteFields(const TypeInfo& type, const void* owner);
nlohmann::json WriteValue(const TypeDesc& desc, const void* field);

// Maps each original object or component of a copied tree to its copy.
using RemapTable = std::unordered_map<const Lifetimed*, Lifetimed*>;

// Copies every field; a reference into the copied tree is pointed at the copy.
void CopyFields(const TypeInfo& type, const void* from, void* to, const RemapTable& remap);
void CopyValue(const TypeDesc& desc, const void* from, void* to, const RemapTable& remap);

}  // namespace engine
