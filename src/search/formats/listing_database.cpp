#include "search/formats/listing_database.h"

#include "base/file_stream.h"
#include "base/logical_names.h"

namespace vx {

ListingDatabase::ListingDatabase(std::string basePath) : basePath_(std::move(basePath)) {
    query_.clear();
    info_ = std::make_unique<InfoFile>(fileName(".BIF"));
    main_ = openKeyedFile(".MF", 0);
    count_ = main_->count();
}

ListingDatabase::~ListingDatabase() = default;

std::string ListingDatabase::fileName(const char* extension) const {
    std::string path = basePath_ + extension;
    std::optional<std::string> logical = makeLogicalName(path);
    return logical ? *logical : path;
}

std::unique_ptr<KeyedRecordFile> ListingDatabase::openKeyedFile(const char* extension,
                                                               std::uint16_t fileNumber) {
    auto file = std::make_unique<KeyedRecordFile>();
    file->open(std::make_unique<FileStream>(fileName(extension), 0, OpenMode::Read), *info_,
               fileNumber);
    return file;
}

SearchKind ListingDatabase::query(ListingRecord& out) const {
    out = query_;
    return kind_;
}

std::int32_t ListingDatabase::dateStamp() {
    std::string name = fileName(".MF");
    return vx::dateStamp(&name);
}

Outcome ListingDatabase::examine(std::int32_t n, ListingRecord& out) {
    if (main_->read(n) < 0) {
        out.valid = 0;
        return Outcome::Stop;
    }
    out.setRecordNumber(n);
    return decode(main_->record(), out);
}

bool ListingDatabase::firstByName(ListingRecord& out) {
    unsigned char key[sizeof query_.name];
    std::uint32_t length = nameKey(query_.name, key);
    position_ = main_->find(key, length);
    if (position_ < 0) {
        position_ = count_;
        return endOfResults(out);
    }
    out.setRecordNumber(position_);
    Outcome outcome = decode(main_->record(), out);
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

int ListingDatabase::seekByNumber(ListingRecord& record, bool decodeIt) {
    position_ = record.recordNumber();
    if (main_->read(position_) < 0) return position_;
    if (!decodeIt) return position_;
    return static_cast<int>(decode(main_->record(), record));
}

}  // namespace vx
