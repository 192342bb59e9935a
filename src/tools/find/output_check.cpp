#include "tools/find/output_check.h"

namespace vx::find {

bool outputWritten(std::FILE* out, std::FILE* errors) {
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    std::fprintf(errors, "vorlaxen-find: cannot write the output\n");
    return false;
}

}  // namespace vx::find
