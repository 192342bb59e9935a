/*
 * Turns a word into two short sound codes and compares such codes. doubleMetaphone makes an
 * Encoder for one word, whose encode() loop hands the letter at current_ to that letter's rule;
 * the rule looks at the neighbours, appends to primary_ and alternate_ and moves current_ past
 * what it used up. Special cases are tested ahead of general ones, so the order of the tests
 * decides the code. SMITH gives SM0 and XMT, SCHMIDT gives XMT and SMT, and shareCode pairs them
 * through XMT.
 */
#include "search/sounds/double_metaphone.h"

#include <initializer_list>

namespace vx {

namespace {

// Walks the word once, letter group by letter group, appending to both
// codes. Each letter's rules look a few letters behind and ahead; reads
// past either end see a blank, so a rule can ask for "the word ends here"
// as a following blank.
class Encoder {
public:
    // An empty word makes last_ -1, so the loop in encode() does not run and both codes stay
    // empty. word_ is a view, so the text must outlive the encoder.
    explicit Encoder(std::string_view word) : word_(word), last_(static_cast<int>(word.size()) - 1) {
        // One W, K or CZ anywhere marks the whole word, and this is settled before the first
        // letter because early letters may depend on a later one. The GN of WAGNER becomes KN in
        // both codes, while that of SIGNAL becomes N and KN.
        slavoGermanic_ = word_.find('W') != std::string_view::npos || word_.find('K') != std::string_view::npos ||
                         word_.find("CZ") != std::string_view::npos;
    }

    PhoneticCodes encode() {
        skipSilentStart();
        // Goes on until both codes are full, since a rule may add to one alone and leave the other
        // behind. Each rule has to advance current_, even for a silent letter, or the loop would
        // not end.
        while ((primary_.size() < kPhoneticCodeLength || alternate_.size() < kPhoneticCodeLength) &&
               current_ <= last_) {
            encodeLetter();
        }
        // A rule may add two characters at once and overshoot: FILIPOWICZ reaches FLPTS and FLPFX,
        // cut here to FLPT and FLPF.
        if (primary_.size() > kPhoneticCodeLength) primary_.resize(kPhoneticCodeLength);
        if (alternate_.size() > kPhoneticCodeLength) alternate_.resize(kPhoneticCodeLength);
        return {primary_, alternate_};
    }

private:
    char at(int i) const { return i < 0 || i > last_ ? ' ' : word_[static_cast<std::size_t>(i)]; }

    bool isVowel(int i) const {
        if (i < 0 || i > last_) return false;
        const char c = word_[static_cast<std::size_t>(i)];
        return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y';
    }

    // Whether one of the texts (all of one length) stands at position from.
    bool textAt(int from, std::initializer_list<std::string_view> texts) const {
        // A text that would start before the word does not match, not even a blank, whereas one
        // that runs past the end is compared with blanks there.
        if (from < 0) return false;
        for (std::string_view text : texts) {
            bool same = true;
            for (std::size_t i = 0; i < text.size() && same; ++i) {
                same = at(from + static_cast<int>(i)) == text[i];
            }
            if (same) return true;
        }
        return false;
    }

    void add(std::string_view both) { add(both, both); }
    // An empty text for one code makes the letter silent in that code only.
    void add(std::string_view main, std::string_view alternate) {
        primary_ += main;
        alternate_ += alternate;
    }
    // Past a letter that is written once or doubled (BB, FF, ...).
    void skipDoubled(char letter) { current_ += at(current_ + 1) == letter ? 2 : 1; }

    // Looks at the start of the whole word, wherever current_ stands. The blank after VAN and VON
    // also matches the end of the word, so VAN alone counts.
    bool germanicStart() const { return textAt(0, {"VAN ", "VON "}) || textAt(0, {"SCH"}); }

    void skipSilentStart() {
        // Drops the first letter of the pair and leaves the second to its own rule: KNIGHT is
        // coded from its N and gives NT.
        if (textAt(0, {"GN", "KN", "PN", "WR", "PS"})) current_ = 1;
        if (at(0) == 'X') {
            // An initial X sounds as S (XAVIER).
            add("S");
            current_ = 1;
        }
    }

    void encodeLetter() {
        switch (at(current_)) {
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U':
        case 'Y':
            // Only a vowel that starts the word is heard.
            if (current_ == 0) add("A");
            ++current_;
            break;
        case 'B':
            add("P");
            skipDoubled('B');
            break;
        case 'C': encodeC(); break;
        case 'D': encodeD(); break;
        case 'F':
            add("F");
            skipDoubled('F');
            break;
        case 'G': encodeG(); break;
        case 'H': encodeH(); break;
        case 'J': encodeJ(); break;
        case 'K':
            add("K");
            skipDoubled('K');
            break;
        case 'L': encodeL(); break;
        case 'M': encodeM(); break;
        case 'N':
            add("N");
            skipDoubled('N');
            break;
        case 'P': encodeP(); break;
        case 'Q':
            add("K");
            skipDoubled('Q');
            break;
        case 'R': encodeR(); break;
        case 'S': encodeS(); break;
        case 'T': encodeT(); break;
        case 'V':
            add("F");
            skipDoubled('V');
            break;
        case 'W': encodeW(); break;
        case 'X': encodeX(); break;
        case 'Z': encodeZ(); break;
        // Blanks, digits and other bytes add nothing, but they stay in the word, where the rules
        // see them as neighbours.
        default: ++current_; break;
        }
    }

    void encodeC() {
        // A Germanic "ach" (BACH, but not MACHIN or BACHELOR).
        if (current_ > 1 && !isVowel(current_ - 2) && textAt(current_ - 1, {"ACH"}) && at(current_ + 2) != 'I' &&
            (at(current_ + 2) != 'E' || textAt(current_ - 2, {"BACHER", "MACHER"}))) {
            // The one K stands for the whole CH, so both letters are passed: BACH gives PK.
            add("K");
            current_ += 2;
            return;
        }
        if (current_ == 0 && textAt(0, {"CAESAR"})) {
            add("S");
            current_ += 2;
            return;
        }
        if (textAt(current_, {"CHIA"})) {  // CHIANTI
            add("K");
            current_ += 2;
            return;
        }
        if (textAt(current_, {"CH"})) {
            encodeCH();
            return;
        }
        if (textAt(current_, {"CZ"}) && !textAt(current_ - 2, {"WICZ"})) {  // CZERNY
            add("S", "X");
            current_ += 2;
            return;
        }
        if (textAt(current_ + 1, {"CIA"})) {  // FOCACCIA
            add("X");
            current_ += 3;
            return;
        }
        // A double C, but not the MC of MCCLELLAN.
        if (textAt(current_, {"CC"}) && !(current_ == 1 && at(0) == 'M')) {
            // Before HU the pair is a plain K. The H left over is then dropped by encodeH, as no
            // vowel stands before it.
            if (textAt(current_ + 2, {"I", "E", "H"}) && !textAt(current_ + 2, {"HU"})) {
                // ACCIDENT, SUCCESS: ks; BELLOCCHIO: ch.
                if ((current_ == 1 && at(0) == 'A') || textAt(current_ - 1, {"UCCEE", "UCCES"})) {
                    add("KS");
                } else {
                    add("X");
                }
                current_ += 3;
            } else {
                add("K");
                current_ += 2;
            }
            return;
        }
        if (textAt(current_, {"CK", "CG", "CQ"})) {
            add("K");
            current_ += 2;
            return;
        }
        if (textAt(current_, {"CI", "CE", "CY"})) {
            // Italian CIO, CIE, CIA may also be ch.
            if (textAt(current_, {"CIO", "CIE", "CIA"})) {
                add("S", "X");
            } else {
                add("S");
            }
            current_ += 2;
            return;
        }
        // MCCLELLAN ends up here too: it gets one K, and its second C is passed together with the
        // first.
        add("K");
        if (textAt(current_ + 1, {" C", " Q", " G"})) {  // MAC CAFFREY
            // One K serves both words: in MAC CAFFREY the C's stand at 2 and 4, and three steps
            // pass the blank and the second C.
            current_ += 3;
        } else if (textAt(current_ + 1, {"C", "K", "Q"}) && !textAt(current_ + 1, {"CE", "CI"})) {
            current_ += 2;
        } else {
            current_ += 1;
        }
    }

    void encodeCH() {
        if (current_ > 0 && textAt(current_, {"CHAE"})) {  // MICHAEL
            add("K", "X");
            current_ += 2;
            return;
        }
        // Greek words at the start: CHARACTER, CHORUS, CHEMISTRY.
        if (current_ == 0 && (textAt(1, {"HARAC", "HARIS"}) || textAt(1, {"HOR", "HYM", "HIA", "HEM"})) &&
            !textAt(0, {"CHORE"})) {
            add("K");
            current_ += 2;
            return;
        }
        // The last list holds a blank, so a closing CH after A, O, U or E is hard as well.
        const bool hard = germanicStart() || textAt(current_ - 2, {"ORCHES", "ARCHIT", "ORCHID"}) ||
                          textAt(current_ + 2, {"T", "S"}) ||
                          ((textAt(current_ - 1, {"A", "O", "U", "E"}) || current_ == 0) &&
                           textAt(current_ + 2, {"L", "R", "N", "M", "B", "H", "F", "V", "W", " "}));
        if (hard) {
            add("K");
        } else if (current_ > 0) {
            if (textAt(0, {"MC"})) {  // MCHUGH
                add("K");
            } else {
                // The first CH of CHURCH is X in both codes, but the second, coming after R, is X
                // or K: XRX and XRK.
                add("X", "K");
            }
        } else {
            add("X");
        }
        current_ += 2;
    }

    void encodeD() {
        if (textAt(current_, {"DG"})) {
            if (textAt(current_ + 2, {"I", "E", "Y"})) {  // EDGE
                add("J");
                // The vowel is passed along with DG, as it would add nothing past the start of the
                // word.
                current_ += 3;
            } else {  // EDGAR
                add("TK");
                current_ += 2;
            }
            return;
        }
        add("T");
        current_ += textAt(current_, {"DT", "DD"}) ? 2 : 1;
    }

    void encodeG() {
        if (at(current_ + 1) == 'H') {
            encodeGH();
            return;
        }
        // AGNES has the K in its primary code and SIGNAL in its alternate. CAGNEY, with EY after
        // the GN, and words marked slavoGermanic_ have it in both.
        if (at(current_ + 1) == 'N') {
            if (current_ == 1 && isVowel(0) && !slavoGermanic_) {  // AGNES
                add("KN", "N");
            } else if (!textAt(current_ + 2, {"EY"}) && at(current_ + 1) != 'Y' && !slavoGermanic_) {
                add("N", "KN");
            } else {
                add("KN");
            }
            current_ += 2;
            return;
        }
        if (textAt(current_ + 1, {"LI"}) && !slavoGermanic_) {  // TAGLIARO
            add("KL", "L");
            current_ += 2;
            return;
        }
        if (current_ == 0 &&
            (at(1) == 'Y' || textAt(1, {"ES", "EP", "EB", "EL", "EY", "IB", "IL", "IN", "IE", "EI", "ER"}))) {
            add("K", "J");
            // In each pair tested the letter after G is a vowel, silent past the start, so two
            // steps lose nothing. GILBERT starts with K or J.
            current_ += 2;
            return;
        }
        // The exceptions go on to the next test, which puts the soft sound first: DANGER has J in
        // its primary code and K in its alternate.
        if ((textAt(current_ + 1, {"ER"}) || at(current_ + 1) == 'Y') && !textAt(0, {"DANGER", "RANGER", "MANGER"}) &&
            !textAt(current_ - 1, {"E", "I"}) && !textAt(current_ - 1, {"RGY", "OGY"})) {
            add("K", "J");
            current_ += 2;
            return;
        }
        // AGGI and OGGI let in the first G of a double one, whose next letter is G and not a
        // vowel.
        if (textAt(current_ + 1, {"E", "I", "Y"}) || textAt(current_ - 1, {"AGGI", "OGGI"})) {
            if (germanicStart() || textAt(current_ + 1, {"ET"})) {
                add("K");
            } else if (textAt(current_ + 1, {"IER "})) {
                add("J");
            } else {
                add("J", "K");
            }
            current_ += 2;
            return;
        }
        add("K");
        skipDoubled('G');
    }

    void encodeGH() {
        // GH after a consonant is K, as in BURGH. With this case and the start of the word
        // settled, the tests further down can rely on a vowel before the G.
        if (current_ > 0 && !isVowel(current_ - 1)) {
            add("K");
            current_ += 2;
            return;
        }
        if (current_ == 0) {  // GHISLANE, GHOST
            add(at(2) == 'I' ? "J" : "K");
            current_ += 2;
            return;
        }
        // Silent after B, H or D a few letters back: HUGH, BOUGH, BROUGHTON.
        if ((current_ > 1 && textAt(current_ - 2, {"B", "H", "D"})) ||
            (current_ > 2 && textAt(current_ - 3, {"B", "H", "D"})) ||
            (current_ > 3 && textAt(current_ - 4, {"B", "H"}))) {
            // HUGH has its H two letters back, BOUGH its B three back and BROUGHTON its B four
            // back. This has to come before the F rule, which would otherwise take BROUGHTON for
            // its R and U.
            current_ += 2;
            return;
        }
        if (current_ > 2 && at(current_ - 1) == 'U' && textAt(current_ - 3, {"C", "G", "L", "R", "T"})) {
            add("F");  // LAUGH, COUGH, ROUGH
        } else if (at(current_ - 1) != 'I') {
            // Not reached after I, where GH is silent, as in NIGHT.
            add("K");
        }
        current_ += 2;
    }

    void encodeH() {
        // Heard only between vowels or before a vowel at the start.
        if ((current_ == 0 || isVowel(current_ - 1)) && isVowel(current_ + 1)) {
            add("H");
            // Takes the vowel along with the H; past the start it would add nothing.
            current_ += 2;
        } else {
            ++current_;
        }
    }

    void encodeJ() {
        if (textAt(current_, {"JOSE"}) || textAt(0, {"SAN "})) {  // Spanish JOSE, SAN JACINTO
            // JOSE as a word by itself, or before a blank, is H in both codes, like each J in a
            // SAN name. JOSEPH is J or H.
            if ((current_ == 0 && at(current_ + 4) == ' ') || textAt(0, {"SAN "})) {
                add("H");
            } else {
                add("J", "H");
            }
            ++current_;
            return;
        }
        if (current_ == 0) {
            // A is also what a vowel at the start gives, so JAN (JN and AN) shares a code with YAN
            // (AN).
            add("J", "A");
        } else if (isVowel(current_ - 1) && !slavoGermanic_ && (at(current_ + 1) == 'A' || at(current_ + 1) == 'O')) {
            add("J", "H");
        } else if (current_ == last_) {
            add("J", "");
        } else if (!textAt(current_ + 1, {"L", "T", "K", "S", "N", "M", "B", "Z"}) &&
                   !textAt(current_ - 1, {"S", "K", "L"})) {
            // Reached only away from the listed neighbours: before L, T, K, S, N, M, B or Z, or
            // after S, K or L, the J adds nothing.
            add("J");
        }
        skipDoubled('J');
    }

    void encodeL() {
        if (at(current_ + 1) == 'L') {
            // Spanish LL (CABRILLO, GALLEGOS) has no L in the alternate.
            if ((current_ == last_ - 2 && textAt(current_ - 1, {"ILLO", "ILLA", "ALLE"})) ||
                ((textAt(last_ - 1, {"AS", "OS"}) || textAt(last_, {"A", "O"})) && textAt(current_ - 1, {"ALLE"}))) {
                // CABRILLO fits the first test, its LL standing just before the last letter.
                // GALLEGOS fits the second, with ALLE inside the word and OS at its end.
                add("L", "");
                current_ += 2;
                return;
            }
            current_ += 2;
        } else {
            ++current_;
        }
        add("L");
    }

    void encodeM() {
        add("M");
        // The B of a closing UMB (DUMB, THUMB, PLUMBER) is silent.
        const bool silentB = textAt(current_ - 1, {"UMB"}) && (current_ + 1 == last_ || textAt(current_ + 2, {"ER"}));
        // Two steps pass a silent B just as they pass a second M, so no P is added for it: THUMB
        // gives 0M and TM.
        current_ += silentB || at(current_ + 1) == 'M' ? 2 : 1;
    }

    void encodeP() {
        if (at(current_ + 1) == 'H') {
            add("F");
            current_ += 2;
            return;
        }
        // PB counts as a single P: CAMPBELL gives KMPL.
        current_ += textAt(current_ + 1, {"P", "B"}) ? 2 : 1;  // CAMPBELL, RASPBERRY
        add("P");
    }

    void encodeR() {
        // A French closing IER (ROGIER) is silent, but not after ME or MA.
        if (current_ == last_ && !slavoGermanic_ && textAt(current_ - 2, {"IE"}) &&
            !textAt(current_ - 4, {"ME", "MA"})) {
            // MAIER does not come here, because of the MA four letters back. It keeps its R and so
            // matches MEYER, MR in both codes.
            add("", "R");
        } else {
            add("R");
        }
        skipDoubled('R');
    }

    void encodeS() {
        if (textAt(current_ - 1, {"ISL", "YSL"})) {  // ISLAND, CARLYSLE
            // Passes the S alone, so that the L is coded next: ISLAND gives ALNT.
            ++current_;
            return;
        }
        if (current_ == 0 && textAt(0, {"SUGAR"})) {
            add("X", "S");
            ++current_;
            return;
        }
        if (textAt(current_, {"SH"})) {
            // Germanic compounds keep the S (-HEIM, -HOLM, ...).
            add(textAt(current_ + 1, {"HEIM", "HOEK", "HOLM", "HOLZ"}) ? "S" : "X");
            current_ += 2;
            return;
        }
        if (textAt(current_, {"SIO", "SIA"}) || textAt(current_, {"SIAN"})) {
            if (slavoGermanic_) {
                add("S");
            } else {
                add("S", "X");
            }
            current_ += 3;
            return;
        }
        // German SM-, SN-, SL-, SW- at the start (SCHMIDT's neighbours), and SZ.
        if ((current_ == 0 && textAt(1, {"M", "N", "L", "W"})) || textAt(current_ + 1, {"Z"})) {
            add("S", "X");
            // The Z of SZ belongs to this sound and is passed, while the M, N, L or W after a
            // starting S still has to be coded.
            current_ += textAt(current_ + 1, {"Z"}) ? 2 : 1;
            return;
        }
        if (textAt(current_, {"SC"})) {
            encodeSC();
            return;
        }
        // A French closing -AIS or -OIS is silent.
        if (current_ == last_ && textAt(current_ - 2, {"AI", "OI"})) {
            add("", "S");
        } else {
            add("S");
        }
        current_ += textAt(current_ + 1, {"S", "Z"}) ? 2 : 1;
    }

    void encodeSC() {
        if (at(current_ + 2) == 'H') {
            // Dutch SCHOOL, SCHENKER: sk.
            if (textAt(current_ + 3, {"OO", "ER", "EN", "UY", "ED", "EM"})) {
                if (textAt(current_ + 3, {"ER", "EN"})) {
                    add("X", "SK");
                } else {
                    add("SK");
                }
            } else if (current_ == 0 && !isVowel(3) && at(3) != 'W') {  // SCHMIDT
                // Position 3 is the letter after SCH only because current_ is 0 here.
                add("X", "S");
            } else {
                add("X");
            }
            current_ += 3;
            return;
        }
        add(textAt(current_ + 2, {"I", "E", "Y"}) ? "S" : "SK");
        current_ += 3;
    }

    void encodeT() {
        if (textAt(current_, {"TION"})) {
            add("X");
            // Stops on the N, which is still heard: NATION gives NXN.
            current_ += 3;
            return;
        }
        if (textAt(current_, {"TIA", "TCH"})) {
            add("X");
            current_ += 3;
            return;
        }
        if (textAt(current_, {"TH"}) || textAt(current_, {"TTH"})) {
            // THOMAS, THAMES and Germanic names keep a plain T.
            if (textAt(current_ + 2, {"OM", "AM"}) || germanicStart()) {
                add("T");
            } else {
                add("0", "T");
            }
            // For TTH this stops on the H, which encodeH then drops because a consonant stands
            // before it.
            current_ += 2;
            return;
        }
        add("T");
        current_ += textAt(current_ + 1, {"T", "D"}) ? 2 : 1;
    }

    void encodeW() {
        if (textAt(current_, {"WR"})) {
            add("R");
            current_ += 2;
            return;
        }
        // There is no return after this: a starting W still goes through the tests below, which
        // may add more, and is passed by one of them or at the end.
        if (current_ == 0 && (isVowel(1) || textAt(0, {"WH"}))) {
            // WASSERMAN may be vasserman: the alternate has an F.
            if (isVowel(1)) {
                add("A", "F");
            } else {
                add("A");
            }
        }
        // Polish -EWSKI and a closing W after a vowel (ARNOW) may be f.
        if ((current_ == last_ && isVowel(current_ - 1)) ||
            textAt(current_ - 1, {"EWSKI", "EWSKY", "OWSKI", "OWSKY"}) || textAt(0, {"SCH"})) {
            // The primary code leaves the W out: ARNOW gives ARN and ARNF.
            add("", "F");
            ++current_;
            return;
        }
        if (textAt(current_, {"WICZ", "WITZ"})) {  // Polish FILIPOWICZ
            add("TS", "FX");
            current_ += 4;
            return;
        }
        ++current_;
    }

    void encodeX() {
        // A French closing X (BREAUX) is silent.
        const bool silent =
            current_ == last_ && (textAt(current_ - 3, {"IAU", "EAU"}) || textAt(current_ - 2, {"AU", "OU"}));
        // BREAUX gives only PR; an X that is not silent adds two characters.
        if (!silent) add("KS");
        current_ += textAt(current_ + 1, {"C", "X"}) ? 2 : 1;
    }

    void encodeZ() {
        if (at(current_ + 1) == 'H') {  // Chinese ZHAO
            add("J");
            current_ += 2;
            return;
        }
        // PIZZA gives PS and PTS. After a T the alternate stays S, since the T has already been
        // added and TS would repeat it.
        if (textAt(current_ + 1, {"ZO", "ZI", "ZA"}) || (slavoGermanic_ && current_ > 0 && at(current_ - 1) != 'T')) {
            add("S", "TS");
        } else {
            add("S");
        }
        skipDoubled('Z');
    }

    std::string_view word_;
    // Signed, so that it can be -1 for an empty word and be compared with positions before the
    // start.
    int last_;
    int current_ = 0;
    bool slavoGermanic_ = false;
    std::string primary_;
    std::string alternate_;
};

}  // namespace

// Each word needs a new Encoder, because encode() carries on from the position and codes its
// object holds.
PhoneticCodes doubleMetaphone(std::string_view word) { return Encoder(word).encode(); }

bool shareCode(const PhoneticCodes& a, const PhoneticCodes& b) {
    // A lone H or a number has two empty codes; without the test for empty, all such words would
    // count as sounding alike.
    auto same = [](const std::string& x, const std::string& y) { return !x.empty() && x == y; };
    return same(a.primary, b.primary) || same(a.primary, b.alternate) || same(a.alternate, b.primary) ||
           same(a.alternate, b.alternate);
}

}  // namespace vx
