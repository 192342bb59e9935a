// The "Print/Export/Count Records" dialog: what to output, where to and in
// which layout. Its choices are kept in the settings file.
#pragma once

#include "output/settings/program_settings.h"
#include "ui/surface.h"

namespace vx {

// True when the user left with F3 (output now), false with Escape. The
// choices are stored and the settings file saved either way.
bool runOutputDialog(ProgramSettings& settings, Surface& screen);

}  // namespace vx
