// A text field: a fixed-capacity line of text with insert or overwrite
// editing, horizontal scrolling, an optional set of allowed characters,
// optional upper-casing and optional masking (each character shown as '*').
#pragma once

#include "ui/field.h"

namespace vx {

// Insert (true) or overwrite, shared by every text field and toggled by Ins
// in any of them; it keeps its value for the whole run.
extern bool insertMode;

class TextField : public Field {
public:
    struct Options {
        Attribute normalAttr = attr::kLabel;
        Attribute editAttr = attr::kEditing;
        std::uint32_t maxLength = 1;
        std::string_view allowed;  // empty: every printable character
        std::string_view initialText;
        bool upperCase = false;
        bool masked = false;
        // A letter with an accent or another Latin letter (a code page 437
        // character above 0x7F) is typed as the letters it folds to
        // (É -> E, ß -> SS), as the databases store names.
        bool foldLatin = false;
    };

    TextField(std::unique_ptr<WindowSurface> window, const Options& options);

    KeyCode edit(bool loop) override;
    // Waits for one key and handles it when it is an editing key; gives the
    // key back either way, so that a caller can react to every change of
    // the text as it is typed.
    KeyCode editOneKey();
    // The text without its trailing spaces.
    std::string getText() const override;
    void setText(std::string_view text) override;
    void display() override;

    std::uint32_t cursor() const { return cursor_; }
    std::uint32_t scroll() const { return scroll_; }
    std::uint32_t maxLength() const { return maxLength_; }

private:
    BudgetString buffer_;  // always maxLength characters, padded with spaces
    BudgetString allowed_;
    std::uint32_t windowWidth_;
    std::uint32_t maxLength_;
    std::uint32_t scroll_ = 0;
    std::uint32_t cursor_ = 0;
    std::uint32_t visibleWidth_;
    Attribute normalAttr_;
    Attribute editAttr_;
    bool upperCase_;
    bool masked_;
    bool foldLatin_;

    // Draws the text and the cursor as they are being edited, then reads a
    // key (waiting or not).
    KeyCode showAndReadKey(bool wait);
    // Returns false when the key is not an editing key (it goes back to the
    // caller).
    bool handleKey(KeyCode& key);
    bool typeCharacter(KeyCode& key);
    bool typeFolded(KeyCode key);
    // Whether the field takes the character (upper-cased when it
    // upper-cases), and putting it in at the cursor.
    bool accepts(char character) const;
    void place(char character);
    void deleteAtCursor();
    void fill(std::string_view text);
    // The text without its padding: up to the last non-space character.
    std::uint32_t textLength() const;
    // Where End puts the cursor: after the text, within the buffer.
    std::uint32_t endOfText() const;
    void drawVisible(Attribute attribute);
};

}  // namespace vx
