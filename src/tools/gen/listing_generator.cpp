#include "tools/gen/listing_generator.h"

#include <algorithm>

#include "search/listing_record.h"
#include "tools/gen/word_lists.h"
#include "tools/mkdb/input_listing.h"

namespace vx::gen {

namespace {

// The longest name and city a listing holds (its fields end in a NUL).
constexpr std::size_t kMaxName = sizeof(ListingRecord::name) - 1;
constexpr std::size_t kMaxCity = sizeof(ListingRecord::city) - 1;

// The made-up country grows with the count up to 20,000 towns (reached at
// eight million listings); beyond that towns only grow fuller.
std::uint32_t townCountFor(std::uint64_t count) {
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(count / 400, 60, 20000));
}

bool fits(std::size_t length) { return length <= kMaxName; }

// Appends a CSV field, quoted when it holds a separator or a quote.
void appendField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

void appendNumber(std::string& out, std::uint32_t value, int digits) {
    char text[12];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(text, static_cast<std::size_t>(digits));
}

void appendDecimal(std::string& out, std::uint32_t value) {
    char text[12];
    int n = 0;
    do {
        text[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) {
        out.push_back(text[--n]);
    }
}

template <class T>
const T& pickFrom(Random& random, std::span<const T> items) {
    return items[random.below(static_cast<std::uint32_t>(items.size()))];
}

char letter(Random& random) { return static_cast<char>('A' + random.below(26)); }
char digit(Random& random) { return static_cast<char>('0' + random.below(10)); }

}  // namespace

ListingGenerator::ListingGenerator(std::uint64_t count, std::uint64_t seed, int format, VocabularyKind vocabulary)
    : random_(seed),
      format_(format),
      vocabulary_(makeVocabulary(vocabulary, format)),
      streetSeed_(random_.next()),
      townPicker_(townCountFor(count), 0.7),
      businessPicker_(static_cast<std::uint32_t>(businessWords().size()), 0.5) {
    buildCountry(count);
}

std::string ListingGenerator::header() {
    std::string line;
    for (const char* column : mkdb::kColumns) {
        line += line.empty() ? "" : ",";
        line += column;
    }
    return line + '\n';
}

std::string ListingGenerator::makeTownName() {
    std::string name(pickFrom(random_, townNames()));
    const std::uint32_t shape = random_.below(10);
    if (shape < 2) {
        name = std::string(pickFrom(random_, townPrefixes())) + name;
    } else if (shape < 4) {
        name += pickFrom(random_, townSuffixes());
    }
    if (name.size() > kMaxCity) {
        name = std::string(pickFrom(random_, townNames()));
    }
    return name.substr(0, kMaxCity);
}

void ListingGenerator::buildCountry(std::uint64_t count) {
    const std::uint32_t townCount = townCountFor(count);
    const std::uint64_t perTown = std::max<std::uint64_t>(count / townCount, 1);
    const auto regions = format_ == 3 ? provinces() : states();
    ZipfPicker regionPicker(static_cast<std::uint32_t>(regions.size()), 0.6);
    towns_.resize(townCount);
    for (Town& town : towns_) {
        const Region& region = regions[regionPicker.pick(random_)];
        town.name = makeTownName();
        town.state = std::string(region.code);
        town.area = std::string(pickFrom(random_, region.areaCodes));
        const std::string_view prefix = pickFrom(random_, region.postalPrefixes);
        if (format_ == 3) {
            town.zip = std::string(prefix) + digit(random_) + letter(random_);
        } else {
            town.zip = std::string(prefix);
            appendNumber(town.zip, random_.below(1000), 3);
        }
        for (auto& exchange : town.exchanges) {
            exchange = random_.between(200, 999);
        }
        // Bigger towns (low ranks) get more streets; every street carries
        // a few dozen listings on average.
        town.streetCount =
            static_cast<std::uint32_t>(std::clamp<std::uint64_t>(perTown / 20, 6, 400) + random_.below(8));
    }
}

// Street number n of a town, the same every time it is asked for.
ListingGenerator::Street ListingGenerator::streetOf(std::uint32_t town, std::uint32_t number) const {
    std::uint64_t bits = scramble(streetSeed_ ^ (std::uint64_t{town} << 32 | number));
    // Takes the next value below bound from the bits.
    auto take = [&bits](std::size_t bound) {
        const auto value = static_cast<std::uint32_t>(bits % bound);
        bits /= bound;
        return value;
    };
    const auto names = streetNames();
    const auto types = format_ == 3 ? canadianStreetTypes() : streetTypes();
    Street street;
    street.name = names[take(names.size())];
    street.type = types[take(types.size())];
    if (format_ == 3 && street.type.empty()) {
        street.type = "ST";
    }
    street.postalTail[0] = static_cast<char>('0' + take(10));
    street.postalTail[1] = static_cast<char>('A' + take(26));
    street.postalTail[2] = static_cast<char>('0' + take(10));
    return street;
}

// The surname, then a first name, often an initial and now and then a
// partner's first name (SMITH JOHN A, SMITH JOHN & MARY). A part that would take the
// name past the field is left out rather than cut.
std::string ListingGenerator::residentialName(std::string_view region) {
    std::string name(vocabulary_->surname(random_, region));
    const Sex sex = random_.below(2) == 0 ? Sex::female : Sex::male;
    appendFirstName(name, sex);
    const std::uint32_t shape = random_.below(100);
    if (shape < 55) {
        const char initial = letter(random_);
        if (fits(name.size() + 2)) {
            name += ' ';
            name += initial;
        }
    } else if (shape < 58) {
        const std::string_view partner = vocabulary_->firstName(random_, sex == Sex::male ? Sex::female : Sex::male);
        if (fits(name.size() + 3 + partner.size())) {
            name += " & ";
            name += partner;
        }
    }
    return name;
}

// A long first name after a long surname gives way to another draw; a
// surname that leaves room for none goes without.
void ListingGenerator::appendFirstName(std::string& name, Sex sex) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::string_view first = vocabulary_->firstName(random_, sex);
        if (fits(name.size() + 1 + first.size())) {
            name += ' ';
            name += first;
            return;
        }
    }
}

// A family's, a town's or no one's name before the trade, and now and then
// a tail (INC, & SONS). A name too long for the field drops its tail, then
// what comes before the trade.
std::string ListingGenerator::businessName(std::uint32_t word, std::string_view region) {
    std::string lead;
    const std::uint32_t shape = random_.below(10);
    if (shape < 5) {
        lead = std::string(vocabulary_->surname(random_, region)) + ' ';
    } else if (shape < 6) {
        lead = "A-1 ";
    } else if (shape < 7) {
        lead = std::string(vocabulary_->surname(random_, region)) + ", ";
        lead += vocabulary_->surname(random_, region);
        lead += " & ";
    } else if (shape < 8) {
        lead = std::string(pickFrom(random_, townNames())) + ' ';
    }
    const std::string_view trade = businessWords()[word];
    std::string_view tail = pickFrom(random_, businessTails());
    if (!fits(lead.size() + trade.size() + tail.size())) {
        tail = {};
    }
    if (!fits(lead.size() + trade.size())) {
        lead.clear();
    }
    return lead.append(trade).append(tail);
}

std::uint32_t ListingGenerator::houseNumber() {
    const std::uint32_t shape = random_.below(1000);
    if (shape < 70) {
        return 0;
    }
    if (shape < 600) {
        return random_.between(1, 300);
    }
    if (shape < 920) {
        return random_.between(301, 9999);
    }
    if (shape < 965) {
        return random_.between(10000, 65535);
    }
    return random_.between(65536, 16777215);
}

void ListingGenerator::appendListing(std::string& out) {
    const bool business = format_ != 1 && random_.below(100) < 15;
    const std::uint32_t word = businessPicker_.pick(random_);

    std::uint32_t townIndex = townPicker_.pick(random_);
    std::uint32_t phone = 0;
    const bool sharesNumber = random_.perMille(5) && lastPhone_ != 0;
    if (sharesNumber) {
        townIndex = lastTown_;
        phone = lastPhone_;
    }
    const Town& town = towns_[townIndex];
    if (!sharesNumber) {
        phone = town.exchanges[random_.below(3)] * 10000 + random_.below(10000);
    }
    lastTown_ = townIndex;
    lastPhone_ = phone;

    std::string name = business ? businessName(word, town.state) : residentialName(town.state);
    if (random_.perMille(5)) {
        // Now and then a name that fills the whole field, its last word cut
        // where the field ends.
        while (name.size() < kMaxName) {
            name += ' ';
            name += vocabulary_->surname(random_, town.state);
        }
        name.resize(kMaxName);
        while (name.back() == ' ') {
            name.pop_back();
        }
    }

    const Street street = streetOf(townIndex, random_.below(town.streetCount));
    const std::uint32_t house = houseNumber();

    appendField(out, name);
    out.push_back(',');
    if (house != 0) {
        appendDecimal(out, house);
    }
    out.push_back(',');
    appendField(out, street.name);
    out.push_back(',');
    appendField(out, street.type);
    out.push_back(',');
    if (random_.below(100) < 4) {
        appendField(out, pickFrom(random_, suffixes()));
    }
    out.push_back(',');
    appendField(out, town.name);
    out.push_back(',');
    out += town.state;
    out.push_back(',');
    out += town.zip;
    if (format_ == 3) {
        out.append(street.postalTail, sizeof street.postalTail);
    }
    out.push_back(',');
    out += town.area;
    out.push_back(',');
    appendNumber(out, phone, 7);
    out.push_back(',');
    out.push_back(business ? 'B' : 'R');
    out.push_back(',');
    if (business) {
        // Small firms are the common case: classes 7 and 8 most often.
        static constexpr char kClasses[] = "12345667778888889999";
        out.push_back(kClasses[random_.below(sizeof kClasses - 1)]);
    } else {
        out.push_back('0');
    }
    out.push_back(',');
    if (format_ != 1) {
        out.push_back(random_.below(10) < 7 ? '5' : '4');
    }
    out.push_back(',');
    if (business) {
        out += sicCodes()[word];
    }
    out.push_back('\n');
}

}  // namespace vx::gen
