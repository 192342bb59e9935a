// The fixtures' expected results (expected.tsv in each fixture folder, one
// row per delivered line, the columns as the fixtures' README describes
// them): the queries in file order, each with the lines it must deliver.
#pragma once

#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "search/query/search_form.h"

namespace vx::test {

struct ExpectedQuery {
    std::string id;
    int kind = 0;                   // 0 search, 1 count, 2 to 4 browse by name, street, phone
    std::string fromQuery;          // a browse: the query whose result it starts at
    std::string fromResult;         // and which of that query's results
    std::vector<std::string> form;  // name city state address zip phone limit sic
    std::string note;
    std::vector<std::string> lines;          // Delimited ASCII, in order
    std::vector<std::string> recordNumbers;  // one for each line
};

inline std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// The queries of a fixture folder ("fmt2", "merge"). A query that delivers
// nothing has one row, with result 0.
inline std::vector<ExpectedQuery> readExpected(const std::string& folder) {
    std::ifstream file(std::string(VX_FIXTURES_DIR) + "/" + folder + "/expected.tsv");
    std::string line;
    std::getline(file, line);  // header
    std::vector<ExpectedQuery> queries;
    while (std::getline(file, line)) {
        std::vector<std::string> f = splitTabs(line);
        if (f.size() < 17) continue;
        if (queries.empty() || queries.back().id != f[0]) {
            ExpectedQuery query;
            query.id = f[0];
            query.kind = std::stoi(f[1]);
            query.fromQuery = f[2];
            query.fromResult = f[3];
            query.form.assign(f.begin() + 4, f.begin() + 12);
            query.note = f[12];
            queries.push_back(query);
        }
        if (f[13] != "0") {
            queries.back().lines.push_back(f[16]);
            queries.back().recordNumbers.push_back(f[14]);
        }
    }
    return queries;
}

inline LimitChoice limitOf(const std::string& text) {
    if (text == "Business") return LimitChoice::Business;
    if (text == "Residential") return LimitChoice::Residential;
    return LimitChoice::All;
}

inline SearchFormTexts formTexts(const ExpectedQuery& query) {
    const std::vector<std::string>& f = query.form;
    return SearchFormTexts{f[0], f[1], f[2], f[3], f[4], f[5], limitOf(f[6]), f[7]};
}

// The query's form as vorlaxen-find's options, in pairs: every row that is
// filled in, the limit in lower case and left out when it is All.
inline std::vector<std::string> findOptions(const ExpectedQuery& query) {
    static const char* const kOptions[] = {"--name", "--city",  "--state", "--address",
                                           "--zip",  "--phone", "--limit", "--sic"};
    std::vector<std::string> options;
    for (std::size_t i = 0; i < query.form.size(); ++i) {
        std::string value = query.form[i];
        if (value.empty()) continue;
        if (i == 6) {
            if (value == "All") continue;
            for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        options.push_back(kOptions[i]);
        options.push_back(value);
    }
    return options;
}

// The forms of a fixture folder's plain searches (kind 0), each once, in
// file order.
inline std::vector<SearchFormTexts> fixtureForms(const std::string& folder) {
    std::set<std::string> seen;
    std::vector<SearchFormTexts> forms;
    for (const ExpectedQuery& query : readExpected(folder)) {
        if (query.kind != 0 || !seen.insert(query.id).second) continue;
        forms.push_back(formTexts(query));
    }
    return forms;
}

// A form as a short text for failure messages.
inline std::string describe(const SearchFormTexts& form) {
    return "name '" + form.name + "' city '" + form.city + "' state '" + form.state + "' address '" + form.address +
           "' zip '" + form.zip + "' phone '" + form.phone + "' sic '" + form.sic + "'";
}

}  // namespace vx::test
