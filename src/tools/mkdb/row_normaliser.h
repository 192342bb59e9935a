// One input row brought to what a database stores: its fields taken from
// the columns the header named, folded to stored letters and trimmed, the
// name joined from its parts, the address split, and the state, postal
// code, telephone number and kind written as the databases write them.
// The result is a row of the builder's own columns (kColumns), for
// parseListing to check against the format.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdb/input_layout.h"

namespace vx::mkdb {

struct NormalisedRow {
    enum class Outcome { Ready, Rejected, InvalidUtf8 };
    Outcome outcome = Outcome::Ready;
    std::string reason;    // why it was rejected, or which bytes are not UTF-8
    bool changed = false;  // a field was folded, split or rewritten
    std::string changes;   // what changed, when the layout notes changes
};

class RowNormaliser {
public:
    explicit RowNormaliser(const InputLayout& layout) : layout_(layout) {}

    // Fills row with the kColumnCount columns of a listing from the input
    // row's fields.
    NormalisedRow normalise(const std::vector<std::string>& fields, std::vector<std::string>& row);

private:
    const std::string& text(Field field) const { return texts_[static_cast<std::size_t>(field)]; }
    // The field's bytes as the input holds them (empty without a column),
    // and the same as UTF-8 between quotes, for the report.
    std::string_view bytes(Field field) const;
    std::string raw(Field field) const;
    // Folds each field that has a column into texts_.
    bool foldFields(const std::vector<std::string>& fields, NormalisedRow& result);
    // Marks the row changed; what changed is put into words only for a
    // report, as most rows of most files change somewhere.
    template <class Describe>
    void note(NormalisedRow& result, Describe describe) {
        result.changed = true;
        if (layout_.noteChanges) {
            result.changes += result.changes.empty() ? "" : "; ";
            result.changes += describe();
        }
    }
    // The same for one field that became another text.
    void noteRewrite(NormalisedRow& result, Field field, const std::string& became);
    void takeName(NormalisedRow& result, std::vector<std::string>& row);
    void takeAddress(NormalisedRow& result, std::vector<std::string>& row);
    void takePlace(NormalisedRow& result, std::vector<std::string>& row);
    bool takePhone(NormalisedRow& result, std::vector<std::string>& row);
    void takeCodes(NormalisedRow& result, std::vector<std::string>& row);

    const InputLayout& layout_;
    const std::vector<std::string>* fields_ = nullptr;
    std::array<std::string, kFieldCount> texts_;
};

}  // namespace vx::mkdb
