#include "shell/lookup_tables.h"

#include <string>

namespace vx {
namespace {

std::unique_ptr<LookupTable> loadBeside(std::string_view programDirectory, const char* fileName) {
    std::string path(programDirectory);
    path += fileName;
    return LookupTable::load(path);
}

}  // namespace

LookupTables loadLookupTables(std::string_view programDirectory) {
    LookupTables tables;
    tables.state = loadBeside(programDirectory, "state.asc");
    tables.sic = loadBeside(programDirectory, "sic.asc");
    tables.area = loadBeside(programDirectory, "area.asc");
    tables.province = loadBeside(programDirectory, "province.asc");
    tables.carea = loadBeside(programDirectory, "carea.asc");
    return tables;
}

}  // namespace vx
