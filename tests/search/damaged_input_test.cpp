// Database files come from removable media and can be damaged. Every reader
// runs here over truncated and bit-flipped copies of the fixture databases
// (made in a temporary folder, one damaged file at a time) and must neither
// crash, hang nor read outside its buffers; the sanitizer build checks the
// last. What the readers answer for damaged data is not checked: only that
// they answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_stream.h"
#include "base/info_file.h"
#include "base/logical_names.h"
#include "search/database/database_files.h"
#include "search/records/keyed_record_file.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"
#include "support/fixture_databases.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// Ends the test program when one variant takes far longer than any should:
// a reader that loops on damaged data shows up as a failure, not a stall.
class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }
    void progress(std::string what) {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = std::move(what);
        ++ticks_;
    }

private:
    static constexpr int kPatienceSeconds = 60;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    unsigned ticks_ = 0;  // guarded by mutex_, as is current_
    std::string current_;
    std::thread thread_;

    void watch() {
        unsigned seen = 0;
        for (int quiet = 0; !done_; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (ticks_ != seen) {
                seen = ticks_;
                quiet = 0;
            } else if (++quiet > kPatienceSeconds * 10) {
                std::fprintf(stderr, "damaged input: no progress on %s\n", current_.c_str());
                std::abort();
            }
        }
    }
};

using Fixture = test::FixtureDatabase;

using DataFile = DatabaseFileSpec;

std::uint16_t fileNumberOf(const DataFile& file) { return static_cast<std::uint16_t>(file.number); }

std::span<const DataFile> filesOf(const Fixture& db) { return vx::filesOf(db.format); }

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string dosPath(const fs::path& host) {
    std::string dos = "C:" + host.string();
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

std::string logicalName(const fs::path& host) {
    std::optional<std::string> name = makeLogicalName(dosPath(host));
    return name ? *name : dosPath(host);
}

// A private copy of one fixture database whose files can be damaged one at
// a time and put right again.
class DatabaseCopy {
public:
    explicit DatabaseCopy(const Fixture& db) : db_(db) {
        static int copies = 0;
        folder_ =
            fs::temp_directory_path() / ("vx-damaged-" + std::to_string(getpid()) + "-" + std::to_string(++copies));
        fs::create_directories(folder_);
        const fs::path source = fs::path(VX_FIXTURES_DIR) / db.folder;
        for (const DataFile& file : filesOf(db)) {
            pristine_[file.extension] = readAll(source / (std::string(db.base) + file.extension));
            writeAll(pathOf(file), pristine_[file.extension]);
        }
    }
    ~DatabaseCopy() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const Fixture& fixture() const { return db_; }
    fs::path pathOf(const DataFile& file) const { return folder_ / (std::string(db_.base) + file.extension); }
    std::string basePath() const { return dosPath(folder_ / db_.base); }
    const Bytes& pristine(const DataFile& file) const { return pristine_.at(file.extension); }

    void damage(const DataFile& file, const Bytes& bytes) const { writeAll(pathOf(file), bytes); }
    void restore(const DataFile& file) const { writeAll(pathOf(file), pristine(file)); }

private:
    Fixture db_;
    fs::path folder_;
    std::map<std::string, Bytes> pristine_;
};

// ---- the readers ----

ListingRecord query() {
    ListingRecord q;
    q.clear();
    q.setRecordNumber(-1);
    return q;
}

// Keys that reach the start, the middle and the end of any file.
const std::string kKeys[] = {std::string(), std::string("\x80", 1), "M", "802", "7216", std::string("\xff\xff\xff", 3)};

void exerciseKeyedFile(KeyedRecordFile& file) {
    const std::int32_t count = file.count();
    for (std::int32_t n = 0; n < count; ++n) {
        if (file.read(n) == n) (void)file.record();
    }
    file.read(count);
    file.read(-1);
    for (std::int32_t n = count; n-- > 0 && n > count - 20;) file.read(n);
    for (const std::string& key : kKeys) {
        if (file.find(key.data(), static_cast<std::uint32_t>(key.size())) >= 0) (void)file.record();
    }
}

// Where the lengths of the texts go, so that reading them is not optimised
// away: a text without its NUL would make the sanitizer report the read.
volatile std::size_t textBytes = 0;

void exerciseTable(StringTable& table) {
    const std::int32_t last = table.lastIndex();
    for (std::int32_t i = -1; i <= last + 1; ++i) {
        if (const char* text = table.get(i)) textBytes = textBytes + std::strlen(text);
        textBytes = textBytes + table.entry(i).size();
    }
    for (const std::string& key : kKeys) {
        std::int32_t first, lastFound;
        table.find(key, first, lastFound);
    }
}

void exerciseIndex(PostingIndex& index, const ListingRecord& q) {
    (void)index.collectAll(q);
    index.start(q);
    for (int i = 0; i < 30 && index.next() != -1; ++i) {
    }
    for (int i = 0; i < 60 && index.previous() != -1; ++i) {
    }
}

void exercisePhoneIndex(PhoneIndex& phones) {
    ListingRecord q = query();
    for (const char* phone : {"", "8023110697"}) {
        setField(q.phone, phone);
        exerciseIndex(phones, q);
    }
    q.setRecordNumber(5);
    setField(q.phone, "802");
    phones.start(q);
}

void exerciseAddressIndex(AddressIndex& addresses) {
    ListingRecord q = query();
    exerciseIndex(addresses, q);
    setField(q.city, "QUINCY");
    setField(q.street, "ZEPHYR LAKE DR");
    q.setHouseNumber(40);
    exerciseIndex(addresses, q);
    q.setRecordNumber(7);
    addresses.start(q);
}

void exerciseSicIndex(SicIndex& sics) {
    for (const char* code : {"", "72"}) {
        ListingRecord q = query();
        setField(q.sicCodes, code);
        exerciseIndex(sics, q);
        sics.seekAtLeast(100);
        sics.previous();
    }
}

void exerciseIndexes(DatabaseFiles& files) {
    if (PhoneIndex* phones = files.phoneIndex()) exercisePhoneIndex(*phones);
    if (AddressIndex* addresses = files.addressIndex()) exerciseAddressIndex(*addresses);
    if (SicIndex* sics = files.sicIndex()) exerciseSicIndex(*sics);
}

// Opens the whole database the way a search does and decodes every listing.
void exerciseDatabase(const DatabaseCopy& copy, const DataFile& damaged) {
    std::unique_ptr<DatabaseFiles> files = DatabaseFiles::open(copy.basePath(), copy.fixture().format);
    ASSERT_NE(files, nullptr);
    {
        ListingRecord record;
        const std::int32_t count = files->count();
        files->decode(-1, record);
        files->decode(count, record);
        for (std::int32_t n = 0; n < count; ++n) files->decode(n, record);
        if (damaged.role == FileRole::Main) return;
        for (StringTable* table : {files->addresses(), files->areaCodes(), files->towns(), files->streets(),
                                   files->streetTypes(), files->publications(), files->employees()}) {
            if (table) exerciseTable(*table);
        }
    }
    if (damaged.role == FileRole::Info) exerciseIndexes(*files);
}

// The index over the damaged file alone, with the database's own
// information file.
void exerciseIndexFile(const DatabaseCopy& copy, const DataFile& damaged) {
    InfoFile info(logicalName(copy.pathOf(kInfoFile)));
    auto file = std::make_unique<KeyedRecordFile>();
    file->open(openStream(logicalName(copy.pathOf(damaged)), 0, OpenMode::Read), info, fileNumberOf(damaged));
    switch (damaged.number) {
    case DatabaseFile::PhoneIndex: {
        PhoneIndex index(std::move(file));
        exercisePhoneIndex(index);
        break;
    }
    case DatabaseFile::AddressIndex: {
        AddressIndex index(std::move(file));
        exerciseAddressIndex(index);
        break;
    }
    default: {
        SicIndex index(std::move(file));
        exerciseSicIndex(index);
        break;
    }
    }
}

// Every reader that reads the damaged file.
void exercise(const DatabaseCopy& copy, const DataFile& damaged) {
    if (damaged.role == FileRole::Index) {
        exerciseIndexFile(copy, damaged);
    } else {
        exerciseDatabase(copy, damaged);
    }
    if (damaged.role == FileRole::Info) return;

    InfoFile info(logicalName(copy.pathOf(kInfoFile)));
    const std::string name = logicalName(copy.pathOf(damaged));
    KeyedRecordFile file;
    file.open(openStream(name, 0, OpenMode::Read), info, fileNumberOf(damaged));
    exerciseKeyedFile(file);
    if (damaged.role == FileRole::Table) {
        // The holders the database did not choose.
        exerciseTable(*DiskStringTable::open(name, info, fileNumberOf(damaged), DiskStringTable::Backing::File));
        auto inMemory = DiskStringTable::open(name, info, fileNumberOf(damaged), DiskStringTable::Backing::Memory);
        exerciseTable(*inMemory);
        exerciseTable(*MemoryStringTable::keyColumn(*inMemory, 3, 2));
    }
}

// ---- the damage ----

// Deterministic on every platform: the generator's raw output only.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    std::size_t below(std::size_t n) { return n ? engine_() % n : 0; }

private:
    std::mt19937 engine_;
};

std::uint32_t readU32(const Bytes& b, std::size_t at) {
    return vx::bigEndianAt({reinterpret_cast<const unsigned char*>(b.data()), b.size()}, at, 4);
}

void writeU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Data offsets of the information file's numbers (4-byte values).
std::vector<std::size_t> infoNumbers(const Bytes& bif) {
    std::vector<std::size_t> at;
    if (bif.size() < 4) return at;
    const std::uint32_t records = readU32(bif, 0);
    for (std::uint32_t i = 0; i + 1 < records && 20 + 8 * i <= bif.size(); ++i) {
        std::uint32_t begin = readU32(bif, 8 + 8 * i), end = readU32(bif, 16 + 8 * i);
        if (end == begin + 4 && end <= bif.size()) at.push_back(begin);
    }
    return at;
}

struct Budget {
    int truncations;
    int flips;
    int parameters;  // information file only: one number replaced
};

void runVariants(const Fixture& db, const Budget& budget, std::uint32_t seed) {
    Watchdog watchdog;
    DatabaseCopy copy(db);
    Dice dice(seed);
    int variants = 0;
    for (const DataFile& file : filesOf(db)) {
        const Bytes& pristine = copy.pristine(file);
        ASSERT_FALSE(pristine.empty()) << file.extension;
        auto run = [&](const Bytes& damaged, const std::string& how) {
            watchdog.progress(std::string(db.base) + file.extension + " " + how);
            SCOPED_TRACE(std::string(db.base) + file.extension + " " + how);
            copy.damage(file, damaged);
            exercise(copy, file);
            ++variants;
        };
        // Cut short: empty, a byte, a few places inside, a byte short.
        for (int t = 0; t < budget.truncations; ++t) {
            std::size_t length = t == 0 ? 0 : t == 1 ? 1 : t == 2 ? pristine.size() - 1 : dice.below(pristine.size());
            run(Bytes(pristine.begin(), pristine.begin() + static_cast<std::ptrdiff_t>(length)),
                "cut to " + std::to_string(length));
        }
        // One to eight bits flipped anywhere; the indexes are read alone, so
        // they can take more variants in the same time.
        const int flips = file.role == FileRole::Index ? 6 * budget.flips : budget.flips;
        for (int f = 0; f < flips; ++f) {
            Bytes damaged = pristine;
            std::string how = "flipped";
            for (std::size_t k = 1 + dice.below(8); k-- > 0;) {
                std::size_t bit = dice.below(damaged.size() * 8);
                damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
                how += " " + std::to_string(bit);
            }
            run(damaged, how);
        }
        // Layout numbers that do not fit the files.
        if (file.role == FileRole::Info) {
            const std::vector<std::size_t> numbers = infoNumbers(pristine);
            const std::uint32_t awkward[] = {0,          1,          2,          3,      254,   255,   256,
                                             0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFE, 65536, 100000};
            for (int p = 0; p < budget.parameters && !numbers.empty(); ++p) {
                Bytes damaged = pristine;
                std::size_t at = numbers[dice.below(numbers.size())];
                std::uint32_t value = dice.below(3) == 0
                                          ? readU32(pristine, at) + static_cast<std::uint32_t>(dice.below(9)) - 4
                                          : awkward[dice.below(std::size(awkward))];
                writeU32(damaged, at, value);
                run(damaged, "number at " + std::to_string(at) + " = " + std::to_string(value));
            }
        }
        copy.restore(file);
    }
    EXPECT_GT(variants, 0);
    ::testing::Test::RecordProperty("variants", variants);
}

// Split by database so that the parts run side by side.
TEST(DamagedInput, ResidentialDatabase) {
    runVariants({"fmt1", "FMT1", DatabaseFormat::Residential}, {4, 100, 200}, 101);
}

TEST(DamagedInput, ZipCodedDatabase) { runVariants({"fmt2", "FMT2", DatabaseFormat::ZipCoded}, {4, 40, 160}, 202); }

TEST(DamagedInput, PostalCodedDatabase) {
    runVariants({"fmt3", "FMT3", DatabaseFormat::PostalCoded}, {4, 40, 160}, 303);
}

}  // namespace
}  // namespace vx
