#include "search/formats/listing_database.h"

namespace vx {

ListingDatabase::ListingDatabase(std::string basePath, DatabaseFormat format)
    : files_(DatabaseFiles::open(basePath, format)), codec_(files_->codec()) {
    query_.clear();
    count_ = files_->count();
}

ListingDatabase::~ListingDatabase() = default;

SearchKind ListingDatabase::query(ListingRecord& out) const {
    out = query_;
    return kind_;
}

std::int32_t ListingDatabase::dateStamp() { return files_->dateStamp(); }

Outcome ListingDatabase::examine(std::int32_t n, ListingRecord& out) {
    KeyedRecordFile& main = files_->mainFile();
    if (main.read(n) < 0) {
        out.valid = 0;
        return Outcome::Stop;
    }
    out.setRecordNumber(n);
    return decode(main.record(), out);
}

bool ListingDatabase::firstByName(ListingRecord& out) {
    KeyedRecordFile& main = files_->mainFile();
    unsigned char key[sizeof query_.name];
    std::uint32_t length = nameKey(query_.name, key);
    position_ = main.find(key, length);
    if (position_ < 0) {
        position_ = count_;
        return endOfResults(out);
    }
    out.setRecordNumber(position_);
    Outcome outcome = decode(main.record(), out);
    if (outcome == Outcome::NoMatch) return stepByName(out, +1);
    return outcome == Outcome::Match;
}

bool ListingDatabase::stepByName(ListingRecord& out, int direction) {
    for (;;) {
        if (direction > 0) {
            if (position_ + 1 >= count_) {
                position_ = count_;
                return endOfResults(out);
            }
            ++position_;
        } else {
            if (position_ - 1 < 0) {
                position_ = -1;
                return endOfResults(out);
            }
            --position_;
        }
        Outcome outcome = examine(position_, out);
        if (outcome != Outcome::NoMatch) return outcome == Outcome::Match;
    }
}

int ListingDatabase::seek(ListingRecord& record, bool decodeIt) {
    if (record.valid == 0) {
        position_ = count_;
        return count_;
    }
    position_ = record.recordNumber();
    KeyedRecordFile& main = files_->mainFile();
    if (main.read(position_) < 0 || !decodeIt) return position_;
    return decode(main.record(), record) == Outcome::Match ? 1 : 0;
}

}  // namespace vx
