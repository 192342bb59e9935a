// Synthetic listings in the builder's CSV layout: a made-up country of
// regions, area codes, towns and streets, filled with residential and
// business listings. The same seed always gives the same listings.
//
// Its memory stays the same whatever the count: the number of towns has a
// ceiling, and a town's streets are worked out from the town and the
// street's number when a listing needs one, never stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gen/name_vocabulary.h"
#include "tools/gen/random.h"

namespace vx::gen {

class ListingGenerator {
public:
    // count sizes the made-up country (more listings, more towns, up to a
    // limit); format 1 makes residential listings only, format 3
    // Canadian-style addresses; the vocabulary gives the names.
    ListingGenerator(std::uint64_t count, std::uint64_t seed, int format,
                     VocabularyKind vocabulary = VocabularyKind::census);

    // The header line the builder expects, with its line feed.
    static std::string header();

    // Appends one CSV line (with its line feed) to out.
    void appendListing(std::string& out);

private:
    struct Street {
        std::string_view name;
        std::string_view type;
        char postalTail[3];  // format 3: last three characters of the postal code
    };
    struct Town {
        std::string name;
        std::string state;
        std::string area;
        std::string zip;  // 5-digit zip, or the 3-character start of a postal code
        std::uint32_t exchanges[3];
        std::uint32_t streetCount;
    };

    void buildCountry(std::uint64_t count);
    std::string makeTownName();
    Street streetOf(std::uint32_t town, std::uint32_t number) const;
    std::string residentialName(std::string_view region);
    void appendFirstName(std::string& name, Sex sex);
    std::string businessName(std::uint32_t word, std::string_view region);
    std::uint32_t houseNumber();

    Random random_;
    int format_;
    std::unique_ptr<NameVocabulary> vocabulary_;
    // Mixed with a town's and a street's number to give the street.
    std::uint64_t streetSeed_;
    std::vector<Town> towns_;
    ZipfPicker townPicker_;
    ZipfPicker businessPicker_;
    // The previous listing's town and number, reused now and then to make
    // two listings share one telephone number.
    std::uint32_t lastTown_ = 0;
    std::uint32_t lastPhone_ = 0;
};

}  // namespace vx::gen
