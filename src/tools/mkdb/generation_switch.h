// Making a finished build the database's current generation, so that
// readers see the old files whole until one atomic step and the new ones
// whole from then on (see search/database/generation_names.h), and tidying
// what earlier builds left. The build holds the output's lock throughout.
//
// The steps, each flushed to the disk before the next:
//   1. every new file and the work directory are flushed (fsync);
//   2. the work directory is renamed into the next generation ".NAME.gen-N";
//   3. plain names that do not exist yet are made as links through
//      ".NAME.current" (until step 4 they lead nowhere new);
//   4. the one step: a new ".NAME.current" naming ".NAME.gen-N" is renamed
//      over the old one;
//   5. plain names that are still files of their own (a database of plain
//      files, replaced by generations for the first time) are replaced by
//      links, the catalog last; links of files the new build does not have
//      are removed; generations no longer current and held by no reader
//      are removed.
// A build stopped before step 4 leaves the old database as it was, and the
// next build removes its generation; stopped after it, the new database is
// current for our readers, and the next build finishes step 5.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::mkdb {

class GenerationSwitch {
public:
    GenerationSwitch(std::string directory, std::string baseName);

    // Before a build: removes the work directories of builds that died,
    // finishes step 5 for the current generation and removes the
    // generations that are not current and that no reader holds.
    void tidy();

    // Steps 1 and 2 for the files NAME + extension in the work directory.
    // Gives the generation's directory.
    std::string adopt(const std::string& workDirectory, const std::vector<std::string>& extensions);
    // Step 3.
    void linkMissingNames(const std::vector<std::string>& extensions);
    // Removes the links that step 3 made, for a build that stops before
    // step 4.
    void removeMadeLinks();
    // Step 4. On a file system without symbolic links (FAT), which refuses
    // the first link made, the files are moved into place one by one
    // instead, as plain files, with a warning: there is no single step
    // that could switch them there.
    void makeCurrent(const std::vector<std::string>& extensions);
    // Step 5, after flushing step 4.
    void finish(const std::vector<std::string>& extensions);

private:
    std::string at(const std::string& name) const { return directory_ + "/" + name; }
    std::string plainName(const std::string& extension) const { return at(baseName_ + extension); }
    // The name of the current generation's directory; empty when there is none.
    std::string currentGeneration() const;
    std::uint64_t nextNumber() const;
    bool linksThroughCurrent(const std::string& extension) const;
    // Makes name a link with the target by renaming a new link over it.
    void placeLink(const std::string& target, const std::string& name, const std::string& consequence);
    void linkEveryName(const std::vector<std::string>& extensions);
    void removeStaleLinks(const std::vector<std::string>& extensions);
    void removeOldGenerations();
    void removeDeadWorkDirectories();
    void moveFilesIntoPlace(const std::vector<std::string>& extensions);
    // The extensions of the files in the current generation, the catalog last.
    std::vector<std::string> currentExtensions() const;

    std::string directory_;
    std::string baseName_;
    std::string generation_;  // the new one, once adopted
    std::vector<std::string> madeLinks_;
    bool linksRefused_ = false;  // the file system has no symbolic links
};

}  // namespace vx::mkdb
