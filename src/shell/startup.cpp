#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/data_files.h"
#include "base/fatal.h"
#include "base/logical_names.h"
#include "base/platform/clock.h"
#include "base/platform/drives.h"
#include "base/platform/key_pause.h"
#include "base/platform/process.h"
#include "base/strings.h"
#include "shell/data_directory.h"
#include "shell/install_layout.h"
#include "shell/search_history.h"

namespace vx {
namespace {

ProgramOptions options;
std::string directory;
bool installed = false;
std::FILE* nullOutput = nullptr;

constexpr std::uint32_t kBannerPause = 150;  // hundredths of a second

// The executable's own path; the first argument stands in when the host
// cannot tell.
std::string ownPath(const char* argumentZero) {
    if (std::optional<std::string> path = platform::programPath()) return *path;
    if (argumentZero == nullptr) return {};
    return platform::fullDosPath(argumentZero).value_or(std::string(argumentZero));
}

}  // namespace

const std::string& exitPassword() { return options.password; }
const ProgramOptions& programOptions() { return options; }
const std::string& programDirectory() { return directory; }
bool programInstalled() { return installed; }

void openNullOutput() { nullOutput = platform::redirectStandardOutputToNull(); }

std::optional<int> answerCommandLine(int argc, char** argv) {
    if (argc < 1) return std::nullopt;  // parseCommandLine tells that one
    ProgramOptions ignored;
    return programCommandLine(ignored).parse(argc, argv);
}

void parseCommandLine(int argc, char** argv) {
    if (argc < 1) {
        std::fputs("Syntax:  VORLAXEN [password to exit]\n", stdout);
        exitProgram(1);
    }
    ProgramOptions read;
    const CommandLine commandLine = programCommandLine(read);
    const CommandLine::Outcome outcome = commandLine.read(argc, argv);
    if (outcome.action == CommandLine::Action::UsageError) {
        commandLine.usageError(outcome.error);
        exitProgram(kUsageErrorStatus);
    }
    options = read;
    if (!options.passwordArgument.empty()) {
        // The process list shows the argument memory; blank the password
        // there. The view points into argv, which is the process's to change.
        std::memset(const_cast<char*>(options.passwordArgument.data()), 0, options.passwordArgument.size());
    }
    const DataDirectory data = dataDirectoryOf(directoryPrefix(ownPath(argv[0])), kInstalledDataFromPrograms);
    directory = data.path;
    installed = data.installed;
}

std::string directoryPrefix(std::string_view path) {
    std::size_t backslash = path.rfind('\\');
    if (backslash == std::string_view::npos) return {};
    return std::string(path.substr(0, backslash + 1));
}

void writeBanner() {
    std::fputs("-----------------------------------------------------------\n", stderr);
    std::fputs("Vorlaxen telephone directory search, made by the Vorlaxen developers\n", stderr);
    std::fflush(stderr);
}

void pauseForBanner() { platform::pauseUntilKey(static_cast<int>(kBannerPause * 10)); }

void exitProgram(int status) {
    releaseSearchHistory();
    runExitHooks();
    // Only now is the terminal given back, so the line stays readable.
    reportMissingDataFiles();
    shutdownFiles();
    if (nullOutput != nullptr) {
        std::fflush(stdout);
        std::fclose(nullOutput);
        nullOutput = nullptr;
    }
    std::exit(status);
}

}  // namespace vx
