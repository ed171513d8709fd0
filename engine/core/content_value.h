// A content file's JSON as one flat list of entries, filled from the JSON library's event
// parser: no node is allocated per value, so a level layout of a hundred thousand enemies is
// read in one pass and freed in two frees, where a document of nodes cost millions of each.
//
// A value reads like the library's document would: numbers keep their kind (signed, unsigned
// or real), an object's members are seen in key order with a repeated key's last value, and
// Dump() prints a value exactly as the document would for messages.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentValue;
struct ContentMember;

class ContentDocument {
public:
    // Throws ContentError naming `name` when the text is not valid JSON.
    static ContentDocument Parse(std::string_view text, const std::string& name);
    // The same values as an already parsed document holds.
    static ContentDocument FromJson(const nlohmann::json& value);

    ContentValue Root() const;

private:
    friend class ContentValue;
    friend class ContentDocumentBuilder;

    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Real, String, Array, Object, Key };
    // Eight bytes: a long level's document has an entry every five or six bytes of its file, and
    // each of its pages is touched once. A number that does not fit in 32 bits (every real) is
    // kept in numbers_, its entry saying where.
    class Entry {
    public:
        // Above any count or length a parsed text can hold (it is refused past it).
        static constexpr std::uint32_t kMaxSize = (1u << 27) - 1;

        Entry() = default;
        explicit Entry(Kind kind) : head_(static_cast<std::uint32_t>(kind)) {}

        Kind kind() const { return static_cast<Kind>(head_ & 15u); }
        // String, Key: its length in bytes; Array, Object: how many elements or members.
        std::uint32_t size() const { return head_ >> 5; }
        void SetSize(std::uint32_t size) { head_ = (head_ & 31u) | (size << 5); }
        // A number kept in numbers_, at the index its payload holds.
        bool wide() const { return (head_ & 16u) != 0; }
        void SetWide() { head_ |= 16u; }
        // Kind, size and whether wide: alike heads are alike shapes.
        std::uint32_t head() const { return head_; }

        // Bool: 0 or 1; Integer, Unsigned: the number (a 32-bit one's bits); wide: the index in
        // numbers_; String, Key: where its bytes start in text_; Array, Object: the index past
        // its last entry.
        std::uint32_t payload() const { return payload_; }
        void SetPayload(std::uint32_t payload) { payload_ = payload; }

    private:
        std::uint32_t head_ = 0;  // the kind in the low four bits, then whether wide, then the size
        std::uint32_t payload_ = 0;
    };
    static_assert(sizeof(Entry) == 8);

    // A number's 64 bits: an Integer's two's complement, an Unsigned's value, a Real's double.
    std::uint64_t NumberBits(const Entry& entry) const;
    std::size_t End(std::size_t index) const;

    std::vector<Entry> entries_;
    std::vector<std::uint64_t> numbers_;  // the wide numbers' bits
    std::string text_;                    // every string and key, back to back
};

// One value of a document; the document outlives it. A default value reads as absent.
class ContentValue {
public:
    ContentValue() = default;

    bool Exists() const { return document_ != nullptr; }
    bool IsNull() const { return Is(Kind::Null); }
    bool IsBool() const { return Is(Kind::Bool); }
    // Any number; IsInteger: a whole number written without a fraction or exponent.
    bool IsNumber() const { return IsInteger() || Is(Kind::Real); }
    bool IsInteger() const { return Is(Kind::Integer) || IsUnsigned(); }
    bool IsUnsigned() const { return Is(Kind::Unsigned); }
    bool IsString() const { return Is(Kind::String); }
    bool IsArray() const { return Is(Kind::Array); }
    bool IsObject() const { return Is(Kind::Object); }

    bool Bool() const { return entry().payload() != 0; }
    // Numbers converted as the library converts them (a real to an integer truncates).
    std::int64_t Integer() const;
    std::uint64_t Unsigned() const { return document_->NumberBits(entry()); }
    double Double() const;
    float Float() const;
    std::string_view String() const;

    // Elements of an array, members of an object.
    std::size_t Size() const;
    // An array's element `index` (counting from the start: for short arrays).
    ContentValue At(std::size_t index) const;
    // An object's member, or an absent value; a repeated key gives its last value.
    ContentValue Find(std::string_view key) const;

    class ElementIterator {
    public:
        ContentValue operator*() const { return {document_, index_}; }
        ElementIterator& operator++() {
            index_ = document_->End(index_);
            return *this;
        }
        bool operator!=(const ElementIterator& other) const { return index_ != other.index_; }

    private:
        friend class ContentValue;
        ElementIterator(const ContentDocument* document, std::size_t index)
            : document_(document), index_(index) {}
        const ContentDocument* document_;
        std::size_t index_;
    };
    struct ElementRange {
        ElementIterator first;
        ElementIterator last;
        ElementIterator begin() const { return first; }
        ElementIterator end() const { return last; }
    };
    // An array's elements in order.
    ElementRange Elements() const;

    using Member = ContentMember;
    // An object's members in key order, each key once with its last value.
    std::vector<Member> Members() const;
    // The same, calling `visit(const Member&)` for each without allocating for small objects.
    template <class Visit>
    void ForEachMember(Visit&& visit) const;
    // The same in the order written, a repeated key each time: for readers that keep a key's
    // last value themselves and need no order, so pay for no sorting.
    template <class Visit>
    void ForEachMemberAsWritten(Visit&& visit) const;

    // Whether `other` is written alike: the same values of the same kinds, an object's keys in
    // the same order (a number's kind and bits too, so 1 and 1.0 differ).
    bool WrittenAlike(ContentValue other) const;

    // The value as the library's document, and as its text (for messages).
    nlohmann::json ToJson() const;
    std::string Dump() const;

private:
    using Kind = ContentDocument::Kind;
    friend class ContentDocument;
    ContentValue(const ContentDocument* document, std::size_t index) : document_(document), index_(index) {}

    const ContentDocument::Entry& entry() const { return document_->entries_[index_]; }
    bool Is(Kind kind) const { return document_ && entry().kind() == kind; }
    template <class T>
    T NumberAs() const;
    // Fills `members` (sorted, each key once) and returns how many.
    std::size_t SortedMembers(Member* members, std::size_t capacity) const;

    const ContentDocument* document_ = nullptr;
    std::size_t index_ = 0;
};

struct ContentMember {
    std::string_view key;
    ContentValue value;
};

template <class Visit>
void ContentValue::ForEachMember(Visit&& visit) const {
    constexpr std::size_t kOnStack = 16;
    if (Size() <= kOnStack) {
        Member members[kOnStack];
        const std::size_t count = SortedMembers(members, kOnStack);
        for (std::size_t i = 0; i < count; ++i)
            visit(members[i]);
        return;
    }
    for (const Member& member : Members())
        visit(member);
}

template <class Visit>
void ContentValue::ForEachMemberAsWritten(Visit&& visit) const {
    if (!IsObject()) return;
    // Straight over the entries: a long level's reader visits millions of members.
    const ContentDocument::Entry* entries = document_->entries_.data();
    const std::string_view text = document_->text_;
    const std::size_t end = entry().payload();
    for (std::size_t at = index_ + 1; at < end;) {
        const ContentDocument::Entry& key = entries[at];
        visit(Member{text.substr(key.payload(), key.size()), ContentValue(document_, at + 1)});
        const ContentDocument::Entry& value = entries[at + 1];
        at = value.kind() == Kind::Array || value.kind() == Kind::Object ? value.payload() : at + 2;
    }
}

}  // namespace engine
