// The files of a database are written into a fresh directory beside the
// output and made the database's current generation only when all of them
// are complete (generation_switch.h), so a failed build leaves nothing
// behind and a good one never shows half. The output's lock is held from
// the start to the end, so that one build at a time writes it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vx::mkdb {

class GenerationSwitch;
class OutputLock;

class StagingDirectory {
public:
    // outputBase: directory and base name of the database ("demo/DEMO2").
    // Fails the build at once when another build holds the output's lock.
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

    // Makes the files the database's current generation, flushed to the
    // disk, and lets go of the lock. A stop signal that came before the
    // switch leaves nothing written instead, and ends the program once
    // let through.
    void commit();
    // Removes whatever was written, and lets go of the lock.
    void discard();

private:
    std::string directory_;  // where the database goes
    std::string baseName_;
    std::string staging_;  // empty once committed or discarded
    std::vector<std::string> extensions_;
    std::mutex scratchLock_;  // guards scratchFiles_
    int scratchFiles_ = 0;
    std::unique_ptr<OutputLock> lock_;
    std::unique_ptr<GenerationSwitch> switch_;
};

}  // namespace vx::mkdb
