// Information files: a small keyed store of byte values filed under pairs of
// 16-bit numbers, loaded whole and saved whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/memory.h"

namespace vx {

class InfoFile : public Budgeted {
public:
    struct Entry {
        std::uint16_t section;
        std::uint16_t item;
        BudgetVector<unsigned char> data;
    };

    // Loads the file under the logical name; no name gives an empty store.
    explicit InfoFile(std::optional<std::string> logicalName = std::nullopt);

    // The value's bytes, or an empty span when absent (check with has()).
    std::span<const unsigned char> find(std::uint16_t section, std::uint16_t item) const;
    bool has(std::uint16_t section, std::uint16_t item) const;
    std::uint32_t getNumber(std::uint16_t section, std::uint16_t item, std::uint32_t fallback) const;
    // The stored text (without its NUL), or nullopt.
    std::optional<std::string> getString(std::uint16_t section, std::uint16_t item) const;

    void put(std::uint16_t section, std::uint16_t item, std::span<const unsigned char> bytes);
    void setNumber(std::uint16_t section, std::uint16_t item, std::uint32_t value);
    void setString(std::uint16_t section, std::uint16_t item, std::string_view text);

    // Writes the whole store, atomically, under the new name or the stored one.
    void save(std::optional<std::string> newLogicalName = std::nullopt);

    std::uint32_t count() const { return static_cast<std::uint32_t>(entries_.size()); }

    // The whole store in the file's layout, as save writes it.
    BudgetVector<unsigned char> serialize() const;

private:
    // The entry under the key, or null.
    const Entry* entryOf(std::uint16_t section, std::uint16_t item) const;

    std::optional<std::string> name_;
    BudgetVector<Entry> entries_;
};

}  // namespace vx
