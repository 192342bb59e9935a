#include "shell/sic_completion.h"

namespace vx {

std::optional<std::string> completeSicCode(std::string_view typed, std::string_view sicCodes) {
    if (typed.empty()) return std::nullopt;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = sicCodes.find(typed, from);
        if (at == std::string_view::npos) return std::nullopt;
        if (at == 0 || sicCodes[at - 1] == ',') {
            const std::size_t end = sicCodes.find(',', at);
            return std::string(sicCodes.substr(at, end == std::string_view::npos ? end : end - at));
        }
        from = at + typed.size();
    }
}

}  // namespace vx
