/*
 * Each getter creates its index on the first call and returns the same object, still owned here,
 * afterwards; for the residential format the pointers stay null, so openAll opens nothing.
 */
#include "search/database/database_indexes.h"

namespace vx {

PhoneIndex* DatabaseIndexes::phone() {
    if (!phone_ && hasIndexes_) phone_ = std::make_unique<PhoneIndex>(files_.openKeyed(kPhoneIndexFile));
    return phone_.get();
}

AddressIndex* DatabaseIndexes::address() {
    if (!address_ && hasIndexes_) address_ = std::make_unique<AddressIndex>(files_.openKeyed(kAddressIndexFile));
    return address_.get();
}

SicIndex* DatabaseIndexes::sic() {
    if (!sic_ && hasIndexes_) sic_ = std::make_unique<SicIndex>(files_.openKeyed(kSicIndexFile));
    return sic_.get();
}

void DatabaseIndexes::openAll() {
    phone();
    address();
    sic();
}

}  // namespace vx
