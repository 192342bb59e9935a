#include "ui/text_field.h"

#include <algorithm>

#include "base/latin_folding.h"
#include "base/strings.h"
#include "ui/keyboard.h"

namespace vx {

bool insertMode = true;

TextField::TextField(std::unique_ptr<WindowSurface> window, const Options& options)
    : Field(std::move(window)),
      allowed_(options.allowed),
      windowWidth_(window_->width()),
      maxLength_(std::max<std::uint32_t>(options.maxLength, 1)),
      visibleWidth_(std::min(maxLength_, windowWidth_)),
      normalAttr_(options.normalAttr),
      editAttr_(options.editAttr),
      upperCase_(options.upperCase),
      masked_(options.masked),
      foldLatin_(options.foldLatin) {
    fill(options.initialText);
}

void TextField::fill(std::string_view text) {
    buffer_.assign(maxLength_, ' ');
    buffer_.replace(0, std::min<std::size_t>(text.size(), maxLength_), text.substr(0, maxLength_));
    cursor_ = scroll_ = 0;
}

std::uint32_t TextField::textLength() const {
    std::size_t last = buffer_.find_last_not_of(' ');
    return last == BudgetString::npos ? 0 : static_cast<std::uint32_t>(last + 1);
}

std::uint32_t TextField::endOfText() const { return std::min(textLength(), maxLength_ - 1); }

void TextField::drawVisible(Attribute attribute) {
    std::uint32_t count = std::min(visibleWidth_, maxLength_ - std::min(scroll_, maxLength_));
    if (!masked_) {
        window_->writeCells(buffer_.data() + scroll_, count, 0, 0, attribute);
        return;
    }
    // Asterisks up to the last non-space character, spaces after it.
    const std::uint32_t shown = textLength();
    BudgetString hidden(count, ' ');
    for (std::uint32_t i = 0; i < count; ++i)
        if (scroll_ + i < shown) hidden[i] = '*';
    window_->writeCells(hidden.data(), count, 0, 0, attribute);
}

KeyCode TextField::showAndReadKey(bool wait) {
    if (cursor_ < scroll_) scroll_ = cursor_;
    if (cursor_ - scroll_ >= windowWidth_) scroll_ = cursor_ - windowWidth_ + 1;
    drawVisible(editAttr_);
    window_->setCursorShape(insertMode ? CursorShape::Underline : CursorShape::Block);
    window_->setCursorPos(static_cast<std::int32_t>(cursor_ - scroll_), 0);
    return readKey(wait);
}

KeyCode TextField::edit(bool loop) {
    for (;;) {
        KeyCode key = showAndReadKey(loop);
        if (!handleKey(key) || !loop) return key;
    }
}

KeyCode TextField::editOneKey() {
    KeyCode key = showAndReadKey(true);
    handleKey(key);
    return key;
}

bool TextField::handleKey(KeyCode& key) {
    switch (key) {
    case key::kRight: cursor_ = std::min(cursor_ + 1, maxLength_ - 1); return true;
    case key::kLeft:
        if (cursor_ > 0) --cursor_;
        return true;
    case key::kHome: cursor_ = scroll_ = 0; return true;
    case key::kEnd: cursor_ = endOfText(); return true;
    case key::kInsert: insertMode = !insertMode; return true;
    case key::kDelete: deleteAtCursor(); return true;
    case key::kBackspace:
        if (cursor_ > 0) {
            --cursor_;
            deleteAtCursor();
        }
        return true;
    default:
        if (key::isPrintable(key)) return typeCharacter(key);
        if (foldLatin_ && key > 0x7F && key <= 0xFF) return typeFolded(key);
        return false;
    }
}

// The character is tested against the allowed set after upper-casing, and
// a refused one goes back to the caller in its upper-cased form.
bool TextField::typeCharacter(KeyCode& key) {
    char character = static_cast<char>(key);
    if (upperCase_ && upperAscii(character) != character) {
        character = upperAscii(character);
        key = static_cast<KeyCode>(static_cast<unsigned char>(character));
    }
    if (!accepts(character)) return false;
    place(character);
    return true;
}

// All the letters or none: a key whose folding the field refuses in part
// goes back to the caller as it came.
bool TextField::typeFolded(KeyCode key) {
    const FoldedText folded = foldLatinCp437(std::string(1, static_cast<char>(key)));
    if (!folded.ok() || folded.text.empty()) return false;
    for (char c : folded.text) {
        if (!accepts(upperCase_ ? upperAscii(c) : c)) return false;
    }
    for (char c : folded.text) place(upperCase_ ? upperAscii(c) : c);
    return true;
}

bool TextField::accepts(char character) const {
    return allowed_.empty() || allowed_.find(character) != BudgetString::npos;
}

void TextField::place(char character) {
    if (insertMode) {
        // The last character of the buffer is pushed out.
        buffer_.insert(cursor_, 1, character);
        buffer_.pop_back();
    } else {
        buffer_[cursor_] = character;
    }
    cursor_ = std::min(cursor_ + 1, maxLength_ - 1);
}

void TextField::deleteAtCursor() {
    buffer_.erase(cursor_, 1);
    buffer_.push_back(' ');
}

std::string TextField::getText() const { return std::string(buffer_.data(), textLength()); }

void TextField::setText(std::string_view text) {
    fill(text);
    drawVisible(normalAttr_);
    window_->setCursorShape(CursorShape::Hidden);
    cursor_ = endOfText();  // the next edit starts at the end of the text
}

void TextField::display() {
    drawVisible(normalAttr_);
    window_->setCursorShape(CursorShape::Hidden);
}

}  // namespace vx
