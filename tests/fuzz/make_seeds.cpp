// Writes the seed inputs of every fuzz target, made from the fixture
// databases at build time so that no copy of them lives in the source tree.
//
//   vorlaxen-fuzz-seeds FIXTURES_DIR DATA_DIR OUTPUT_DIR
//
// OUTPUT_DIR/<target>/ receives one file per seed, in the input layout that
// the target's comment describes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_writer.h"
#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/platform/drives.h"
#include "search/database/file_format.h"
#include "search/records/keyed_record_file.h"
#include "tools/mkdb/sound_index_writer.h"

#include "format_fixtures.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class SeedWriter {
public:
    explicit SeedWriter(fs::path root) : root_(std::move(root)) {}
    void write(const std::string& target, const Bytes& bytes) {
        fs::create_directories(root_ / target);
        std::ofstream out(root_ / target / ("seed-" + std::to_string(++written_)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& target, const std::string& text) { write(target, Bytes(text.begin(), text.end())); }

private:
    fs::path root_;
    int written_ = 0;
};

using Database = fuzz::FormatFixture;
constexpr const auto& kDatabases = fuzz::kFormatFixtures;

InfoFile infoFileOf(const fs::path& folder, const Database& db) {
    const fs::path path = folder / (std::string(db.base) + kInfoFile.extension);
    return InfoFile(makeLogicalName(platform::dosPathOfHost(path.string())));
}

// The tables target's reader of a file: 0 for the string tables, 1 to 3
// for the indexes.
std::uint8_t tableReaderOf(DatabaseFile file) {
    switch (file) {
    case DatabaseFile::PhoneIndex: return 1;
    case DatabaseFile::AddressIndex: return 2;
    case DatabaseFile::SicIndex: return 3;
    default: return 0;
    }
}

// Large files make slow seeds; the fuzzer grows inputs from small ones.
constexpr std::size_t kLargestFileSeed = 64 * 1024;

// The nine layout numbers of a file, as the keyed record file target takes them.
Bytes parameterBytes(const InfoFile& info, std::uint16_t number) {
    Bytes out;
    for (std::uint16_t item = 0; item < 9; ++item) appendingTo(out).u32(info.getNumber(number, item, 0xFFFFFFFFu));
    return out;
}

void keyedFileSeeds(const fs::path& fixtures, SeedWriter& seeds) {
    for (const Database& db : kDatabases) {
        const fs::path folder = fixtures / db.folder;
        const InfoFile info = infoFileOf(folder, db);
        for (const DatabaseFileSpec& spec : filesOf(db.format)) {
            if (spec.role == FileRole::Info) continue;
            const Bytes file = readFile(folder / (std::string(db.base) + spec.extension));
            if (file.size() > kLargestFileSeed) continue;
            Bytes seed = parameterBytes(info, static_cast<std::uint16_t>(spec.number));
            seed.insert(seed.end(), file.begin(), file.end());
            seeds.write("keyed_record_file", seed);
            if (spec.role == FileRole::Main) continue;
            Bytes tableSeed{tableReaderOf(spec.number)};
            tableSeed.insert(tableSeed.end(), seed.begin(), seed.end());
            seeds.write("tables", tableSeed);
        }
    }
}

// Records of each main file, as the listing codec target takes them.
void codecSeeds(const fs::path& fixtures, SeedWriter& seeds) {
    for (std::uint8_t which = 0; which < std::size(kDatabases); ++which) {
        const Database& db = kDatabases[which];
        const fs::path folder = fixtures / db.folder;
        const InfoFile info = infoFileOf(folder, db);
        const Bytes main = readFile(folder / (std::string(db.base) + kMainFile.extension));
        KeyedRecordFile file;
        file.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(main.data(), main.size())), info, 0);
        for (std::int32_t n = 0; n < file.count(); n += 1 + file.count() / 40) {
            if (file.read(n) != n) continue;
            Bytes seed{which};
            seed.insert(seed.end(), file.record().begin(), file.record().end());
            seeds.write("listing_codec", seed);
        }
    }
}

// The sound index of each fixture's main file, as the builder would write
// it (its identity is no matter: the target takes it from the header).
void soundIndexSeeds(const fs::path& fixtures, const fs::path& output, SeedWriter& seeds) {
    for (const Database& db : kDatabases) {
        const fs::path folder = fixtures / db.folder;
        const InfoFile info = infoFileOf(folder, db);
        const Bytes main = readFile(folder / (std::string(db.base) + kMainFile.extension));
        KeyedRecordFile file;
        file.open(std::make_unique<MemoryStream>(std::span<const unsigned char>(main.data(), main.size())), info, 0);
        fs::create_directories(output);
        // The writer's runs wait in a scratch file beside the seeds.
        mkdb::SoundIndexWriter writer((output / (std::string(db.base) + ".runs")).string());
        for (std::int32_t n = 0; n < file.count() && file.read(n) == n; ++n) {
            const std::span<const unsigned char> record = file.record();
            writer.add(static_cast<std::uint32_t>(n),
                       std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
        }
        const fs::path written = output / (std::string(db.base) + kSoundIndexExtension);
        writer.write(written.string(), 0x5EED, static_cast<std::uint32_t>(file.count()));
        seeds.write("sound_index", readFile(written));
        fs::remove(written);
    }
}

// One pristine file of a database at a time, as the database target takes them.
void databaseSeeds(const fs::path& fixtures, SeedWriter& seeds) {
    for (std::uint8_t which = 0; which < std::size(kDatabases); ++which) {
        const Database& db = kDatabases[which];
        const std::span<const DatabaseFileSpec> set = filesOf(db.format);
        for (std::uint8_t index = 0; index < set.size(); ++index) {
            const Bytes file = readFile(fixtures / db.folder / (std::string(db.base) + set[index].extension));
            if (file.size() > kLargestFileSeed) continue;
            Bytes seed{which, 0, index};
            appendingTo(seed).u32(static_cast<std::uint32_t>(file.size()));
            seed.insert(seed.end(), file.begin(), file.end());
            seeds.write("database", seed);
        }
    }
}

void fileSeeds(const fs::path& fixtures, SeedWriter& seeds) {
    for (const Database& db : kDatabases) {
        const fs::path folder = fixtures / db.folder;
        seeds.write("info_file", readFile(folder / (std::string(db.base) + kInfoFile.extension)));
        seeds.write("catalog_file", readFile(folder / (std::string(db.base) + kCatalogExtension)));
        // The header and the first rows of the listings the database was made from.
        std::ifstream listings(folder / "listings.csv", std::ios::binary);
        std::string line, text;
        for (int n = 0; n < 12 && std::getline(listings, line); ++n) text += line + "\n";
        seeds.write("mkdb_csv", text);
    }
    seeds.write("catalog_file", std::string("Title\r\n2\r\n"));
    seeds.write("catalog_file", std::string("\xef\xbb\xbfTitle with odd bytes \t\r\n  12x\r\n"));
    seeds.write("mkdb_csv", std::string("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"open,x\n\"x\"y,1\r"));
    // The CSV people bring: a chamber-of-commerce list in Latin-1 with
    // semicolons, a CRM export in UTF-8, the tab-separated export of a
    // spreadsheet.
    seeds.write("mkdb_csv", std::string("Company;Address;City;State;Zip;Telephone;Fax\r\n"
                                        "Caf\xE9 Ol\xE9;12 Main St, Apt 4;Montr\xE9"
                                        "al;Quebec;h2x 1y4;(514) 555-1234;\r\n"
                                        "\x8C"
                                        "uvres;7 Rue Jarry #2;Laval;NL;H7N-1A1;+1 514 555 2000;x\r\n"));
    seeds.write("mkdb_csv", std::string("\xEF\xBB\xBF"
                                        "First Name,Last Name,Company,Street Address,City,State,"
                                        "Postal Code,Phone,Type,SIC\n"
                                        "John,Smith,,40 Elm Drive Suite 5,Salem,New York,12345-6789,518-555-0100,,\n"
                                        ",,Acme,9 Oak Ave,Salem,NY,12345,5185550199,business,1711\n"));
    seeds.write("mkdb_csv", std::string("name\tstreet\tcity\tprovince\tpostcode\tarea code\ttel\n"
                                        "TREMBLAY LUC\tYONGE STREET\tTORONTO\tOntario\tM5V 2T6\t416\t555-1234\n"));
}

// The program's own look-up tables and help file.
void dataSeeds(const fs::path& data, SeedWriter& seeds) {
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".asc" && extension != ".hlp") continue;
        Bytes bytes = readFile(entry.path());
        if (bytes.size() > kLargestFileSeed) bytes.resize(kLargestFileSeed);
        seeds.write("lookup_help", bytes);
    }
}

void keySeeds(SeedWriter& seeds) {
    const char* const sequences[] = {
        "\x1b[A",     "\x1b[15;5~",    "\x1bOP",     "\x1b[[A",    "ab\x1bx",        "\xc3\xa9",
        "\x1b\x1b[B", "\x1b[27;5;13~", "\x1b[13;5u", "\x1b[1;3D",  "\x1bO2Q",        "\x1b[200~",
        "\x1b",       "\x1b[",         "\x9b\x41",   "\x1b[24;8~", "\r\n\t\x7f\x08", "\xe2\x95\x91",
    };
    for (const char* sequence : sequences) seeds.write("key_decoder", std::string(sequence));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vorlaxen-fuzz-seeds FIXTURES_DIR DATA_DIR OUTPUT_DIR\n");
        return 2;
    }
    initMemory(256u * 1024u * 1024u);
    initFiles();
    const fs::path fixtures = argv[1];
    fs::remove_all(argv[3]);
    SeedWriter seeds(argv[3]);
    keyedFileSeeds(fixtures, seeds);
    codecSeeds(fixtures, seeds);
    databaseSeeds(fixtures, seeds);
    soundIndexSeeds(fixtures, argv[3], seeds);
    fileSeeds(fixtures, seeds);
    dataSeeds(argv[2], seeds);
    keySeeds(seeds);
    return 0;
}
