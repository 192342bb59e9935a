// Puts the look-up tables' pick lists, the search history and help into
// the search screen's services, so its keys reach them.
#pragma once

#include <string>

#include "shell/lookup_tables.h"
#include "shell/screen_services.h"

namespace vx {

// The table a form row offers; null for a row without one.
LookupTable* lookupTableFor(LookupTables& tables, LookupKind kind);

// The pick lists offer the tables, which must outlive the services' use;
// help reads its file from the DOS program directory; the history is the
// run's own.
void installLookupServices(ScreenServices& services, LookupTables& tables, std::string programDirectory);

}  // namespace vx
