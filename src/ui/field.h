// One-line form fields. Each field draws itself in a one-row window it owns.
// edit handles the editing keys itself and gives every other key back, so
// Enter, Esc, moving between rows and the function keys stay with the form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/memory.h"
#include "base/platform/console_keys.h"
#include "ui/surface.h"

namespace vx {

class Field : public Budgeted {
public:
    explicit Field(std::unique_ptr<WindowSurface> window) : window_(std::move(window)) {}
    virtual ~Field() = default;  // the window goes with the field
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // loop true: edits until a key the field does not handle arrives and
    // returns it. loop false: handles at most one waiting key without
    // waiting and returns it (0 when none was waiting).
    virtual KeyCode edit(bool loop) = 0;
    virtual std::string getText() const = 0;
    virtual void setText(std::string_view text) = 0;
    // Draws the field as it looks when not being edited, cursor hidden.
    virtual void display() = 0;

    WindowSurface& window() const { return *window_; }

protected:
    std::unique_ptr<WindowSurface> window_;
};

}  // namespace vx
