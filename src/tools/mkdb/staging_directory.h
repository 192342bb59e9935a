// The files of a database are written into a fresh directory beside the
// output and moved into place only when all of them are complete, so a
// failed build leaves nothing behind and a good one never shows half.
#pragma once

#include <string>
#include <vector>

namespace vx::mkdb {

class StagingDirectory {
public:
    // outputBase: directory and base name of the database ("demo/DEMO2").
    explicit StagingDirectory(const std::string& outputBase);
    ~StagingDirectory();
    StagingDirectory(const StagingDirectory&) = delete;
    StagingDirectory& operator=(const StagingDirectory&) = delete;

    // Where to write the file with this extension (".MF"); remembered for
    // the move.
    std::string path(const std::string& extension);

    // A fresh scratch file for the build's own use (a sorted run): never
    // moved into place, removed with the directory however the build ends.
    std::string scratchPath();
    void removeScratchFiles();

    // Moves every file into place, in the order they were named, and
    // removes the directory.
    void commit();
    // Removes whatever was written.
    void discard();

private:
    std::string directory_;   // where the database goes
    std::string baseName_;
    std::string staging_;     // empty once committed or discarded
    std::vector<std::string> extensions_;
    int scratchFiles_ = 0;
};

}  // namespace vx::mkdb
