// The whole search screen driven by seeded random keys on the headless
// console: the keys of the program's tables, typed characters, Escape
// sequences of every kind decoded as the terminal's would be, and changes of
// what the terminal can show (50 rows or not). After every key the program
// must still be running unless the exit was confirmed, and the screen must
// hold together: the cell buffer is the screen's size, the cursor lies on
// it, every list line is the layout of a listing the database delivered,
// the ring holds at most 256 such listings, and a settings file that was
// written loads back. A failure names the seed and the key number, so
// VX_MONKEY_SEED and VX_MONKEY_KEYS reproduce it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/platform/drives.h"
#include "base/platform/headless_console.h"
#include "base/platform/key_decoder.h"
#include "output/list_line.h"
#include "search/formats/open_database.h"
#include "shell/key_table.h"
#include "shell/main_screen.h"
#include "shell/screen_startup.h"
#include "shell/search_screen.h"
#include "support/drive_env.h"
#include "support/temp_dir.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// ---- The listings the databases delivered ----------------------------------

// A listing as delivered, without what the merged search and the ring add
// (member number, positions, valid flag).
std::string deliveredKey(const ListingRecord& listing) {
    return std::string(reinterpret_cast<const char*>(&listing), offsetof(ListingRecord, sourceIndexBytes));
}

std::set<std::string>& delivered() {
    static std::set<std::string> listings;
    return listings;
}

// A database that notes every listing it delivers.
class RecordingSource : public RecordSource {
public:
    explicit RecordingSource(std::unique_ptr<RecordSource> source) : source_(std::move(source)) {}
    SourceType type() const override { return source_->type(); }
    void start(const ListingRecord* query, SearchKind kind) override { source_->start(query, kind); }
    SearchKind query(ListingRecord& out) const override { return source_->query(out); }
    bool first(ListingRecord& out) override { return note(source_->first(out), out); }
    bool next(ListingRecord& out) override { return note(source_->next(out), out); }
    bool previous(ListingRecord& out) override { return note(source_->previous(out), out); }
    int seek(ListingRecord& record, bool decode) override {
        int answer = source_->seek(record, decode);
        if (decode && answer == 1) delivered().insert(deliveredKey(record));
        return answer;
    }
    std::int32_t dateStamp() override { return source_->dateStamp(); }

private:
    bool note(bool found, const ListingRecord& out) {
        if (found) delivered().insert(deliveredKey(out));
        return found;
    }
    std::unique_ptr<RecordSource> source_;
};

std::unique_ptr<RecordSource> recordingOpener(std::uint8_t format, std::string basePath, std::string* problem,
                                              OpenCheck check) {
    std::unique_ptr<RecordSource> database = openDatabase(format, std::move(basePath), problem, check);
    if (!database) return nullptr;
    return std::make_unique<RecordingSource>(std::move(database));
}

// ---- The keys ------------------------------------------------------------

// Byte sequences terminals send, with the parameters that vary between them.
std::string escapeSequence(std::mt19937& dice) {
    static const char* const kFinals = "ABCDFHPQRSZ~u";
    const int modifier = 1 + static_cast<int>(dice() % 16);
    const int number = static_cast<int>(dice() % 35);
    const char final = kFinals[dice() % std::strlen(kFinals)];
    switch (dice() % 8) {
    case 0: return std::string("\x1b[") + final;
    case 1: return std::string("\x1bO") + final;
    case 2: return "\x1b[1;" + std::to_string(modifier) + final;
    case 3: return "\x1b[" + std::to_string(number) + ";" + std::to_string(modifier) + "~";
    case 4: return "\x1b[27;" + std::to_string(modifier) + ";" + std::to_string(32 + dice() % 95) + "~";
    case 5: return std::string("\x1b[[") + static_cast<char>('A' + dice() % 5);
    case 6: return std::string("\x1b") + static_cast<char>(32 + dice() % 95);  // Alt and a character
    default: {                                                                 // any bytes after ESC, cut anywhere
        std::string bytes = "\x1b";
        for (std::uint32_t n = dice() % 6; n > 0; --n) bytes += static_cast<char>(dice() % 256);
        return bytes;
    }
    }
}

class KeyMaker {
public:
    explicit KeyMaker(std::uint32_t seed) : dice_(seed) {
        for (KeyTable table : {formKeys(), listKeys(), commonKeys()}) {
            for (const KeyCommand& row : table) tableKeys_.push_back(row.key);
        }
    }

    // The next keys: mostly one, several for an escape sequence.
    std::vector<KeyCode> next() {
        const std::uint32_t kind = dice_() % 100;
        if (kind < 45) return {tableKeys_[dice_() % tableKeys_.size()]};
        if (kind < 75) return {static_cast<KeyCode>(32 + dice_() % 95)};    // a typed character
        if (kind < 80) return {static_cast<KeyCode>(128 + dice_() % 128)};  // code page 437
        if (kind < 90) return decoded(escapeSequence(dice_));
        if (kind < 95) {
            static const KeyCode kPlain[] = {key::kEnter, key::kTab,    key::kEscape,   key::kUp,
                                             key::kDown,  key::kPageUp, key::kPageDown, key::kBackspace};
            return {kPlain[dice_() % std::size(kPlain)]};
        }
        return {static_cast<KeyCode>(dice_() % 0x10000)};  // any code at all
    }

    // Whether the terminal can show 50 rows changes now and then.
    bool resizeNow() { return dice_() % 200 == 0; }
    bool tallPossible() { return dice_() % 2 == 0; }

private:
    // As the terminal layer decodes them, with no pause inside.
    std::vector<KeyCode> decoded(std::string bytes) {
        std::vector<KeyCode> keys;
        while (!bytes.empty()) {
            platform::DecodedKey key = decoder_.decode(bytes, false);
            if (key.code != 0) keys.push_back(key.code);
            bytes.erase(0, std::max<std::size_t>(key.length, 1));
        }
        return keys;
    }

    std::mt19937 dice_;
    std::vector<KeyCode> tableKeys_;
    platform::KeyDecoder decoder_{true};
};

// ---- The program ----------------------------------------------------------

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

class Monkey {
public:
    Monkey(std::uint32_t seed, std::uint64_t keys) : seed_(seed), keysWanted_(keys), maker_(seed) {
        programDirectory_ = platform::dosPathOfHost(temp_.path()) + "\\";
        settingsPath_ = fs::path(temp_.path()) / "vorlaxen.bif";
    }

    // Runs until the keys are used up or a rule is broken; gives the broken
    // rule, or an empty text.
    std::string run() {
        while (keysUsed_ < keysWanted_ && failure_.empty()) {
            startProgram();
            while (keysUsed_ < keysWanted_ && failure_.empty()) {
                feedKey();
                const bool running = screen_->runPass();
                if (!running) {
                    // The exit question, asked by the search screen or by the
                    // database selection, was answered yes.
                    const std::size_t consumed = pushed_.size() - console_->keysLeft();
                    const KeyCode answer = consumed > 0 ? pushed_[consumed - 1] : 0;
                    const bool confirmed = answer == 'Y' || answer == 'y';
                    if (!confirmed || screen_->noDatabaseFound()) fail("the program ended by itself");
                    ++exits_;
                    break;
                }
                checkScreen();
                checkList();
                checkSettings();
            }
            stopProgram();
        }
        return failure_;
    }
    std::uint64_t exits() const { return exits_; }

private:
    void startProgram() {
        auto made = std::make_unique<platform::HeadlessConsole>(25, true);
        console_ = made.get();
        platform::installConsole(std::move(made));
        // Keys the program waits for inside a pass (dialogs, the selection,
        // the exit question) come from the monkey too.
        console_->whenWaiting([this](platform::HeadlessConsole& console) {
            checkScreen();
            if (keysUsed_ >= keysWanted_ || !failure_.empty()) {
                // Out of keys inside a dialog: Escape closes most; the
                // database selection is left only by the exit question.
                static const KeyCode kWayOut[] = {key::kEscape, key::kEscape, key::kF10, 'y'};
                const KeyCode key = kWayOut[wayOut_++ % std::size(kWayOut)];
                console.pushKey(key);
                pushed_.push_back(key);
                return;
            }
            feedKey();
        });
        pushed_.clear();
        session_ = ShellSession{};
        session_.programDirectory = programDirectory_;
        createMainScreen(session_, *console_);
        prepareSearchScreen(session_);
        createSearchParts(session_);
        session_.catalog = std::make_unique<DatabaseCatalog>(recordingOpener);
        screen_ = std::make_unique<SearchScreen>(session_, services_);
    }

    void stopProgram() {
        screen_.reset();
        session_.currentSource.reset();
        session_.tags.reset();
        session_.catalog.reset();
        session_.ring.reset();
        session_.form.reset();
        session_.settings.reset();
        closeMainScreen(session_);
        platform::installConsole(nullptr);
        console_ = nullptr;
    }

    void feedKey() {
        if (maker_.resizeNow()) console_->setToggleable(maker_.tallPossible());
        // A sequence that decodes to nothing is passed over.
        std::vector<KeyCode> keys;
        while (keys.empty()) keys = maker_.next();
        for (KeyCode key : keys) {
            console_->pushKey(key);
            pushed_.push_back(key);
            lastKey_ = key;
        }
        ++keysUsed_;
    }

    void fail(const std::string& what) {
        if (!failure_.empty()) return;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", lastKey_);
        failure_ = "seed " + std::to_string(seed_) + ", key " + std::to_string(keysUsed_) + " (" + code + "): " + what +
                   " (VX_MONKEY_SEED=" + std::to_string(seed_) + " VX_MONKEY_KEYS=" + std::to_string(keysUsed_) +
                   " reproduces it)";
    }

    void checkScreen() {
        const int rows = console_->rows();
        if (rows != 25 && rows != 50) fail("the screen has " + std::to_string(rows) + " rows");
        if (console_->cells().size() != static_cast<std::size_t>(rows * 80))
            fail("the cell buffer is not the screen's size");
        if (console_->cursorX() < 0 || console_->cursorX() >= 80 || console_->cursorY() < 0 ||
            console_->cursorY() >= rows) {
            fail("the cursor is off the screen at " + std::to_string(console_->cursorX()) + "," +
                 std::to_string(console_->cursorY()));
        }
    }

    // Every list line is what drawing its listing gives: drawing the lines
    // again over the screen changes no cell.
    void checkList() {
        ResultRing& ring = *session_.ring;
        if (ring.heldCount() > ResultRing::kSlots) fail("the ring holds more than 256 listings");
        if (ring.shownLines() > ring.listLines()) fail("more lines shown than the list has");
        // The held listings change only with the ring's head, count or page;
        // checking them all after every key would make the run slow.
        const std::array<std::uint32_t, 3> shape = {ring.ringHead(), ring.heldCount(), ring.topSlot()};
        if (shape != lastRingShape_ || deliveredCount_ != delivered().size()) {
            lastRingShape_ = shape;
            deliveredCount_ = delivered().size();
            for (std::uint32_t i = 0; i < ring.heldCount(); ++i) {
                const ListingRecord& listing = ring.slot(ring.ringHead() + i);
                if (listing.valid != 1) fail("the ring holds a listing that is not valid");
                if (!delivered().count(deliveredKey(listing))) fail("the ring holds a listing no database delivered");
            }
        }
        if (screen_->listed().source() == nullptr) return;
        // In list focus the next pass draws the highlight before it looks for
        // a key: that is the screen the user sees while the program waits.
        if (screen_->focus().current() == Focus::List) screen_->view().drawHighlight();
        const std::vector<platform::Cell> before(console_->cells().begin(), console_->cells().end());
        for (std::uint32_t line = 0; line < ring.shownLines(); ++line) {
            const bool highlighted = screen_->focus().current() == Focus::List && line == ring.highlightLine();
            const ListingRecord& listing = ring.line(line);
            drawListLine(*session_.listWindow, static_cast<std::int32_t>(line + 1), listing, session_.listDisplayMode,
                         session_.tags->contains(listing), highlighted);
        }
        const std::span<platform::Cell> after = console_->cells();
        // In form focus the list may stand empty (after Alt-F9 it is drawn
        // anew as an empty box until the next search).
        auto blankRow = [&](std::size_t row) {
            for (std::size_t c = 1; c < 79; ++c) {
                if (before[row * 80 + c].character != ' ') return false;
            }
            return true;
        };
        for (std::size_t row = 0; row < before.size() / 80; ++row) {
            if (std::equal(before.begin() + row * 80, before.begin() + row * 80 + 80, after.begin() + row * 80))
                continue;
            if (screen_->focus().current() == Focus::Form && blankRow(row)) {
                std::copy(before.begin() + row * 80, before.begin() + row * 80 + 80, after.begin() + row * 80);
                continue;
            }
            auto rowOf = [&](auto& cells) {
                std::string text;
                for (std::size_t c = 0; c < 80; ++c) {
                    char a[4];
                    std::snprintf(a, sizeof a, "%02X", cells[row * 80 + c].attribute);
                    text += static_cast<char>(cells[row * 80 + c].character);
                    if (c == 1 || c == 2) text += std::string("[") + a + "]";
                }
                return text;
            };
            fail("list line on row " + std::to_string(row) + " is not its listing's layout: shown \"" + rowOf(before) +
                 "\", the listing's \"" + rowOf(after) + "\", focus " +
                 std::to_string(static_cast<int>(screen_->focus().current())) + ", highlight line " +
                 std::to_string(ring.highlightLine()));
            std::copy(before.begin(), before.end(), after.begin());
            return;
        }
    }

    // A settings file the program wrote loads back as it was written.
    void checkSettings() {
        std::error_code error;
        const auto written = fs::last_write_time(settingsPath_, error);
        if (error || written == lastSettingsWrite_) return;
        lastSettingsWrite_ = written;
        std::ifstream in(settingsPath_, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        InfoFile loaded(makeLogicalName(platform::dosPathOfHost(settingsPath_.string())));
        const BudgetVector<unsigned char> again = loaded.serialize();
        if (loaded.count() == 0 || std::vector<unsigned char>(again.begin(), again.end()) != bytes) {
            fail("the settings file written does not load back");
        }
    }

    std::uint32_t seed_;
    std::uint64_t keysWanted_;
    std::uint64_t keysUsed_ = 0;
    std::uint64_t exits_ = 0;
    KeyCode lastKey_ = 0;
    std::vector<KeyCode> pushed_;  // in this run of the program
    std::size_t wayOut_ = 0;
    std::array<std::uint32_t, 3> lastRingShape_{};
    std::size_t deliveredCount_ = 0;
    KeyMaker maker_;
    std::string failure_;
    test::TempDir temp_;
    std::string programDirectory_;
    fs::path settingsPath_;
    fs::file_time_type lastSettingsWrite_{};
    platform::HeadlessConsole* console_ = nullptr;
    ShellSession session_;
    ScreenServices services_;
    std::unique_ptr<SearchScreen> screen_;
};

// The fixture databases, one drive each, searched in this order.
class FixtureDrives {
public:
    FixtureDrives()
        : drives_("E=" + folder("fmt1") + ";F=" + folder("fmt2") + ";G=" + folder("fmt3") +
                      ";H=" + folder("merge/mrga") + ";I=" + folder("merge/mrgb"),
                  std::string("EFGHI")) {}

private:
    static std::string folder(const char* name) { return std::string(VX_FIXTURES_DIR) + "/" + name; }
    test::DriveEnvironment drives_;
};

TEST(Monkey, RandomKeysKeepTheProgramWhole) {
    FixtureDrives drives;
    const std::uint32_t seed = static_cast<std::uint32_t>(environmentNumber("VX_MONKEY_SEED", 20261221));
    const std::uint64_t keys = environmentNumber("VX_MONKEY_KEYS", 100000);
    Monkey monkey(seed, keys);
    const std::string failure = monkey.run();
    EXPECT_EQ(failure, "");
    std::printf("monkey: %llu keys from seed %u, %llu confirmed exits\n", static_cast<unsigned long long>(keys), seed,
                static_cast<unsigned long long>(monkey.exits()));
}

}  // namespace
}  // namespace vx::test
