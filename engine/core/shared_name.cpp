#include "engine/core/shared_name.h"

#include <unordered_map>

namespace engine {

namespace {

// Keyed by a view of each entry's own text, which never moves while the entry lives. Never
// destroyed: objects in static storage may still give their names back after it would be.
template <class Entry>
std::unordered_map<std::string_view, Entry*>& Table() {
    static auto* table = new std::unordered_map<std::string_view, Entry*>();
    return *table;
}

}  // namespace

SharedName::SharedName(std::string_view text) : entry_(Acquire(text)) {}

SharedName& SharedName::operator=(const SharedName& other) {
    if (entry_ == other.entry_) return *this;
    ++other.entry_->holders;
    Release();
    entry_ = other.entry_;
    return *this;
}

SharedName& SharedName::operator=(std::string_view text) {
    if (text == entry_->text) return *this;
    Entry* next = Acquire(text);
    Release();
    entry_ = next;
    return *this;
}

std::size_t SharedName::CountHeld() {
    return Table<Entry>().size();
}

SharedName::Entry* SharedName::Acquire(std::string_view text) {
    auto& table = Table<Entry>();
    auto found = table.find(text);
    if (found != table.end()) {
        ++found->second->holders;
        return found->second;
    }
    auto* entry = new Entry{std::string(text), 1};
    table.emplace(entry->text, entry);
    return entry;
}

void SharedName::Release() {
    if (--entry_->holders > 0) return;
    Table<Entry>().erase(entry_->text);
    delete entry_;
}

}  // namespace engine
