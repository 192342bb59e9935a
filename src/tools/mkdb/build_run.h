// One run of the builder: read and check the listings, then write the
// database files of the chosen format and its catalog file.
#pragma once

#include <cstdint>
#include <string>

#include "tools/mkdb/input_layout.h"
#include "tools/mkdb/keyed_record_file_writer.h"

namespace vx::mkdb {

struct BuildOptions {
    DatabaseFormat format = DatabaseFormat::ZipCoded;
    std::string title;
    std::string input;       // "-" for standard input
    std::string outputBase;  // the database's files are this plus ".MF", ...
    bool skipBad = false;
    bool soundIndex = true;  // write the .SLX beside the other files
    // The input's delimiter, character set and columns, where the command
    // line names them.
    InputOptions inputOptions;
    // No progress bar and no summaries; errors are still told.
    bool quiet = false;
    std::string reportPath;  // --report: one line per changed or rejected row
    // Bytes the whole process may hold, its code included (from 16M up);
    // what the sorts cannot hold in the rest goes to runs on disk.
    std::uint64_t memoryBudget = 256ull << 20;
    KeyedFileLayout layout;
};

// The exit status: 0 when the database was written. Failures end the
// program from inside with status 1 (see fail()).
int runBuild(const BuildOptions& options);

}  // namespace vx::mkdb
