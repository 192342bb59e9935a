#include "base/platform/key_decoder.h"

#include "base/platform/key_alternatives.h"
#include "base/platform/key_names.h"
#include "base/platform/terminfo_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vx::platform {
namespace {

// Every key the program acts on, with the code it must arrive as.
struct ProgramKey {
    const char* name;
    std::uint16_t code;
};

const ProgramKey kProgramKeys[] = {
    {"Backspace", 0x0008}, {"Tab", 0x0009},       {"Ctrl-Enter", 0x000A}, {"Enter", 0x000D},     {"Esc", 0x001B},
    {"Space", 0x0020},     {"Y", 0x0059},         {"y", 0x0079},          {"Shift-Tab", 0x0F00}, {"Alt-Y", 0x1500},
    {"Alt-Z", 0x2C00},     {"Alt-X", 0x2D00},     {"Home", 0x4700},       {"Up", 0x4800},        {"PgUp", 0x4900},
    {"Left", 0x4B00},      {"Right", 0x4D00},     {"End", 0x4F00},        {"Down", 0x5000},      {"PgDn", 0x5100},
    {"Ins", 0x5200},       {"Del", 0x5300},       {"F1", 0x3B00},         {"F2", 0x3C00},        {"F3", 0x3D00},
    {"F4", 0x3E00},        {"F5", 0x3F00},        {"F6", 0x4000},         {"F7", 0x4100},        {"F9", 0x4300},
    {"F10", 0x4400},       {"Ctrl-F5", 0x6200},   {"Alt-F1", 0x6800},     {"Alt-F2", 0x6900},    {"Alt-F3", 0x6A00},
    {"Alt-F4", 0x6B00},    {"Alt-F5", 0x6C00},    {"Alt-F9", 0x7000},     {"Alt-F10", 0x7100},   {"Ctrl-Right", 0x7400},
    {"Ctrl-PgDn", 0x7600}, {"Ctrl-Home", 0x7700}, {"Ctrl-PgUp", 0x8400},
};

// What one terminal family sends for each program key; null where that
// terminal keeps the key for itself and sends nothing the program can see.
using FamilyBytes = std::map<std::string, const char*>;

// Keys every family sends alike.
FamilyBytes commonBytes() {
    return {
        {"Backspace", "\x7f"}, {"Tab", "\t"},      {"Ctrl-Enter", "\n"}, {"Enter", "\r"},         {"Esc", "\x1b"},
        {"Space", " "},        {"Y", "Y"},         {"y", "y"},           {"Shift-Tab", "\x1b[Z"}, {"Alt-Y", "\x1by"},
        {"Alt-Z", "\x1bz"},    {"Alt-X", "\x1bx"}, {"PgUp", "\x1b[5~"},  {"PgDn", "\x1b[6~"},     {"Ins", "\x1b[2~"},
        {"Del", "\x1b[3~"},    {"F6", "\x1b[17~"}, {"F7", "\x1b[18~"},   {"F9", "\x1b[20~"},      {"F10", "\x1b[21~"},
    };
}

// xterm's F1 to F5 and its modifier forms, shared by xterm, its kin and tmux.
void addXtermFunctionKeys(FamilyBytes& bytes) {
    bytes.insert({
        {"F1", "\x1bOP"},
        {"F2", "\x1bOQ"},
        {"F3", "\x1bOR"},
        {"F4", "\x1bOS"},
        {"F5", "\x1b[15~"},
        {"Ctrl-F5", "\x1b[15;5~"},
        {"Alt-F1", "\x1b[1;3P"},
        {"Alt-F2", "\x1b[1;3Q"},
        {"Alt-F3", "\x1b[1;3R"},
        {"Alt-F4", "\x1b[1;3S"},
        {"Alt-F5", "\x1b[15;3~"},
        {"Alt-F9", "\x1b[20;3~"},
        {"Alt-F10", "\x1b[21;3~"},
        {"Ctrl-Right", "\x1b[1;5C"},
        {"Ctrl-PgDn", "\x1b[6;5~"},
        {"Ctrl-Home", "\x1b[1;5H"},
        {"Ctrl-PgUp", "\x1b[5;5~"},
    });
}

FamilyBytes xtermBytes() {
    FamilyBytes bytes = commonBytes();
    bytes.insert({
        {"Home", "\x1b[H"},
        {"End", "\x1b[F"},
        {"Up", "\x1b[A"},
        {"Down", "\x1b[B"},
        {"Left", "\x1b[D"},
        {"Right", "\x1b[C"},
    });
    addXtermFunctionKeys(bytes);
    return bytes;
}

// tmux and screen in application cursor mode, as full-screen programs see them.
FamilyBytes tmuxBytes() {
    FamilyBytes bytes = commonBytes();
    bytes.insert({
        {"Home", "\x1b[1~"},
        {"End", "\x1b[4~"},
        {"Up", "\x1bOA"},
        {"Down", "\x1bOB"},
        {"Left", "\x1bOD"},
        {"Right", "\x1bOC"},
    });
    addXtermFunctionKeys(bytes);
    return bytes;
}

// The Linux console has no modifier forms: its Alt-Fn switch consoles and
// its Ctrl keys send the plain sequences.
FamilyBytes linuxConsoleBytes() {
    FamilyBytes bytes = commonBytes();
    bytes.insert({
        {"Home", "\x1b[1~"},    {"End", "\x1b[4~"},     {"Up", "\x1b[A"},       {"Down", "\x1b[B"},
        {"Left", "\x1b[D"},     {"Right", "\x1b[C"},    {"F1", "\x1b[[A"},      {"F2", "\x1b[[B"},
        {"F3", "\x1b[[C"},      {"F4", "\x1b[[D"},      {"F5", "\x1b[[E"},      {"Ctrl-F5", nullptr},
        {"Alt-F1", nullptr},    {"Alt-F2", nullptr},    {"Alt-F3", nullptr},    {"Alt-F4", nullptr},
        {"Alt-F5", nullptr},    {"Alt-F9", nullptr},    {"Alt-F10", nullptr},   {"Ctrl-Right", nullptr},
        {"Ctrl-PgDn", nullptr}, {"Ctrl-Home", nullptr}, {"Ctrl-PgUp", nullptr},
    });
    return bytes;
}

// A desktop terminal as it comes: it opens its own help on F1 and its menu
// on F10, keeps Ctrl-PgUp/PgDn for its tabs, and the desktop keeps Alt with
// the function keys (Alt-F4 closes the window).
FamilyBytes desktopBytes() {
    FamilyBytes bytes = xtermBytes();
    for (const char* kept : {"F1", "F10", "Alt-F1", "Alt-F2", "Alt-F3", "Alt-F4", "Alt-F5", "Alt-F9", "Alt-F10",
                             "Ctrl-PgUp", "Ctrl-PgDn"}) {
        bytes[kept] = nullptr;
    }
    return bytes;
}

class TerminalFamily : public testing::TestWithParam<const char*> {
protected:
    FamilyBytes bytes() const {
        std::string family = GetParam();
        return family == "xterm"     ? xtermBytes()
               : family == "tmux"    ? tmuxBytes()
               : family == "desktop" ? desktopBytes()
                                     : linuxConsoleBytes();
    }
};

// What the user types in place of a key the terminal keeps: Alt with a
// digit, a letter or '/', which every family sends as ESC and the character.
const std::map<std::string, std::vector<std::string>> kStandIns = {
    {"F1", {"\x1b/"}},
    {"F10", {"\x1bq", "\x1bQ"}},
    {"Alt-F1",
     {"\x1b"
      "1"}},
    {"Alt-F2",
     {"\x1b"
      "2"}},
    {"Alt-F3",
     {"\x1b"
      "3"}},
    {"Alt-F4",
     {"\x1b"
      "4"}},
    {"Alt-F5",
     {"\x1b"
      "5"}},
    {"Alt-F9",
     {"\x1b"
      "9"}},
    {"Alt-F10",
     {"\x1b"
      "0"}},
    {"Ctrl-F5",
     {"\x1b"
      "f",
      "\x1b"
      "F"}},
    {"Ctrl-PgUp", {"\x1bu", "\x1bU"}},
    {"Ctrl-PgDn",
     {"\x1b"
      "d",
      "\x1b"
      "D"}},
    {"Ctrl-Home", {"\x1bh", "\x1bH"}},
    {"Ctrl-Right", {"\x1br", "\x1bR"}},
};

// Every key of the search screen reaches the program from every family:
// as the family sends it, or through its stand-in.
TEST_P(TerminalFamily, EveryProgramKeyIsReachable) {
    KeyDecoder decoder;
    FamilyBytes family = bytes();
    for (const ProgramKey& programKey : kProgramKeys) {
        SCOPED_TRACE(programKey.name);
        if (family.at(programKey.name) != nullptr) {
            continue;
        }
        auto standIn = kStandIns.find(programKey.name);
        ASSERT_NE(standIn, kStandIns.end()) << "a key the terminal keeps needs a stand-in";
        for (const std::string& sent : standIn->second) {
            SCOPED_TRACE(testing::PrintToString(sent));
            DecodedKey decoded = decoder.decode(sent, false);
            EXPECT_EQ(decoded.code, programKey.code);
            EXPECT_EQ(decoded.length, sent.size());
            // As sent: both bytes in one read, so no wait for more.
            EXPECT_EQ(decoder.decode(sent, true).code, programKey.code);
        }
    }
}

TEST_P(TerminalFamily, EveryProgramKeyDecodesWholeAndWaitsWhenCut) {
    KeyDecoder decoder;
    FamilyBytes family = bytes();
    for (const ProgramKey& programKey : kProgramKeys) {
        SCOPED_TRACE(programKey.name);
        auto entry = family.find(programKey.name);
        ASSERT_NE(entry, family.end()) << "the family's table must name every program key";
        if (entry->second == nullptr) {
            continue;
        }
        std::string sent = entry->second;
        DecodedKey whole = decoder.decode(sent, false);
        EXPECT_TRUE(whole.complete);
        EXPECT_EQ(whole.code, programKey.code);
        EXPECT_EQ(whole.length, sent.size());
        // A sequence cut short is not taken for another key while more may come.
        for (std::size_t cut = 1; cut < sent.size(); ++cut) {
            EXPECT_FALSE(decoder.decode(sent.substr(0, cut), true).complete) << "cut at " << cut;
        }
        // Followed by another key, only this key's bytes are consumed (a
        // lone Escape followed by a key is Alt+key instead).
        if (sent == "\x1b") {
            continue;
        }
        DecodedKey followed = decoder.decode(sent + "a", true);
        EXPECT_EQ(followed.code, programKey.code);
        EXPECT_EQ(followed.length, sent.size());
    }
}

INSTANTIATE_TEST_SUITE_P(KeyDecoder, TerminalFamily, testing::Values("xterm", "tmux", "linux", "desktop"));

struct Case {
    const char* bytes;
    std::uint16_t code;
    std::size_t length;
};

void expectDecodes(const KeyDecoder& decoder, const Case& c) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    DecodedKey decoded = decoder.decode(c.bytes, false);
    EXPECT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.code, c.code);
    EXPECT_EQ(decoded.length, c.length);
}

TEST(KeyDecoder, XtermModifierParameterOnEveryForm) {
    const Case cases[] = {
        {"\x1b[1;2A", 0x4800, 6},   // Shift-Up: the PC has no code of its own
        {"\x1b[1;3A", 0x9800, 6},   // Alt-Up
        {"\x1b[1;5A", 0x8D00, 6},   // Ctrl-Up
        {"\x1b[1;6A", 0x8D00, 6},   // Ctrl-Shift-Up counts as Ctrl-Up
        {"\x1b[1;7D", 0x9B00, 6},   // Ctrl-Alt-Left counts as Alt-Left
        {"\x1b[1;9B", 0xA000, 6},   // Meta-Down counts as Alt-Down
        {"\x1b[1;2P", 0x5400, 6},   // Shift-F1
        {"\x1b[1;5S", 0x6100, 6},   // Ctrl-F4
        {"\x1b[24;3~", 0x8C00, 7},  // Alt-F12
        {"\x1b[3;5~", 0x9300, 6},   // Ctrl-Del
        {"\x1bO5P", 0x5E00, 4},     // older xterm: Ctrl-F1 with the modifier inside SS3
        {"\x1b[5^", 0x8400, 4},     // rxvt Ctrl-PgUp
        {"\x1b[6$", 0x5100, 4},     // rxvt Shift-PgDn
        {"\x1bOc", 0x7400, 3},      // rxvt Ctrl-Right
        {"\x1b[11~", 0x3B00, 5},    // rxvt F1
        {"\x1b[7~", 0x4700, 4},     // rxvt Home
        {"\x1b[28~", 0x5800, 5},    // Linux console Shift-F5
        {"\x1b\x1b[A", 0x9800, 4},  // ESC before a special key: Alt
        {"\x1bOM", 0x000D, 3},      // keypad Enter
        {"\x1bOk", '+', 3},         // keypad plus
    };
    KeyDecoder decoder;
    for (const Case& c : cases) {
        expectDecodes(decoder, c);
    }
}

TEST(KeyDecoder, EnterWithModifiersInEveryForm) {
    const Case cases[] = {
        {"\n", 0x000A, 1},              // Ctrl-Enter (and Ctrl-J) as LF
        {"\x1b[27;5;13~", 0x000A, 10},  // xterm's modify-other-keys form
        {"\x1b[13;5u", 0x000A, 7},      // the CSI u form
        {"\x1b[13u", 0x000D, 5},
        {"\x1b[27;3;13~", 0x1C00, 10},  // Alt-Enter
        {"\x1b\r", 0x1C00, 2},
        {"\x1b[27;5;9~", 0x9400, 9},  // Ctrl-Tab
        {"\x1b[120;3u", 0x2D00, 8},   // Alt-x in the CSI u form
        {"\x1b[97;5u", 0x0001, 7},    // Ctrl-a in the CSI u form
    };
    KeyDecoder decoder;
    for (const Case& c : cases) {
        expectDecodes(decoder, c);
    }
}

TEST(KeyDecoder, EscapeAloneAfterTheWaitAndAsAltPrefix) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.decode("\x1b", true).complete);
    const Case cases[] = {
        {"\x1b", 0x001B, 1},  // nothing followed within the wait
        {"\x1b"
         "a",
         0x1E00, 2},  // Alt-a
        {"\x1b"
         "A",
         0x1E00, 2},  // Alt-Shift-a
        {"\x1b"
         "1",
         0x6800, 2},  // Alt-1, which stands for Alt-F1
        {"\x1b"
         "0",
         0x7100, 2},              // and Alt-0 for Alt-F10
        {"\x1b\x7f", 0x0E00, 2},  // Alt-Backspace
        {"\x1b!", 0x001B, 1},     // no Alt code: Escape, then '!' on its own
        {"\x1b\xe9", 0x001B, 1},  // nor for a character of the upper half
        {"\x1b\x1b", 0x001B, 1},  // Escape twice
        {"\x1b[", 0x1A00, 2},     // Alt-[ once nothing more came
        {"\x1bO", 0x1800, 2},     // Alt-O likewise
    };
    for (const Case& c : cases) {
        expectDecodes(decoder, c);
    }
}

// Terminals that report Alt with a character in the CSI u or the
// modify-other-keys form give the same stand-ins.
TEST(KeyDecoder, StandInsInTheModifiedCharacterForms) {
    const Case cases[] = {
        {"\x1b[49;3u", 0x6800, 7},       // Alt-1: Alt-F1
        {"\x1b[48;3u", 0x7100, 7},       // Alt-0: Alt-F10
        {"\x1b[27;3;52~", 0x6B00, 10},   // Alt-4: Alt-F4
        {"\x1b[102;3u", 0x6200, 8},      // Alt-f: Ctrl-F5
        {"\x1b[27;3;117~", 0x8400, 11},  // Alt-u: Ctrl-PgUp
        {"\x1b[100;3u", 0x7600, 8},      // Alt-d: Ctrl-PgDn
        {"\x1b[47;3u", 0x3B00, 7},       // Alt-/: F1
        {"\x1b[27;3;113~", 0x4400, 11},  // Alt-q: F10
    };
    KeyDecoder decoder;
    for (const Case& c : cases) {
        expectDecodes(decoder, c);
    }
}

// The stand-ins take over codes that no screen acts on; the keys they stand
// for, and the digits and letters typed without Alt, are left alone.
TEST(KeyDecoder, StandInsTakeNoKeyTheProgramUses) {
    for (const KeyAlternative& alternative : keyAlternatives()) {
        SCOPED_TRACE(alternative.typed);
        EXPECT_EQ(meantKey(alternative.sent), alternative.meant);
        for (const ProgramKey& programKey : kProgramKeys) {
            EXPECT_NE(alternative.sent, programKey.code) << programKey.name;
        }
    }
    EXPECT_EQ(keyAlternatives().size(), 17u);
    KeyDecoder decoder;
    for (const char* plain : {"1", "0", "f", "u", "D", "/", "q", "Q"}) {
        expectDecodes(decoder, {plain, static_cast<std::uint16_t>(plain[0]), 1});
    }
    // An Escape that came alone stays Escape, and the character typed after
    // it is that character: the stand-in is the chord, not the two keys in
    // turn.
    for (const char* later : {"5", "q", "/"}) {
        expectDecodes(decoder, {"\x1b", 0x001B, 1});
        expectDecodes(decoder, {later, static_cast<std::uint16_t>(later[0]), 1});
    }
}

// Only one ESC can stand before a special key's sequence, so in a run of
// them (a paste, a key held down) each but the last two is Escape at once,
// however long the run.
TEST(KeyDecoder, ARunOfEscapesIsEscapeByEscape) {
    KeyDecoder decoder;
    expectDecodes(decoder, {"\x1b\x1b\x1b[A", 0x001B, 1});
    const std::string run(200000, '\x1b');
    for (bool moreMayFollow : {true, false}) {
        DecodedKey decoded = decoder.decode(run, moreMayFollow);
        EXPECT_TRUE(decoded.complete);
        EXPECT_EQ(decoded.code, 0x001B);
        EXPECT_EQ(decoded.length, 1u);
    }
}

TEST(KeyDecoder, ControlBytesAndUtf8Characters) {
    const Case cases[] = {
        {"\x01", 0x0001, 1},          // Ctrl-A
        {"\x03", 0x0003, 1},          // Ctrl-C is an ordinary byte
        {"\x08", 0x0008, 1},          // ^H Backspace
        {"\xc3\xa9", 0x0082, 2},      // e acute
        {"\xce\xb1", 0x00E0, 2},      // alpha: an ordinary key, not an extended prefix
        {"\xc3\x9c", 0x009A, 2},      // U umlaut
        {"\xe2\x82\xac", 0x0000, 3},  // the euro sign is not in the code page
        {"\xf0\x9f\x98\x80", 0x0000, 4},
        {"\xa9", 0x0000, 1},  // a stray continuation byte
        {"\xc3"
         "a",
         0x0000, 1},  // a broken sequence: the next byte stays
    };
    KeyDecoder decoder;
    for (const Case& c : cases) {
        expectDecodes(decoder, c);
    }
    EXPECT_FALSE(decoder.decode("\xe2\x82", true).complete);
    DecodedKey nul = decoder.decode(std::string_view("\0", 1), false);
    EXPECT_EQ(nul.code, 0x0300);
}

TEST(KeyDecoder, Latin1TerminalsMapThroughTheCodePage) {
    KeyDecoder decoder(false);
    expectDecodes(decoder, {"\xe9", 0x0082, 1});
    expectDecodes(decoder, {"\xa4", 0x0000, 1});  // the currency sign: not in the code page
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    const Case cases[] = {
        {"\x1b[200~", 0, 6},       // bracketed paste marker
        {"\x1b[<0;10;5M", 0, 10},  // mouse report
        {"\x1b[?1;2c", 0, 7},      // device attributes answer
        {"\x1b[99~", 0, 5},       {"\x1b[1;5X", 0, 6}, {"\x1bO;", 0, 3},
    };
    KeyDecoder decoder;
    for (const Case& c : cases) {
        expectDecodes(decoder, c);
    }
}

TEST(KeyDecoder, SequencesFromTheTerminalDescription) {
    KeyDecoder decoder;
    decoder.addSequence("\x1b[[5~x", 0x3F00);
    decoder.addSequence("\x1bZ", 0x4400);
    EXPECT_FALSE(decoder.decode("\x1b[[5~", true).complete);
    expectDecodes(decoder, {"\x1b[[5~x", 0x3F00, 6});
    expectDecodes(decoder, {"\x1bZ", 0x4400, 2});  // overrides Alt-Z
}

// The terminal description names its keys; a fake description here stands
// for what tigetstr gives.
std::string fakeTerminfo(const char* capability) {
    const std::map<std::string, std::string> description = {
        {"kf8", "\x1b[[19x"},  // a form no built-in template knows
        {"kf11", "\x1b[[23x"}, {"kf12", "\x1b[[24x"}, {"kLFT5", "\x1b[[cl"},
        {"kNXT3", "\x1b[[an"}, {"kcbt", "\x1b[[bt"},  {"kbs", "\x7f"},  // a single byte: read on its own anyway
    };
    auto found = description.find(capability);
    return found == description.end() ? std::string() : found->second;
}

TEST(TerminfoKeys, TheDescriptionsStringsBecomeKeys) {
    KeyDecoder decoder;
    addTerminfoKeys(decoder, fakeTerminfo);
    const Case cases[] = {
        {"\x1b[[19x", 0x4200, 6},  // F8
        {"\x1b[[23x", 0x8500, 6},  // F11
        {"\x1b[[24x", 0x8600, 6},  // F12
        {"\x1b[[cl", 0x7300, 5},   // Ctrl-Left
        {"\x1b[[an", 0xA100, 5},   // Alt-PgDn
        {"\x1b[[bt", 0x0F00, 5},   // Shift-Tab
    };
    for (const Case& c : cases) {
        expectDecodes(decoder, c);
    }
}

TEST(TerminfoKeys, ListNamesEveryFunctionAndCursorKeyOnce) {
    std::map<std::string, KeyCode> names;
    for (const TerminfoKey& key : terminfoKeys()) {
        EXPECT_TRUE(names.emplace(key.capability, key.code).second) << key.capability;
    }
    EXPECT_EQ(names.at("kf1"), 0x3B00);
    EXPECT_EQ(names.at("kf10"), 0x4400);
    EXPECT_EQ(names.at("kf12"), 0x8600);
    EXPECT_EQ(names.at("knp"), 0x5100);
    EXPECT_EQ(names.at("kHOM5"), 0x7700);  // Ctrl-Home
    EXPECT_EQ(names.at("kPRV5"), 0x8400);  // Ctrl-PgUp
    EXPECT_EQ(names.at("kRIT5"), 0x7400);  // Ctrl-Right
}

// The modified forms of every special key come from one table; the PC
// codes they must give, F8, F11 and F12 included.
TEST(ConsoleKeys, ModifiedFormsOfTheSpecialKeys) {
    struct KeyCase {
        KeyCode made;
        KeyCode expected;
    };
    const KeyCase cases[] = {
        {key::kF8, 0x4200},
        {key::withShift(key::kF8), 0x5B00},
        {key::withCtrl(key::kF8), 0x6500},
        {key::withAlt(key::kF8), 0x6F00},
        {key::withShift(key::kF11), 0x8700},
        {key::withCtrl(key::kF12), 0x8A00},
        {key::withAlt(key::kF12), 0x8C00},
        {key::withShift(key::kHome), 0x4700},  // the cursor block has no Shift codes
        {key::withAlt(key::kDelete), 0xA300},
        {key::withCtrl(key::kUp), 0x8D00},
        {key::withAlt('m'), 0x3200},
        {key::withAlt('M'), 0x3200},
        {key::withAlt('!'), 0x0000},  // the PC has no such key
        {key::withCtrl('c'), 0x0003},
        {key::withCtrl(key::kTab), 0x9400},
        {key::withShift('q'), 'Q'},
        {key::functionKey(6), 0x4100},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(c.made, c.expected);
    }
}

// Help texts and key tables name keys as the user knows them.
TEST(KeyNames, EveryProgramKeyByItsName) {
    for (const ProgramKey& programKey : kProgramKeys) {
        EXPECT_EQ(keyName(programKey.code), programKey.name);
    }
    EXPECT_EQ(keyName(0x4200), "F8");
    EXPECT_EQ(keyName(0x8A00), "Ctrl-F12");
    EXPECT_EQ(keyName(0x7800), "Alt-1");
    EXPECT_EQ(keyName(0x0001), "Ctrl-A");
    EXPECT_EQ(keyName(0x9E00), "0x9E00");
    for (const KeyAlternative& alternative : keyAlternatives()) {
        EXPECT_EQ(keyName(alternative.sent), alternative.typed);
    }
}

}  // namespace
}  // namespace vx::platform
