// The listing decoding of each format, with the tables of the fixture
// databases, on any record bytes: a decoded listing's texts end with a NUL
// inside their widths, and decoding writes every text field, so a record
// that held other bytes before gives the same listing.
//
// Input: one byte choosing the database (format 1, 2 or 3), then the record.
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "search/database/database_files.h"

using namespace vx;

namespace {

struct Database {
    const char* base;
    DatabaseFormat format;
};

constexpr Database kDatabases[] = {
    {"fmt1/FMT1", DatabaseFormat::Residential},
    {"fmt2/FMT2", DatabaseFormat::ZipCoded},
    {"fmt3/FMT3", DatabaseFormat::PostalCoded},
};

DatabaseFiles& database(std::size_t which) {
    static std::unique_ptr<DatabaseFiles> opened[std::size(kDatabases)];
    if (!opened[which]) {
        std::string host = std::string(VX_FIXTURES_DIR) + "/" + kDatabases[which].base;
        opened[which] = DatabaseFiles::open(platform::dosPathOfHost(host), kDatabases[which].format);
        VX_FUZZ_CHECK(opened[which]->problem().empty());
    }
    return *opened[which];
}

bool sameText(const char* a, const char* b, std::size_t width) { return std::strncmp(a, b, width) == 0; }

bool sameListing(const ListingRecord& a, const ListingRecord& b) {
    return sameText(a.name, b.name, sizeof a.name) && sameText(a.city, b.city, sizeof a.city) &&
           sameText(a.state, b.state, sizeof a.state) && sameText(a.zip, b.zip, sizeof a.zip) &&
           sameText(a.phone, b.phone, sizeof a.phone) && sameText(a.street, b.street, sizeof a.street) &&
           sameText(a.suffix, b.suffix, sizeof a.suffix) &&
           sameText(a.pubYearCode, b.pubYearCode, sizeof a.pubYearCode) &&
           sameText(a.listingCode, b.listingCode, sizeof a.listingCode) &&
           sameText(a.employeeCode, b.employeeCode, sizeof a.employeeCode) &&
           sameText(a.sicCodes, b.sicCodes, sizeof a.sicCodes) && a.houseNumber() == b.houseNumber();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    if (size == 0) return 0;
    DatabaseFiles& files = database(data[0] % std::size(kDatabases));
    std::span<const unsigned char> record(data + 1, size - 1);

    ListingRecord clean;
    clean.clear();
    const bool decoded = files.codec().decode(record, clean);
    ListingRecord used;
    std::memset(&used, 0x55, sizeof used);
    VX_FUZZ_CHECK(files.codec().decode(record, used) == decoded);
    if (decoded) {
        fuzz::checkListingTexts(clean);
        fuzz::checkListingTexts(used);
        VX_FUZZ_CHECK(sameListing(clean, used));
    }
    return 0;
}
