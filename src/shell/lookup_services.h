// Connects the search screen's keys to the pick lists of the look-up
// tables, the run's search history and help.
#pragma once

#include <string>

#include "shell/lookup_tables.h"
#include "shell/screen_services.h"

namespace vx {

// The title of a row's pick list: which table it offers.
const char* lookupTitleFor(LookupKind kind);
// The table a form row offers; null for a row without one.
LookupTable* lookupTableFor(LookupTables& tables, LookupKind kind);

// A pick list takes its table from `tables` when it opens, so tables
// released at shutdown give an empty choice, never a dangling one; `tables`
// itself must outlive the services. Help reads its file from the DOS
// program directory each time it opens.
void installLookupServices(ScreenServices& services, LookupTables& tables, std::string programDirectory);

}  // namespace vx
