// A choice field: cycles through a fixed list of texts with Left, Right and
// Space. Its text is the current choice's index in decimal.
#pragma once

#include <span>

#include "ui/field.h"

namespace vx {

class ChoiceField : public Field {
public:
    ChoiceField(std::unique_ptr<WindowSurface> window, Attribute normalAttr, Attribute editAttr,
                std::span<const char* const> choices, std::uint32_t initialChoice);

    KeyCode edit(bool loop) override;
    std::string getText() const override;
    // Selects the choice numbered by the text's leading digits (0 without any).
    void setText(std::string_view text) override;
    void display() override;

    virtual std::uint32_t getIndex() const { return index_; }
    // Selects the choice (the last one when index is past the end) and
    // displays it.
    virtual void setIndex(std::uint32_t index);
    std::uint32_t choiceCount() const { return static_cast<std::uint32_t>(choices_.size()); }

private:
    Attribute normalAttr_;
    Attribute editAttr_;
    BudgetVector<BudgetString> choices_;
    std::uint32_t index_ = 0;
    std::int64_t lastDrawn_ = -1;

    void drawCurrent(Attribute attribute);
};

}  // namespace vx
