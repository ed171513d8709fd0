#include "engine/core/field_io.h"

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/misuse.h"

namespace engine {

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const ReadContext& context, const std::string& field, const std::string& problem) {
    throw ContentError(context.file, context.objectPath, field, problem);
}

float Number(const json& value, const ReadContext& context, const std::string& field) {
    if (!value.is_number()) Fail(context, field, "expected a number, found " + value.dump());
    return value.get<float>();
}

template <int N>
glm::vec<N, float> Vector(const json& value, const ReadContext& context, const std::string& field) {
    glm::vec<N, float> v(0.0f);
    if (value.is_array() && static_cast<int>(value.size()) == N) {
        for (int i = 0; i < N; ++i)
            v[i] = Number(value[static_cast<std::size_t>(i)], context, field);
        return v;
    }
    if (value.is_number()) {
        return glm::vec<N, float>(value.get<float>());
    }
    Fail(context, field, "expected an array of " + std::to_string(N) + " numbers, found " + value.dump());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ReadColor(const json& value, const ReadContext& context, const std::string& field) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        Color c;
        c.r = Number(value[0], context, field);
        c.g = Number(value[1], context, field);
        c.b = Number(value[2], context, field);
        c.a = value.size() == 4 ? Number(value[3], context, field) : 1.0f;
        return c;
    }
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (!text.empty() && text[0] == '#') text.erase(0, 1);
        if (text.size() == 6 || text.size() == 8) {
            float channel[4] = {1, 1, 1, 1};
            bool ok = true;
            for (std::size_t i = 0; i < text.size() / 2; ++i) {
                int hi = HexDigit(text[2 * i]);
                int lo = HexDigit(text[2 * i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {channel[0], channel[1], channel[2], channel[3]};
        }
    }
    Fail(context, field, "expected a colour as [r, g, b(, a)] or \"#rrggbb(aa)\", found " + value.dump());
}

const TypeInfo& RecordType(const TypeDesc& desc, const ReadContext* context, const std::string& field) {
    const TypeInfo* type = reflection::Find(desc.recordType());
    if (!type) {
        std::string problem =
            "the record type " + std::string(desc.recordType().name()) + " is not registered";
        if (context) Fail(*context, field, problem);
        VELKAR_MISUSE_STOP_IF(true, "{}", problem);
    }
    return *type;
}

}  // namespace

std::optional<std::int64_t> WholeNumberInRange(const TypeDesc& desc, const json& value) {
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(desc.maxInt)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const std::int64_t number = value.get<std::int64_t>();
    if (number < desc.minInt || number > desc.maxInt) return std::nullopt;
    return number;
}

std::string OutOfRangeProblem(const TypeDesc& desc, const json& value) {
    return value.dump() + " is out of range (" + std::to_string(desc.minInt) + " to " +
           std::to_string(desc.maxInt) + ")";
}

void ReadValue(const TypeDesc& desc, void* field, const json& value, ReadContext& context,
               const std::string& fieldName) {
    switch (desc.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean())
                Fail(context, fieldName, "expected true or false, found " + value.dump());
            *static_cast<bool*>(field) = value.get<bool>();
            return;
        case FieldKind::Int:
            if (!value.is_number_integer())
                Fail(context, fieldName, "expected a whole number, found " + value.dump());
            if (const std::optional<std::int64_t> number = WholeNumberInRange(desc, value)) {
                desc.setInt(field, *number);
                return;
            }
            Fail(context, fieldName, OutOfRangeProblem(desc, value));
        case FieldKind::Float:
            *static_cast<float*>(field) = Number(value, context, fieldName);
            return;
        case FieldKind::Double:
            if (!value.is_number()) Fail(context, fieldName, "expected a number, found " + value.dump());
            *static_cast<double*>(field) = value.get<double>();
            return;
        case FieldKind::String:
            if (!value.is_string()) Fail(context, fieldName, "expected a text, found " + value.dump());
            *static_cast<std::string*>(field) = value.get<std::string>();
            return;
        case FieldKind::Vec2:
            *static_cast<Vec2*>(field) = Vector<2>(value, context, fieldName);
            return;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(field) = Vector<3>(value, context, fieldName);
            return;
        case FieldKind::Vec4:
            *static_cast<Vec4*>(field) = Vector<4>(value, context, fieldName);
            return;
        case FieldKind::Quat:
            if (value.is_array() && value.size() == 3) {
                *static_cast<Quat*>(field) = EulerToQuat(Vector<3>(value, context, fieldName));
            } else {
                Vec4 q = Vector<4>(value, context, fieldName);
                *static_cast<Quat*>(field) = glm::normalize(Quat(q.w, q.x, q.y, q.z));
            }
            return;
        case FieldKind::Color:
            *static_cast<Color*>(field) = ReadColor(value, context, fieldName);
            return;
        case FieldKind::Enum: {
            const EnumInfo* info = reflection::FindEnum(desc.enumType());
            if (value.is_number_integer()) {
                if (const std::optional<std::int64_t> number = WholeNumberInRange(desc, value)) {
                    desc.setInt(field, *number);
                    return;
                }
                Fail(context, fieldName, OutOfRangeProblem(desc, value));
            }
            if (value.is_string() && info) {
                if (auto member = info->ValueOf(value.get<std::string>())) {
                    desc.setInt(field, *member);
                    return;
                }
                Fail(context, fieldName, "'" + value.get<std::string>() + "' is no member of " + info->name);
            }
            Fail(context, fieldName, "expected a member name or number, found " + value.dump());
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (value.is_null()) {
                desc.clearRef(field);
                return;
            }
            if (!value.is_number_integer() && !value.is_object()) {
                Fail(context, fieldName,
                     "expected an object id, {\"id\": n, \"path\": ...} or null, found " + value.dump());
            }
            context.pendingRefs.push_back({&desc, field, &value, context.objectPath, fieldName});
            return;
        case FieldKind::Asset:
            if (value.is_null()) {
                desc.setAsset(field, nullptr);
                return;
            }
            if (!value.is_string()) Fail(context, fieldName, "expected an asset path, found " + value.dump());
            try {
                desc.setAsset(field, Engine::Current().LoadAsset(desc.assetType(), value.get<std::string>()));
            } catch (const ContentError& error) {
                Fail(context, fieldName, error.what());
            }
            return;
        case FieldKind::List: {
            if (!value.is_array()) Fail(context, fieldName, "expected an array, found " + value.dump());
            desc.resize(field, value.size());
            const TypeDesc& element = *desc.element();
            for (std::size_t i = 0; i < value.size(); ++i) {
                ReadValue(element, desc.at(field, i), value[i], context,
                          fieldName + "[" + std::to_string(i) + "]");
            }
            return;
        }
        case FieldKind::Optional:
            if (value.is_null()) {
                desc.resize(field, 0);
                return;
            }
            desc.resize(field, 1);
            ReadValue(*desc.element(), desc.at(field, 0), value, context, fieldName);
            return;
        case FieldKind::Record: {
            if (!value.is_object()) Fail(context, fieldName, "expected an object, found " + value.dump());
            const TypeInfo& type = RecordType(desc, &context, fieldName);
            for (auto it = value.begin(); it != value.end(); ++it) {
                const FieldInfo* inner = type.FindField(it.key());
                if (!inner) Fail(context, fieldName + "." + it.key(), "no such field in " + type.name);
                ReadValue(*inner->desc, inner->address(field), it.value(), context,
                          fieldName + "." + it.key());
            }
            return;
        }
    }
}

void ReadFields(const TypeInfo& type, void* owner, const json& fields, ReadContext& context) {
    if (!fields.is_object()) Fail(context, "", "expected the fields of " + type.name + " as an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (type.isComponent && (it.key() == "type" || it.key() == "enabled")) continue;
        const FieldInfo* field = type.FindField(it.key());
        if (!field) Fail(context, it.key(), "no such field in " + type.name);
        ReadValue(*field->desc, field->address(owner), it.value(), context, it.key());
    }
}

json WriteValue(const TypeDesc& desc, const void* field) {
    switch (desc.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(field);
        case FieldKind::Int:
            return desc.getInt(field);
        case FieldKind::Float:
            return *static_cast<const float*>(field);
        case FieldKind::Double:
            return *static_cast<const double*>(field);
        case FieldKind::String:
            return *static_cast<const std::string*>(field);
        case FieldKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(field);
            return json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(field);
            return json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vec4: {
            const Vec4& v = *static_cast<const Vec4*>(field);
            return json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quat: {
            const Quat& q = *static_cast<const Quat*>(field);
            return json::array({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(field);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Enum: {
            const EnumInfo* info = reflection::FindEnum(desc.enumType());
            std::int64_t value = desc.getInt(field);
            if (info) {
                if (const std::string* name = info->NameOf(value)) return *name;
            }
            return value;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return nullptr;
        case FieldKind::Asset: {
            std::shared_ptr<Asset> asset = desc.getAsset(field);
            return asset ? json(asset->Path()) : json(nullptr);
        }
        case FieldKind::List: {
            json array = json::array();
            void* mutableField = const_cast<void*>(field);
            for (std::size_t i = 0; i < desc.size(field); ++i) {
                array.push_back(WriteValue(*desc.element(), desc.at(mutableField, i)));
            }
            return array;
        }
        case FieldKind::Optional:
            if (desc.size(field) == 0) return nullptr;
            return WriteValue(*desc.element(), desc.at(const_cast<void*>(field), 0));
        case FieldKind::Record:
            return WriteFields(RecordType(desc, nullptr, ""), field);
    }
    return nullptr;
}

json WriteFields(const TypeInfo& type, const void* owner) {
    json out = json::object();
    for (const FieldInfo& field : type.fields) {
        out[field.name] = WriteValue(*field.desc, field.address(const_cast<void*>(owner)));
    }
    return out;
}

void CopyValue(const TypeDesc& desc, const void* from, void* to, const RemapTable& remap) {
    switch (desc.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            Lifetimed* target = desc.getRef(from);
            auto mapped = target ? remap.find(target) : remap.end();
            if (mapped == remap.end()) {
                desc.assign(to, from);
                return;
            }
            if (auto* object = dynamic_cast<Object*>(mapped->second)) {
                desc.setRefToObject(to, object);
            } else if (auto* component = dynamic_cast<Component*>(mapped->second)) {
                desc.setRefToComponent(to, component);
            }
            return;
        }
        case FieldKind::List:
        case FieldKind::Optional: {
            std::size_t count = desc.size(from);
            desc.resize(to, count);
            void* source = const_cast<void*>(from);
            for (std::size_t i = 0; i < count; ++i)
                CopyValue(*desc.element(), desc.at(source, i), desc.at(to, i), remap);
            return;
        }
        case FieldKind::Record:
            if (desc.assign) desc.assign(to, from);
            CopyFields(RecordType(desc, nullptr, ""), from, to, remap);
            return;
        default:
            desc.assign(to, from);
            return;
    }
}

void CopyFields(const TypeInfo& type, const void* from, void* to, const RemapTable& remap) {
    for (const FieldInfo& field : type.fields) {
        CopyValue(*field.desc, field.address(const_cast<void*>(from)), field.address(to), remap);
    }
}

}  // namespace engine
