/*
 * Moves reflected fields between memory and JSON and copies them from one owner to another,
 * walking each TypeDesc recursively through lists, optionals and records. Reading matches an
 * object's keys to the registered fields, converts each value by its kind, and throws a
 * ContentError naming the field when a value does not fit. References are not resolved while
 * reading: they are queued in the ReadContext with the address of their field, so the owners must
 * stay where they are until the queue has been worked through. Writing gives values that reading
 * accepts, except that references come out as null. Copying redirects references through a remap
 * table, so that copied objects refer to each other and not to the originals.
 */
#include "engine/core/field_io.h"
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/misuse.h"

namespace engine {

using nlohmann::json;

namespace {

// The name of the field being read, made into text only for a message: a field of a component
// ("size"), an element of a list ("materials[2]"), a field of a record ("stats.wins").
struct FieldLabel {
    // Points to a label in a calling function's stack frame, so a label must not outlive the read
    // that made it. Null marks a field directly on the owner, which ReadMember relies on.
    const FieldLabel* parent = nullptr;
    std::string_view name;
    std::size_t index = 0;
    bool isIndex = false;

    // Builds the text from the outermost label inwards, with a dot before a name but none before
    // an index: "stats", then index 2, then "wins" gives "stats[2].wins".
    std::string Text() const {
        std::string text = parent ? parent->Text() : std::string();
        if (isIndex) return text + "[" + std::to_string(index) + "]";
        if (parent) text += ".";
        return text.append(name);
    }
};

// Being noreturn, it lets the readers end on a failure without a return value, and a switch case
// end without falling into the next.
[[noreturn]] void Fail(const ReadContext& context, const std::string& field, const std::string& problem) {
    throw ContentError(context.file, context.objectPath, field, problem);
}
[[noreturn]] void Fail(const ReadContext& context, const FieldLabel& field, const std::string& problem) {
    Fail(context, field.Text(), problem);
}

// The largest number a float field of content may hold. Nothing the game places, sizes or
// times comes near it; past it a float keeps no centimetres, and past a float's own range a
// number would reach the physics and the renderer as infinity.
constexpr double kLargestFloatInContent = 1e6;

float Number(ContentValue value, const ReadContext& context, const FieldLabel& field) {
    if (!value.IsNumber()) Fail(context, field, "expected a number, found " + value.Dump());
    // Within the range a float keeps every whole number exactly, so the double gives the same
    // float as the stored number would.
    const double number = value.Double();
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. 1000000 itself passes.
    if (!(std::abs(number) <= kLargestFloatInContent))
        Fail(context, field,
             "the number " + value.Dump() + " is beyond ±1000000, the largest a content number may be");
    return static_cast<float>(number);
}

// Takes exactly N numbers, or one number for all the components: 2 read as a Vec3 gives (2, 2, 2).
// An array of another length falls through to the failure.
template <int N>
glm::vec<N, float> Vector(ContentValue value, const ReadContext& context, const FieldLabel& field) {
    glm::vec<N, float> v(0.0f);
    if (value.IsArray() && static_cast<int>(value.Size()) == N) {
        int i = 0;
        // A bad element is reported under the whole vector's name, without its index.
        for (ContentValue element : value.Elements())
            v[i++] = Number(element, context, field);
        return v;
    }
    if (value.IsNumber()) return glm::vec<N, float>(Number(value, context, field));
    Fail(context, field, "expected an array of " + std::to_string(N) + " numbers, found " + value.Dump());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ReadColor(ContentValue value, const ReadContext& context, const FieldLabel& field) {
    // Numbers in an array are taken as they are, so a channel may lie outside 0 to 1. In text form
    // a channel cannot.
    if (value.IsArray() && (value.Size() == 3 || value.Size() == 4)) {
        Color c;
        c.r = Number(value.At(0), context, field);
        c.g = Number(value.At(1), context, field);
        c.b = Number(value.At(2), context, field);
        c.a = value.Size() == 4 ? Number(value.At(3), context, field) : 1.0f;
        return c;
    }
    if (value.IsString()) {
        std::string_view text = value.String();
        // The '#' is optional: "ff8000" and "#ff8000" give the same colour.
        if (!text.empty() && text[0] == '#') text.remove_prefix(1);
        if (text.size() == 6 || text.size() == 8) {
            // Starts at 1 so that six digits, which fill only three channels, leave the colour
            // opaque.
            float channel[4] = {1, 1, 1, 1};
            bool ok = true;
            // Two digits make one channel: "#ff800040" gives 255/255 = 1, 128/255 = 0.502, 0 and
            // 64/255 = 0.251.
            for (std::size_t i = 0; i < text.size() / 2; ++i) {
                int hi = HexDigit(text[2 * i]);
                int lo = HexDigit(text[2 * i + 1]);
                // HexDigit's -1 spoils the channel worked out below, but the colour is returned
                // only while `ok` holds, so that number is never used.
                if (hi < 0 || lo < 0) ok = false;
                channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {channel[0], channel[1], channel[2], channel[3]};
        }
    }
    Fail(context, field, "expected a colour as [r, g, b(, a)] or \"#rrggbb(aa)\", found " + value.Dump());
}

const TypeInfo& RecordType(const TypeDesc& desc, const ReadContext* context, const FieldLabel* field) {
    const TypeInfo* type = reflection::Find(desc.recordType());
    if (!type) {
        std::string problem =
            "the record type " + std::string(desc.recordType().name()) + " is not registered";
        // Reading passes a context and a field together, and the failure then names the place in
        // the content. Writing and copying pass null for both, as no content is being read, and it
        // is reported as misuse instead.
        if (context) Fail(*context, *field, problem);
        VELKAR_MISUSE_STOP_IF(true, "{}", problem);
    }
    return *type;
}

// For a uint8 field, 300 gives "300 is out of range (0 to 255)".
std::string OutOfRangeProblem(const TypeDesc& desc, ContentValue value) {
    return value.Dump() + " is out of range (" + std::to_string(desc.minInt) + " to " +
           std::to_string(desc.maxInt) + ")";
}

// A reference waits for the whole file; what it names is checked then, as written.
void QueueReference(const TypeDesc& desc, void* field, ContentValue value, ReadContext& context,
                    const FieldLabel& label) {
    // Keeps the field's raw address, so the field must not move before the queue is worked
    // through. The label is turned into text now because the labels it is built from are gone once
    // the read returns.
    ReadContext::PendingRef pending{&desc, field, std::nullopt, {}, true, context.objectPath, label.Text()};
    // A bare number is the id alone. In an object the id counts only when it is an integer;
    // otherwise it stays empty and the reference is queued all the same.
    if (value.IsInteger()) {
        pending.id = value.Integer();
    } else if (ContentValue id = value.Find("id"); id.IsInteger()) {
        pending.id = id.Integer();
        if (ContentValue path = value.Find("path"); path.Exists()) {
            // A path that is present but is not text is only marked here, which keeps it distinct
            // from a path that was left out.
            pending.pathIsText = path.IsString();
            if (pending.pathIsText) pending.path = path.String();
        }
    }
    context.pendingRefs.push_back(std::move(pending));
}

// Declared ahead because the two call each other: a record's value leads back to its members.
void ReadMembers(const TypeInfo& type, void* owner, ContentValue fields, ReadContext& context,
                 const FieldLabel* parent);

// Writes straight into the field, so when a later value throws, what was read before it stays
// written. The owner is then only partly filled.
void Read(const TypeDesc& desc, void* field, ContentValue value, ReadContext& context,
          const FieldLabel& label) {
    switch (desc.kind) {
        case FieldKind::Bool:
            if (!value.IsBool()) Fail(context, label, "expected true or false, found " + value.Dump());
            *static_cast<bool*>(field) = value.Bool();
            return;
        case FieldKind::Int:
            if (!value.IsInteger()) Fail(context, label, "expected a whole number, found " + value.Dump());
            // Being an integer is not enough, as it must also fit the field's type: 300 is whole
            // but gives nothing for a uint8.
            if (const std::optional<std::int64_t> number = WholeNumberInRange(desc, value)) {
                desc.setInt(field, *number);
                return;
            }
            Fail(context, label, OutOfRangeProblem(desc, value));
        case FieldKind::Float:
            *static_cast<float*>(field) = Number(value, context, label);
            return;
        case FieldKind::Double:
            // A double is not held to the limit that Number sets for floats.
            if (!value.IsNumber()) Fail(context, label, "expected a number, found " + value.Dump());
            *static_cast<double*>(field) = value.Double();
            return;
        case FieldKind::String:
            if (!value.IsString()) Fail(context, label, "expected a text, found " + value.Dump());
            static_cast<std::string*>(field)->assign(value.String());
            return;
        case FieldKind::Vec2:
            *static_cast<Vec2*>(field) = Vector<2>(value, context, label);
            return;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(field) = Vector<3>(value, context, label);
            return;
        case FieldKind::Vec4:
            *static_cast<Vec4*>(field) = Vector<4>(value, context, label);
            return;
        case FieldKind::Quat:
            // Three numbers are Euler angles. Anything else goes through the four-component reader
            // as x, y, z, w, the order WriteValue uses, while the Quat constructor takes w first.
            // Normalizing lets content write a rotation of any length: [0, 0, 0, 2] becomes the
            // identity.
            if (value.IsArray() && value.Size() == 3) {
                *static_cast<Quat*>(field) = EulerToQuat(Vector<3>(value, context, label));
            } else {
                Vec4 q = Vector<4>(value, context, label);
                *static_cast<Quat*>(field) = glm::normalize(Quat(q.w, q.x, q.y, q.z));
            }
            return;
        case FieldKind::Color:
            *static_cast<Color*>(field) = ReadColor(value, context, label);
            return;
        case FieldKind::Enum: {
            // Null when the enumeration is not registered; then only numbers can be read, as there
            // are no names to look up.
            const EnumInfo* info = reflection::FindEnum(desc.enumType());
            if (value.IsInteger()) {
                // Any number the underlying type can hold is stored, even one that no member has.
                if (const std::optional<std::int64_t> number = WholeNumberInRange(desc, value)) {
                    desc.setInt(field, *number);
                    return;
                }
                Fail(context, label, OutOfRangeProblem(desc, value));
            }
            if (value.IsString() && info) {
                if (auto member = info->ValueOf(value.String())) {
                    desc.setInt(field, *member);
                    return;
                }
                Fail(context, label, "'" + std::string(value.String()) + "' is no member of " + info->name);
            }
            Fail(context, label, "expected a member name or number, found " + value.Dump());
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // Null needs no lookup, so the field is cleared at once and nothing is queued.
            if (value.IsNull()) {
                desc.clearRef(field);
                return;
            }
            if (!value.IsInteger() && !value.IsObject()) {
                Fail(context, label,
                     "expected an object id, {\"id\": n, \"path\": ...} or null, found " + value.Dump());
            }
            QueueReference(desc, field, value, context, label);
            return;
        case FieldKind::Asset:
            if (value.IsNull()) {
                desc.setAsset(field, nullptr);
                return;
            }
            if (!value.IsString()) Fail(context, label, "expected an asset path, found " + value.Dump());
            try {
                Engine& engine = Engine::Current();
                // ReadMember sets this flag from the field being read, and it holds for all assets
                // inside that field, including those in lists and records.
                desc.setAsset(field, context.assetsReadWhenUsed
                                         ? engine.LoadAssetWhenUsed(desc.assetType(), value.String())
                                         : engine.LoadAsset(desc.assetType(), value.String()));
            } catch (const ContentError& error) {
                // Thrown again under this field's name, so the message tells which content asked
                // for the asset as well as what went wrong with it.
                Fail(context, label, error.what());
            }
            return;
        case FieldKind::List: {
            if (!value.IsArray()) Fail(context, label, "expected an array, found " + value.Dump());
            // Sized once, before any element is read: a queued reference keeps the address of its
            // element, and growing the list afterwards would move it. Elements already there are
            // read over, not reset, so a record among them keeps the fields its content leaves
            // out.
            desc.resize(field, value.Size());
            const TypeDesc& element = *desc.element();
            std::size_t i = 0;
            for (ContentValue item : value.Elements()) {
                const FieldLabel itemLabel{&label, {}, i, true};
                Read(element, desc.at(field, i), item, context, itemLabel);
                ++i;
            }
            return;
        }
        case FieldKind::Optional:
            // The optional takes null for itself, so null never reaches the element: an optional
            // reference given null ends up empty instead of holding a cleared reference.
            if (value.IsNull()) {
                desc.resize(field, 0);
                return;
            }
            desc.resize(field, 1);
            // Passes its own label on, as an optional adds nothing to the field's name.
            Read(*desc.element(), desc.at(field, 0), value, context, label);
            return;
        case FieldKind::Record: {
            if (!value.IsObject()) Fail(context, label, "expected an object, found " + value.Dump());
            // Handing the label on as parent makes messages read "stats.wins", and it also tells
            // ReadMember that these fields are nested.
            ReadMembers(RecordType(desc, &context, &label), field, value, context, &label);
            return;
        }
    }
}

// A component's own keys, read by the object reader, not fields.
bool IsComponentKey(const TypeInfo& type, std::string_view key) {
    // Only components reserve these keys. In a plain record "type" is a field like any other and
    // must be registered.
    return type.isComponent && (key == "type" || key == "enabled");
}

// The field named `name`, looked for from field `next` on and round to it; `next` becomes the
// one after it.
const FieldInfo* FieldFrom(const TypeInfo& type, std::string_view name, std::size_t& next) {
    const std::size_t count = type.fields.size();
    for (std::size_t looked = 0, at = next; looked < count; ++looked, ++at) {
        // Wraps round to the first field. With fields a, b, c and `next` at 2, looking for "a"
        // tries c, wraps, finds a and leaves `next` at 1. `next` may equal the count after the
        // last field was found; this line covers that too.
        if (at == count) at = 0;
        const FieldInfo& field = type.fields[at];
        if (field.name != name) continue;
        next = at + 1;
        return &field;
    }
    // Reached after each field was tried once, or at once for a type without fields. `next` is
    // left as it was.
    return nullptr;
}

// One field of an owner being read; of a component's fields (no parent), the assets it names
// may wait until first used.
void ReadMember(const FieldInfo& field, void* owner, ContentValue value, ReadContext& context,
                const FieldLabel& label) {
    // A nested field leaves the flag alone, so it follows the setting of the component field that
    // contains it.
    if (label.parent) {
        Read(*field.desc, field.address(owner), value, context, label);
        return;
    }
    context.assetsReadWhenUsed = field.assetsReadWhenUsed;
    Read(*field.desc, field.address(owner), value, context, label);
    // Switched off again so that the setting does not carry over to values read later with the
    // same context.
    context.assetsReadWhenUsed = false;
}

// The fields as written, each key matched to its field in one walk over the members, then read
// in key order: what a message names and the order assets load in are those of the walk in key
// order below. Reads nothing and answers false for what only that walk answers the same: an
// unknown key (the message names the first in key order), a key written twice (its last value
// counts) and objects of very many members.
bool ReadMembersAsWritten(const TypeInfo& type, void* owner, ContentValue fields, ReadContext& context,
                          const FieldLabel* parent) {
    struct Match {
        const FieldInfo* field;
        ContentMember member;
    };
    // Bounds both the array on the stack and the pairwise checks below. A 17th field sends the
    // whole object to the other walk.
    constexpr std::size_t kMost = 16;
    Match matches[kMost];
    std::size_t count = 0;
    bool matched = true;
    // Content mostly writes a type's fields in the order they are registered: each key is
    // looked for from the field after the last one found, so the walk over the registered
    // fields goes along the members once.
    std::size_t next = 0;
    fields.ForEachMemberAsWritten([&](const ContentMember& member) {
        // After the first member that does not fit, the rest are passed over, since the result
        // will be false anyway.
        if (!matched || IsComponentKey(type, member.key)) return;
        const FieldInfo* field = FieldFrom(type, member.key, next);
        matched = field && count < kMost;
        // A field matched earlier means its key was written twice. Comparing field pointers is
        // enough, as each key leads to one field.
        for (std::size_t i = 0; matched && i < count; ++i)
            matched = matches[i].field != field;
        if (matched) matches[count++] = {field, member};
    });
    // Must come before anything is read, so that the other walk starts with an untouched owner and
    // no reference is queued twice.
    if (!matched) return false;
    // An insertion sort on `nameOrder`, which suits so few entries. Orders 2, 0, 1 become 0, 2, 1
    // after the first step and 0, 1, 2 after the second.
    for (std::size_t i = 1; i < count; ++i) {
        const Match match = matches[i];
        std::size_t at = i;
        for (; at > 0 && match.field->nameOrder < matches[at - 1].field->nameOrder; --at)
            matches[at] = matches[at - 1];
        matches[at] = match;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const ContentMember& member = matches[i].member;
        ReadMember(*matches[i].field, owner, member.value, context, FieldLabel{parent, member.key});
    }
    return true;
}

void ReadMembers(const TypeInfo& type, void* owner, ContentValue fields, ReadContext& context,
                 const FieldLabel* parent) {
    // False means nothing was read yet, so the walk below can start from the beginning.
    if (ReadMembersAsWritten(type, owner, fields, context, parent)) return;
    fields.ForEachMember([&](const ContentValue::Member& member) {
        if (IsComponentKey(type, member.key)) return;
        const FieldLabel label{parent, member.key};
        const FieldInfo* field = type.FindField(member.key);
        // The members are walked in key order, so the fields whose keys sort before the unknown
        // one have already been written by now.
        if (!field) Fail(context, label, "no such field in " + type.name);
        ReadMember(*field, owner, member.value, context, label);
    });
}

}  // namespace

std::optional<std::int64_t> WholeNumberInRange(const TypeDesc& desc, const json& value) {
    // Tested first because nlohmann counts unsigned numbers as integers too, and one above the
    // int64 maximum would turn negative if fetched as int64. The lower bound needs no check here:
    // the number is at least 0 and `minInt` is at most 0.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(desc.maxInt)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    // A number stored as a float, such as 3.0, gives nothing even though its value is whole.
    if (!value.is_number_integer()) return std::nullopt;
    const std::int64_t number = value.get<std::int64_t>();
    if (number < desc.minInt || number > desc.maxInt) return std::nullopt;
    return number;
}

std::optional<std::int64_t> WholeNumberInRange(const TypeDesc& desc, ContentValue value) {
    // Keeps the same rule as the json overload, so change them together. For a uint8 field, 255
    // passes, 256 fails here, and -1 fails the signed check below.
    if (value.IsUnsigned()) {
        const std::uint64_t number = value.Unsigned();
        if (number > static_cast<std::uint64_t>(desc.maxInt)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (!value.IsInteger()) return std::nullopt;
    const std::int64_t number = value.Integer();
    if (number < desc.minInt || number > desc.maxInt) return std::nullopt;
    return number;
}

std::string OutOfRangeProblem(const TypeDesc& desc, const json& value) {
    return value.dump() + " is out of range (" + std::to_string(desc.minInt) + " to " +
           std::to_string(desc.maxInt) + ")";
}

void ReadValue(const TypeDesc& desc, void* field, ContentValue value, ReadContext& context,
               const std::string& fieldName) {
    // The label has no parent, but Read is called directly, so the context's asset flag applies as
    // the caller left it.
    Read(desc, field, value, context, FieldLabel{nullptr, fieldName});
}

void ReadFields(const TypeInfo& type, void* owner, ContentValue fields, ReadContext& context) {
    // Checked here because ReadMembers expects an object. The field name is empty, as the failure
    // concerns the owner as a whole.
    if (!fields.IsObject()) Fail(context, "", "expected the fields of " + type.name + " as an object");
    ReadMembers(type, owner, fields, context, nullptr);
}

void ReadValue(const TypeDesc& desc, void* field, const json& value, ReadContext& context,
               const std::string& fieldName) {
    // Kept in a named variable so that the document lives until the read is over.
    const ContentDocument document = ContentDocument::FromJson(value);
    ReadValue(desc, field, document.Root(), context, fieldName);
}

void ReadFields(const TypeInfo& type, void* owner, const json& fields, ReadContext& context) {
    const ContentDocument document = ContentDocument::FromJson(fields);
    ReadFields(type, owner, document.Root(), context);
}

// Gives a form that Read accepts for the same kind, so a change to one side needs the matching
// change in the other.
json WriteValue(const TypeDesc& desc, const void* field) {
    switch (desc.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(field);
        case FieldKind::Int:
            return desc.getInt(field);
        case FieldKind::Float:
            // JSON numbers are doubles here, so 0.1f is written as 0.10000000149011612; reading it
            // back gives the same float.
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
            // Four numbers, x first: three would be read back as Euler angles.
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
                // A value without a name, or an enumeration that is not registered, is written as
                // a number, which Read accepts as well.
                if (const std::string* name = info->NameOf(value)) return *name;
            }
            return value;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // A bare field does not tell which id its target has in a file, so a caller that needs
            // the reference kept must write it itself.
            return nullptr;
        case FieldKind::Asset: {
            std::shared_ptr<Asset> asset = desc.getAsset(field);
            return asset ? json(asset->Path()) : json(nullptr);
        }
        case FieldKind::List: {
            json array = json::array();
            // `at` takes a non-const pointer; the cast only serves to find the elements, and
            // nothing is changed through it.
            void* mutableField = const_cast<void*>(field);
            for (std::size_t i = 0; i < desc.size(field); ++i) {
                array.push_back(WriteValue(*desc.element(), desc.at(mutableField, i)));
            }
            return array;
        }
        case FieldKind::Optional:
            // An optional that holds a null asset is written as null too, and so reads back as an
            // empty optional.
            if (desc.size(field) == 0) return nullptr;
            return WriteValue(*desc.element(), desc.at(const_cast<void*>(field), 0));
        case FieldKind::Record:
            return WriteFields(RecordType(desc, nullptr, nullptr), field);
    }
    return nullptr;
}

json WriteFields(const TypeInfo& type, const void* owner) {
    json out = json::object();
    // Writes every registered field, including those still at their defaults. nlohmann's json
    // sorts object keys, so the output does not show the order of registration.
    for (const FieldInfo& field : type.fields) {
        out[field.name] = WriteValue(*field.desc, field.address(const_cast<void*>(owner)));
    }
    return out;
}

// `remap` leads from each original to its copy. If A and its child B are copied, a reference to B
// becomes one to B's copy, while a reference to an object outside the group keeps its target.
void CopyValue(const TypeDesc& desc, const void* from, void* to, const RemapTable& remap) {
    switch (desc.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            Lifetimed* target = desc.getRef(from);
            // An empty reference and a target that was not copied are treated alike: the reference
            // is assigned as it stands.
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
            // The target takes the source's length first, so `at` is valid for each index on both
            // sides. Elements are copied one by one, as assigning the whole container would leave
            // references inside it pointing at the originals.
            desc.resize(to, count);
            void* source = const_cast<void*>(from);
            for (std::size_t i = 0; i < count; ++i)
                CopyValue(*desc.element(), desc.at(source, i), desc.at(to, i), remap);
            return;
        }
        case FieldKind::Record:
            // The order matters. The whole assignment brings over members that are not registered
            // as fields, but its references still name the originals; CopyFields then redirects
            // them. The other way round, the assignment would undo the redirection.
            if (desc.assign) desc.assign(to, from);
            CopyFields(RecordType(desc, nullptr, nullptr), from, to, remap);
            return;
        default:
            // The kinds left here all have `assign`. For an asset it copies the shared pointer, so
            // both owners use the same asset.
            desc.assign(to, from);
            return;
    }
}

// Both owners must be of this type, since the same address function finds the field in each. The
// cast is there because that function takes a non-const owner; the source is only read.
void CopyFields(const TypeInfo& type, const void* from, void* to, const RemapTable& remap) {
    for (const FieldInfo& field : type.fields) {
        CopyValue(*field.desc, field.address(const_cast<void*>(from)), field.address(to), remap);
    }
}

}  // namespace engine
