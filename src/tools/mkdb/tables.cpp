#include "tools/mkdb/tables.h"

#include <algorithm>
#include <numeric>

#include "search/database/file_format.h"
#include "search/database/packed_text.h"

namespace vx::mkdb {

namespace {

// Puts the entries in byte order and tells each pooled text its number.
Table sortedTable(std::vector<std::string> entries, std::vector<std::uint32_t> ids, std::size_t poolSize,
                  std::uint32_t firstIndex) {
    std::vector<std::uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return entries[a] < entries[b] || (entries[a] == entries[b] && a < b);
    });
    Table table;
    table.indexOf.assign(poolSize, 0);
    for (std::uint32_t i = 0; i < firstIndex; ++i) {
        table.entries.emplace_back(1, '\0');
    }
    for (std::uint32_t n = 0; n < order.size(); ++n) {
        table.indexOf[ids[order[n]]] = firstIndex + n;
        table.entries.push_back(std::move(entries[order[n]]));
    }
    return table;
}

}  // namespace

int Table::width() const {
    std::uint32_t last = entries.empty() ? 0 : static_cast<std::uint32_t>(entries.size() - 1);
    int bits = 0;
    while (last != 0) {
        ++bits;
        last >>= 1;
    }
    return bits;
}

Table buildTownTable(const ListingStore& store) {
    const TextPool& towns = store.towns;
    std::vector<std::string> entries;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 0; id < towns.size(); ++id) {
        const std::string_view text = towns.text(id);
        if (store.format() == DatabaseFormat::Residential) {
            // State and area code as they are, then the packed address.
            constexpr std::size_t kCodes = kStateLength + kAreaCodeLength;
            entries.push_back(std::string(text.substr(0, kCodes)) + packText(text.substr(kCodes)));
        } else {
            entries.push_back(std::string(text) + '\0');
        }
        ids.push_back(id);
    }
    return sortedTable(std::move(entries), std::move(ids), towns.size(), 0);
}

Table buildStreetTable(const TextPool& pool) {
    std::vector<std::string> entries;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 0; id < pool.size(); ++id) {
        const std::string_view text = pool.text(id);
        if (text.empty() || pool.uses(id) > 1) {
            entries.push_back(std::string(text) + '\0');
            ids.push_back(id);
        }
    }
    return sortedTable(std::move(entries), std::move(ids), pool.size(), 1);
}

Table buildCodeTable(const std::array<bool, 256>& present) {
    Table table;
    table.indexOf.assign(256, 0);
    for (int c = 0; c < 256; ++c) {
        if (present[static_cast<std::size_t>(c)]) {
            table.indexOf[static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(table.entries.size());
            // Code 0 stands for no code: the empty text.
            table.entries.push_back(c == 0 ? std::string(1, '\0') : std::string(1, static_cast<char>(c)) + '\0');
        }
    }
    return table;
}

std::vector<std::string> buildAreaTable(const ListingStore& store) {
    std::vector<std::string> entries;
    for (std::uint32_t id = 0; id < store.areas.size(); ++id) {
        entries.emplace_back(store.areas.text(id));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace vx::mkdb
