// vorlaxen-find --dump: every listing of a database's main record file, in
// record-number order, one Delimited ASCII line each.
#pragma once

#include <cstdio>
#include <string_view>

#include "search/records/database_files.h"

namespace vx::find {

// Writes the lines of every listing that decodes; returns how many.
long dumpListings(DatabaseFiles& files, std::FILE* out);

// The whole action: finds and opens the database, dumps it. Returns the exit
// status: 0 when listings were written, 1 when the database has none, or 2
// after a message on errors when the database cannot be opened whole or the
// output cannot be written.
int runDump(std::string_view database, std::FILE* out, std::FILE* errors);

}  // namespace vx::find
