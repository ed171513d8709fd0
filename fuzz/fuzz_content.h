// The game's engine as the readers meet it, made once per process: headless, silent, with a
// content folder that holds the game's own content (linked, so references to shipped
// templates, materials and clips resolve); an input is written beside the files of its kind.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace velkar_fuzz {

class FuzzContent {
public:
    static FuzzContent& Instance();

    engine::Engine& Engine() { return *engine_; }
    // Writes the input to the content folder under `relative` ("materials/FuzzInput.json") and returns
    // the path content readers name it by (the same, relative to the content folder).
    const std::string& Put(const std::string& relative, std::string_view bytes);
    // The file's full path.
    std::string FullPath(const std::string& relative) const;
    // A scratch folder of this process for readers that need one (a data folder).
    const std::string& Scratch() const { return scratch_; }

private:
    FuzzContent();
    ~FuzzContent() = delete;  // lives until the process ends: libFuzzer never returns

    std::string root_;
    std::string scratch_;
    std::string lastPut_;
    engine::Engine* engine_ = nullptr;
};

}  // namespace velkar_fuzz
