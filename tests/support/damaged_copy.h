// Private copies of the format-2 fixture database with damage a test puts
// in its main file. DamagedFormat2Copy overwrites one listing's bit field
// with ones: its table indexes then point past the ends of their tables, so
// a search that reaches that listing meets damage, while the files still
// open and every other listing reads as before. UnreadableBlockCopy makes
// the records of one block impossible to rebuild.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/info_file.h"
#include "base/logical_names.h"
#include "search/database/file_format.h"
#include "search/records/keyed_record_file.h"
#include "support/fixture_databases.h"
#include "support/temp_dir.h"

namespace vx::test {

// The fixture's town files in a scratch folder, the main file open to change.
class Format2FixtureCopy {
public:
    Format2FixtureCopy() {
        for (const DatabaseFileSpec& file : kTownFiles) copy(file.extension);
    }

    // The catalog file, as vorlaxen-find names a database (when copied).
    std::string catalog() const { return folder_.file("FMT2.zkt"); }
    // The base path as the catalog gives it to the database (a DOS path).
    std::string basePath() const {
        std::string path = "C:" + folder_.file("FMT2");
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

protected:
    // Copies one more file of the fixture beside the others.
    void copy(const char* extension) {
        std::ifstream in(std::string(VX_FIXTURES_DIR) + "/fmt2/FMT2" + extension, std::ios::binary);
        folder_.write(std::string("FMT2") + extension, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::string mainFile() const { return folder_.read(std::string("FMT2") + kMainFile.extension); }
    void replaceMainFile(const std::string& bytes) { folder_.write(std::string("FMT2") + kMainFile.extension, bytes); }

private:
    TempDir folder_;
};

class DamagedFormat2Copy : public Format2FixtureCopy {
public:
    // The listing whose bit field is damaged; no other name begins with it.
    static constexpr std::string_view kDamagedName = "A-1 AUTO BODY CORP";

    DamagedFormat2Copy() {
        copy(".zkt");
        std::string main = mainFile();
        damageBitFieldAfter(main);
        replaceMainFile(main);
    }

private:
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
};

// A copy of the format-2 fixture in which the first record of one block in
// the middle of the main file claims to keep bytes of a record before it,
// which the first record of a block never has: it cannot be rebuilt.
class UnreadableBlockCopy : public Format2FixtureCopy {
public:
    UnreadableBlockCopy() {
        const InfoFile info(makeLogicalName(fixtureDosBase("fmt2/FMT2") + kInfoFile.extension));
        const auto layout = KeyedRecordFile::Parameters::fromInfo(info, static_cast<std::uint16_t>(DatabaseFile::Main));
        std::string main = mainFile();
        main[std::size_t(layout.blockCount / 2) * std::size_t(layout.blockSize) + 2] = static_cast<char>(0xF1);
        replaceMainFile(main);
    }
};

}  // namespace vx::test
