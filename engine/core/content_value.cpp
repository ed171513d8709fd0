#include "engine/core/content_value.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

#include "engine/core/content_error.h"
#include "engine/core/internal/content_document_builder.h"

namespace engine {

using nlohmann::json;

namespace {
double RealOf(std::uint64_t bits) {
    double real = 0.0;
    std::memcpy(&real, &bits, sizeof real);
    return real;
}
}  // namespace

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
    return entry.kind() == Kind::Array || entry.kind() == Kind::Object ? entry.payload() : index + 1;
}

std::uint64_t ContentDocument::NumberBits(const Entry& entry) const {
    if (entry.wide()) return numbers_[entry.payload()];
    if (entry.kind() == Kind::Integer)
        return static_cast<std::uint64_t>(
            static_cast<std::int64_t>(static_cast<std::int32_t>(entry.payload())));
    return entry.payload();
}

// Straight from the stored kind, as the library converts: an integer made a double first
// could round twice on its way to a float.
template <class T>
T ContentValue::NumberAs() const {
    const ContentDocument::Entry& value = entry();
    switch (value.kind()) {
        case Kind::Integer:
            return static_cast<T>(static_cast<std::int64_t>(document_->NumberBits(value)));
        case Kind::Unsigned:
            return static_cast<T>(document_->NumberBits(value));
        case Kind::Real:
            return static_cast<T>(RealOf(document_->NumberBits(value)));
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
    return std::string_view(document_->text_).substr(value.payload(), value.size());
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
    return {{document_, index_ + 1}, {document_, static_cast<std::size_t>(entry().payload())}};
}

ContentValue ContentValue::Find(std::string_view key) const {
    if (!IsObject()) return {};
    ContentValue found;
    const std::size_t end = entry().payload();
    for (std::size_t at = index_ + 1; at < end; at = document_->End(at + 1)) {
        if (ContentValue(document_, at).String() == key) found = {document_, at + 1};
    }
    return found;
}

std::size_t ContentValue::SortedMembers(Member* members, std::size_t capacity) const {
    if (!IsObject()) return 0;
    std::size_t count = 0;
    const std::size_t end = entry().payload();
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
        // A number is wide only when it does not fit in its entry, so one written alike is kept
        // alike.
        if (a.head() != b.head()) return false;
        const Kind kind = a.kind();
        if (kind == Kind::Bool || kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Real) {
            if (a.wide() ? document_->NumberBits(a) != other.document_->NumberBits(b)
                         : a.payload() != b.payload())
                return false;
        } else if (kind == Kind::String || kind == Kind::Key) {
            if (textLength == 0) {
                xTexts = a.payload();
                yTexts = b.payload();
            }
            if (a.payload() == xTexts + textLength && b.payload() == yTexts + textLength) {
                textLength += a.size();
            } else if (std::memcmp(xText + a.payload(), yText + b.payload(), a.size()) != 0) {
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
            return Bool();
        case Kind::Integer:
            return Integer();
        case Kind::Unsigned:
            return Unsigned();
        case Kind::Real:
            return Double();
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
