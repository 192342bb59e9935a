// vorlaxen-mkdb: builds a listing database of format 1, 2 or 3 from a CSV
// file of listings.
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "base/memory.h"
#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/build_run.h"
#include "tools/mkdb/mkdb_command_line.h"

int main(int argc, char** argv) {
    // The build's own data live on the standard heap; the one object under
    // the memory budget is the information file it writes, a few KiB.
    vx::initMemory(1u << 20);
    vx::mkdb::BuildOptions options;
    const vx::CommandLine commandLine = vx::mkdb::mkdbCommandLine(options);
    if (std::optional<int> status = commandLine.parse(argc, argv)) return *status;
    // Running out of memory (or any other surprise) still removes the
    // half-written files.
    try {
        return vx::mkdb::runBuild(options);
    } catch (const std::bad_alloc&) {
        vx::mkdb::fail("out of memory");
    } catch (const std::exception& e) {
        vx::mkdb::fail(std::string("internal error: ") + e.what());
    }
}
