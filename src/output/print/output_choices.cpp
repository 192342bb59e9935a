#include "output/print/output_choices.h"

#include <iterator>

namespace vx {
namespace {

constexpr const char* kPrinterDevices[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};

// Negative stored values are as far beyond the last choice as the choice
// field, which takes them unsigned, sees them.
template <class Index>
std::uint32_t lastAtMost(Index index, std::size_t count) {
    const auto last = static_cast<std::uint32_t>(count - 1);
    const auto value = static_cast<std::uint32_t>(index);
    return value < last ? value : last;
}

}  // namespace

const char* printerDevice(std::int32_t port) { return kPrinterDevices[lastAtMost(port, std::size(kPrinterDevices))]; }

OutputInput outputInput(std::uint8_t index) {
    return static_cast<OutputInput>(lastAtMost(index, std::size(kInputChoices)));
}

OutputTarget outputTarget(std::uint8_t index) {
    return static_cast<OutputTarget>(lastAtMost(index, std::size(kTargetChoices)));
}

OutputLayout outputLayout(std::uint8_t index) {
    return static_cast<OutputLayout>(lastAtMost(index, std::size(kLayoutChoices)));
}

std::uint32_t spacingLines(std::int32_t spacing) { return lastAtMost(spacing, std::size(kSpacingChoices)); }

}  // namespace vx
