// The search screen on a headless console, driven pass by pass: a test
// pushes keys and the screen runs one pass per key, so the state after
// each key can be looked at. The dialogs of other parts are recorded by
// fake services instead of being shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/fake_databases.h"
#include "shell/main_screen.h"
#include "shell/screen_startup.h"
#include "shell/search_screen.h"
#include "shell/shell_fixture.h"
#include "shell/shutdown.h"

namespace vx::test {

struct ServiceLog {
    std::vector<std::string> calls;  // "help HELP", "pick 5 ''", "dial NAME0003", ...
    std::string pickAnswer;          // what a pick list gives back
    bool outputChosen = false;       // what the output dialog answers
};

class SearchScreenTest : public ShellTest {
public:  // the case tables of the tests reach in from outside
    void SetUp() override {
        ShellTest::SetUp();
        databases = std::make_unique<FakeDatabases>(directory / "disc");
        installFakeServices();
    }
    void TearDown() override {
        screen.reset();
        session.currentSource.reset();
        session.tags.reset();
        session.catalog.reset();
        session.ring.reset();
        session.form.reset();
        databases.reset();
        ShellTest::TearDown();
    }

    // The screen with its parts, and the first pass, which runs the
    // database selection (keys for it first in the script).
    void start(std::initializer_list<KeyCode> selectionKeys = {}) {
        createMainScreen(session, *console);
        prepareSearchScreen(session);
        createSearchParts(session);
        session.catalog = databases->catalog();
        screen = std::make_unique<SearchScreen>(session, services);
        console->pushKeys(selectionKeys);
        ASSERT_TRUE(screen->runPass()) << "the selection gave a database";
    }

    // One pass per key.
    void press(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys) {
            console->pushKey(key);
            screen->runPass();
        }
    }
    void type(std::string_view text) {
        for (char c : text) press({static_cast<KeyCode>(static_cast<unsigned char>(c))});
    }
    // A pass without a key: in list focus it draws the highlight.
    void idlePass() { screen->runPass(); }

    CountingSource& source() { return *FakeDatabases::opened(); }
    std::string listLine(int line) const { return text(2, 11 + line, 8); }  // the name's first 8 characters
    int highlightedLine() const {
        for (int line = 1; line <= 37 && 11 + line < console->rows(); ++line)
            if (console->cell(2, 11 + line).attribute == 0x70) return line;
        return 0;
    }

    void installFakeServices() {
        services.pickFromTable = [this](Surface&, LookupKind table, std::string_view filter) {
            log.calls.push_back("pick " + std::to_string(static_cast<int>(table)) + " '" + std::string(filter) + "'");
            return log.pickAnswer;
        };
        services.addQuery = [this](const ListingRecord& query) {
            log.calls.push_back("history " + std::string(query.name));
        };
        services.recallLine = [this](SearchForm&, bool older) {
            log.calls.push_back(older ? "line older" : "line newer");
        };
        services.recallQuery = [this](SearchForm&, bool older) {
            log.calls.push_back(older ? "query older" : "query newer");
        };
        services.showHelp = [this](Surface&, const char* topic) { log.calls.push_back(std::string("help ") + topic); };
        services.runOutputDialog = [this](ProgramSettings&, Surface&) {
            log.calls.push_back("output dialog");
            return log.outputChosen;
        };
        services.runOutput = [this](const OutputContext& context, OutputSettings) {
            log.calls.push_back("output " + std::string(context.highlighted.name));
        };
        services.runCount = [this](const OutputContext& context) {
            log.calls.push_back("count " + std::string(context.query.name));
        };
        services.runModemDialog = [this](ProgramSettings&, Surface&) { log.calls.push_back("modem dialog"); };
        services.dialListing = [this](Surface&, DialSettings, const ListingRecord& listing) {
            log.calls.push_back("dial " + std::string(listing.name));
        };
    }
    std::string lastCall() const { return log.calls.empty() ? "" : log.calls.back(); }

    std::unique_ptr<FakeDatabases> databases;
    ScreenServices services;
    ServiceLog log;
    std::unique_ptr<SearchScreen> screen;
};

}  // namespace vx::test
