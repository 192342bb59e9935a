// The three secondary indexes of formats 2 and 3. Each entry is a key text
// followed by a run of record numbers of the main file:
//   telephone index: area code and 7-digit number as text, then 25-bit
//     record numbers, each after the first preceded by the growth of the
//     number (a short code for 1 or 2, a long one for 0 to 15);
//   address index: town, NUL, street, NUL, 3-byte house number, then
//     25-bit record numbers in town, street and house-number order;
//   SIC index: the code, NUL, then 4-byte record numbers, ascending.
// An entry ends where the next posting would not fit, and the address and
// SIC indexes start a new entry for every street and code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdb/keyed_file_writer.h"
#include "tools/mkdb/listing_store.h"

namespace vx::mkdb {

KeyedFileParameters writePhoneIndex(const ListingStore& store, const std::vector<std::uint32_t>& recordNumbers,
                                    const std::string& path, const KeyedFileLayout& layout);
KeyedFileParameters writeAddressIndex(const ListingStore& store, const std::vector<std::uint32_t>& recordNumbers,
                                      const std::string& path, const KeyedFileLayout& layout);
KeyedFileParameters writeSicIndex(const ListingStore& store, const std::vector<std::uint32_t>& recordNumbers,
                                  const std::string& path, const KeyedFileLayout& layout);

// The codes of a SIC text: separated by blanks and commas.
std::vector<std::string> splitSicCodes(std::string_view text);

}  // namespace vx::mkdb
