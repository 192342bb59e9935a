#include "shell/lookup_table.h"

#include <cstring>

#include "base/data_files.h"
#include "base/strings.h"

namespace vx {
namespace {

constexpr std::uint32_t kStreamBuffer = 4096;

// The text from `from` up to the next quote or the end of the line, cut to
// the field length; `from` moves past the closing quote.
BudgetString quotedField(std::string_view line, std::size_t& from) {
    std::size_t close = line.find('"', from);
    std::size_t end = close == std::string_view::npos ? line.size() : close;
    std::string_view field = line.substr(from, end - from).substr(0, LookupTable::kFieldLength);
    from = close == std::string_view::npos ? line.size() : close + 1;
    return BudgetString(field);
}

bool beginsWithNoCase(std::string_view text, std::string_view pattern) {
    return pattern.size() <= text.size() && compareNoCase(text.data(), pattern.data(), pattern.size()) == 0;
}

}  // namespace

std::optional<LookupEntry> parseLookupLine(std::string_view line) {
    std::size_t open = line.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t at = open + 1;
    LookupEntry entry;
    entry.code = quotedField(line, at);
    std::size_t textOpen = line.find('"', at);
    if (textOpen != std::string_view::npos) {
        at = textOpen + 1;
        entry.text = quotedField(line, at);
    }
    return entry;
}

std::unique_ptr<LookupTable> LookupTable::load(std::string_view dosPath) {
    std::unique_ptr<ByteStream> stream = openDataFile(dosPath, kStreamBuffer);
    return read(*stream);
}

std::unique_ptr<LookupTable> LookupTable::read(ByteStream& stream) {
    auto table = std::make_unique<LookupTable>();
    char line[kLineCapacity];
    while (!stream.atEnd()) {
        stream.readLine(line, kLineCapacity);
        if (std::optional<LookupEntry> entry = parseLookupLine(line)) table->entries_.push_back(std::move(*entry));
    }
    table->entries_.shrink_to_fit();
    table->filtered_.reserve(table->entries_.size());
    return table;
}

// Two passes over the table: a typed code (or its start) then puts that code
// at the top, above the entries that only mention the text somewhere.
std::uint32_t LookupTable::filter(std::string_view pattern) {
    filtered_.clear();
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (beginsWithNoCase(entries_[i].code, pattern)) filtered_.push_back(i);
    if (pattern.empty()) return filteredCount();
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const LookupEntry& entry = entries_[i];
        if (beginsWithNoCase(entry.code, pattern)) continue;  // listed already
        if (findNoCase(entry.code, pattern) || findNoCase(entry.text, pattern)) filtered_.push_back(i);
    }
    return filteredCount();
}

std::string_view LookupTable::codeAt(std::uint32_t i) const {
    return i < filtered_.size() ? std::string_view(entries_[filtered_[i]].code) : std::string_view();
}

std::string_view LookupTable::textAt(std::uint32_t i) const {
    return i < filtered_.size() ? std::string_view(entries_[filtered_[i]].text) : std::string_view();
}

}  // namespace vx
