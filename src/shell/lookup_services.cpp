#include "shell/lookup_services.h"

#include <array>

#include "output/help/help_screen.h"
#include "shell/history_recall.h"
#include "shell/search_form.h"
#include "shell/search_history.h"
#include "ui/pick_list.h"

namespace vx {
namespace {

RecallDirection directionOf(bool older) { return older ? RecallDirection::Older : RecallDirection::Newer; }

std::array<Field*, kFormRowCount> fieldsOf(SearchForm& form) {
    std::array<Field*, kFormRowCount> fields{};
    for (std::size_t i = 0; i < kFormRowCount; ++i) fields[i] = &form.field(static_cast<FormRow>(i));
    return fields;
}

}  // namespace

const char* lookupTitleFor(LookupKind kind) {
    switch (kind) {
    case LookupKind::State: return "States";
    case LookupKind::Province: return "Provinces";
    case LookupKind::AreaCode: return "Area Codes";
    case LookupKind::CanadianAreaCode: return "Canadian Area Codes";
    case LookupKind::Sic: return "SIC Codes";
    case LookupKind::None: break;
    }
    return "";
}

LookupTable* lookupTableFor(LookupTables& tables, LookupKind kind) {
    switch (kind) {
    case LookupKind::State: return tables.state.get();
    case LookupKind::Province: return tables.province.get();
    case LookupKind::AreaCode: return tables.area.get();
    case LookupKind::CanadianAreaCode: return tables.carea.get();
    case LookupKind::Sic: return tables.sic.get();
    case LookupKind::None: break;
    }
    return nullptr;
}

void installLookupServices(ScreenServices& services, LookupTables& tables, std::string programDirectory) {
    services.pickFromTable = [&tables](Surface& screen, LookupKind kind, std::string_view filter) {
        LookupTable* table = lookupTableFor(tables, kind);
        return table == nullptr ? std::string() : pickFromTable(screen, *table, lookupTitleFor(kind), filter);
    };
    services.addQuery = [](const ListingRecord& query) { searchHistory().addQuery(query); };
    services.recallLine = [](SearchForm& form, bool older) {
        recallLine(searchHistory(), form.current(), form.field(form.current()), directionOf(older));
    };
    services.recallQuery = [](SearchForm& form, bool older) {
        recallQuery(searchHistory(), fieldsOf(form), directionOf(older));
    };
    services.showHelp = [directory = std::move(programDirectory)](Surface& screen, const char* topic) {
        showHelp(screen, directory, topic);
    };
}

}  // namespace vx
