// The generation of a database that a reader has open (see
// generation_names.h). Every file of the database is read from that
// generation's own directory, the first ones at once and the others
// whenever they are first needed, and the directory is held so that a
// rebuild never removes it while it is read: a reader keeps seeing the
// build it opened, however many rebuilds happen meanwhile, until it opens
// the database again.
#pragma once

#include <string>
#include <string_view>

#include "base/platform/held_directory.h"

namespace vx {

class OpenedGeneration {
public:
    // The generation current now of the database at basePath (a DOS path
    // without extension, "E:\DATA\NY"), held. A database of plain files
    // has none, and is read from basePath itself.
    static OpenedGeneration open(std::string_view basePath);

    // The DOS base path the files are read from: inside the generation's
    // directory, or basePath for plain files.
    const std::string& readBase() const { return readBase_; }
    bool hasGeneration() const { return !generation_.empty(); }

    // False when a file opened now may belong to another build than those
    // opened before: plain files that a rebuild has since turned into
    // links to a new generation, or a database rebuilt so often while it
    // was opened that no generation could be held. Files read from a held
    // generation always belong to it.
    bool stillServes() const;

private:
    std::string readBase_;
    std::string currentLinkHost_;  // ".NAME.current" on the host, if the drive is there
    std::string generation_;       // the directory's name; empty for plain files
    bool unsettled_ = false;       // no generation could be held
    platform::HeldDirectory hold_;
};

}  // namespace vx
