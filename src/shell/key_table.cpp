#include "shell/key_table.h"

namespace vx {

const KeyCommand* findCommand(KeyTable table, KeyCode key) {
    for (const KeyCommand& row : table)
        if (row.key == key) return &row;
    return nullptr;
}

}  // namespace vx
