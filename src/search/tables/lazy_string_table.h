// A table of a database that opens its file when it is first asked for an
// entry, so that a search that never reads the table never opens it. Its
// size is known before that: the information file gives it, and the layout
// of the listings is made from it when the database is opened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "search/tables/string_table.h"

namespace vx {

class LazyStringTable : public StringTable {
public:
    // The opener gives the table read from its file; a file that cannot be
    // read gives an empty table (its owner notes why).
    using Opener = std::function<std::unique_ptr<StringTable>()>;

    LazyStringTable(std::int32_t lastIndex, Opener opener);
    ~LazyStringTable() override;

    std::int32_t find(std::string_view key, std::int32_t& first, std::int32_t& last) override;
    const char* get(std::int32_t index) override;
    std::span<const unsigned char> entry(std::int32_t index) override;
    // The information file's figure until the file is opened, the file's
    // own after.
    std::int32_t lastIndex() const override { return opened_ ? opened_->lastIndex() : lastIndex_; }
    // What the table opened now offers: threads that decode read every
    // table, so there is nothing left to save by waiting.
    StringTable* sharedForReading() override { return open().sharedForReading(); }

    // Opens the file now, if it is not open yet.
    StringTable& open();
    bool isOpen() const { return opened_ != nullptr; }

private:
    std::int32_t lastIndex_;
    Opener opener_;
    std::unique_ptr<StringTable> opened_;
};

}  // namespace vx
