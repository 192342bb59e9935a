// The facts of the database file format that the readers, the builder and
// the tests must agree on: the formats, the files of a database with the
// numbers under which the information file describes them, and the fixed
// widths of the stored values. A change to the format is made here once.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vx {

// The catalog's format number of a database.
enum class DatabaseFormat : std::uint8_t {
    Residential = 1,  // addresses in one packed address table, no codes
    ZipCoded = 2,     // towns carry 5-digit zip codes
    PostalCoded = 3,  // every listing carries a 6-character postal code
};

// File numbers of the data files in the information file.
enum class DatabaseFile : std::uint16_t {
    Main = 0,          // .MF
    Addresses = 1,     // .ALL, format 1
    AreaCodes = 1,     // .ARE, formats 2 and 3
    Towns = 2,         // .TWN
    Streets = 3,       // .STR
    StreetTypes = 4,   // .SUF
    Publications = 5,  // .PUB
    Employees = 7,     // .EMP
    PhoneIndex = 8,    // .PIX
    AddressIndex = 9,  // .NIX
    SicIndex = 10,     // .SIX
};

// What a file of the set holds, and so how it is read.
enum class FileRole : std::uint8_t {
    Info,   // the information file: the layout numbers of all the others
    Main,   // one stored listing per record
    Table,  // an array of texts
    Index,  // bit strings of record numbers
};

struct DatabaseFileSpec {
    const char* extension;
    // The information file has no number of its own: it is the file the
    // numbers point into.
    DatabaseFile number;
    FileRole role;
};

inline constexpr DatabaseFileSpec kInfoFile{".BIF", DatabaseFile::Main, FileRole::Info};
inline constexpr DatabaseFileSpec kMainFile{".MF", DatabaseFile::Main, FileRole::Main};

// Format 1 packs the whole address into one table.
inline constexpr DatabaseFileSpec kAddressTable{".ALL", DatabaseFile::Addresses, FileRole::Table};
inline constexpr std::array kResidentialFiles{kInfoFile, kMainFile, kAddressTable};

// Formats 2 and 3 have a table for each part of the address and three indexes.
inline constexpr DatabaseFileSpec kAreaCodeTable{".ARE", DatabaseFile::AreaCodes, FileRole::Table};
inline constexpr DatabaseFileSpec kTownTable{".TWN", DatabaseFile::Towns, FileRole::Table};
inline constexpr DatabaseFileSpec kStreetTable{".STR", DatabaseFile::Streets, FileRole::Table};
inline constexpr DatabaseFileSpec kStreetTypeTable{".SUF", DatabaseFile::StreetTypes, FileRole::Table};
inline constexpr DatabaseFileSpec kPublicationTable{".PUB", DatabaseFile::Publications, FileRole::Table};
inline constexpr DatabaseFileSpec kEmployeeTable{".EMP", DatabaseFile::Employees, FileRole::Table};
inline constexpr DatabaseFileSpec kPhoneIndexFile{".PIX", DatabaseFile::PhoneIndex, FileRole::Index};
inline constexpr DatabaseFileSpec kAddressIndexFile{".NIX", DatabaseFile::AddressIndex, FileRole::Index};
inline constexpr DatabaseFileSpec kSicIndexFile{".SIX", DatabaseFile::SicIndex, FileRole::Index};
inline constexpr std::array kTownFiles{kInfoFile,       kMainFile,         kAreaCodeTable,    kTownTable,
                                       kStreetTable,    kStreetTypeTable,  kPublicationTable, kEmployeeTable,
                                       kPhoneIndexFile, kAddressIndexFile, kSicIndexFile};

// The sound index of the searches by sound and spelling, which the builder
// writes beside every format's files. It is no part of the format: the
// information file does not describe it, a database without it is whole,
// and readers that do not know it never open it. It switches with the
// other files of a rebuild all the same.
inline constexpr const char* kSoundIndexExtension = ".SLX";
inline constexpr std::array kCompanionExtensions{kSoundIndexExtension};

// Every file of a database of the format, the information file first.
// These lists are also the files that a rebuild replaces together: a file
// type added to a format joins its list, and the builder and readers take
// it from there.
constexpr std::span<const DatabaseFileSpec> filesOf(DatabaseFormat format) {
    if (format == DatabaseFormat::Residential) return kResidentialFiles;
    return kTownFiles;
}

// The catalog file beside the data files: the title and the format number.
// It belongs to the set that a rebuild replaces, since it says the format.
inline constexpr const char* kCatalogExtension = ".zkt";

// Stored telephone numbers are the 7-digit number less the lowest one, in
// a bit-field value of kPhoneWidth bits.
inline constexpr std::uint32_t kPhoneBase = 2000000;
inline constexpr std::uint32_t kLargestPhone = 9999999;
inline constexpr std::uint32_t kPhoneWidth = 23;

// The house number takes 0 to 3 bytes; their count is a bit-field value.
inline constexpr std::uint32_t kHouseBytesWidth = 2;
inline constexpr std::uint32_t kLargestHouseNumber = 0xFFFFFF;

// The employee-size code of every residential listing; a business listing
// has another.
inline constexpr char kResidentialEmployeeCode = '0';

// The codes behind a town-table entry's name: format 2 [zip] area state,
// format 3 area state. Format 3 stores its postal code in every listing.
inline constexpr std::size_t kZipLength = 5;
inline constexpr std::size_t kAreaCodeLength = 3;
inline constexpr std::size_t kStateLength = 2;
inline constexpr std::size_t kPostalCodeLength = 6;

}  // namespace vx
