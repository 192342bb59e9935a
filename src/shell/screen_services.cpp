#include "shell/screen_services.h"

namespace vx {

ScreenServices& screenServices() {
    static ScreenServices services;
    return services;
}

}  // namespace vx
