// The rows of a settings dialog: each a label and a field. The current row's
// label is lit while its field edits; Up and Down move between the rows,
// from the first to the last and back round.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "base/memory.h"
#include "ui/field.h"
#include "ui/surface.h"

namespace vx {

class FieldRows {
public:
    explicit FieldRows(Surface& window) : window_(window) {}

    // Draws the label and the field as they look when not current.
    void add(const char* label, std::int32_t labelX, std::int32_t y, std::unique_ptr<Field> field);

    // Edits from the first row until one of the leaving keys comes back
    // from a field, and gives that key. The field it came from is redrawn.
    // F1 shows the help topic, when one is named.
    KeyCode run(std::initializer_list<KeyCode> leavingKeys, const char* helpTopic = nullptr);

    Field& field(std::size_t row) const { return *rows_[row].field; }

private:
    struct Row {
        const char* label;
        std::int32_t labelX;
        std::int32_t y;
        std::unique_ptr<Field> field;
    };

    void drawLabel(const Row& row, Attribute attribute);

    Surface& window_;
    BudgetVector<Row> rows_;
};

}  // namespace vx
