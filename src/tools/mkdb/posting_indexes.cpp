#include "tools/mkdb/posting_indexes.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "search/tables/posting_bits.h"
#include "tools/mkdb/bit_writer.h"
#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {

// The width the readers expect of a record number in a bit string.
constexpr int kPostingWidth = static_cast<int>(postings::kPostingBits);
// Long entries are cheap to store but costly to walk backward, which
// decodes an entry from its start; these caps keep that walk short.
constexpr std::size_t kMaxPhonePostings = 32;
constexpr std::size_t kMaxAddressPostings = 32;
constexpr std::size_t kMaxSicPostings = 64;
constexpr std::uint32_t kMaxDelta = 15;

std::size_t bytesFor(std::size_t bits) { return (bits + 7) / 8; }

// Ranks of pooled texts in byte order: equal ranks for equal order.
std::vector<std::uint32_t> ranks(std::vector<std::string_view> texts) {
    std::vector<std::uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });
    std::vector<std::uint32_t> rank(texts.size());
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && texts[order[i]] != texts[order[i - 1]]) {
            ++r;
        }
        rank[order[i]] = r;
    }
    return rank;
}

void appendDigits(std::string& out, std::uint32_t value, int digits) {
    char text[10];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(text, static_cast<std::size_t>(digits));
}

}  // namespace

std::vector<std::string> splitSicCodes(std::string_view text) {
    std::vector<std::string> codes;
    std::string code;
    for (char c : text) {
        if (c == ' ' || c == ',') {
            if (!code.empty()) {
                codes.push_back(std::move(code));
                code.clear();
            }
        } else {
            code.push_back(c);
        }
    }
    if (!code.empty()) {
        codes.push_back(std::move(code));
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

KeyedFileParameters writePhoneIndex(const ListingStore& store, const std::vector<std::uint32_t>& recordNumbers,
                                    const std::string& path, const KeyedFileLayout& layout) {
    struct Posting {
        std::uint64_t number;  // area code and 7-digit number as one number
        std::uint32_t record;
        bool operator<(const Posting& o) const { return number != o.number ? number < o.number : record < o.record; }
    };
    constexpr std::uint64_t kAreaFactor = 10000000;
    const auto& listings = store.listings();
    std::vector<Posting> postings(listings.size());
    for (std::size_t i = 0; i < listings.size(); ++i) {
        postings[i] = {listings[i].area * kAreaFactor + listings[i].phone, recordNumbers[i]};
    }
    std::sort(postings.begin(), postings.end());

    KeyedFileWriter writer(path, layout);
    const std::size_t maxLength = writer.maxRecordLength();
    constexpr std::size_t kKeyLength = 10;
    std::string key;
    BitString bits;
    std::size_t count = 0;
    std::uint64_t last = 0;
    auto flush = [&] {
        if (count != 0) {
            writer.add(key + bits.bytes());
        }
    };
    for (const Posting& p : postings) {
        const std::uint64_t delta = p.number - last;
        const bool sameArea = count != 0 && p.number / kAreaFactor == last / kAreaFactor;
        const int codeBits = delta == 1 || delta == 2 ? 2 : 5;
        if (sameArea && delta <= kMaxDelta && count < kMaxPhonePostings &&
            kKeyLength + bytesFor(bits.bits() + codeBits + kPostingWidth) <= maxLength) {
            if (codeBits == 2) {
                bits.put(static_cast<std::uint32_t>(delta - 1), 2);  // 0, then 0 for 1 or 1 for 2
            } else {
                bits.put(0x10 | static_cast<std::uint32_t>(delta), 5);  // 1, then four bits
            }
        } else {
            flush();
            key.clear();
            appendDigits(key, static_cast<std::uint32_t>(p.number / kAreaFactor), 3);
            appendDigits(key, static_cast<std::uint32_t>(p.number % kAreaFactor), 7);
            bits.clear();
            count = 0;
        }
        bits.put(p.record, kPostingWidth);
        last = p.number;
        ++count;
    }
    flush();
    return writer.finish();
}

KeyedFileParameters writeAddressIndex(const ListingStore& store, const std::vector<std::uint32_t>& recordNumbers,
                                      const std::string& path, const KeyedFileLayout& layout) {
    const auto& listings = store.listings();
    // Towns of the same name (in other states or zips) share their entries.
    std::vector<std::string_view> cities;
    for (std::uint32_t t = 0; t < store.towns.size(); ++t) {
        cities.push_back(store.cityOf(t));
    }
    const std::vector<std::uint32_t> cityRank = ranks(cities);
    std::vector<std::string_view> streets;
    for (std::uint32_t s = 0; s < store.fullStreets.size(); ++s) {
        streets.push_back(store.fullStreets.text(s));
    }
    const std::vector<std::uint32_t> streetRank = ranks(streets);

    struct Posting {
        std::uint32_t city;    // rank
        std::uint32_t street;  // rank
        std::uint32_t houseNumber;
        std::uint32_t record;
        std::uint32_t listing;
        auto key() const { return std::tie(city, street, houseNumber, record); }
        bool operator<(const Posting& o) const { return key() < o.key(); }
    };
    std::vector<Posting> postings(listings.size());
    for (std::uint32_t i = 0; i < listings.size(); ++i) {
        const PooledListing& l = listings[i];
        postings[i] = {cityRank[l.town], streetRank[l.fullStreet], l.houseNumber, recordNumbers[i], i};
    }
    std::sort(postings.begin(), postings.end());

    KeyedFileWriter writer(path, layout);
    const std::size_t maxLength = writer.maxRecordLength();
    std::string key;
    BitString bits;
    std::size_t count = 0;
    const Posting* first = nullptr;
    auto flush = [&] {
        if (count != 0) {
            writer.add(key + bits.bytes());
        }
    };
    for (const Posting& p : postings) {
        const bool sameStreet = first != nullptr && p.city == first->city && p.street == first->street;
        if (!sameStreet || count >= kMaxAddressPostings ||
            key.size() + bytesFor(bits.bits() + kPostingWidth) > maxLength) {
            flush();
            const PooledListing& l = listings[p.listing];
            key.assign(store.cityOf(l.town));
            key.push_back('\0');
            key.append(store.fullStreets.text(l.fullStreet));
            key.push_back('\0');
            key.push_back(static_cast<char>(p.houseNumber >> 16));
            key.push_back(static_cast<char>(p.houseNumber >> 8));
            key.push_back(static_cast<char>(p.houseNumber));
            bits.clear();
            count = 0;
            first = &p;
            if (key.size() + bytesFor(kPostingWidth) > maxLength) {
                fail("an address index entry for " + std::string(store.cityOf(l.town)) +
                     " does not fit the blocks; choose a larger --block-size");
            }
        }
        bits.put(p.record, kPostingWidth);
        ++count;
    }
    flush();
    return writer.finish();
}

KeyedFileParameters writeSicIndex(const ListingStore& store, const std::vector<std::uint32_t>& recordNumbers,
                                  const std::string& path, const KeyedFileLayout& layout) {
    const auto& listings = store.listings();
    // The codes of every distinct SIC text, as numbers in a pool of codes.
    TextPool codes;
    std::vector<std::vector<std::uint32_t>> codesOfText(store.sics.size());
    for (std::uint32_t s = 0; s < store.sics.size(); ++s) {
        for (const std::string& code : splitSicCodes(store.sics.text(s))) {
            codesOfText[s].push_back(codes.add(code));
        }
    }
    std::vector<std::string_view> codeTexts;
    for (std::uint32_t c = 0; c < codes.size(); ++c) {
        codeTexts.push_back(codes.text(c));
    }
    const std::vector<std::uint32_t> codeRank = ranks(codeTexts);

    struct Posting {
        std::uint32_t code;  // rank
        std::uint32_t record;
        std::uint32_t codeId;
        bool operator<(const Posting& o) const { return code != o.code ? code < o.code : record < o.record; }
    };
    std::vector<Posting> postings;
    for (std::uint32_t i = 0; i < listings.size(); ++i) {
        if (ListingStore::isBusiness(listings[i])) {
            for (std::uint32_t c : codesOfText[listings[i].sic]) {
                postings.push_back({codeRank[c], recordNumbers[i], c});
            }
        }
    }
    std::sort(postings.begin(), postings.end());

    KeyedFileWriter writer(path, layout);
    const std::size_t maxLength = writer.maxRecordLength();
    std::string entry;
    std::size_t count = 0;
    std::uint32_t code = 0;
    for (const Posting& p : postings) {
        if (count == 0 || p.code != code || count >= kMaxSicPostings || entry.size() + 4 > maxLength) {
            if (count != 0) {
                writer.add(entry);
            }
            entry.assign(codes.text(p.codeId));
            entry.push_back('\0');
            count = 0;
            code = p.code;
            if (entry.size() + 4 > maxLength) {
                fail("a SIC index entry does not fit the blocks; choose a larger --block-size");
            }
        }
        for (int shift = 24; shift >= 0; shift -= 8) {
            entry.push_back(static_cast<char>(p.record >> shift));
        }
        ++count;
    }
    if (count != 0) {
        writer.add(entry);
    }
    return writer.finish();
}

}  // namespace vx::mkdb
