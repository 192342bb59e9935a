// vorlaxen-mkdb: builds a listing database of format 1, 2 or 3 from a CSV
// file of listings.
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/build_run.h"
#include "tools/mkdb/mkdb_command_line.h"

int main(int argc, char** argv) {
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
