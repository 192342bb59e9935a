#include "base/logical_names.h"

namespace vx {

void initFiles() {}
void shutdownFiles() {}

}  // namespace vx
