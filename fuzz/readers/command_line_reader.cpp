// The game's command line: the input is its arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "fuzz_content.h"
#include "readers/readers.h"

namespace velkar_fuzz {

void ReadCommandLine(std::string_view input) {
    FuzzContent::Instance();
    // Arguments begin at index 1, behind the program name. The input "a", NUL, NUL, "b" gives "a",
    // an empty argument and "b".
    std::vector<std::string> arguments{"velkar"};
    while (true) {
        const std::size_t end = input.find('\0');
        arguments.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    std::vector<char*> argv;
    // Pointers are taken only after the vector has stopped growing, because a reallocation could
    // move the strings and leave them dangling.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    Velkar::LaunchOptions options;
    Velkar::ParseLaunchOptions(static_cast<int>(arguments.size()), argv.data(), options);
}

}  // namespace velkar_fuzz
