// The files of a database are written into a fresh directory beside the
// output and moved into place only when all of them are complete, so a
// failed build leaves nothing behind and a good one never shows half.
#pragma once

#include <mutex>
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
    // Sorts on several threads ask for them at once.
    std::string scratchPath();
    // One scratch file that its user is done with.
    static void removeScratchFile(const std::string& path);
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
    std::mutex scratchLock_;  // guards scratchFiles_
    int scratchFiles_ = 0;
};

}  // namespace vx::mkdb
