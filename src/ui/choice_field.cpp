#include "ui/choice_field.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "ui/keyboard.h"

namespace vx {

ChoiceField::ChoiceField(std::unique_ptr<WindowSurface> window, Attribute normalAttr, Attribute editAttr,
                         std::span<const char* const> choices, std::uint32_t initialChoice)
    : Field(std::move(window)), normalAttr_(normalAttr), editAttr_(editAttr) {
    for (const char* choice : choices) choices_.emplace_back(choice);
    index_ = choices_.empty() ? 0 : std::min(initialChoice, choiceCount() - 1);
}

void ChoiceField::drawCurrent(Attribute attribute) {
    if (choices_.empty()) return;
    window_->drawText(choices_[index_].c_str(), 0, 0, attribute);
}

KeyCode ChoiceField::edit(bool loop) {
    for (;;) {
        if (lastDrawn_ != index_) {
            // A shorter text must not leave the end of a longer one behind.
            window_->clear(attr::kBlack);
            lastDrawn_ = index_;
        }
        drawCurrent(editAttr_);

        KeyCode key = readKey(loop);
        const std::uint32_t count = choiceCount();
        if (count == 0) return key;
        if (key == key::kLeft)
            index_ = (index_ + count - 1) % count;
        else if (key == key::kRight || key == key::kSpace)
            index_ = (index_ + 1) % count;
        else
            return key;
        if (!loop) return key;
    }
}

std::string ChoiceField::getText() const { return std::to_string(index_); }

void ChoiceField::setText(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Saturate rather than wrap: a huge number selects the last choice.
        value = value > 100000000u ? 1000000000u : value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    setIndex(value);
}

void ChoiceField::display() {
    window_->clear(attr::kBlack);
    drawCurrent(normalAttr_);
}

void ChoiceField::setIndex(std::uint32_t index) {
    index_ = choices_.empty() ? 0 : std::min(index, choiceCount() - 1);
    display();
}

}  // namespace vx
