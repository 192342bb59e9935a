// The dialogs and lists the search screen opens but does not own: pick
// lists of the look-up tables, the search history, help, print/export/count
// and modem dialling. The command loop calls each through this one set, at
// the one place its key asks for it; the set starts with do-nothing entries,
// so the screen works (without those commands) before they are installed.
//
// Installing: assign the member once at start-up, before the command loop
// runs, e.g. screenServices().showHelp = showHelpTopic;
// Every member must leave the screen as it found it (dialogs restore what
// they covered), except where its description says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "output/settings/program_settings.h"
#include "search/listing_record.h"
#include "search/record_source.h"
#include "ui/surface.h"

namespace vx {

class SearchForm;
class TagSet;

// The look-up table a form row offers as a pick list.
enum class LookupKind : std::uint8_t { None, State, Province, AreaCode, CanadianAreaCode, Sic };

// What an output run (F3) or a count (Alt-F3) works on.
struct OutputContext {
    Surface& screen;
    ProgramSettings& settings;
    RecordSource* currentSource;  // null when no database is open
    TagSet& tags;
    const ListingRecord& highlighted;  // the listing last highlighted in the list
    const ListingRecord& query;        // the query of the last form search
};

struct ScreenServices {
    // F6 / Ctrl-Right on a row with a table (empty filter), and typing on
    // the SIC Code row (the typed text as filter). Gives the chosen code,
    // or an empty text when the user left with Esc.
    std::function<std::string(Surface& screen, LookupKind table, std::string_view filter)> pickFromTable =
        [](Surface&, LookupKind, std::string_view) { return std::string(); };

    // Every form search records its query (also on the tagged entries).
    std::function<void(const ListingRecord& query)> addQuery = [](const ListingRecord&) {};
    // PgUp (older true) / PgDn in the form: the current row's value from
    // the history. The form gives the current row and sets its texts.
    std::function<void(SearchForm& form, bool older)> recallLine = [](SearchForm&, bool) {};
    // Ctrl-PgUp (older true) / Ctrl-PgDn: a whole earlier query.
    std::function<void(SearchForm& form, bool older)> recallQuery = [](SearchForm&, bool) {};

    // F1 "HELP", Alt-F1 "ALTF1", Alt-F10 "ALTF10"; returns after Esc.
    std::function<void(Surface& screen, const char* topic)> showHelp = [](Surface&, const char*) {};

    // F3: the output dialog; true when the user chose to output, and then
    // runOutput with a fresh copy of the output settings.
    std::function<bool(ProgramSettings& settings, Surface& screen)> runOutputDialog = [](ProgramSettings&, Surface&) {
        return false;
    };
    std::function<void(const OutputContext& context, OutputSettings settings)> runOutput = [](const OutputContext&,
                                                                                              OutputSettings) {};
    // Alt-F3: counts what the query of the last form search finds.
    std::function<void(const OutputContext& context)> runCount = [](const OutputContext&) {};

    // Alt-F2: the modem settings dialog.
    std::function<void(ProgramSettings& settings, Surface& screen)> runModemDialog = [](ProgramSettings&, Surface&) {};
    // F2 in the list: dials the highlighted listing with a copy of the
    // dialling settings; returns when the user is finished.
    std::function<void(Surface& screen, DialSettings settings, const ListingRecord& listing)> dialListing =
        [](Surface&, DialSettings, const ListingRecord&) {};
};

// The installed set, shared by every search screen of the run.
ScreenServices& screenServices();

}  // namespace vx
