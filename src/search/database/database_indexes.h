// The secondary indexes of formats 2 and 3 (telephone number, address, SIC
// code; format 1 has none), each opened when it is first asked for.
#pragma once

#include <memory>

#include "search/database/database_file_opener.h"
#include "search/database/file_format.h"
#include "search/tables/address_index.h"
#include "search/tables/phone_index.h"
#include "search/tables/sic_index.h"

namespace vx {

class DatabaseIndexes {
public:
    // The opener must outlive the indexes: they open their files through it.
    DatabaseIndexes(DatabaseFileOpener& opener, DatabaseFormat format)
        : files_(opener), hasIndexes_(format != DatabaseFormat::Residential) {}

    // Null where the format has none.
    PhoneIndex* phone();
    AddressIndex* address();
    SicIndex* sic();
    // Opens every index now.
    void openAll();

private:
    DatabaseFileOpener& files_;
    bool hasIndexes_;
    std::unique_ptr<PhoneIndex> phone_;
    std::unique_ptr<AddressIndex> address_;
    std::unique_ptr<SicIndex> sic_;
};

}  // namespace vx
