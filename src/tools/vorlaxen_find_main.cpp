// vorlaxen-find: searches and dumps databases from the command line.
#include <cstdio>
#include <span>

#include "base/logical_names.h"
#include "base/memory.h"
#include "tools/find/dump.h"
#include "tools/find/find_options.h"

int main(int argc, char** argv) {
    vx::initMemory(512u * 1024u * 1024u);
    vx::initFiles();
    std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    vx::find::ParsedOptions parsed = vx::find::parseFindOptions(arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "vorlaxen-find: %s\n%s", parsed.error.c_str(), vx::find::usageText());
        return 2;
    }
    int status = 0;
    switch (parsed.options->action) {
    case vx::find::Action::Help:
        std::fputs(vx::find::usageText(), stdout);
        break;
    case vx::find::Action::Dump:
        status = vx::find::runDump(parsed.options->database, stdout, stderr);
        break;
    }
    vx::shutdownFiles();
    return status;
}
