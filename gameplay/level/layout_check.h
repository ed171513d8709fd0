// What makes a layout playable, checked before anything of it is built: a Level on its root,
// a first road, a chain of roads that each have a shape and end, and a final point.
#pragma once

namespace engine {
class Template;
}

namespace Velkar {

// Reads the layout if it was not read yet; throws ContentError naming the layout's file, the
// object and the field at fault.
void CheckLayout(const engine::Template& layout);

}  // namespace Velkar
