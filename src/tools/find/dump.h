// vorlaxen-find --dump: every listing of a database's main record file, in
// record-number order, in the layout --format names (Delimited ASCII lines
// unless told otherwise).
#pragma once

#include <cstdio>
#include <string_view>

#include "search/database/database_files.h"
#include "tools/find/find_options.h"

namespace vx::find {

// Writes every listing that decodes in the layout; returns how many.
long dumpListings(DatabaseFiles& files, OutputFormat format, std::FILE* out);

// The whole action: finds and opens the database, dumps it. Returns the exit
// status: 0 when listings were written, 1 when the database has none, or 2
// after a message on errors when the database cannot be opened whole or the
// output cannot be written.
int runDump(std::string_view database, OutputFormat format, std::FILE* out, std::FILE* errors);

}  // namespace vx::find
