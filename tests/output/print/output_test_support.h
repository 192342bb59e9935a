// What the output tests share: listings to output, a screen on the headless
// console that answers "Press any key to return" and remembers the window's
// last words, and a scratch directory named as the program names files.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/platform/drives.h"
#include "support/fake_source.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace vx::test {

// Listings with every field a layout shows, told apart by their number.
inline std::vector<ListingRecord> sampleListings(int count) {
    std::vector<ListingRecord> listings;
    for (int i = 0; i < count; ++i) {
        char name[32];
        char phone[12];
        std::snprintf(name, sizeof name, "LISTING %05d", i);
        std::snprintf(phone, sizeof phone, "212555%04d", i % 10000);
        ListingRecord listing = namedListing(name, phone);
        setField(listing.city, "ALBANY");
        setField(listing.state, "NY");
        setField(listing.zip, "12207");
        setField(listing.street, "STATE");
        setField(listing.suffix, "ST");
        setField(listing.listingCode, "B");
        listing.setHouseNumber(static_cast<std::uint32_t>(100 + i));
        listings.push_back(listing);
    }
    return listings;
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// A file size limit makes the disk "full" part of the way through.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

class OutputScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        answerTheLastPrompt();
    }

    // When the run waits for a key, the rows of its window are kept and a
    // key is pressed.
    void answerTheLastPrompt() {
        console->whenWaiting([this](platform::HeadlessConsole& c) {
            lastWords.clear();
            for (int y = 11; y <= 15; ++y) lastWords.push_back(trimmed(c.rowText(y).substr(25, 30)));
            c.pushKey(' ');
        });
    }

    static std::string trimmed(std::string text) {
        std::size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos) return {};
        return text.substr(start, text.find_last_not_of(' ') - start + 1);
    }

    // The message row and the row below it of the window's last words.
    std::string message() const { return lastWords.size() > 1 ? lastWords[1] : std::string(); }
    std::string reason() const { return lastWords.size() > 2 ? lastWords[2] : std::string(); }

    // The DOS name of a file in the scratch directory.
    std::string dosName(const std::string& name) const { return platform::dosPathOfHost(temp.file(name)); }

    TempDir temp;
    std::vector<std::string> lastWords;  // rows 1 to 5 of a 32-column window at (24, 10)
};

}  // namespace vx::test
