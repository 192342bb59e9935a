// The five look-up tables of the search form's pick lists, loaded from
// beside the program before the screen is taken over and kept until the
// shutdown.
#pragma once

#include <memory>
#include <string_view>

#include "shell/lookup_table.h"

namespace vx {

struct LookupTables {
    std::unique_ptr<LookupTable> state;     // state.asc: the State row
    std::unique_ptr<LookupTable> sic;       // sic.asc: the SIC Code row
    std::unique_ptr<LookupTable> area;      // area.asc: the Tel. No. row (US)
    std::unique_ptr<LookupTable> province;  // province.asc: the Province row
    std::unique_ptr<LookupTable> carea;     // carea.asc: the Tel. No. row (Canada)
};

// Loads state.asc, sic.asc, area.asc, province.asc and carea.asc, in this
// order, from the DOS program directory (with its trailing backslash).
LookupTables loadLookupTables(std::string_view programDirectory);

}  // namespace vx
