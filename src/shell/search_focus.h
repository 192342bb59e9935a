// Which box of the search screen takes the keys, and whether the form has
// been edited since it was last searched: a Tab from an edited form
// searches before the list takes the focus.
#pragma once

#include <cstdint>

namespace vx {

enum class Focus : std::uint8_t { Form, List };

class SearchFocus {
public:
    Focus current() const { return current_; }
    bool inForm() const { return current_ == Focus::Form; }
    bool inList() const { return current_ == Focus::List; }
    void toForm() { current_ = Focus::Form; }
    void toList() { current_ = Focus::List; }

    bool formChanged() const { return formChanged_; }
    void markFormChanged() { formChanged_ = true; }
    void markFormSearched() { formChanged_ = false; }

private:
    Focus current_ = Focus::Form;
    bool formChanged_ = true;
};

}  // namespace vx
