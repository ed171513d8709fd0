// Every reader of outside input, as a function of one input's bytes, shared by the libFuzzer
// targets (one program per reader) and by the regression test that replays the inputs once
// found to break a reader.
//
// A reader returns normally whether it accepts the input or refuses it with its own error
// (a content file's ContentError, a JSON client's error, a command line's exit code). Anything
// else, a crash, a leak, undefined behaviour or any other exception, is a fault of the game.
#pragma once

#include <string_view>
#include <vector>

namespace velkar_fuzz {

using Reader = void (*)(std::string_view input);

struct NamedReader {
    const char* name;
    Reader read;
};

const std::vector<NamedReader>& Readers();
// Null when no reader has that name.
Reader FindReader(std::string_view name);

}  // namespace velkar_fuzz
