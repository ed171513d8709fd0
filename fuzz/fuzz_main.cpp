// One libFuzzer program: VELKAR_FUZZ_TARGET names its reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader is looked up on the first input only and kept. An unknown name aborts there,
    // before a null pointer could be called.
    static const velkar_fuzz::Reader read = [] {
        velkar_fuzz::Reader found = velkar_fuzz::FindReader(VELKAR_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "no fuzz reader named %s\n", VELKAR_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    read(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
