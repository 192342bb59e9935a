#include "search/formats/open_database.h"

#include "search/formats/format1_database.h"
#include "search/formats/format2_database.h"

namespace vx {

std::unique_ptr<RecordSource> openDatabase(std::uint8_t format, std::string basePath) {
    switch (format) {
        case 1: return std::make_unique<Format1Database>(std::move(basePath));
        case 2: return std::make_unique<Format2Database>(std::move(basePath));
        case 3: return std::make_unique<Format3Database>(std::move(basePath));
        default: return nullptr;
    }
}

}  // namespace vx
