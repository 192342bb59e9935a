#include "tools/mkdb/posting_indexes.h"

#include <algorithm>
#include <future>
#include <numeric>

#include "base/byte_writer.h"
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

// The keys the postings are sorted by: big-endian numbers, whose byte
// order is their numeric order.
constexpr std::size_t kPhoneKeyBytes = 5;     // area code and number as one number
constexpr std::size_t kAddressKeyBytes = 11;  // city rank, street rank, house number
constexpr std::size_t kSicKeyBytes = 8;       // code rank, record number

std::uint64_t getBigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Ranks of pooled texts in byte order: equal ranks for equal order. Also
// gives each rank's text.
std::vector<std::uint32_t> ranks(std::vector<std::string_view> texts, std::vector<std::string_view>& textOfRank) {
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
        if (textOfRank.size() == r) {
            textOfRank.push_back(texts[order[i]]);
        }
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

PostingIndexes::PostingIndexes(const ListingStore& store, SortBudget budget, StagingDirectory& staging) {
    rankStreets(store);
    rankSicCodes(store);
    makeSorters(store.count(), budget, staging);
}

void PostingIndexes::rankStreets(const ListingStore& store) {
    std::vector<std::string_view> cities;
    for (std::uint32_t t = 0; t < store.towns.size(); ++t) {
        cities.push_back(store.cityOf(t));
    }
    cityRank_ = ranks(std::move(cities), cityOfRank_);
    std::vector<std::string_view> streets;
    for (std::uint32_t s = 0; s < store.fullStreets.size(); ++s) {
        streets.push_back(store.fullStreets.text(s));
    }
    streetRank_ = ranks(std::move(streets), streetOfRank_);
}

void PostingIndexes::rankSicCodes(const ListingStore& store) {
    codesOfText_.resize(store.sics.size());
    for (std::uint32_t s = 0; s < store.sics.size(); ++s) {
        for (const std::string& code : splitSicCodes(store.sics.text(s))) {
            codesOfText_[s].push_back(codes_.add(code));
        }
        // Residential listings have no SIC text, so every use is a business's.
        sicPostings_ += static_cast<std::uint64_t>(store.sics.uses(s)) * codesOfText_[s].size();
    }
    std::vector<std::string_view> codeTexts;
    for (std::uint32_t c = 0; c < codes_.size(); ++c) {
        codeTexts.push_back(codes_.text(c));
    }
    const std::vector<std::uint32_t> codeRank = ranks(std::move(codeTexts), codeOfRank_);
    for (auto& codes : codesOfText_) {
        for (std::uint32_t& c : codes) {
            c = codeRank[c];
        }
    }
}

void PostingIndexes::makeSorters(std::uint64_t listings, SortBudget budget, StagingDirectory& staging) {
    // Each sort gets what it needs when all fit, else a share of the budget
    // by its need. The sorter keeps 24 bytes beside every key.
    constexpr std::uint64_t kBookkeeping = 24;
    const std::uint64_t needs[] = {listings * (kPhoneKeyBytes + kBookkeeping),
                                   listings * (kAddressKeyBytes + kBookkeeping),
                                   sicPostings_ * (kSicKeyBytes + kBookkeeping)};
    const std::uint64_t total = needs[0] + needs[1] + needs[2];
    auto share = [&](std::uint64_t need) {
        const double fraction =
            total <= budget.bytes ? 1.0 : static_cast<double>(budget.bytes) / static_cast<double>(total);
        return SortBudget{std::max<std::uint64_t>(static_cast<std::uint64_t>(fraction * static_cast<double>(need)), 1),
                          budget.memoryOption};
    };
    phones_.emplace(share(needs[0]), staging);
    addresses_.emplace(share(needs[1]), staging);
    sics_.emplace(share(needs[2]), staging);
    phones_->reserve(listings, listings * kPhoneKeyBytes);
    addresses_->reserve(listings, listings * kAddressKeyBytes);
    sics_->reserve(sicPostings_, sicPostings_ * kSicKeyBytes);
}

void PostingIndexes::add(std::uint32_t record, const IndexFields& l) {
    char key[16];
    constexpr std::uint64_t kAreaFactor = 10000000;
    ByteWriter(key).number(l.area * kAreaFactor + l.phone, kPhoneKeyBytes);
    phones_->add({key, kPhoneKeyBytes});
    ByteWriter address(key);
    address.u32(cityRank_[l.town]);
    address.u32(streetRank_[l.fullStreet]);
    address.u24(l.houseNumber);
    addresses_->add({key, kAddressKeyBytes});
    if (l.business != 0) {
        for (std::uint32_t code : codesOfText_[l.sic]) {
            ByteWriter sic(key);
            sic.u32(code);
            sic.u32(record);
            sics_->add({key, kSicKeyBytes});
        }
    }
}

PostingIndexes::Written PostingIndexes::write(const std::string& phonePath, const std::string& addressPath,
                                              const std::string& sicPath, const KeyedFileLayout& layout) {
    // The three share nothing but the store, which they only read.
    auto phones = std::async(std::launch::async, [&] { return writePhones(phonePath, layout); });
    auto addresses = std::async(std::launch::async, [&] { return writeAddresses(addressPath, layout); });
    Written written;
    written.sic = writeSics(sicPath, layout);
    written.phone = phones.get();
    written.address = addresses.get();
    return written;
}

WrittenKeyedFile PostingIndexes::writePhones(const std::string& path, const KeyedFileLayout& layout) {
    constexpr std::uint64_t kAreaFactor = 10000000;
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
    phones_->finish([&](std::string_view sortKey, std::uint32_t record, std::string_view) {
        const std::uint64_t number = getBigEndian(sortKey, 0, kPhoneKeyBytes);
        const std::uint64_t delta = number - last;
        const bool sameArea = count != 0 && number / kAreaFactor == last / kAreaFactor;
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
            appendDigits(key, static_cast<std::uint32_t>(number / kAreaFactor), 3);
            appendDigits(key, static_cast<std::uint32_t>(number % kAreaFactor), 7);
            bits.clear();
            count = 0;
        }
        bits.put(record, kPostingWidth);
        last = number;
        ++count;
    });
    flush();
    return writer.finish();
}

WrittenKeyedFile PostingIndexes::writeAddresses(const std::string& path, const KeyedFileLayout& layout) {
    KeyedFileWriter writer(path, layout);
    const std::size_t maxLength = writer.maxRecordLength();
    std::string key;
    BitString bits;
    std::size_t count = 0;
    std::string entryStreet;  // city and street ranks of the open entry
    auto flush = [&] {
        if (count != 0) {
            writer.add(key + bits.bytes());
        }
    };
    addresses_->finish([&](std::string_view sortKey, std::uint32_t record, std::string_view) {
        const std::string_view street = sortKey.substr(0, 8);
        if (count == 0 || street != entryStreet || count >= kMaxAddressPostings ||
            key.size() + bytesFor(bits.bits() + kPostingWidth) > maxLength) {
            flush();
            const std::string_view city = cityOfRank_[getBigEndian(sortKey, 0, 4)];
            key.assign(city);
            key.push_back('\0');
            key.append(streetOfRank_[getBigEndian(sortKey, 4, 4)]);
            key.push_back('\0');
            key.append(sortKey.substr(8, 3));  // the house number, big-endian
            bits.clear();
            count = 0;
            entryStreet.assign(street);
            if (key.size() + bytesFor(kPostingWidth) > maxLength) {
                fail("an address index entry for " + std::string(city) +
                     " does not fit the blocks; choose a larger --block-size");
            }
        }
        bits.put(record, kPostingWidth);
        ++count;
    });
    flush();
    return writer.finish();
}

WrittenKeyedFile PostingIndexes::writeSics(const std::string& path, const KeyedFileLayout& layout) {
    KeyedFileWriter writer(path, layout);
    const std::size_t maxLength = writer.maxRecordLength();
    std::string entry;
    std::size_t count = 0;
    std::uint64_t code = 0;
    sics_->finish([&](std::string_view sortKey, std::uint32_t, std::string_view) {
        const std::uint64_t rank = getBigEndian(sortKey, 0, 4);
        if (count == 0 || rank != code || count >= kMaxSicPostings || entry.size() + 4 > maxLength) {
            if (count != 0) {
                writer.add(entry);
            }
            entry.assign(codeOfRank_[rank]);
            entry.push_back('\0');
            count = 0;
            code = rank;
            if (entry.size() + 4 > maxLength) {
                fail("a SIC index entry does not fit the blocks; choose a larger --block-size");
            }
        }
        entry.append(sortKey.substr(4, 4));  // the record number, big-endian
        ++count;
    });
    if (count != 0) {
        writer.add(entry);
    }
    return writer.finish();
}

}  // namespace vx::mkdb
