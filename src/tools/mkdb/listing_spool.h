// The accepted listings of a build, in the order they were read, kept in a
// scratch file rather than in memory: the tables that their records refer
// to are known only once the whole input has been read, so the listings
// are read back from here to be encoded. On disk, per listing: its pooled
// numbers (as this machine lays them out, since the file lives only as
// long as the build), then its name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

// One listing with its texts (but the name) as numbers into the store's
// pools.
struct PooledListing {
    std::uint32_t town;        // format 1: the address (state, area, city, zip, street)
    std::uint32_t street;      // street name (formats 2 and 3)
    std::uint32_t type;        // street-type word (formats 2 and 3)
    std::uint32_t fullStreet;  // street name and type as one text
    std::uint32_t suffix;
    std::uint32_t sic;
    std::uint32_t postal;  // format 3: the 6-character postal code
    std::uint32_t houseNumber;
    std::uint32_t phone;  // the 7-digit number
    std::uint16_t area;   // the area code as a number
    char employee;
    char pub;
    std::uint8_t nameLength;
};

class ListingSpool {
public:
    explicit ListingSpool(std::string path);
    ~ListingSpool();
    ListingSpool(const ListingSpool&) = delete;
    ListingSpool& operator=(const ListingSpool&) = delete;

    void add(const PooledListing& listing, std::string_view name);
    // Ends the writing; fails the build when anything could not be written.
    // The file is read through a handle of its own, which cannot fail to
    // write when it is closed.
    void finishWriting();

    // Reads every listing back, in the order added; may be called again.
    template <class Visit>  // void(const PooledListing&, std::string_view name)
    void forEach(Visit visit);

    // Removes the file.
    void remove();

private:
    void flush();
    void startReading();
    // Makes at least `bytes` unread bytes available; false at the end.
    bool fill(std::size_t bytes);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t used_ = 0;  // writing: bytes buffered; reading: end of the read bytes
    std::size_t pos_ = 0;   // reading: next unread byte
};

template <class Visit>
void ListingSpool::forEach(Visit visit) {
    startReading();
    PooledListing listing;
    while (fill(sizeof listing)) {
        std::memcpy(&listing, buffer_.data() + pos_, sizeof listing);
        pos_ += sizeof listing;
        if (!fill(listing.nameLength)) {
            fail("cannot read " + path_ + ": it ends inside a listing");
        }
        visit(listing, std::string_view(buffer_.data() + pos_, listing.nameLength));
        pos_ += listing.nameLength;
    }
}

}  // namespace vx::mkdb
