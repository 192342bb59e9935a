// The keys the manual page and the help file list are the keys the search
// screen's tables bind: every documented command key of the tables is
// listed in both (by its name or by its stand-in), and every key they list
// does something. A key added to a table without its documentation, or
// documentation of a key that went away, fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/platform/key_alternatives.h"
#include "base/platform/key_names.h"
#include "base/version.h"
#include "shell/key_table.h"

namespace vx {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between a line that starts with `from` and the next line that
// starts with `to`.
std::string section(const std::string& file, const std::string& from, const std::string& to) {
    const std::string text = "\n" + file;
    std::size_t start = text.find("\n" + from);
    if (start == std::string::npos) return {};
    start = text.find('\n', start + 1);
    if (start == std::string::npos) return {};
    std::size_t end = text.find("\n" + to, start);
    return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

// A word that names a key: F1, Alt-F5, Ctrl-PgUp, Enter, Up, ...
bool looksLikeKey(const std::string& word) {
    static const std::set<std::string> plain = {"Enter", "Tab",  "Space", "Esc",  "PgUp", "PgDn",     "Up",
                                                "Down",  "Left", "Right", "Home", "End",  "Backspace"};
    if (plain.count(word) != 0) return true;
    if (word.size() >= 2 && word[0] == 'F' && std::isdigit(static_cast<unsigned char>(word[1]))) return true;
    for (const char* modifier : {"Alt-", "Ctrl-", "Shift-"}) {
        if (word.rfind(modifier, 0) == 0 && word.size() > std::strlen(modifier)) return true;
    }
    return false;
}

// Ctrl-J is what Ctrl-Enter sends in every terminal, so texts name it so.
std::string canonical(const std::string& name) { return name == "Ctrl-J" ? "Ctrl-Enter" : name; }

bool isBound(const std::string& name);

// The key names a text mentions. "Ctrl-PgUp/PgDn" names Ctrl-PgUp and
// Ctrl-PgDn; "PgUp/PgDn" both keys; punctuation around a word is dropped.
std::set<std::string> keysMentioned(const std::string& text) {
    std::set<std::string> keys;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        while (!word.empty() && std::string(",.;:()").find(word.back()) != std::string::npos) word.pop_back();
        while (!word.empty() && word.front() == '(') word.erase(0, 1);
        std::string modifiers;
        std::size_t start = 0;
        for (bool first = true; start <= word.size(); first = false) {
            std::size_t slash = word.find('/', start);
            std::string part = word.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (first) {
                std::size_t dash = part.rfind('-');
                if (dash != std::string::npos && dash + 1 < part.size()) modifiers = part.substr(0, dash + 1);
            } else if (part.find('-') == std::string::npos) {
                part = modifiers + part;
            }
            // A bare letter is a key only where a table binds it ("q"), not
            // the "a" of the text around.
            if (looksLikeKey(part) || (part.size() == 1 && isBound(part))) keys.insert(canonical(part));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    return keys;
}

struct BoundKey {
    std::string name;
    std::vector<std::string> standIns;
};

// Every key of the tables that has a help line, with its stand-ins.
std::vector<BoundKey> documentedKeys() {
    std::vector<BoundKey> keys;
    for (KeyTable table : {formKeys(), listKeys(), commonKeys()}) {
        for (const KeyCommand& row : table) {
            if (row.help == nullptr) continue;
            BoundKey key{platform::keyName(row.key), {}};
            for (const platform::KeyAlternative& alternative : platform::keyAlternatives()) {
                if (alternative.meant == row.key) key.standIns.push_back(alternative.typed);
            }
            keys.push_back(key);
        }
    }
    return keys;
}

bool isBound(const std::string& name) {
    for (const BoundKey& key : documentedKeys()) {
        if (key.name == name) return true;
        for (const std::string& standIn : key.standIns) {
            if (standIn == name) return true;
        }
    }
    return false;
}

void expectSameKeys(const std::string& where, const std::set<std::string>& listed) {
    ASSERT_FALSE(listed.empty()) << where << " lists no keys";
    for (const BoundKey& key : documentedKeys()) {
        bool found = listed.count(key.name) != 0;
        for (const std::string& standIn : key.standIns) found = found || listed.count(standIn) != 0;
        EXPECT_TRUE(found) << where << " does not list " << key.name;
    }
    for (const std::string& name : listed) {
        EXPECT_TRUE(isBound(name)) << where << " lists " << name << ", which no key table binds";
    }
}

// The manual page's KEYS section: the keys of its .B lines ("F5, Ctrl\-F5").
TEST(KeyDocumentation, TheManualPageListsTheKeysOfTheTables) {
    std::string keys = section(readFile(std::string(VX_SOURCE_DIR) + "/man/vorlaxen.1"), ".SH KEYS", ".SH ");
    std::string boldLines;
    std::istringstream lines(keys);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".B ", 0) != 0) continue;
        for (std::size_t at; (at = line.find('\\')) != std::string::npos;) line.erase(at, 1);
        boldLines += line.substr(3) + "\n";
    }
    expectSameKeys("man/vorlaxen.1", keysMentioned(boldLines));
}

// The help file's first topic, the list of keys F1 shows.
TEST(KeyDocumentation, TheHelpFileListsTheKeysOfTheTables) {
    const std::string help = section(readFile(std::string(VX_BIN_DIR) + "/vorlaxen.hlp"), "//HELP", "//");
    expectSameKeys("vorlaxen.hlp (//HELP)", keysMentioned(help));
}

TEST(KeyDocumentation, TheHelpsFirstTopicNamesTheVersion) {
    const std::string help = section(readFile(std::string(VX_BIN_DIR) + "/vorlaxen.hlp"), "//HELP", "//");
    EXPECT_EQ(help.rfind(std::string("Vorlaxen ") + kVersion, 0), 0u) << help.substr(0, help.find('\n'));
}

TEST(KeyDocumentation, KeyNamesAreReadFromTheTextsAsWritten) {
    EXPECT_EQ(keysMentioned("PgUp/PgDn    recall; Ctrl-PgUp/PgDn  whole (also Ctrl-Home)."),
              (std::set<std::string>{"PgUp", "PgDn", "Ctrl-PgUp", "Ctrl-PgDn", "Ctrl-Home"}));
    EXPECT_EQ(keysMentioned("F5, Ctrl-F5, Alt-F5\nUp, Down"),
              (std::set<std::string>{"F5", "Ctrl-F5", "Alt-F5", "Up", "Down"}));
}

}  // namespace
}  // namespace vx
