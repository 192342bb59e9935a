// Print, export and count (F3, Alt-F3) and modem dialling (F2, Alt-F2), put
// into the search screen's services.
#pragma once

#include "shell/screen_services.h"

namespace vx {

void installOutputServices(ScreenServices& services);

}  // namespace vx
