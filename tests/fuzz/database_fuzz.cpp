// A whole database with a few of its files replaced by the input: it is
// refused at open with a reason, or it answers searches and browses with
// listings whose texts end inside their widths, and every scan ends.
//
// Input: one byte choosing the fixture database, one byte giving how many
// files follow (1 to 3), then for each file: one byte choosing which of the
// database's files it replaces, four bytes of length (big-endian, cut to
// what is left) and the file's bytes.
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "format_fixtures.h"
#include "fuzz_support.h"
#include "search/database/file_format.h"
#include "search/formats/open_database.h"
#include "search/record_source.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

using Database = fuzz::FormatFixture;
constexpr const auto& kDatabases = fuzz::kFormatFixtures;

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The pristine files of each database, copied once into the scratch folder.
class Copies {
public:
    Copies() {
        for (const Database& db : kDatabases) {
            for (const DatabaseFileSpec& file : filesOf(db.format)) {
                const std::string name = std::string(db.base) + file.extension;
                Bytes bytes = readFile(fs::path(VX_FIXTURES_DIR) / db.folder / name);
                fuzz::writeFile(fuzz::scratchFolder() / name, bytes);
                pristine_[name] = std::move(bytes);
            }
        }
    }
    void replace(const std::string& name, std::span<const std::uint8_t> bytes) {
        fuzz::writeFile(fuzz::scratchFolder() / name, bytes);
        replaced_.push_back(name);
    }
    void restore() {
        for (const std::string& name : replaced_) fuzz::writeFile(fuzz::scratchFolder() / name, pristine_[name]);
        replaced_.clear();
    }

private:
    std::map<std::string, Bytes> pristine_;
    std::vector<std::string> replaced_;
};

constexpr int kMostListings = 300;

void checkDelivered(const ListingRecord& listing) {
    VX_FUZZ_CHECK(listing.valid == 1);
    fuzz::checkListingTexts(listing);
}

// Runs the started source forward, then back; gives the first listing.
bool scan(RecordSource& source, ListingRecord& firstFound) {
    ListingRecord listing;
    listing.clear();
    bool any = source.first(listing);
    if (any) {
        checkDelivered(listing);
        firstFound = listing;
    }
    int delivered = 0;
    for (bool found = any; found && delivered < kMostListings; ++delivered) {
        found = source.next(listing);
        if (found) checkDelivered(listing);
    }
    for (int back = 0; back < 20 && source.previous(listing); ++back) checkDelivered(listing);
    return any;
}

void searchAndBrowse(RecordSource& source) {
    static const char* const kNames[] = {"", "A", "SMITH", " INC"};
    ListingRecord found;
    for (const char* name : kNames) {
        ListingRecord query;
        query.clear();
        setField(query.name, name);
        source.start(&query, SearchKind::Search);
        if (!scan(source, found)) continue;
        for (SearchKind browse : {SearchKind::BrowseFromName, SearchKind::BrowseStreet, SearchKind::BrowsePhone}) {
            source.start(&found, browse);
            ListingRecord ignored;
            scan(source, ignored);
        }
    }
    ListingRecord byCity;
    byCity.clear();
    setField(byCity.city, "S");
    setField(byCity.sicCodes, "5");
    source.start(&byCity, SearchKind::Search);
    scan(source, found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    static Copies copies;
    std::span<const std::uint8_t> input(data, size);
    const Database& db = kDatabases[fuzz::take8(input) % std::size(kDatabases)];
    const int files = 1 + fuzz::take8(input) % 3;
    for (int f = 0; f < files && !input.empty(); ++f) {
        const std::span<const DatabaseFileSpec> set = filesOf(db.format);
        const char* extension = set[fuzz::take8(input) % set.size()].extension;
        const std::size_t length = std::min<std::size_t>(fuzz::take32(input), input.size());
        copies.replace(std::string(db.base) + extension, input.first(length));
        input = input.subspan(length);
    }
    std::string problem;
    std::unique_ptr<RecordSource> source =
        openDatabase(static_cast<std::uint8_t>(db.format), fuzz::dosPath(fuzz::scratchFolder() / db.base), &problem);
    if (source) {
        VX_FUZZ_CHECK(problem.empty());
        searchAndBrowse(*source);
        // A file opened by a search, and found damaged, is named.
        const std::string later = source->problem();
        VX_FUZZ_CHECK(later.empty() || later.rfind(db.base, 0) == 0);
    } else {
        VX_FUZZ_CHECK(problem.rfind(db.base, 0) == 0);
    }
    source.reset();
    copies.restore();
    return 0;
}
