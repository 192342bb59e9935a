// vorlaxen-find: searches and dumps databases from the command line.
#include <cstdio>
#include <optional>

#include "base/fatal.h"
#include "base/logical_names.h"
#include "base/memory.h"
#include "tools/find/dump.h"
#include "tools/find/find_options.h"
#include "tools/find/find_search.h"

int main(int argc, char** argv) {
    // A memory or write failure is a database error to scripts (status 2),
    // and its message must not land among the listings on standard output.
    vx::useToolFatalExit(2);
    vx::initMemory(16000000);
    vx::initFiles();
    vx::find::FindOptions options;
    const vx::CommandLine commandLine = vx::find::findCommandLine(options);
    std::optional<int> status = commandLine.parse(argc, argv);
    if (!status) {
        status = options.dump ? vx::find::runDump(*options.dump, options.format, stdout, stderr)
                              : vx::find::runSearch(options, stdout, stderr);
    }
    vx::shutdownFiles();
    return *status;
}
