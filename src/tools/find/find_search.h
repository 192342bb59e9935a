// The search action of vorlaxen-find: opens the databases, builds the query
// as the search form does, runs the search, browse or count, and writes what
// it delivers.
#pragma once

#include <cstdio>
#include <memory>

#include "search/record_source.h"
#include "tools/find/find_options.h"

namespace vx::find {

// The source the options name: one database, or a merged search over
// several. Null after a message on errors when a database cannot be used.
std::unique_ptr<RecordSource> openSources(const FindOptions& options, std::FILE* errors);

// The whole action. Returns the exit status: 0 when listings were found, 1
// when none were, 2 after a message when a database cannot be used or the
// search met damaged data (what it found is written all the same).
int runSearch(const FindOptions& options, std::FILE* out, std::FILE* errors);

}  // namespace vx::find
