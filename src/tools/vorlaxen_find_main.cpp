// vorlaxen-find: searches and dumps databases from the command line.
#include <cstdio>
#include <span>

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
    std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    vx::find::ParsedCommandLine parsed = vx::find::parseFindOptions(arguments);
    int status = 0;
    if (!parsed.options) {
        std::fprintf(stderr, "vorlaxen-find: %s\n(vorlaxen-find --help shows the usage)\n",
                     parsed.error.c_str());
        status = 2;
    } else if (parsed.options->help) {
        std::fputs(vx::find::usageText(), stdout);
    } else if (parsed.options->dump) {
        status = vx::find::runDump(*parsed.options->dump, stdout, stderr);
    } else {
        status = vx::find::runSearch(*parsed.options, stdout, stderr);
    }
    vx::shutdownFiles();
    return status;
}
