/*
 * Converts values to and from JSON text by walking their engine type descriptions. SerializeValue
 * has ToJson build a JSON tree and dumps it; DeserializeValue parses the text and hands the tree
 * to FromJson, which writes into the caller's value in place. Both walkers switch on the field
 * kind and call themselves for list elements, optional contents and record fields, so the two
 * switches have to agree on how a kind is laid out. Errors leave as exceptions, and whatever was
 * written before one stays written.
 */
#include "appcore/persistence/library_json_client.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"
#include "engine/core/misuse.h"
#include "engine/core/reflection.h"

VELKAR_REFLECT(AppCore::LibraryJsonClient) {}

namespace AppCore {
namespace {

using engine::FieldKind;
using nlohmann::json;

// Both walkers get a record's field list here. The check has to precede the dereference, because
// Find gives null for an unregistered type.
const engine::TypeInfo& RecordType(const engine::TypeDesc& desc) {
    const engine::TypeInfo* type = engine::reflection::Find(desc.recordType());
    VELKAR_MISUSE_STOP_IF(!type, "LibraryJsonClient: the record type {} is not registered",
                          desc.recordType().name());
    return *type;
}

// Serves the three vector kinds; components go out in index order, the order ReadFloats expects.
template <class V, int N>
json Floats(const V& v) {
    json array = json::array();
    for (int i = 0; i < N; ++i)
        array.push_back(v[i]);
    return array;
}

// The library converts a real to a float with a plain cast, which has no result for a real
// beyond a float's range; such a value is the library's own type error instead.
float SingleFrom(const json& in) {
    // Only a number held as a real is checked: 1e39 is refused, since the largest float is about
    // 3.4e38. Whole numbers skip the check because even the largest 64-bit one fits a float's
    // range.
    if (in.is_number_float()) {
        const double number = in.get<double>();
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
            throw json::type_error::create(302, "the number does not fit in a float", &in);
    }
    return in.get<float>();
}

// The length must match exactly, so neither a short nor a long array is accepted. Components are
// written as they are read: [1, 2, "x"] for a Vec3 throws after the first two have changed.
template <class V, int N>
void ReadFloats(const json& in, V& v) {
    if (!in.is_array() || in.size() != N)
        throw json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &in);
    for (int i = 0; i < N; ++i)
        v[i] = SingleFrom(in.at(static_cast<std::size_t>(i)));
}

json ToJson(const engine::TypeDesc& desc, const void* field) {
    // The accessors desc.at and inner.address are handed a mutable pointer; nothing in this
    // function writes through it.
    void* mutableField = const_cast<void*>(field);
    switch (desc.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(field);
        case FieldKind::Int:
        case FieldKind::Enum:
            return desc.getInt(field);
        case FieldKind::Float:
            return *static_cast<const float*>(field);
        case FieldKind::Double:
            return *static_cast<const double*>(field);
        case FieldKind::String:
            return *static_cast<const std::string*>(field);
        case FieldKind::Vec2:
            return Floats<engine::Vec2, 2>(*static_cast<const engine::Vec2*>(field));
        case FieldKind::Vec3:
            return Floats<engine::Vec3, 3>(*static_cast<const engine::Vec3*>(field));
        case FieldKind::Vec4:
            return Floats<engine::Vec4, 4>(*static_cast<const engine::Vec4*>(field));
        // Written as x, y, z, w. The reader has to keep this order, although it calls a
        // constructor that takes w first.
        case FieldKind::Quat: {
            const engine::Quat& q = *static_cast<const engine::Quat*>(field);
            return json::array({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            const engine::Color& c = *static_cast<const engine::Color*>(field);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return nullptr;  // live objects are not data
        // An asset is stored as its path and loaded again from that path on reading; no asset is
        // null.
        case FieldKind::Asset: {
            auto asset = desc.getAsset(field);
            return asset ? json(asset->Path()) : json(nullptr);
        }
        case FieldKind::List: {
            json array = json::array();
            for (std::size_t i = 0; i < desc.size(field); ++i)
                array.push_back(ToJson(*desc.element(), desc.at(mutableField, i)));
            return array;
        }
        // The size of an optional is 0 or 1. One that holds an empty asset also writes null, so it
        // reads back as an empty optional.
        case FieldKind::Optional:
            return desc.size(field) ? ToJson(*desc.element(), desc.at(mutableField, 0)) : json(nullptr);
        case FieldKind::Record: {
            json object = json::object();
            // The library's default object sorts its keys, so the text lists fields by name and
            // not in registration order.
            for (const engine::FieldInfo& inner : RecordType(desc).fields)
                object[inner.name] = ToJson(*inner.desc, inner.address(mutableField));
            return object;
        }
    }
    // Reached only by a kind that has no case above, which is written as null.
    return nullptr;
}

// The library's conversion to a whole number (a fraction is cut toward zero), refused with
// out_of_range naming the value when the number does not fit the field's type: the library's
// own get<>() wraps it (4294967308 read as a 32-bit int is 12).
std::int64_t WholeNumber(const engine::TypeDesc& desc, const json& in, const std::string& path) {
    // Stays empty when the number does not fit, so both branches share the one throw below.
    std::optional<std::int64_t> number;
    if (in.is_number_float()) {
        // The fraction is cut before the range test: with a maxInt of 255, 255.9 becomes 255 and
        // is accepted, while 256.0 is refused.
        const double value = std::trunc(in.get<double>());
        // maxInt + 1 is exact in a double where maxInt itself may not be.
        if (value >= static_cast<double>(desc.minInt) && value < static_cast<double>(desc.maxInt) + 1.0)
            number = static_cast<std::int64_t>(value);
    } else {
        (void)in.get<std::int64_t>();  // the library's type_error for what is not a number
        // Runs only after the get above has thrown for a value of the wrong type; the result of
        // that get is not used.
        number = engine::WholeNumberInRange(desc, in);
    }
    if (!number)
        throw json::out_of_range::create(
            406, (path.empty() ? "the value" : path) + ": " + engine::OutOfRangeProblem(desc, in), &in);
    return *number;
}

// `path` names the value for messages: "level", "scores[2]", "stats.wins" (empty at the top).
void FromJson(const engine::TypeDesc& desc, void* field, const json& in, const std::string& path) {
    switch (desc.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(field) = in.get<bool>();
            return;
        case FieldKind::Int:
        case FieldKind::Enum:
            desc.setInt(field, WholeNumber(desc, in, path));
            return;
        case FieldKind::Float:
            *static_cast<float*>(field) = SingleFrom(in);
            return;
        case FieldKind::Double:
            *static_cast<double*>(field) = in.get<double>();
            return;
        case FieldKind::String:
            *static_cast<std::string*>(field) = in.get<std::string>();
            return;
        case FieldKind::Vec2:
            ReadFloats<engine::Vec2, 2>(in, *static_cast<engine::Vec2*>(field));
            return;
        case FieldKind::Vec3:
            ReadFloats<engine::Vec3, 3>(in, *static_cast<engine::Vec3*>(field));
            return;
        case FieldKind::Vec4:
            ReadFloats<engine::Vec4, 4>(in, *static_cast<engine::Vec4*>(field));
            return;
        case FieldKind::Quat: {
            // Reading into a temporary allows for the constructor's w-first order and leaves the
            // field unchanged when the array is refused.
            engine::Vec4 v;
            ReadFloats<engine::Vec4, 4>(in, v);
            *static_cast<engine::Quat*>(field) = engine::Quat(v.w, v.x, v.y, v.z);
            return;
        }
        case FieldKind::Color: {
            engine::Vec4 v;
            ReadFloats<engine::Vec4, 4>(in, v);
            *static_cast<engine::Color*>(field) = {v.x, v.y, v.z, v.w};
            return;
        }
        // The reference is cleared whatever the JSON holds, matching the null that ToJson writes.
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            desc.clearRef(field);
            return;
        case FieldKind::Asset:
            // Null clears the asset. Anything else must be a string, taken as a path and loaded
            // through the current engine as the field's asset type.
            desc.setAsset(field, in.is_null() ? nullptr
                                              : engine::Engine::Current().LoadAsset(desc.assetType(),
                                                                                    in.get<std::string>()));
            return;
        case FieldKind::List: {
            if (!in.is_array())
                throw json::type_error::create(
                    302, "type must be array, but is " + std::string(in.type_name()), &in);
            // The list takes the array's length first, because the elements are then filled in
            // place. An element that fails leaves the list at its new length.
            desc.resize(field, in.size());
            for (std::size_t i = 0; i < in.size(); ++i)
                FromJson(*desc.element(), desc.at(field, i), in[i], path + "[" + std::to_string(i) + "]");
            return;
        }
        case FieldKind::Optional:
            if (in.is_null()) {
                desc.resize(field, 0);
                return;
            }
            // The content must exist before it can be filled, so it is created first. The path is
            // passed on unchanged, as an optional adds no level to the JSON.
            desc.resize(field, 1);
            FromJson(*desc.element(), desc.at(field, 0), in, path);
            return;
        case FieldKind::Record: {
            if (!in.is_object())
                throw json::type_error::create(
                    302, "type must be object, but is " + std::string(in.type_name()), &in);
            for (const engine::FieldInfo& inner : RecordType(desc).fields) {
                // Looking up the type's fields in the JSON, and not the reverse, is what skips
                // unknown keys and leaves a field without a key untouched.
                auto it = in.find(inner.name);
                if (it != in.end())
                    FromJson(*inner.desc, inner.address(field), *it,
                             path.empty() ? inner.name : path + "." + inner.name);
            }
            return;
        }
    }
}

}  // namespace

std::string LibraryJsonClient::SerializeValue(const engine::TypeDesc& desc, const void* value) const {
    // The library dumps NaN and infinities as null, which a plain float field refuses on reading,
    // and it throws for a string that is not valid UTF-8.
    return ToJson(desc, value).dump();
}

bool LibraryJsonClient::DeserializeValue(const engine::TypeDesc& desc, void* value,
                                         const std::string& text) const {
    // Both false returns come before FromJson, so the caller's value is unchanged. Text of spaces
    // alone is not empty: it goes to the parser, which throws.
    if (text.empty()) return false;
    json document = json::parse(text);
    // null is no object, as the empty text is.
    if (document.is_null()) return false;
    FromJson(desc, value, document, "");
    return true;
}

}  // namespace AppCore
