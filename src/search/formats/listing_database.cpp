#include "search/formats/listing_database.h"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/logical_names.h"
#include "search/database/block_listing_decoder.h"
#include "search/formats/open_database.h"
#include "search/records/block_name_filter.h"
#include "search/records/parallel_scan.h"
#include "search/records/wanted_records.h"

namespace vx {

ListingDatabase::ListingDatabase(std::string basePath, DatabaseFormat format)
    : files_(DatabaseFiles::open(basePath, format)), codec_(files_->codec()) {
    query_.clear();
    count_ = files_->count();
}

ListingDatabase::~ListingDatabase() = default;

void ListingDatabase::refuseWhenDamaged() {
    if (files_->openListingTables()) return;
    plan_.impossible = true;
    damaged_ = true;
}

SearchKind ListingDatabase::query(ListingRecord& out) const {
    out = query_;
    return kind_;
}

std::int32_t ListingDatabase::dateStamp() { return files_->dateStamp(); }

Outcome ListingDatabase::examine(std::int32_t n, ListingRecord& out) {
    KeyedRecordFile& main = files_->mainFile();
    if (main.read(n) < 0) {
        damaged_ = true;
        out.valid = 0;
        return Outcome::Stop;
    }
    out.setRecordNumber(n);
    if (escapeEndsScan()) return Outcome::Aborted;
    return match(main.record(), out);
}

bool ListingDatabase::answer(Outcome outcome, ListingRecord& out) {
    if (outcome == Outcome::Match) return true;
    if (outcome != Outcome::Aborted) return endOfResults(out);
    out.valid = 0;
    end_ = ScanEnd::Aborted;
    return false;
}

void ListingDatabase::takeSoundsLike() {
    soundsLike_.reset();
    candidates_.reset();
    const bool namedKind = kind_ == SearchKind::Search || kind_ == SearchKind::SearchNamesOnly;
    if (!namedKind || query_.name[0] != kSoundsLikeMark) return;
    plan_.soundsLikeGiven = true;
    std::optional<SoundsLikeName> name =
        SoundsLikeName::fromTyped(std::string_view(query_.name + 1, fieldLength(query_.name) - 1));
    std::memset(query_.name, 0, sizeof query_.name);
    if (!name) {
        plan_.impossible = true;
        return;
    }
    if (SoundIndex* index = soundIndex()) candidates_ = index->candidates(*name);
    soundsLike_.emplace(std::move(*name));
}

SoundIndex* ListingDatabase::soundIndex() {
    if (soundIndexTried_) return soundIndex_.get();
    soundIndexTried_ = true;
    auto hostPath = [&](const char* extension) -> std::optional<std::string> {
        std::optional<std::string> name = files_->logicalName(extension);
        return name ? hostPathOf(*name) : std::nullopt;
    };
    const std::optional<std::string> info = hostPath(kInfoFile.extension);
    const std::optional<std::string> main = hostPath(kMainFile.extension);
    const std::optional<std::string> sounds = hostPath(kSoundIndexExtension);
    if (!info || !main || !sounds) return nullptr;
    const std::optional<std::uint64_t> identity = buildIdentity(*info, *main);
    if (identity) soundIndex_ = SoundIndex::open(*sounds, *identity, count_);
    return soundIndex_.get();
}

std::optional<std::uint64_t> ListingDatabase::countBySound() {
    const bool namedKind = kind_ == SearchKind::Search || kind_ == SearchKind::SearchNamesOnly;
    if (!namedKind || !plan_.soundsLikeGiven || !candidates_ || !soundsLike_ || plan_.impossible) {
        return std::nullopt;
    }
    if (plan_.otherRowGiven() || !soundsLike_->name().rest().empty()) return std::nullopt;
    position_ = count_;
    return candidates_->size();
}

bool ListingDatabase::firstByName(ListingRecord& out) {
    if (candidates_) {
        // The sound index's candidates stand in for the whole main file.
        position_ = -1;
        return stepByName(out, +1);
    }
    KeyedRecordFile& main = files_->mainFile();
    unsigned char key[sizeof query_.name];
    std::uint32_t length = nameKey(query_.name, key);
    position_ = main.find(key, length);
    if (position_ < 0) {
        position_ = count_;
        return endOfResults(out);
    }
    out.setRecordNumber(position_);
    Outcome outcome = escapeEndsScan() ? Outcome::Aborted : match(main.record(), out);
    if (outcome == Outcome::NoMatch) return stepByName(out, +1);
    if (outcome == Outcome::Aborted) --position_;  // next tests it after all
    return answer(outcome, out);
}

bool ListingDatabase::stepPosition(int direction) {
    if (candidates_) {
        const std::optional<std::int32_t> n =
            direction > 0 ? candidates_->after(position_) : candidates_->before(position_);
        if (!n || *n >= count_) {
            position_ = direction > 0 ? count_ : -1;
            return false;
        }
        position_ = *n;
        return true;
    }
    if (direction > 0) {
        if (position_ + 1 >= count_) {
            position_ = count_;
            return false;
        }
        ++position_;
    } else {
        if (position_ - 1 < 0) {
            position_ = -1;
            return false;
        }
        --position_;
    }
    return true;
}

bool ListingDatabase::stepByName(ListingRecord& out, int direction) {
    if (substringDecidesFirst()) return stepBySubstring(out, direction);
    for (;;) {
        if (!stepPosition(direction)) return endOfResults(out);
        Outcome outcome = examine(position_, out);
        // The candidate Escape stopped before is the next call's first.
        if (outcome == Outcome::Aborted) position_ -= direction;
        if (outcome != Outcome::NoMatch) return answer(outcome, out);
    }
}

// The stored name spells each character with its top bit set, so a decoded
// name that holds the substring has a stored name that holds the marked
// substring; a record without it is surely passed over by match (which
// looks only at the part of the name that fits the record's field, so it
// never finds more).
std::size_t ListingDatabase::markedSubstring(unsigned char (&marked)[sizeof(ScanPlan::substring)]) const {
    const std::size_t length = strnlen(plan_.substring, sizeof plan_.substring);
    for (std::size_t i = 0; i < length; ++i) marked[i] = static_cast<unsigned char>(plan_.substring[i] | 0x80);
    return length;
}

// The names are tested straight from the stored block, so that a block
// without the substring costs a walk over its bytes and no read of each
// record; only the records the filter stops on are read and matched.
bool ListingDatabase::stepBySubstring(ListingRecord& out, int direction) {
    unsigned char marked[sizeof plan_.substring];
    const std::size_t length = markedSubstring(marked);
    KeyedRecordFile& main = files_->mainFile();
    // A main file without records keeps no block size (its layout is not
    // checked, so the size may be anything): the first step ends the scan
    // there, and the filter is never asked to hold a block.
    const std::uint32_t blockSize = main.count() > 0 ? static_cast<std::uint32_t>(main.parameters().blockSize) : 0;
    BlockNameFilter filter(main.parameters().nibbleCoding, blockSize, std::span<const unsigned char>(marked, length));
    for (;;) {
        if (!stepPosition(direction)) return endOfResults(out);
        out.setRecordNumber(position_);
        if (escapeEndsScan()) {
            position_ -= direction;
            return answer(Outcome::Aborted, out);
        }
        const bool toRead = stepToNameHolder(filter, direction);
        out.setRecordNumber(position_);
        if (!toRead) {
            out.valid = 0;
            continue;
        }
        if (main.read(position_) < 0) {
            damaged_ = true;
            return endOfResults(out);
        }
        Outcome outcome = match(main.record(), out);
        if (outcome != Outcome::NoMatch) return answer(outcome, out);
    }
}

bool ListingDatabase::stepToNameHolder(BlockNameFilter& filter, int direction) {
    if (candidates_) return true;
    const std::optional<KeyedRecordFile::StoredBlock> block = files_->mainFile().storedBlock(position_);
    if (!block) return true;  // the read meets what kept the block from being had
    if (direction > 0) {
        const std::int32_t n = filter.firstToRead(block->bytes, block->firstRecord, block->endRecord, position_);
        position_ = std::min(n, block->endRecord - 1);
        return n < block->endRecord;
    }
    const std::int32_t n = filter.lastToRead(block->bytes, block->firstRecord, block->endRecord, position_);
    position_ = std::max(n, block->firstRecord);
    return n >= block->firstRecord;
}

int ListingDatabase::seek(ListingRecord& record, bool decodeIt) {
    if (record.valid == 0) {
        position_ = count_;
        return count_;
    }
    position_ = record.recordNumber();
    KeyedRecordFile& main = files_->mainFile();
    if (main.read(position_) < 0 || !decodeIt) return position_;
    return match(main.record(), record) == Outcome::Match ? 1 : 0;
}

std::unique_ptr<ListingDatabase> ListingDatabase::openAnother() const {
    // The build this reading holds, not whichever is current now: a count
    // made beside the screen must count the listings the screen shows,
    // however often the database was rebuilt since it was opened. (This
    // reading keeps that build's directory held, so it stays.)
    return makeListingDatabase(static_cast<std::uint8_t>(files_->format()), files_->readBase());
}

bool ListingDatabase::telephoneNumbers(std::span<const std::int32_t> records, std::span<std::uint32_t> numbers,
                                       unsigned threads) {
    KeyedRecordFile& main = files_->mainFile();
    auto numberOf = [&](std::span<const unsigned char> record, std::uint32_t& number) {
        StoredListing stored;
        if (!codec_.parse(record, stored)) return false;
        number = codec_.field(stored, ListingField::Phone) + kPhoneBase;
        return true;
    };
    std::optional<std::string> host = mainFileHostPath();
    const KeyedRecordFile::Parameters& layout = main.parameters();
    std::optional<ParallelScan> scan;
    if (host) {
        scan.emplace(main, *host, threads, [&] {
            return std::make_unique<WantedRecords>(layout.nibbleCoding, static_cast<std::uint32_t>(layout.blockSize),
                                                   records);
        });
    }
    if (!scan || !scan->started()) {
        // A file too small to cut into runs, or one read through the file
        // table: read one record after another.
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (main.read(records[i]) < 0 || !numberOf(main.record(), numbers[i])) return false;
        }
        return true;
    }
    std::size_t at = 0;
    for (std::size_t r = 0; r < scan->runCount(); ++r) {
        while (!scan->waitForRun(r)) {
            if (escapePressed()) return false;
        }
        const PassedRecords& passed = scan->passed(r);
        for (std::size_t i = 0; i < passed.size(); ++i, ++at) {
            if (at == records.size() || passed.number(i) != records[at] || !numberOf(passed.record(i), numbers[at])) {
                return false;
            }
        }
        if (scan->endedEarly(r)) return false;
        scan->release(r);
        if (escapePressed()) return false;
    }
    return at == records.size();
}

std::optional<std::vector<std::string>> ListingDatabase::areaCodes() const {
    StringTable* table = files_->format() == DatabaseFormat::Residential ? nullptr : files_->areaCodes();
    if (table == nullptr) return std::nullopt;
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i <= table->lastIndex(); ++i) {
        std::span<const unsigned char> entry = table->entry(i);
        if (entry.size() < 3) return std::nullopt;
        codes.emplace_back(reinterpret_cast<const char*>(entry.data()), 3);
    }
    return codes;
}

std::optional<std::string> ListingDatabase::mainFileHostPath() const {
    std::optional<std::string> name = files_->logicalName(kMainFile.extension);
    return name ? hostPathOf(*name) : std::nullopt;
}

std::optional<std::uint64_t> ListingDatabase::countInParallel(unsigned threads, std::int32_t minimumListings) {
    if (threads < 2) return std::nullopt;
    return countByNameScan(threads, minimumListings);
}

std::optional<std::uint64_t> ListingDatabase::countOnThisThread(std::int32_t minimumListings) {
    return countByNameScan(1, minimumListings);
}

// The scan hands over the bytes of every record whose stored name holds the
// substring; match decides on them as a read of the record would have.
std::optional<std::uint64_t> ListingDatabase::countByNameScan(unsigned threads, std::int32_t minimumListings) {
    if (kind_ != SearchKind::Search && kind_ != SearchKind::SearchNamesOnly) return std::nullopt;
    if (!substringDecidesFirst() || count_ < minimumListings) return std::nullopt;
    std::optional<std::string> host = mainFileHostPath();
    if (!host) return std::nullopt;
    unsigned char marked[sizeof plan_.substring];
    const std::size_t length = markedSubstring(marked);
    KeyedRecordFile& main = files_->mainFile();
    const KeyedRecordFile::Parameters& layout = main.parameters();
    ParallelScan scan(main, *host, threads, [&] {
        return std::make_unique<BlockNameFilter>(layout.nibbleCoding, static_cast<std::uint32_t>(layout.blockSize),
                                                 std::span<const unsigned char>(marked, length));
    });
    position_ = count_;
    ListingRecord out;
    out.clear();
    std::uint64_t counted = 0;
    for (std::size_t r = 0; r < scan.runCount(); ++r) {
        while (!scan.waitForRun(r)) {
            if (escapePressed()) {
                end_ = ScanEnd::Aborted;
                return counted;
            }
        }
        const PassedRecords& passed = scan.passed(r);
        for (std::size_t i = 0; i < passed.size(); ++i) {
            out.setRecordNumber(passed.number(i));
            Outcome outcome = match(passed.record(i), out);
            if (outcome == Outcome::Stop) return counted;
            if (outcome == Outcome::Match) {
                ++counted;
                if (matchKeys_ != nullptr) matchKeys_->add(MatchKeys::Kind::Listing, listingKey(out));
            }
        }
        if (scan.endedEarly(r)) {
            damaged_ = true;
            return counted;
        }
        scan.release(r);
        // Also when the threads keep ahead and no wait above looked: a
        // count stopped by its flag must end within a run.
        if (escapePressed()) {
            end_ = ScanEnd::Aborted;
            return counted;
        }
    }
    return counted;
}

bool ListingDatabase::deliversEveryListing() const {
    const ScanPlan& p = plan_;
    const bool criterion = p.nameGiven || p.soundsLikeGiven || p.cityGiven || p.stateGiven || p.zipGiven ||
                           p.areaGiven || p.numberGiven || p.streetGiven || p.suffixGiven || p.houseNumberGiven ||
                           p.publicationGiven || p.listingKindGiven || p.sicGiven || p.hasSubstring() || p.impossible;
    return kind_ == SearchKind::Search && !criterion && p.activeIndex == ActiveIndex::None && query_.name[0] == 0;
}

// With no criterion a match is the whole decode, which the threads make
// with a codec of their own over tables that any thread may read.
bool ListingDatabase::decodeEveryListingInParallel(unsigned threads, std::int32_t minimumListings,
                                                   std::int32_t chunksPerRun, const ParallelDecoding& work) {
    if (threads < 2 || !deliversEveryListing() || count_ < minimumListings) return false;
    const std::optional<std::string> host = mainFileHostPath();
    std::optional<ListingCodec> codec = host ? codec_.sharedForReading() : std::nullopt;
    if (!codec) return false;
    KeyedRecordFile& main = files_->mainFile();
    const std::size_t runs = ParallelScan::runCountFor(main, threads, chunksPerRun);
    if (runs == 0) return false;
    // Made before the scan, so that its threads have ended before these go.
    const std::unique_ptr<bool[]> metDamage = std::make_unique<bool[]>(runs);
    work.prepare(runs);
    const KeyedRecordFile::Parameters& layout = main.parameters();
    ParallelScan scan(
        main, *host, threads,
        [&] {
        return std::make_unique<BlockListingDecoder>(layout.nibbleCoding, static_cast<std::uint32_t>(layout.blockSize),
                                                     *codec, work.decoded, std::span<bool>(metDamage.get(), runs));
        },
        chunksPerRun);
    if (!scan.started()) return false;
    position_ = count_;
    for (std::size_t r = 0; r < scan.runCount(); ++r) {
        while (!scan.waitForRun(r)) {
            if (escapePressed()) {
                end_ = ScanEnd::Aborted;
                return true;
            }
        }
        if (metDamage[r]) damaged_ = true;
        if (!work.done(r)) return true;
        if (scan.endedEarly(r)) {
            damaged_ = true;
            break;
        }
        scan.release(r);
    }
    end_ = damaged_ ? ScanEnd::Damaged : ScanEnd::EndOfResults;
    return true;
}

}  // namespace vx
