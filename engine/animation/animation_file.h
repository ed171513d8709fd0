// Reading an animation content file (a clip or a controller) into its reflected record.
#pragma once

#include <string>

#include "engine/core/reflection.h"

namespace engine::animation_detail {

// `path` is relative to the content folder, with or without ".json". Returns the file's full
// path (for messages). Throws ContentError naming the file and the field.
std::string ReadAnimationFile(const std::string& path, const TypeInfo& type, void* record);

}  // namespace engine::animation_detail
