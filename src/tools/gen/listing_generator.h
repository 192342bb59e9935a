// Synthetic listings in the builder's CSV layout: a made-up country of
// regions, area codes, towns and streets, filled with residential and
// business listings. The same seed always gives the same listings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/random.h"

namespace vx::gen {

class ListingGenerator {
public:
    // count sizes the made-up country (more listings, more towns); format 1
    // makes residential listings only, format 3 Canadian-style addresses.
    ListingGenerator(std::uint64_t count, std::uint64_t seed, int format);

    // The header line the builder expects, with its line feed.
    static std::string header();

    // Appends one CSV line (with its line feed) to out.
    void appendListing(std::string& out);

private:
    struct Street {
        std::string name;
        std::string type;
        std::string postalTail;  // format 3: last three characters of the postal code
    };
    struct Town {
        std::string name;
        std::string state;
        std::string area;
        std::string zip;  // 5-digit zip, or the 3-character start of a postal code
        std::uint32_t exchanges[3];
        std::vector<Street> streets;
    };

    void buildCountry(std::uint64_t count);
    std::string makeTownName();
    std::string residentialName();
    std::string businessName(std::uint32_t word);
    std::uint32_t houseNumber();

    Random random_;
    int format_;
    std::vector<Town> towns_;
    ZipfPicker townPicker_;
    ZipfPicker surnamePicker_;
    ZipfPicker givenPicker_;
    ZipfPicker businessPicker_;
    // The previous listing's town and number, reused now and then to make
    // two listings share one telephone number.
    std::uint32_t lastTown_ = 0;
    std::uint32_t lastPhone_ = 0;
};

}  // namespace vx::gen
