/*
 * Reads and writes the screen size held by the running InputModule, with ScreenSize's own defaults
 * standing in when there is none.
 */
#include "engine/input/screen.h"

#include "engine/input/input_module.h"

namespace engine {

int Screen::Width() {
    InputModule* input = InputModule::Find();
    return input ? input->Screen().width : ScreenSize{}.width;
}

int Screen::Height() {
    InputModule* input = InputModule::Find();
    return input ? input->Screen().height : ScreenSize{}.height;
}

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects both, so the previous size stays whole.
    if (width <= 0 || height <= 0) return;
    if (InputModule* input = InputModule::Find()) input->SetScreen({width, height});
}

}  // namespace engine
