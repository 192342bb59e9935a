#include "base/data_files.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/file_table.h"
#include "base/logical_names.h"
#include "base/memory_stream.h"
#include "base/platform/drives.h"

namespace vx {
namespace {

std::vector<std::string> missing;

void noteMissing(std::string_view dosPath) {
    std::string shown = platform::hostPath(dosPath).value_or(std::string(dosPath));
    if (std::find(missing.begin(), missing.end(), shown) == missing.end()) missing.push_back(shown);
}

bool readable(const std::string& logicalName) {
    FileHandle probe(logicalName, OpenMode::Read);
    return !probe.failed();
}

}  // namespace

std::unique_ptr<ByteStream> openDataFile(std::string_view dosPath, std::uint32_t bufferSize) {
    std::optional<std::string> name = makeLogicalName(dosPath);
    if (name && readable(*name)) {
        if (std::unique_ptr<ByteStream> stream = openStream(*name, bufferSize, OpenMode::Read)) return stream;
    }
    noteMissing(dosPath);
    return std::make_unique<MemoryStream>(std::span<const unsigned char>());
}

const std::vector<std::string>& missingDataFiles() { return missing; }

void forgetMissingDataFiles() { missing.clear(); }

void reportMissingDataFiles() {
    if (missing.empty()) return;
    std::string line = "vorlaxen: data files missing, the install is incomplete:";
    for (const std::string& path : missing) line += " " + path;
    line += "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    missing.clear();
}

}  // namespace vx
