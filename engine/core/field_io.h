// Reading reflected fields from JSON content, writing them back, and copying them from one
// owner to another with references remapped (template instantiation).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

// Where a read is, for messages, and the references waiting for the whole file.
struct ReadContext {
    std::string file;
    std::string objectPath;
    struct PendingRef {
        const TypeDesc* desc;
        void* field;
        const nlohmann::json* value;
        std::string objectPath;
        std::string fieldName;
    };
    std::vector<PendingRef> pendingRefs;
};

// Reads every key of `fields` into the record or component at `owner`; an unknown key or a
// value of the wrong shape throws ContentError naming the file, object path and field.
void ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& fields, ReadContext& context);
void ReadValue(const TypeDesc& desc, void* field, const nlohmann::json& value, ReadContext& context,
               const std::string& fieldName);

// References become null (plain records do not hold them).
nlohmann::json WriteFields(const TypeInfo& type, const void* owner);
nlohmann::json WriteValue(const TypeDesc& desc, const void* field);

// Maps each original object or component of a copied tree to its copy.
using RemapTable = std::unordered_map<const Lifetimed*, Lifetimed*>;

// Copies every field; a reference into the copied tree is pointed at the copy.
void CopyFields(const TypeInfo& type, const void* from, void* to, const RemapTable& remap);
void CopyValue(const TypeDesc& desc, const void* from, void* to, const RemapTable& remap);

}  // namespace engine
