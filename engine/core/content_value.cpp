#include "engine/core/content_value.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/content_error.h"

namespace engine {

using nlohmann::json;

// The JSON library's event handler: appends one entry per value, key and container.
class ContentDocumentBuilder {
public:
    using Kind = ContentDocument::Kind;
    using Entry = ContentDocument::Entry;

    explicit ContentDocumentBuilder(ContentDocument& document) : document_(document) {}

    bool null() {
        Add(Kind::Null);
        return true;
    }
    bool boolean(bool value) {
        Add(Kind::Bool).boolean = value;
        return true;
    }
    bool number_integer(json::number_integer_t value) {
        Add(Kind::Integer).integer = value;
        return true;
    }
    bool number_unsigned(json::number_unsigned_t value) {
        Add(Kind::Unsigned).whole = value;
        return true;
    }
    bool number_float(json::number_float_t value, const json::string_t&) {
        Add(Kind::Real).real = value;
        return true;
    }
    bool string(json::string_t& value) {
        AddText(Add(Kind::String), value);
        return true;
    }
    bool binary(json::binary_t&) { return false; }  // JSON text holds none
    bool start_object(std::size_t) {
        Open(Kind::Object);
        return true;
    }
    bool key(json::string_t& value) {
        ++open_.back().count;
        Entry entry;
        entry.kind = Kind::Key;
        document_.entries_.push_back(entry);
        AddText(document_.entries_.back(), value);
        return true;
    }
    bool end_object() {
        Close();
        return true;
    }
    bool start_array(std::size_t) {
        Open(Kind::Array);
        return true;
    }
    bool end_array() {
        Close();
        return true;
    }
    // The library's own error, thrown as the document parser throws it.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

    // The same entries from a document's values.
    void AddValue(const json& value) {
        switch (value.type()) {
            case json::value_t::object:
                Open(Kind::Object);
                for (const auto& [key, member] : value.items()) {
                    std::string text = key;
                    this->key(text);
                    AddValue(member);
                }
                Close();
                return;
            case json::value_t::array:
                Open(Kind::Array);
                for (const json& element : value)
                    AddValue(element);
                Close();
                return;
            case json::value_t::string: {
                std::string text = value.get<std::string>();
                string(text);
                return;
            }
            case json::value_t::boolean:
                boolean(value.get<bool>());
                return;
            case json::value_t::number_integer:
                number_integer(value.get<json::number_integer_t>());
                return;
            case json::value_t::number_unsigned:
                number_unsigned(value.get<json::number_unsigned_t>());
                return;
            case json::value_t::number_float:
                number_float(value.get<json::number_float_t>(), {});
                return;
            default:
                null();
                return;
        }
    }

private:
    // A value starting inside an array counts as one of its elements.
    Entry& Add(Kind kind) {
        if (!open_.empty() && open_.back().isArray) ++open_.back().count;
        Entry entry;
        entry.kind = kind;
        document_.entries_.push_back(entry);
        return document_.entries_.back();
    }
    void AddText(Entry& entry, const std::string& text) {
        entry.offset = document_.text_.size();
        entry.size = static_cast<std::uint32_t>(text.size());
        document_.text_ += text;
    }
    void Open(Kind kind) {
        Add(kind);
        open_.push_back({document_.entries_.size() - 1, 0, kind == Kind::Array});
    }
    void Close() {
        Entry& container = document_.entries_[open_.back().index];
        container.size = open_.back().count;
        container.end = document_.entries_.size();
        open_.pop_back();
    }

    // The arrays and objects being filled, innermost last, with their elements or members so far.
    struct OpenContainer {
        std::size_t index;
        std::uint32_t count;
        bool isArray;
    };
    ContentDocument& document_;
    std::vector<OpenContainer> open_;
};

ContentDocument ContentDocument::Parse(std::string_view text, const std::string& name) {
    ContentDocument document;
    // Room enough that neither list grows while a file is read (growing one copies it whole, and
    // a long level's is tens of megabytes): a file of objects has an entry every 7 to 16 bytes,
    // and its texts, unescaped, are never longer than the file. Pages never written cost nothing.
    document.entries_.reserve(text.size() / 5 + 1);
    document.text_.reserve(text.size());
    ContentDocumentBuilder builder(document);
    try {
        json::sax_parse(text, &builder);
    } catch (const json::exception& error) {
        // Malformed text, and also well-formed text the library cannot hold (a number past the
        // range of a double).
        throw ContentError(name, "", "", std::string("not valid JSON: ") + error.what());
    }
    return document;
}

ContentDocument ContentDocument::FromJson(const json& value) {
    ContentDocument document;
    ContentDocumentBuilder builder(document);
    builder.AddValue(value);
    return document;
}

ContentValue ContentDocument::Root() const {
    return entries_.empty() ? ContentValue() : ContentValue(this, 0);
}

std::size_t ContentDocument::End(std::size_t index) const {
    const Entry& entry = entries_[index];
    return entry.kind == Kind::Array || entry.kind == Kind::Object ? entry.end : index + 1;
}

// Straight from the stored kind, as the library converts: an integer made a double first
// could round twice on its way to a float.
template <class T>
T ContentValue::NumberAs() const {
    const ContentDocument::Entry& value = entry();
    switch (value.kind) {
        case Kind::Integer:
            return static_cast<T>(value.integer);
        case Kind::Unsigned:
            return static_cast<T>(value.whole);
        case Kind::Real:
            return static_cast<T>(value.real);
        default:
            return T{};
    }
}

std::int64_t ContentValue::Integer() const {
    return NumberAs<std::int64_t>();
}
double ContentValue::Double() const {
    return NumberAs<double>();
}
float ContentValue::Float() const {
    return NumberAs<float>();
}

std::string_view ContentValue::String() const {
    const ContentDocument::Entry& value = entry();
    return std::string_view(document_->text_).substr(value.offset, value.size);
}

std::size_t ContentValue::Size() const {
    return IsArray() || IsObject() ? entry().size : 0;
}

ContentValue ContentValue::At(std::size_t index) const {
    if (index >= Size()) return {};
    std::size_t at = index_ + 1;
    for (std::size_t i = 0; i < index; ++i)
        at = document_->End(at);
    return {document_, at};
}

ContentValue::ElementRange ContentValue::Elements() const {
    if (!IsArray()) return {{document_, 0}, {document_, 0}};
    return {{document_, index_ + 1}, {document_, static_cast<std::size_t>(entry().end)}};
}

ContentValue ContentValue::Find(std::string_view key) const {
    if (!IsObject()) return {};
    ContentValue found;
    const std::size_t end = entry().end;
    for (std::size_t at = index_ + 1; at < end; at = document_->End(at + 1)) {
        if (ContentValue(document_, at).String() == key) found = {document_, at + 1};
    }
    return found;
}

std::size_t ContentValue::SortedMembers(Member* members, std::size_t capacity) const {
    if (!IsObject()) return 0;
    std::size_t count = 0;
    const std::size_t end = entry().end;
    for (std::size_t at = index_ + 1; at < end && count < capacity; at = document_->End(at + 1))
        members[count++] = Member{ContentValue(document_, at).String(), ContentValue(document_, at + 1)};
    // Stable, so of a repeated key the last written comes last; it is the one kept. Most objects
    // have a few keys: sorted by insertion, which needs no buffer.
    const auto byKey = [](const Member& a, const Member& b) { return a.key < b.key; };
    if (count > 16) {
        std::stable_sort(members, members + count, byKey);
    } else {
        for (std::size_t i = 1; i < count; ++i) {
            const Member member = members[i];
            std::size_t at = i;
            for (; at > 0 && byKey(member, members[at - 1]); --at)
                members[at] = members[at - 1];
            members[at] = member;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 1 < count && members[i + 1].key == members[i].key) continue;
        members[kept++] = members[i];
    }
    return kept;
}

std::vector<ContentValue::Member> ContentValue::Members() const {
    std::vector<Member> members(Size());
    members.resize(SortedMembers(members.data(), members.size()));
    return members;
}

json ContentValue::ToJson() const {
    if (!document_) return nullptr;
    const ContentDocument::Entry& value = entry();
    switch (value.kind) {
        case Kind::Bool:
            return value.boolean;
        case Kind::Integer:
            return value.integer;
        case Kind::Unsigned:
            return value.whole;
        case Kind::Real:
            return value.real;
        case Kind::String:
            return std::string(String());
        case Kind::Array: {
            json array = json::array();
            for (ContentValue element : Elements())
                array.push_back(element.ToJson());
            return array;
        }
        case Kind::Object: {
            json object = json::object();
            ForEachMember(
                [&object](const Member& member) { object[std::string(member.key)] = member.value.ToJson(); });
            return object;
        }
        default:
            return nullptr;
    }
}

std::string ContentValue::Dump() const {
    return ToJson().dump();
}

}  // namespace engine
