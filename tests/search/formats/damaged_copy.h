// Private copies of the format-2 fixture database, each with one kind of
// damage that the files still open with and a search meets on its way.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "base/temp_dir.h"
#include "search/database/file_format.h"
#include "search/formats/fixture_databases.h"
#include "search/records/keyed_record_file.h"

namespace vx::testing_support {

// One listing's bit field is overwritten with ones: its table indexes then
// point past the ends of their tables, so a search that reaches that
// listing meets damage, while every other listing reads as before.
class DamagedFormat2Copy {
public:
    // The listing whose bit field is damaged; no other name begins with it.
    static constexpr std::string_view kDamagedName = "A-1 AUTO BODY CORP";

    DamagedFormat2Copy() {
        const std::string source = std::string(VX_FIXTURES_DIR) + "/fmt2/FMT2";
        for (const DatabaseFileSpec& file : kTownFiles) copy(source, file.extension);
        copy(source, ".zkt");
        std::string main = folder_.read(std::string("FMT2") + kMainFile.extension);
        damageBitFieldAfter(main);
        folder_.write(std::string("FMT2") + kMainFile.extension, main);
    }

    // The catalog file, as vorlaxen-find names a database.
    std::string catalog() const { return folder_.file("FMT2.zkt"); }
    // The base path as the catalog gives it to the database (a DOS path).
    std::string basePath() const {
        std::string path = "C:" + folder_.file("FMT2");
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

private:
    void copy(const std::string& source, const char* extension) {
        std::ifstream in(source + extension, std::ios::binary);
        folder_.write(std::string("FMT2") + extension, std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // The listing is the first of its block, so its name is stored whole,
    // each character with its top bit set; the bit field follows. Its first
    // byte keeps a clear top bit, which ends the name.
    static void damageBitFieldAfter(std::string& main) {
        std::string marked;
        for (char c : kDamagedName) marked += static_cast<char>(static_cast<unsigned char>(c) | 0x80);
        std::size_t at = main.find(marked);
        if (at == std::string::npos) std::abort();
        at += marked.size();
        main[at] = 0x7F;
        main[at + 1] = static_cast<char>(0xFF);
    }

    TempDir folder_;
};

// A copy of the format-2 fixture in which the first record of one block in
// the middle of the main file claims to keep bytes of a record before it,
// which the first record of a block never has: it cannot be rebuilt.
class UnreadableBlockCopy {
public:
    UnreadableBlockCopy() {
        const std::string source = std::string(VX_FIXTURES_DIR) + "/fmt2/FMT2";
        for (const DatabaseFileSpec& file : kTownFiles) copy(source, file.extension);
        const InfoFile info(makeLogicalName(fixtureBase("fmt2/FMT2") + kInfoFile.extension));
        const auto layout = KeyedRecordFile::Parameters::fromInfo(info, static_cast<std::uint16_t>(DatabaseFile::Main));
        std::string main = folder_.read(std::string("FMT2") + kMainFile.extension);
        main[std::size_t(layout.blockCount / 2) * std::size_t(layout.blockSize) + 2] = static_cast<char>(0xF1);
        folder_.write(std::string("FMT2") + kMainFile.extension, main);
    }
    std::string basePath() const {
        std::string path = "C:" + folder_.file("FMT2");
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

private:
    void copy(const std::string& source, const char* extension) {
        std::ifstream in(source + extension, std::ios::binary);
        folder_.write(std::string("FMT2") + extension, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    TempDir folder_;
};

}  // namespace vx::testing_support
