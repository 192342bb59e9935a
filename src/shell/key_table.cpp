#include "shell/key_table.h"

#include "base/platform/key_alternatives.h"
#include "base/platform/key_names.h"

namespace vx {

const KeyCommand* findCommand(KeyTable table, KeyCode key) {
    for (const KeyCommand& row : table)
        if (row.key == key) return &row;
    return nullptr;
}

std::vector<std::string> keyHelpLines(KeyTable table) {
    std::vector<std::string> lines;
    for (const KeyCommand& row : table) {
        if (row.help == nullptr) continue;
        std::string line = platform::keyName(row.key);
        for (const platform::KeyAlternative& alternative : platform::keyAlternatives())
            if (alternative.meant == row.key) line += std::string(" (") + alternative.typed + ")";
        lines.push_back(line + "  " + row.help);
    }
    return lines;
}

}  // namespace vx
