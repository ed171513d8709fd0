// An object's name, held once for every object of the same name: a level names thousands of
// objects with a few words ("Enemy", "Model"), and each would otherwise hold its own text.
// A name stays in the game's one table of names while an object holds it. Objects live on the
// game's thread, and so do their names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class SharedName {
public:
    explicit SharedName(std::string_view text);
    SharedName(const SharedName& other) : entry_(other.entry_) { ++entry_->holders; }
    SharedName& operator=(const SharedName& other);
    SharedName& operator=(std::string_view text);
    ~SharedName() { Release(); }

    const std::string& Text() const { return entry_->text; }

    // How many different names are held now (for tests).
    static std::size_t CountHeld();

private:
    struct Entry {
        std::string text;
        std::size_t holders = 0;
    };
    static Entry* Acquire(std::string_view text);
    void Release();

    Entry* entry_;
};

}  // namespace engine
