// The choices of the print/export/count dialog, by the index the settings
// keep: what is output, where it goes, which layout and how much space
// follows each listing. A stored index beyond the last choice counts as the
// last choice, as the dialog shows it.
#pragma once

#include <cstdint>

namespace vx {

enum class OutputInput : std::uint8_t { Tagged = 0, AllMatching = 1, Highlighted = 2 };
enum class OutputTarget : std::uint8_t { Printer = 0, FileCreate = 1, FileAppend = 2, CountOnly = 3 };
enum class OutputLayout : std::uint8_t {
    Galley = 0,
    MailingLabel = 1,
    DelimitedAscii = 2,
    BusinessCard = 3,
    FixedLength = 4,
};

inline constexpr const char* kInputChoices[] = {"Tagged Entries", "All Matching Entries", "Highlighted Entry"};
inline constexpr const char* kTargetChoices[] = {"Printer", "File (Create)", "File (Append)", "Count Only"};
inline constexpr const char* kPortChoices[] = {"LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:", "COM3:", "COM4:"};
inline constexpr const char* kLayoutChoices[] = {"Galley", "Mailing Label", "Delimited ASCII", "Business Card",
                                                 "Fixed Length (142)"};
inline constexpr const char* kSpacingChoices[] = {"Single", "Double", "3", "4", "5", "6", "7", "8", "9"};

// The device a printer port index prints to: "LPT1" .. "COM4".
const char* printerDevice(std::int32_t port);

OutputInput outputInput(std::uint8_t index);
OutputTarget outputTarget(std::uint8_t index);
OutputLayout outputLayout(std::uint8_t index);
// The number of empty lines after each listing: 0 for "Single" up to 8.
std::uint32_t spacingLines(std::int32_t spacing);

}  // namespace vx
