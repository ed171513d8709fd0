// How the C library's heap serves the engine's large, short-lived blocks.
#pragma once

namespace engine {

// Once per process, before the first level is read; the engine calls it as it starts.
void TuneHeapForLevels();

}  // namespace engine
