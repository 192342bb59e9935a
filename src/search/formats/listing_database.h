// What the three database formats share: the information file and the main
// record file of one database, the stored query and kind, the position, and
// the scan in name order (the order of the main record file).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/info_file.h"
#include "search/formats/scan_plan.h"
#include "search/formats/stored_listing.h"
#include "search/record_source.h"
#include "search/records/keyed_record_file.h"

namespace vx {

class ListingDatabase : public RecordSource {
public:
    SearchKind query(ListingRecord& out) const override;
    std::int32_t dateStamp() override;
    ~ListingDatabase() override;

    std::int32_t listingCount() const { return count_; }
    const ScanPlan& plan() const { return plan_; }

protected:
    // Opens the information file and the main record file of the database
    // at basePath (a DOS path without extension).
    explicit ListingDatabase(std::string basePath);

    // The logical name of one of the database's files.
    std::string fileName(const char* extension) const;
    // Opens a keyed record file of the database through an unbuffered stream.
    std::unique_ptr<KeyedRecordFile> openKeyedFile(const char* extension, std::uint16_t fileNumber);

    // Tests one candidate and, on a match, fills out.
    virtual Outcome decode(std::span<const unsigned char> record, ListingRecord& out) = 0;

    // Reads record n into the caller's record: sets its recordNumber and
    // decodes it. A record that cannot be read ends the scan.
    Outcome examine(std::int32_t n, ListingRecord& out);

    // The scan in name order from the first name not below the stored name.
    bool firstByName(ListingRecord& out);
    // One step after another forward (+1) or backward (-1) until a match or
    // a stop.
    bool stepByName(ListingRecord& out, int direction);
    // Positions on the record's own listing, outside any index.
    int seekByNumber(ListingRecord& record, bool decode);

    // Gives false after clearing the caller's valid flag: the end of results.
    static bool endOfResults(ListingRecord& out) {
        out.valid = 0;
        return false;
    }

    std::string basePath_;
    std::unique_ptr<InfoFile> info_;
    std::unique_ptr<KeyedRecordFile> main_;
    ListingRecord query_{};
    SearchKind kind_ = SearchKind::Search;
    ScanPlan plan_;
    BitFieldLayout layout_;
    std::int32_t position_ = 0;
    std::int32_t count_ = 0;
};

}  // namespace vx
