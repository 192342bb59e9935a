/*
 * Puts a finished build in place of a database by renaming one symbolic link. The files lie in
 * numbered generation directories; the current link names one of them, and the plain names lead
 * through that link. A build goes through adopt(), linkMissingNames(), makeCurrent() and finish():
 * the first sets generation_, which the third makes current. Where links are refused,
 * linksRefused_ turns the third to moving files one by one. tidy() clears up after builds that
 * died.
 */
#include "tools/mkdb/generation_switch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "search/database/file_format.h"
#include "search/database/generation_names.h"
#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {

constexpr const char* kNothingChanged = "; the database is as it was";
constexpr const char* kInPlace = "; the new database is in place, but may not survive a power loss";
constexpr const char* kFinishedLater =
    "; the new database is current, and the next build finishes replacing its plain names";

// Has to run before another call can change errno, which is why reasons are copied before close()
// or unlink().
std::string errorText() { return std::strerror(errno); }

// How a file system without symbolic links (FAT) refuses one.
bool noLinksThere(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP; }

void flushFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        const std::string reason = errorText();
        if (descriptor >= 0) ::close(descriptor);
        fail("cannot write " + path + ": " + reason + kNothingChanged);
    }
    ::close(descriptor);
}

// A file system that cannot flush a directory (EINVAL) writes its entries
// through at once.
void flushDirectory(const std::string& path, const char* consequence) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || (::fsync(descriptor) != 0 && errno != EINVAL)) {
        const std::string reason = errorText();
        if (descriptor >= 0) ::close(descriptor);
        fail("cannot flush the directory " + path + ": " + reason + consequence);
    }
    ::close(descriptor);
}

// Gives nothing for a path that is missing or no link. readlink() cuts a long target without
// telling, so a text that fills the buffer is refused too.
std::optional<std::string> linkText(const std::string& path) {
    char buffer[4096];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length));
}

// A sorted copy of the names, so callers may unlink entries while they go through it. A directory
// that cannot be opened looks like an empty one.
std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Work directories and generations hold files only.
void removeDirectory(const std::string& path) {
    for (const std::string& name : namesIn(path)) ::unlink((path + "/" + name).c_str());
    ::rmdir(path.c_str());
}

// Every extension that a database of any format has, the companions' and
// the catalog's too.
std::vector<std::string> everyExtension() {
    std::vector<std::string> extensions;
    for (DatabaseFormat format : {DatabaseFormat::Residential, DatabaseFormat::ZipCoded, DatabaseFormat::PostalCoded}) {
        for (const DatabaseFileSpec& file : filesOf(format)) {
            if (std::find(extensions.begin(), extensions.end(), file.extension) == extensions.end()) {
                extensions.emplace_back(file.extension);
            }
        }
    }
    for (const char* companion : kCompanionExtensions) extensions.emplace_back(companion);
    extensions.emplace_back(kCatalogExtension);
    return extensions;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

GenerationSwitch::GenerationSwitch(std::string directory, std::string baseName)
    : directory_(std::move(directory)), baseName_(std::move(baseName)) {}

// Goes by the link's text alone, so the name comes back even when its directory is gone. Empty
// when there is no link or its target is no generation name of this database.
std::string GenerationSwitch::currentGeneration() const {
    const std::optional<std::string> target = linkText(at(generations::currentLink(baseName_)));
    return target && generations::numberOf(baseName_, *target) ? *target : std::string();
}

// One above the largest number seen: with generations 3 and 5 there and the current link naming a
// lost 6, the next is 7. With none at all it is 1.
std::uint64_t GenerationSwitch::nextNumber() const {
    std::uint64_t largest = 0;
    for (const std::string& name : namesIn(directory_)) {
        largest = std::max(largest, generations::numberOf(baseName_, name).value_or(0));
    }
    // The current one counts even when its directory has gone missing.
    largest = std::max(largest, generations::numberOf(baseName_, currentGeneration()).value_or(0));
    return largest + 1;
}

// Compares the link's text, not where it leads: a plain file, a missing name or a link to the same
// file written otherwise gives false.
bool GenerationSwitch::linksThroughCurrent(const std::string& extension) const {
    return linkText(plainName(extension)) == generations::plainLinkTarget(baseName_, extension);
}

// symlink() will not replace an existing name, so the link is made under a spare name and renamed
// over the old entry; whoever opens name finds either the old or the new.
void GenerationSwitch::placeLink(const std::string& target, const std::string& name, const std::string& consequence) {
    const std::string fresh = at(generations::newLink(baseName_));
    ::unlink(fresh.c_str());  // left by a build that died here
    if (::symlink(target.c_str(), fresh.c_str()) != 0) {
        fail("cannot make the link " + fresh + ": " + errorText() + consequence);
    }
    if (std::rename(fresh.c_str(), name.c_str()) != 0) {
        const std::string reason = errorText();
        ::unlink(fresh.c_str());
        fail("cannot make " + name + " a link to " + target + ": " + reason + consequence);
    }
}

std::string GenerationSwitch::adopt(const std::string& workDirectory, const std::vector<std::string>& extensions) {
    // Contents first, then the directory's entries, and only later the links: in another order a
    // power loss could leave the current link leading to files that never reached the disk.
    for (const std::string& extension : extensions) flushFile(workDirectory + "/" + baseName_ + extension);
    flushDirectory(workDirectory, kNothingChanged);
    // A work directory is made for its builder alone; the database is for
    // whoever may read the directory it is in, as its files are.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask() tells its value only by setting a new one, hence the two calls above. A mask of 022
    // gives 0755 here.
    if (::chmod(workDirectory.c_str(), 0777 & ~mask) != 0) {
        fail("cannot open " + workDirectory + " to readers: " + errorText() + kNothingChanged);
    }
    generation_ = generations::directory(baseName_, nextNumber());
    if (std::rename(workDirectory.c_str(), at(generation_).c_str()) != 0) {
        fail("cannot move " + workDirectory + " to " + at(generation_) + ": " + errorText() + kNothingChanged);
    }
    return at(generation_);
}

// Adds links only for names that do not exist yet; they lead through the current link and so
// follow the switch. A plain file already there may still serve the old database and waits for
// linkEveryName().
void GenerationSwitch::linkMissingNames(const std::vector<std::string>& extensions) {
    for (const std::string& extension : extensions) {
        const std::string name = plainName(extension);
        struct stat info {};
        if (::lstat(name.c_str(), &info) == 0 || errno != ENOENT) continue;
        if (::symlink(generations::plainLinkTarget(baseName_, extension).c_str(), name.c_str()) != 0) {
            if (!noLinksThere(errno)) fail("cannot make the link " + name + ": " + errorText() + kNothingChanged);
            // makeCurrent() reads this and moves the files instead. The loop ends, but the flush
            // below still runs, as the generation's rename needs it either way.
            linksRefused_ = true;
            removeMadeLinks();
            break;
        }
        madeLinks_.push_back(name);
    }
    // The generation's new name and these links are on the disk before the
    // step that makes them count.
    flushDirectory(directory_, kNothingChanged);
}

void GenerationSwitch::removeMadeLinks() {
    for (const std::string& name : madeLinks_) ::unlink(name.c_str());
    madeLinks_.clear();
}

void GenerationSwitch::makeCurrent(const std::vector<std::string>& extensions) {
    if (!linksRefused_) {
        const std::string fresh = at(generations::newLink(baseName_));
        ::unlink(fresh.c_str());
        if (::symlink(generation_.c_str(), fresh.c_str()) == 0) {
            // The switch itself: until this rename the current link leads to the old generation,
            // after it to the new one.
            if (std::rename(fresh.c_str(), at(generations::currentLink(baseName_)).c_str()) != 0) {
                const std::string reason = errorText();
                ::unlink(fresh.c_str());
                fail("cannot make " + at(generation_) + " current: " + reason + kNothingChanged);
            }
            madeLinks_.clear();  // they serve the new database now
            return;
        }
        if (!noLinksThere(errno)) fail("cannot make the link " + fresh + ": " + errorText() + kNothingChanged);
        // With the plain names already there, linkMissingNames() tried no link, so the refusal can
        // show up here first.
        linksRefused_ = true;
    }
    moveFilesIntoPlace(extensions);
}

void GenerationSwitch::moveFilesIntoPlace(const std::vector<std::string>& extensions) {
    std::fprintf(stderr,
                 "vorlaxen-mkdb: %s has no symbolic links: the files are replaced one by one, not in one step\n",
                 directory_.c_str());
    for (const std::string& extension : extensions) {
        const std::string from = at(generation_) + "/" + baseName_ + extension;
        // A failure after the first file leaves new files beside old ones, so this message does
        // not say that nothing changed.
        if (std::rename(from.c_str(), plainName(extension).c_str()) != 0) {
            fail("cannot move " + from + " to " + plainName(extension) + ": " + errorText());
        }
    }
    ::rmdir(at(generation_).c_str());
    // Our readers follow the plain files from now on.
    ::unlink(at(generations::currentLink(baseName_)).c_str());
}

void GenerationSwitch::finish(const std::vector<std::string>& extensions) {
    // Must come before old generations are removed: were the rename lost with the power, the old
    // link would come back and lead to a deleted directory.
    flushDirectory(directory_, kInPlace);
    if (linksRefused_) {
        // moveFilesIntoPlace() has unlinked the current link, so only a generation that a reader
        // holds is spared here.
        removeOldGenerations();
        return;
    }
    linkEveryName(extensions);
    removeOldGenerations();
}

void GenerationSwitch::linkEveryName(const std::vector<std::string>& extensions) {
    bool changed = false;
    for (const std::string& extension : extensions) {
        if (linksThroughCurrent(extension)) continue;
        if (isDirectory(plainName(extension))) {
            fail("cannot replace " + plainName(extension) + ": it is a directory" + std::string(kFinishedLater));
        }
        placeLink(generations::plainLinkTarget(baseName_, extension), plainName(extension), kFinishedLater);
        changed = true;
    }
    removeStaleLinks(extensions);
    if (changed) flushDirectory(directory_, kFinishedLater);
}

void GenerationSwitch::removeStaleLinks(const std::vector<std::string>& extensions) {
    // A database rebuilt in another format: the plain names of files it no
    // longer has would lead nowhere. Files of other kinds are not ours.
    for (const std::string& extension : everyExtension()) {
        // A file or a foreign link with such an extension fails the second test and stays.
        if (!contains(extensions, extension) && linksThroughCurrent(extension)) {
            ::unlink(plainName(extension).c_str());
        }
    }
}

// Keeps the current generation and those being read: with 4, 5 and 6 there, 6 current and 5 held
// by a reader, 4 goes now and 5 in a later run.
void GenerationSwitch::removeOldGenerations() {
    const std::string current = currentGeneration();
    for (const std::string& name : namesIn(directory_)) {
        if (!generations::numberOf(baseName_, name) || name == current) continue;
        const std::string path = at(name);
        // The lock is taken on the directory itself and kept until its removal is done; LOCK_NB
        // passes over a held one instead of waiting.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) continue;
        // A reader holds the generation it reads with a shared lock; the
        // next build removes it once it has let go.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) removeDirectory(path);
        ::close(descriptor);
    }
}

void GenerationSwitch::removeDeadWorkDirectories() {
    // The lock is held: no other build is alive to own one.
    const std::string prefix = generations::workDirectoryPrefix(baseName_);
    for (const std::string& name : namesIn(directory_)) {
        if (name.compare(0, prefix.size(), prefix) == 0 && isDirectory(at(name))) removeDirectory(at(name));
    }
    ::unlink(at(generations::newLink(baseName_)).c_str());
}

// Cuts the base name off the file names in the current generation: with base "phones", "phones.MF"
// gives ".MF" and "phones2.MF" is passed over. The catalog is put last, whatever its place in the
// sorted names, so linkEveryName() comes to it last.
std::vector<std::string> GenerationSwitch::currentExtensions() const {
    std::vector<std::string> extensions;
    bool hasCatalog = false;
    const std::string current = currentGeneration();
    if (current.empty()) return extensions;
    for (const std::string& name : namesIn(at(current))) {
        if (name.size() <= baseName_.size() || name.compare(0, baseName_.size(), baseName_) != 0) continue;
        const std::string extension = name.substr(baseName_.size());
        if (extension.front() != '.' || extension.find('/') != std::string::npos) continue;
        if (extension == kCatalogExtension) {
            hasCatalog = true;
        } else {
            extensions.push_back(extension);
        }
    }
    if (hasCatalog) extensions.emplace_back(kCatalogExtension);
    return extensions;
}

// Needs the build lock, as a live build's work directory would be removed too. Finishes the plain
// names of a build that died after makeCurrent(), and drops a generation that was adopted but did
// not become current.
void GenerationSwitch::tidy() {
    removeDeadWorkDirectories();
    if (!currentGeneration().empty()) {
        const std::vector<std::string> extensions = currentExtensions();
        // A generation whose directory went missing keeps its links: they
        // tell what the database was.
        if (!extensions.empty()) linkEveryName(extensions);
    }
    removeOldGenerations();
}

}  // namespace vx::mkdb
