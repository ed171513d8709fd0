// Builds a content document's flat entries from the JSON library's parse events, or from a
// document of the library's own values. Only the reader's two sources include it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/content_value.h"

namespace engine {

// The JSON library's event handler: appends one entry per value, key and container.
class ContentDocumentBuilder {
public:
    using json = nlohmann::json;
    using Kind = ContentDocument::Kind;
    using Entry = ContentDocument::Entry;

    explicit ContentDocumentBuilder(ContentDocument& document) : document_(document) {}

    bool null() {
        Add(Kind::Null);
        return true;
    }
    bool boolean(bool value) {
        Add(Kind::Bool).SetPayload(value ? 1u : 0u);
        return true;
    }
    bool number_integer(json::number_integer_t value) {
        Entry& entry = Add(Kind::Integer);
        if (value >= INT32_MIN && value <= INT32_MAX) {
            entry.SetPayload(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
        } else {
            AddWide(entry, static_cast<std::uint64_t>(value));
        }
        return true;
    }
    bool number_unsigned(json::number_unsigned_t value) {
        Entry& entry = Add(Kind::Unsigned);
        if (value <= UINT32_MAX) {
            entry.SetPayload(static_cast<std::uint32_t>(value));
        } else {
            AddWide(entry, value);
        }
        return true;
    }
    bool number_float(json::number_float_t value, const json::string_t&) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AddWide(Add(Kind::Real), bits);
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
        document_.entries_.emplace_back(Kind::Key);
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
        return document_.entries_.emplace_back(kind);
    }
    void AddText(Entry& entry, const std::string& text) {
        if (text.size() > Entry::kMaxSize || PastIndex(document_.text_.size() + text.size())) TooLarge();
        entry.SetPayload(static_cast<std::uint32_t>(document_.text_.size()));
        entry.SetSize(static_cast<std::uint32_t>(text.size()));
        document_.text_ += text;
    }
    void AddWide(Entry& entry, std::uint64_t bits) {
        if (PastIndex(document_.numbers_.size())) TooLarge();
        entry.SetWide();
        entry.SetPayload(static_cast<std::uint32_t>(document_.numbers_.size()));
        document_.numbers_.push_back(bits);
    }
    void Open(Kind kind) {
        Add(kind);
        open_.push_back({document_.entries_.size() - 1, 0, kind == Kind::Array});
    }
    void Close() {
        Entry& container = document_.entries_[open_.back().index];
        if (open_.back().count > Entry::kMaxSize || PastIndex(document_.entries_.size())) TooLarge();
        container.SetSize(open_.back().count);
        container.SetPayload(static_cast<std::uint32_t>(document_.entries_.size()));
        open_.pop_back();
    }

    // Past what a parsed text can hold (it is refused first): only a document made in code.
    static bool PastIndex(std::size_t index) { return static_cast<std::uint64_t>(index) > UINT32_MAX; }
    [[noreturn]] static void TooLarge() {
        throw std::length_error("an array, object or text holds more than 134,217,727 elements or bytes");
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

}  // namespace engine
