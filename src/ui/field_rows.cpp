#include "ui/field_rows.h"

#include <algorithm>

#include "ui/context_help.h"

namespace vx {

void FieldRows::add(const char* label, std::int32_t labelX, std::int32_t y, std::unique_ptr<Field> field) {
    rows_.push_back(Row{label, labelX, y, std::move(field)});
    drawLabel(rows_.back(), attr::kLabel);
    rows_.back().field->display();
}

void FieldRows::drawLabel(const Row& row, Attribute attribute) {
    window_.drawText(row.label, row.labelX, row.y, attribute);
}

KeyCode FieldRows::run(std::initializer_list<KeyCode> leavingKeys, const char* helpTopic) {
    if (rows_.empty()) return key::kNone;
    std::size_t current = 0;
    for (;;) {
        Row& row = rows_[current];
        drawLabel(row, attr::kHeading);
        const KeyCode key = row.field->edit(true);
        if (helpTopic != nullptr && helpOnF1(key, helpTopic)) continue;
        if (std::find(leavingKeys.begin(), leavingKeys.end(), key) != leavingKeys.end()) {
            row.field->display();
            return key;
        }
        if (key != key::kUp && key != key::kDown) continue;
        drawLabel(row, attr::kLabel);
        row.field->display();
        current = key == key::kUp ? (current + rows_.size() - 1) % rows_.size() : (current + 1) % rows_.size();
    }
}

}  // namespace vx
