#include "engine/core/content_value.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

#include "engine/core/content_error.h"
#include "engine/core/internal/content_document_builder.h"

namespace engine {

using nlohmann::json;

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
    return entry.kind() == Kind::Array || entry.kind() == Kind::Object ? entry.end() : index + 1;
}

// Straight from the stored kind, as the library converts: an integer made a double first
// could round twice on its way to a float.
template <class T>
T ContentValue::NumberAs() const {
    const ContentDocument::Entry& value = entry();
    switch (value.kind()) {
        case Kind::Integer:
            return static_cast<T>(value.Payload<std::int64_t>());
        case Kind::Unsigned:
            return static_cast<T>(value.Payload<std::uint64_t>());
        case Kind::Real:
            return static_cast<T>(value.Payload<double>());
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
    return std::string_view(document_->text_).substr(value.offset(), value.size());
}

std::size_t ContentValue::Size() const {
    return IsArray() || IsObject() ? entry().size() : 0;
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
    return {{document_, index_ + 1}, {document_, static_cast<std::size_t>(entry().end())}};
}

ContentValue ContentValue::Find(std::string_view key) const {
    if (!IsObject()) return {};
    ContentValue found;
    const std::size_t end = entry().end();
    for (std::size_t at = index_ + 1; at < end; at = document_->End(at + 1)) {
        if (ContentValue(document_, at).String() == key) found = {document_, at + 1};
    }
    return found;
}

std::size_t ContentValue::SortedMembers(Member* members, std::size_t capacity) const {
    if (!IsObject()) return 0;
    std::size_t count = 0;
    const std::size_t end = entry().end();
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

bool ContentValue::WrittenAlike(ContentValue other) const {
    if (!document_ || !other.document_) return document_ == other.document_;
    const std::size_t count = document_->End(index_) - index_;
    if (other.document_->End(other.index_) - other.index_ != count) return false;
    // Entry by entry: the kinds and sizes in order give the shape, so the shapes are alike.
    const ContentDocument::Entry* x = document_->entries_.data() + index_;
    const ContentDocument::Entry* y = other.document_->entries_.data() + other.index_;
    // A value's texts lie back to back in the document's text, in the order of its entries:
    // with every length alike, one comparison of the two runs compares them all. A text that
    // is not where the run says is compared on its own.
    const char* xText = document_->text_.data();
    const char* yText = other.document_->text_.data();
    std::size_t xTexts = 0;
    std::size_t yTexts = 0;
    std::size_t textLength = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ContentDocument::Entry& a = x[i];
        const ContentDocument::Entry& b = y[i];
        // A number's bits are compared as stored, so -0.0 is not written as 0.0.
        if (a.kind() != b.kind() || a.size() != b.size()) return false;
        const Kind kind = a.kind();
        if (kind == Kind::Bool || kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Real) {
            if (!a.SamePayload(b)) return false;
        } else if (kind == Kind::String || kind == Kind::Key) {
            if (textLength == 0) {
                xTexts = a.offset();
                yTexts = b.offset();
            }
            if (a.offset() == xTexts + textLength && b.offset() == yTexts + textLength) {
                textLength += a.size();
            } else if (std::memcmp(xText + a.offset(), yText + b.offset(), a.size()) != 0) {
                return false;
            }
        }
    }
    return std::memcmp(xText + xTexts, yText + yTexts, textLength) == 0;
}

std::vector<ContentValue::Member> ContentValue::Members() const {
    std::vector<Member> members(Size());
    members.resize(SortedMembers(members.data(), members.size()));
    return members;
}

json ContentValue::ToJson() const {
    if (!document_) return nullptr;
    const ContentDocument::Entry& value = entry();
    switch (value.kind()) {
        case Kind::Bool:
            return value.Payload<bool>();
        case Kind::Integer:
            return value.Payload<std::int64_t>();
        case Kind::Unsigned:
            return value.Payload<std::uint64_t>();
        case Kind::Real:
            return value.Payload<double>();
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
