// The search forms of the fixtures' plain search queries (kind 0), read
// from their expected results.
#pragma once

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "search/query/search_form.h"

namespace vx::test {

inline LimitChoice limitOf(const std::string& text) {
    if (text == "Business") return LimitChoice::Business;
    if (text == "Residential") return LimitChoice::Residential;
    return LimitChoice::All;
}

// The forms of a fixture folder's kind-0 queries, each once, in file order.
inline std::vector<SearchFormTexts> fixtureForms(const std::string& folder) {
    std::ifstream file(std::string(VX_FIXTURES_DIR) + "/" + folder + "/expected.tsv");
    std::string line;
    std::getline(file, line);  // header
    std::set<std::string> seen;
    std::vector<SearchFormTexts> forms;
    while (std::getline(file, line)) {
        std::vector<std::string> f;
        for (std::size_t start = 0;;) {
            std::size_t tab = line.find('\t', start);
            f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (f.size() < 12 || f[1] != "0" || !seen.insert(f[0]).second) continue;
        forms.push_back(SearchFormTexts{f[4], f[5], f[6], f[7], f[8], f[9], limitOf(f[10]), f[11]});
    }
    return forms;
}

// A form as a short text for failure messages.
inline std::string describe(const SearchFormTexts& form) {
    return "name '" + form.name + "' city '" + form.city + "' state '" + form.state + "' address '" +
           form.address + "' zip '" + form.zip + "' phone '" + form.phone + "' sic '" + form.sic + "'";
}

}  // namespace vx::test
