// The data files installed beside the program: the five look-up tables and
// the help file. They are reference data that users rely on, so these tests
// check them against the standards they come from (the code sets) and
// against the limits of the screens that show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string dataPath(const std::string& name) { return std::string(VX_SOURCE_DIR) + "/data/" + name; }

std::vector<std::string> readLines(const std::string& name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << name;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

struct Entry {
    std::string code;
    std::string text;
};

// A table line: the code between the first and second double quote, the
// text between the third and fourth.
std::optional<Entry> parseLine(const std::string& line) {
    std::vector<std::size_t> quotes;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '"') quotes.push_back(i);
    if (quotes.size() != 4) return std::nullopt;
    return Entry{line.substr(quotes[0] + 1, quotes[1] - quotes[0] - 1),
                 line.substr(quotes[2] + 1, quotes[3] - quotes[2] - 1)};
}

// Every line of a table file is one well-formed entry: "CODE","TEXT", LF
// line ends, at most 255 bytes (the reader's line limit), fields within the
// 127 characters a field keeps, upper-case texts.
std::vector<Entry> readTable(const std::string& name) {
    std::vector<Entry> entries;
    int number = 0;
    for (const std::string& line : readLines(name)) {
        ++number;
        SCOPED_TRACE(name + " line " + std::to_string(number) + ": " + line);
        EXPECT_LE(line.size(), 255u);
        EXPECT_EQ(line.find('\r'), std::string::npos);
        std::optional<Entry> entry = parseLine(line);
        if (!entry) {
            ADD_FAILURE() << "not a \"CODE\",\"TEXT\" line";
            continue;
        }
        EXPECT_EQ(line, "\"" + entry->code + "\",\"" + entry->text + "\"");
        EXPECT_FALSE(entry->code.empty());
        EXPECT_FALSE(entry->text.empty());
        EXPECT_LE(entry->text.size(), 127u);
        for (unsigned char c : entry->code + entry->text) {
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c);
            EXPECT_FALSE(std::islower(c)) << "lower-case letter";
        }
        entries.push_back(*entry);
    }
    return entries;
}

std::vector<std::string> codesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> codes;
    for (const Entry& entry : entries) codes.push_back(entry.code);
    return codes;
}

std::map<std::string, std::string> byCode(const std::vector<Entry>& entries) {
    std::map<std::string, std::string> map;
    for (const Entry& entry : entries) map.emplace(entry.code, entry.text);
    return map;
}

std::string codeList(const std::set<std::string>& codes) {
    std::string list;
    for (const std::string& code : codes) list += code + " ";
    return list;
}

// The code set of the standard, each code exactly once, nothing else.
void expectExactCodes(const std::vector<Entry>& entries, const std::set<std::string>& standard) {
    std::multiset<std::string> seen;
    for (const Entry& entry : entries) seen.insert(entry.code);
    std::set<std::string> missing, extra, repeated;
    for (const std::string& code : standard)
        if (seen.count(code) == 0) missing.insert(code);
    for (const std::string& code : seen) {
        if (standard.count(code) == 0) extra.insert(code);
        if (seen.count(code) > 1) repeated.insert(code);
    }
    EXPECT_TRUE(missing.empty()) << "missing: " << codeList(missing);
    EXPECT_TRUE(extra.empty()) << "not in the standard: " << codeList(extra);
    EXPECT_TRUE(repeated.empty()) << "repeated: " << codeList(repeated);
}

// USPS two-letter codes: the 50 states, DC, and the inhabited territories.
const std::set<std::string> kStates = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
                                       "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
                                       "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
                                       "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
const std::vector<std::string> kTerritories = {"PR", "VI", "GU", "AS", "MP"};

// Canada Post symbols of the 13 provinces and territories.
// NF as well as NL: databases store Newfoundland under its older code.
const std::set<std::string> kProvinces = {"AB", "BC", "MB", "NB", "NF", "NL", "NS",
                                          "NT", "NU", "ON", "PE", "QC", "SK", "YT"};

TEST(StateTable, HoldsEveryStateDcAndTerritoryOnceStatesFirst) {
    std::vector<Entry> entries = readTable("state.asc");
    std::set<std::string> all = kStates;
    all.insert(kTerritories.begin(), kTerritories.end());
    expectExactCodes(entries, all);
    // The states and DC come first, then the territories in their order.
    ASSERT_EQ(entries.size(), kStates.size() + kTerritories.size());
    for (std::size_t i = 0; i < kTerritories.size(); ++i) EXPECT_EQ(entries[kStates.size() + i].code, kTerritories[i]);
    std::map<std::string, std::string> names = byCode(entries);
    EXPECT_EQ(names["NY"], "NEW YORK");
    EXPECT_EQ(names["DC"], "DISTRICT OF COLUMBIA");
    EXPECT_EQ(names["MP"], "NORTHERN MARIANA ISLANDS");
}

TEST(ProvinceTable, HoldsEveryProvinceAndTerritoryOnce) {
    std::vector<Entry> entries = readTable("province.asc");
    expectExactCodes(entries, kProvinces);
    std::map<std::string, std::string> names = byCode(entries);
    EXPECT_EQ(names["NL"], "NEWFOUNDLAND AND LABRADOR");
    EXPECT_EQ(names["NF"], "NEWFOUNDLAND (OLDER CODE OF NL)");
    EXPECT_EQ(names["NU"], "NUNAVUT");
    EXPECT_EQ(names["QC"], "QUEBEC");
}

// Codes every area table holds that belong to no place.
const std::vector<std::string> kTollFree = {"800", "833", "844", "855", "866", "877", "888"};

struct AreaCase {
    const char* file;
    std::set<std::string> regions;      // what may stand before " - "
    std::vector<std::string> mustHave;  // codes of the plan that must be there
    const char* sampleCode;
    const char* sampleText;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.file; }

class AreaTable : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaTable, CodesAreThreeDigitsUniqueSortedAndTextsNameTheirRegion) {
    const AreaCase& c = GetParam();
    std::vector<Entry> entries = readTable(c.file);
    ASSERT_GT(entries.size(), 50u);
    std::vector<std::string> codes = codesOf(entries);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), 3u);
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), ::isdigit));
        // NANP area codes are NXX: they never start with 0 or 1.
        EXPECT_GE(code[0], '2');
    }
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << "a code is listed twice";
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.code + " " + entry.text);
        std::size_t dash = entry.text.find(" - ");
        ASSERT_NE(dash, std::string::npos);
        std::string region = entry.text.substr(0, dash);
        bool known = region == "NON-GEOGRAPHIC";
        // "NS/PE": a code shared by several provinces names each of them.
        std::stringstream parts(region);
        std::string part;
        while (!known && std::getline(parts, part, '/')) known = c.regions.count(part) > 0;
        EXPECT_TRUE(known) << "unknown region " << region;
        EXPECT_GT(entry.text.size(), dash + 3) << "no places after the region";
    }
    std::map<std::string, std::string> texts = byCode(entries);
    for (const std::string& code : c.mustHave) EXPECT_EQ(texts.count(code), 1u) << code;
    for (const std::string& code : kTollFree) EXPECT_EQ(texts[code], "NON-GEOGRAPHIC - TOLL-FREE") << code;
    EXPECT_EQ(texts[c.sampleCode], c.sampleText);
}

std::set<std::string> usRegions() {
    std::set<std::string> regions = kStates;
    regions.insert(kTerritories.begin(), kTerritories.end());
    return regions;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, AreaTable,
                         ::testing::Values(AreaCase{"area.asc",
                                                    usRegions(),
                                                    // Original codes, overlays and the territories' codes.
                                                    {"201", "212", "213", "312", "646", "718", "917", "907", "808",
                                                     "202", "787", "939", "340", "671", "684", "670", "500", "900"},
                                                    "212",
                                                    "NY - NEW YORK CITY (MANHATTAN)"},
                                           AreaCase{"carea.asc",
                                                    kProvinces,
                                                    {"204", "403", "416", "418", "506", "514", "604", "613", "709",
                                                     "867", "902", "905", "600"},
                                                    "416",
                                                    "ON - TORONTO"}),
                         [](const ::testing::TestParamInfo<AreaCase>& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

TEST(SicTable, MajorGroupsAndIndustriesInCodeOrder) {
    std::vector<Entry> entries = readTable("sic.asc");
    std::vector<std::string> codes = codesOf(entries);
    // Code order as strings puts a major group right before its industries
    // ("58" before "5812").
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << "a code is listed twice";
    std::set<std::string> groups;
    std::size_t industries = 0;
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(code.size() == 2 || code.size() == 4);
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), ::isdigit));
        if (code.size() == 2) {
            groups.insert(code);
        } else {
            ++industries;
            EXPECT_EQ(groups.count(code.substr(0, 2)), 1u) << "industry without its major group line before it";
        }
    }
    // The 1987 manual: 83 major groups and 1,004 industries, plus 9999 for
    // establishments that cannot be classified.
    EXPECT_EQ(groups.size(), 83u);
    EXPECT_EQ(industries, 1005u);
    for (const std::string& group : groups)
        EXPECT_TRUE(std::any_of(codes.begin(), codes.end(),
                                [&](const std::string& code) { return code.size() == 4 && code.rfind(group, 0) == 0; }))
            << "major group " << group << " has no industry";
    std::map<std::string, std::string> texts = byCode(entries);
    EXPECT_EQ(texts["58"], "EATING AND DRINKING PLACES");
    EXPECT_EQ(texts["5812"], "EATING PLACES");
    EXPECT_EQ(texts["0111"], "WHEAT");
    EXPECT_EQ(texts["7372"], "PREPACKAGED SOFTWARE");
    EXPECT_EQ(texts["9999"], "NONCLASSIFIABLE ESTABLISHMENTS");
}

// The topics the program opens with its keys. The help window shows 18
// lines of 74 columns, a tab taking four.
const std::vector<std::string> kHelpTopics = {"ENTER", "SPACE", "TAB",   "CTRLENTER", "LINEHISTORY", "FULLHISTORY",
                                              "HELP",  "ALTF1", "F2",    "ALTF2",     "F3",          "ALTF3",
                                              "F4",    "ALTF4", "F5",    "ALTF5",     "CTRLF5",      "F6",
                                              "F7",    "F9",    "ALTF9", "F10",       "ALTF10"};

TEST(HelpFile, EveryTopicOfTheKeysIsThereOnceAndFitsTheWindow) {
    std::map<std::string, std::vector<std::string>> topics;
    std::multiset<std::string> headers;
    std::string current;
    for (const std::string& line : readLines("vorlaxen.hlp")) {
        EXPECT_EQ(line.find('\r'), std::string::npos);
        if (line.rfind("//", 0) == 0) {
            current = line.substr(2);
            headers.insert(current);
            topics[current];
            continue;
        }
        if (!current.empty()) topics[current].push_back(line);
    }
    for (const std::string& topic : kHelpTopics) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(headers.count(topic), 1u);
        const std::vector<std::string>& lines = topics[topic];
        EXPECT_GE(lines.size(), 3u) << "too short to be useful";
        EXPECT_LE(lines.size(), 18u);
        for (const std::string& line : lines) {
            std::size_t columns = 0;
            for (char c : line) columns += c == '\t' ? 4 : 1;
            EXPECT_LE(columns, 74u) << line;
            for (unsigned char c : line) EXPECT_TRUE(c == '\t' || (c >= 0x20 && c < 0x7F)) << line;
        }
    }
    for (const auto& [topic, lines] : topics)
        EXPECT_NE(std::find(kHelpTopics.begin(), kHelpTopics.end(), topic), kHelpTopics.end())
            << "no key shows topic " << topic;
    // HELP points to every other topic's key.
    std::string help;
    for (const std::string& line : topics["HELP"]) help += line + "\n";
    for (const char* key : {"Enter",  "Space", "Tab",    "PgUp",   "Ctrl-PgUp", "F1",      "Alt-F1", "F2",
                            "Alt-F2", "F3",    "Alt-F3", "F4",     "Alt-F4",    "F5",      "Alt-F5", "Ctrl-F5",
                            "F6",     "F7",    "F9",     "Alt-F9", "F10",       "Alt-F10", "Ctrl-J"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace
