// The readers the fuzz targets drive, one function each (see fuzz_readers.h).
#pragma once

#include <string_view>

namespace velkar_fuzz {

// Object trees: scene files, templates and level layouts (a layout is a template).
void ReadScene(std::string_view input);
void ReadTemplate(std::string_view input);
// Resources and assets named by path in content.
void ReadSettings(std::string_view input);
void ReadPointerTimeline(std::string_view input);
void ReadMesh(std::string_view input);
void ReadMaterial(std::string_view input);
void ReadAnimationClip(std::string_view input);
void ReadAnimatorController(std::string_view input);
// Decoders of binary files.
void ReadFont(std::string_view input);
void ReadImage(std::string_view input);
void ReadSound(std::string_view input);
// Stored values.
void ReadEngineJson(std::string_view input);
void ReadLibraryJson(std::string_view input);
void ReadStoredValues(std::string_view input);
// The game's command line, one argument per NUL-separated part.
void ReadCommandLine(std::string_view input);

}  // namespace velkar_fuzz
