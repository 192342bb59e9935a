#include "search/formats/open_database.h"

#include "search/formats/format1_database.h"
#include "search/formats/format2_database.h"

namespace vx {

std::unique_ptr<ListingDatabase> makeListingDatabase(std::uint8_t format, std::string basePath) {
    switch (format) {
    case 1: return std::make_unique<Format1Database>(std::move(basePath));
    case 2: return std::make_unique<Format2Database>(std::move(basePath));
    case 3: return std::make_unique<Format3Database>(std::move(basePath));
    default: return nullptr;
    }
}

namespace {

std::unique_ptr<RecordSource> refuse(std::string reason, std::string* problem) {
    if (problem) *problem = std::move(reason);
    return nullptr;
}

}  // namespace

std::unique_ptr<RecordSource> openDatabase(std::uint8_t format, std::string basePath, std::string* problem,
                                           OpenCheck check) {
    std::unique_ptr<ListingDatabase> database = makeListingDatabase(format, std::move(basePath));
    if (!database) return refuse("unknown database format " + std::to_string(format), problem);
    if (check == OpenCheck::EveryFile) database->openEveryFile();
    if (!database->problem().empty()) return refuse(database->problem(), problem);
    return database;
}

}  // namespace vx
