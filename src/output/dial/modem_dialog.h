// The "Configure Modem/Dialing" dialog: the modem port, the three dialling
// patterns, the user's own area code and the exchanges that are local.
#pragma once

#include "output/settings/program_settings.h"
#include "ui/surface.h"

namespace vx {

// Edits the dialling settings until Escape, then saves them.
void runModemDialog(ProgramSettings& settings, Surface& screen);

}  // namespace vx
