// Help: a window over the screen showing one topic of the help file
// vorlaxen.hlp beside the program. Topics are named after the keys they
// explain; pressing a key shows its topic, Esc closes help.
//
// The file is plain text. A line starting with "//" is a topic header, the
// rest of the line the topic's name (matched exactly); the lines after it,
// up to the next header, are the topic's text. A tab shows as four spaces.
#pragma once

#include <span>
#include <string_view>

#include "base/memory.h"
#include "base/platform/console_keys.h"
#include "ui/surface.h"

namespace vx {

inline constexpr std::uint32_t kHelpLineCapacity = 100;  // 99 characters and the NUL

// The topic that the key shows while help is open; null for a key that
// shows none.
const char* helpTopicForKey(KeyCode key);

// Every line of the help file under the DOS program directory, CR bytes
// dropped, a line longer than 99 characters going on as the next line. A
// missing file gives none (and is named as missing at exit).
BudgetVector<BudgetString> readHelpLines(std::string_view programDirectory);

// Clears the window, draws its frame and heading, and shows as much of the
// topic as fits: the window's height less 4 lines, each cut at the inside
// of the frame. A topic the lines do not hold shows nothing below the
// heading.
void showHelpTopic(std::string_view topicName, Surface& window, std::span<const BudgetString> lines);
// The same from the topic's line firstLine (0 = its first) on; gives how
// many lines the topic has.
std::size_t showHelpTopic(std::string_view topicName, Surface& window, std::span<const BudgetString> lines,
                          std::size_t firstLine);

// Runs help from the start topic until Esc; the screen is put back as it
// was. The window takes the screen's height (22 rows on 25); a topic
// longer than it scrolls with Up and Down, and with PgUp and PgDn, which
// otherwise show their own topic.
void showHelp(Surface& screen, std::string_view programDirectory, std::string_view startTopic);

}  // namespace vx
