// The terminal console end to end: the test program runs itself in a tmux
// pane as a small console program, types at it with send-keys and reads the
// pane back with capture-pane.
#include "base/platform/terminal_console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "base/fatal.h"
#include "support/run_shell.h"

namespace vx::platform {
namespace {

using test::shellQuote;

// gcc says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// How a crash ends the process: by its signal, or, under the address
// sanitizer (whose handler the console hands it on to), with the sanitizer's
// report and its status.
std::string crashStatus() {
    if (!kAddressSanitizer) return "139";
    const char* options = std::getenv("ASAN_OPTIONS");
    return options != nullptr && std::string(options).find("abort_on_error=1") != std::string::npos ? "134" : "1";
}

constexpr const char* kChildVariable = "VX_CONSOLE_CHILD";

void drawText(Console& screen, int x, int y, const std::string& text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) < screen.columns(); ++i) {
        screen.cells()[static_cast<std::size_t>(y * screen.columns() + x) + i] =
            Cell{static_cast<std::uint8_t>(text[i]), attribute};
    }
}

void drawStatus(Console& screen, const std::string& keys) {
    char status[80];
    std::snprintf(status, sizeof status, "Console ready, rows %d, toggle %s, columns %d.", screen.rows(),
                  screen.canToggleRows() ? "yes" : "no", screen.columns());
    drawText(screen, 0, 0, status, 0x07);
    drawText(screen, 0, 1, "\xBA\xC4\xDF\xDC\x10\x82", 0x1E);
    drawText(screen, 0, 2, "Keys:" + keys, 0x0B);
    drawText(screen, 0, screen.rows() - 1, "Last row", 0x70);
    drawText(screen, screen.columns() - 1, screen.rows() - 1, "Z", 0x70);  // the corner cell
    screen.setCursorPosition(5, 2);
    screen.setCursorShape(CursorShape::Underline);
}

// The program the pane runs: shows its state and the keys it reads, and
// takes the window's size as the program does. q ends it normally, t
// toggles the rows, w watches the clock for three seconds, e times the
// Escape check, f makes a fatal exit, c crashes; F10 in a window too small
// ends it with status 4.
void runConsoleChild() {
    std::unique_ptr<Console> terminal = openTerminalConsole();
    if (!terminal) {
        std::fputs("no terminal\n", stderr);
        std::_Exit(3);
    }
    terminal->setLeaveWhileTooSmall([] {
        installConsole(nullptr);
        std::_Exit(4);
    });
    installConsole(std::move(terminal));
    Console& screen = console();
    std::string keys;
    for (;;) {
        screen.adoptWindowSize();
        drawStatus(screen, keys);
        // Polls as the program's command loop does, so the idle cost of
        // polling can be measured on this child too (bench/idle_cpu.sh).
        std::uint16_t key = screen.readKey(false);
        screen.hundredths();
        if (key == 0) {
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, " %04X", key);
        keys = (keys + code).substr(keys.size() + 5 > 70 ? 5 : 0);
        switch (key) {
        case 'q': installConsole(nullptr); return;
        case 't': screen.toggleRows(); break;
        case 'e': {
            // What the scan's Escape check costs per candidate (shown, not judged).
            auto start = std::chrono::steady_clock::now();
            int checks = 0;
            for (; checks < 2000000 && !screen.escapeWaiting(); ++checks) {
            }
            auto spent = std::chrono::steady_clock::now() - start;
            char line[80];
            std::snprintf(line, sizeof line, "Escape check: %.1f ns",
                          std::chrono::duration<double, std::nano>(spent).count() / checks);
            drawText(screen, 0, 4, line, 0x07);
            break;
        }
        case 'w': {
            // Watches the clock for three seconds, as the start-up pause does.
            std::uint32_t start = screen.hundredths();
            while (screen.hundredths() - start < 300) {
            }
            drawText(screen, 0, 3, "Waited", 0x07);
            break;
        }
        case 'f': fatalExit("Fatal exit for the test.\n");
        case 'c': std::raise(SIGSEGV); break;
        default: break;
        }
    }
}

TEST(TerminalConsoleChild, Run) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs only inside the tmux pane of the other tests";
    }
    runConsoleChild();
}

std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    ::pclose(pipe);
    return output;
}

// One tmux server of our own with one 80 x 25 pane running the child; the
// pane's shell reports how the child ended and the terminal settings after.
class TmuxPane {
public:
    // environment: settings for the child, such as "TERM=screen LANG=C".
    explicit TmuxPane(const std::string& environment = "LANG=C.UTF-8") {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        static int panesMade = 0;
        socket_ = std::string("vx-console-") + std::to_string(::getpid()) + "-" + test->name() + "-" +
                  std::to_string(++panesMade);
        std::string self = commandOutput("readlink /proc/" + std::to_string(::getpid()) + "/exe");
        while (!self.empty() && self.back() == '\n') {
            self.pop_back();
        }
        std::string script =
            "printf 'BEFORE-MARK\\n'; " + std::string(kChildVariable) + "=1 " + environment + " " + shellQuote(self) +
            " --gtest_filter=TerminalConsoleChild.Run >/dev/null; " +
            "echo STATUS=$?; stty -a | tr ' ;' '\\n\\n' | grep -x -e echo -e -echo -e icanon -e -icanon; sleep 60";
        tmux("-f /dev/null new-session -d -x 80 -y 25 " + shellQuote("sh -c " + shellQuote(script)));
    }
    ~TmuxPane() { tmux("kill-server"); }

    std::string tmux(const std::string& arguments) const {
        return commandOutput("tmux -L " + socket_ + " " + arguments + " 2>&1");
    }
    std::string capture() const { return tmux("capture-pane -p"); }
    std::string format(const std::string& name) const { return tmux("display-message -p " + shellQuote(name)); }
    void send(const std::string& keys) const { tmux("send-keys " + keys); }

    // Waits up to twenty seconds for the text to show in the pane: a busy
    // machine may take long to start the child, and a pass costs nothing.
    bool waitFor(const std::string& text) const {
        for (int i = 0; i < 1000; ++i) {
            if (capture().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "never showed " << text << "; the pane shows:\n" << capture();
        return false;
    }

    void expectTerminalGivenBack(const std::string& status) const {
        ASSERT_TRUE(waitFor("STATUS=" + status));
        ASSERT_TRUE(waitFor("icanon"));
        std::string pane = capture();
        // With its history: a sanitizer's crash report can push the mark
        // off the visible lines.
        EXPECT_NE(tmux("capture-pane -p -S -").find("BEFORE-MARK"), std::string::npos) << pane;
        EXPECT_EQ(pane.find("Console ready"), std::string::npos) << pane;
        EXPECT_NE(pane.find("\necho\n"), std::string::npos) << pane;
        EXPECT_EQ(pane.find("-echo"), std::string::npos) << pane;
        EXPECT_EQ(format("#{alternate_on}"), "0\n");
        EXPECT_EQ(format("#{cursor_flag}"), "1\n");
    }

private:
    std::string socket_;
};

class TerminalConsole : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("tmux -V >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }
};

TEST_F(TerminalConsole, ShowsTheScreenAndDecodesKeysThenExitsCleanly) {
    TmuxPane pane;
    ASSERT_TRUE(pane.waitFor("Console ready, rows 25, toggle no"));
    std::string screen = pane.capture();
    EXPECT_NE(screen.find("\u2551\u2500\u2580\u2584\u25BA\u00E9"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\nLast row" + std::string(71, ' ') + "Z\n"), std::string::npos)
        << "the 25th row is the pane's last, and its corner cell scrolls nothing";
    EXPECT_EQ(screen.rfind("Console ready", 0), 0u);
    EXPECT_EQ(pane.format("#{cursor_x},#{cursor_y},#{alternate_on}"), "5,2,1\n");
    EXPECT_NE(pane.tmux("capture-pane -p -e").find("\x1b[93m\x1b[44m"), std::string::npos)
        << "yellow on blue, the attribute 0x1E";

    pane.send("F1 Up C-Right M-x Enter BSpace BTab NPage F10 M-F10 C-j");
    ASSERT_TRUE(pane.waitFor("Keys: 3B00 4800 7400 2D00 000D 0008 0F00 5100 4400 7100 000A"));
    pane.send("Escape");
    ASSERT_TRUE(pane.waitFor("7100 000A 001B"));
    pane.send("q");
    pane.expectTerminalGivenBack("0");
}

// The stand-ins for keys that terminals keep arrive through a real
// terminal as the keys they stand for; an Escape on its own stays Escape
// and the digit typed after it a digit.
TEST_F(TerminalConsole, StandInsArriveAsTheKeysTheyStandFor) {
    TmuxPane pane;
    ASSERT_TRUE(pane.waitFor("Console ready"));
    pane.send("M-/ M-q M-1 M-4 M-0 M-f M-u M-d M-h M-r");
    ASSERT_TRUE(pane.waitFor("Keys: 3B00 4400 6800 6B00 7100 6200 8400 7600 7700 7400"));
    pane.send("Escape");
    ASSERT_TRUE(pane.waitFor("7400 001B"));
    pane.send("1");
    ASSERT_TRUE(pane.waitFor("7400 001B 0031"));
    pane.send("q");
    pane.expectTerminalGivenBack("0");
}

TEST_F(TerminalConsole, EightColoursAndPlainAsciiWhereTheTerminalHasNoMore) {
    TmuxPane pane("TERM=screen LANG=C");
    ASSERT_TRUE(pane.waitFor("Console ready"));
    EXPECT_NE(pane.capture().find("\n|--_>e\n"), std::string::npos) << pane.capture();
    std::string coloured = pane.tmux("capture-pane -p -e");
    EXPECT_NE(coloured.find("\x1b[1m\x1b[33m\x1b[44m|--_>e"), std::string::npos)
        << "bright yellow on blue as bold brown on blue";
    pane.send("q");
    pane.expectTerminalGivenBack("0");
}

// The screen takes the window's size from 80 x 24 up; only a window of 50
// rows can switch between 25 and 50. Below 80 x 24 the request to enlarge
// it says how to leave, and other keys do nothing while it shows.
TEST_F(TerminalConsole, TakesTheWindowsSizeAndAsksToEnlargeBelowTheLeast) {
    TmuxPane pane;
    ASSERT_TRUE(pane.waitFor("Console ready, rows 25, toggle no, columns 80."));
    pane.tmux("resize-window -x 80 -y 24");
    ASSERT_TRUE(pane.waitFor("Console ready, rows 24, toggle no, columns 80."));
    pane.tmux("resize-window -x 120 -y 40");
    ASSERT_TRUE(pane.waitFor("Console ready, rows 40, toggle no, columns 120."));
    EXPECT_NE(pane.capture().find("Last row" + std::string(111, ' ') + "Z\n"), std::string::npos)
        << "the last row reaches the wider window's corner";
    pane.tmux("resize-window -x 60 -y 20");
    ASSERT_TRUE(pane.waitFor("Please enlarge the window to 80 x 24."));
    ASSERT_TRUE(pane.waitFor("F10 or Alt-Q leaves the program."));
    pane.send("x");
    pane.tmux("resize-window -x 90 -y 50");
    ASSERT_TRUE(pane.waitFor("Console ready, rows 50, toggle yes, columns 90."));
    EXPECT_EQ(pane.capture().find("0078"), std::string::npos) << "a key typed at the request reached the screen";
    pane.send("t");
    ASSERT_TRUE(pane.waitFor("Console ready, rows 25, toggle yes, columns 90."));
    pane.send("t");
    ASSERT_TRUE(pane.waitFor("Console ready, rows 50, toggle yes, columns 90."));
    pane.tmux("resize-window -x 60 -y 20");
    ASSERT_TRUE(pane.waitFor("F10 or Alt-Q leaves the program."));
    pane.send("F10");
    pane.expectTerminalGivenBack("4");
}

TEST_F(TerminalConsole, GivesTheTerminalBackOnEveryWayOut) {
    struct WayOut {
        const char* name;
        const char* keyOrSignal;
        const char* status;
    };
    const std::string crashed = crashStatus();
    const WayOut waysOut[] = {
        {"termination signal", "TERM", "143"},
        {"hang-up signal", "HUP", "129"},
        {"fatal exit", "f", "1"},
        {"crash", "c", crashed.c_str()},
    };
    for (const WayOut& way : waysOut) {
        SCOPED_TRACE(way.name);
        TmuxPane pane;
        ASSERT_TRUE(pane.waitFor("Console ready"));
        std::string signal = way.keyOrSignal;
        if (signal.size() > 1) {
            std::string pid =
                commandOutput("pgrep -f -n -P " + pane.format("#{pane_pid}") + " gtest_filter=TerminalConsoleChild");
            ASSERT_FALSE(pid.empty());
            ASSERT_EQ(std::system(("kill -" + signal + " " + pid).c_str()), 0);
        } else {
            pane.send(signal);
        }
        pane.expectTerminalGivenBack(way.status);
        if (signal == "f") {
            EXPECT_NE(pane.capture().find("Fatal exit for the test."), std::string::npos);
        }
        if (signal == "c" && kAddressSanitizer) {
            EXPECT_NE(pane.capture().find("AddressSanitizer"), std::string::npos) << "the crash report was lost";
        }
    }
}

}  // namespace
}  // namespace vx::platform
