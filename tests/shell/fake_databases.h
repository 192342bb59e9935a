// Databases for the search screen's tests: catalog files on a drive of
// their own, opened as CountingSources of a chosen size and type. The
// source last opened by the test's thread stays reachable, so a test can
// count its calls; the readings the screen's count opens on its own
// thread are not the ones a test looks at.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "search/catalog/database_catalog.h"
#include "shell/counting_source.h"
#include "support/drive_env.h"

namespace vx::test {

struct FakeDatabase {
    int listings = 0;
    std::uint8_t type = 2;
    std::int32_t stamp = 0;
    int firstPosition = 0;
    bool damaged = false;
};

class FakeDatabases {
public:
    // The catalog files go into folder, which becomes drive D, the only
    // drive searched.
    explicit FakeDatabases(const std::filesystem::path& folder)
        : folder_(folder), drives_("D=" + folder.string(), std::string("D")) {
        std::filesystem::create_directories(folder);
        registry().clear();
        withoutFiles().clear();
        lastOpened() = nullptr;
        testThread() = std::this_thread::get_id();
    }
    ~FakeDatabases() {
        registry().clear();
        withoutFiles().clear();
        lastOpened() = nullptr;
    }

    // A catalog file NAME.zkt (name in capitals) with the title, and empty
    // information and main files beside it unless withFiles is false (then
    // the open refuses it, as a real one refuses a database without its
    // information file); format 9 is one no opener knows.
    void add(const std::string& name, const std::string& title, FakeDatabase database, int format = 2,
             bool withFiles = true) {
        std::ofstream(folder_ / (name + ".zkt")) << title << "\n" << format << "\n";
        if (withFiles) {
            std::ofstream(folder_ / (name + ".BIF")).put('\0');
            std::ofstream(folder_ / (name + ".MF")).put('\0');
        } else {
            withoutFiles().insert(name);
        }
        registry()[name] = database;
    }

    std::unique_ptr<DatabaseCatalog> catalog() const { return std::make_unique<DatabaseCatalog>(open); }

    static CountingSource* opened() { return lastOpened(); }

private:
    static std::map<std::string, FakeDatabase>& registry() {
        static std::map<std::string, FakeDatabase> databases;
        return databases;
    }
    static std::set<std::string>& withoutFiles() {
        static std::set<std::string> names;
        return names;
    }
    static CountingSource*& lastOpened() {
        static CountingSource* source = nullptr;
        return source;
    }
    static std::thread::id& testThread() {
        static std::thread::id id;
        return id;
    }

    static std::unique_ptr<RecordSource> open(std::uint8_t format, std::string basePath, std::string* problem,
                                              OpenCheck) {
        if (format == 9) {
            if (problem) *problem = "unknown database format 9";
            return nullptr;
        }
        const std::string name = basePath.substr(basePath.find_last_of("\\:") + 1);
        if (withoutFiles().count(name) != 0) {
            if (problem) *problem = name + ".BIF is missing";
            return nullptr;
        }
        auto found = registry().find(name);
        if (found == registry().end()) return nullptr;
        auto source = std::make_unique<CountingSource>(found->second.listings, found->second.type, found->second.stamp);
        source->firstPosition = found->second.firstPosition;
        source->damaged = found->second.damaged;
        if (std::this_thread::get_id() == testThread()) lastOpened() = source.get();
        return source;
    }

    std::filesystem::path folder_;
    test::DriveEnvironment drives_;
};

}  // namespace vx::test
