#include "engine/core/heap_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#endif

namespace engine {

void TuneHeapForLevels() {
#if defined(__GLIBC__)
    // glibc serves a block of 128 KiB or more with a mapping of its own and gives it back to the
    // system when it is freed; it raises that bound by itself only once such a block has been
    // freed. Reading a long level makes a few such blocks (its file's text, its parsed document:
    // megabytes) and frees them as soon as the level is read, and everything the level makes
    // after that (its colliders joining physics, its first frame) then touches fresh pages while
    // the freed ones went back: a page touched for the first time costs about two microseconds on
    // the machines we measure. Blocks up to the library's own top value for the bound (32 MiB on
    // 64-bit systems) come from the heap from the start, so what is freed is reused; the heap's
    // free top is still given back as before.
    //
    // A bound given to the library itself (GLIBC_TUNABLES=glibc.malloc.mmap_threshold=N) is
    // kept: under valgrind, whose heap cannot grow past a few megabytes, the default one is
    // what lets a long level be profiled.
    static const bool tuned = [] {
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        if (!tunables || !std::strstr(tunables, "glibc.malloc.mmap_threshold"))
            mallopt(M_MMAP_THRESHOLD, 32 << 20);
        return true;
    }();
    (void)tuned;
#endif
}

}  // namespace engine
