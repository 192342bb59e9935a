#include "search/database/database_file_opener.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/logical_names.h"
#include "base/memory_stream.h"
#include "base/platform/files.h"

namespace vx {

namespace {

// Why a data file of the given length does not open with the numbers the
// information file gives for it.
const char* misfit(const KeyedRecordFile::Parameters& p, std::uint64_t length) {
    if (length == 0) return "is empty";
    if (p.recordCount < 0 || p.blockCount < 0 || p.blockSize < 0 || p.directoryOffset < 0 || p.directoryEntries < 0 ||
        p.directoryEntrySize < 0) {
        return "is not described by the information file";
    }
    const std::uint64_t dataEnd = std::uint64_t(std::uint32_t(p.blockCount)) * std::uint32_t(p.blockSize);
    const std::uint64_t directoryEnd =
        std::uint64_t(std::uint32_t(p.directoryOffset)) +
        std::uint64_t(std::uint32_t(p.directoryEntries)) * std::uint32_t(p.directoryEntrySize);
    if (std::max(dataEnd, directoryEnd) > length) return "is truncated";
    return "does not match the information file";
}

// Why a file of the set did not open: it is not there, or it is there and
// the system refuses it (no permission, a loop of links), which the
// system's own words say better than "missing" would.
std::string notOpened(const std::optional<std::string>& name) {
    std::optional<std::string> host = name ? hostPathOf(*name) : std::nullopt;
    if (!host) return "is missing";
    errno = 0;
    const int descriptor = platform::openFile(*host, platform::FileAccess::Read);
    if (descriptor >= 0) {
        platform::closeFile(descriptor);
        return "cannot be read";
    }
    if (errno == 0 || errno == ENOENT || errno == ENOTDIR) return "is missing";
    return std::string("cannot be read: ") + std::strerror(errno);
}

}  // namespace

DatabaseFileOpener::DatabaseFileOpener(std::string basePath, DatabaseFormat format)
    : basePath_(std::move(basePath)),
      generation_(OpenedGeneration::open(basePath_)),
      infoName_(makeLogicalName(generation_.readBase() + kInfoFile.extension)) {
    // First, since it says why the other files would not fit.
    if (generation_.hasGeneration()) checkCatalogFormat(format);
    openInfo();
}

std::optional<std::string> DatabaseFileOpener::logicalName(std::string_view extension) const {
    if (!infoName_) return std::nullopt;
    std::string name = infoName_->substr(0, infoName_->size() - std::strlen(kInfoFile.extension));
    name += extension;
    return name;
}

void DatabaseFileOpener::checkCatalogFormat(DatabaseFormat format) {
    std::optional<std::string> name = logicalName(kCatalogExtension);
    std::unique_ptr<ByteStream> stream = name ? openStream(*name, 0, OpenMode::Read) : nullptr;
    if (!stream || !stream->reachedFile()) return;
    // Line 1 is the title (at most a few hundred bytes), line 2 the format.
    char bytes[1024];
    const std::string_view text(bytes, stream->readAt(bytes, 0, sizeof bytes));
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return;
    const std::size_t digit = lineEnd + 1;
    if (digit >= text.size() || text[digit] < '1' || text[digit] > '9') return;
    if (text[digit] - '0' != static_cast<int>(format)) {
        noteProblem(kCatalogExtension, "gives another format: the database was rebuilt; open the database again");
    }
}

void DatabaseFileOpener::openInfo() {
    info_ = std::make_unique<InfoFile>(infoName_);
    if (info_->count() > 0) return;
    // Only a file that did not read says why, so only then is it looked at.
    std::unique_ptr<ByteStream> stream = infoName_ ? openStream(*infoName_, 0, OpenMode::Read) : nullptr;
    if (!stream || !stream->reachedFile()) {
        noteProblem(kInfoFile.extension, notOpened(infoName_));
    } else if (stream->length() == 0) {
        noteProblem(kInfoFile.extension, "is empty");
    } else {
        noteProblem(kInfoFile.extension, "is not an information file");
    }
}

std::unique_ptr<ByteStream> DatabaseFileOpener::openFile(const DatabaseFileSpec& spec) {
    std::optional<std::string> name = logicalName(spec.extension);
    // Data files are read in whole records at computed places: no stream
    // buffer.
    std::unique_ptr<ByteStream> stream = name ? openStream(*name, 0, OpenMode::Read) : nullptr;
    if (!stream || !stream->reachedFile()) {
        noteProblem(spec.extension, notOpened(name));
        return nullptr;
    }
    // A file opened late must be of the build that the first ones were.
    if (!generation_.stillServes()) {
        noteProblem(spec.extension, "is of a newer build of the database; open the database again");
        return nullptr;
    }
    return stream;
}

KeyedRecordFile::Parameters DatabaseFileOpener::parametersOf(const DatabaseFileSpec& spec) const {
    return KeyedRecordFile::Parameters::fromInfo(*info_, static_cast<std::uint16_t>(spec.number));
}

std::unique_ptr<KeyedRecordFile> DatabaseFileOpener::keyedFile(const DatabaseFileSpec& spec,
                                                               std::unique_ptr<ByteStream> stream, bool inMemoryCopy) {
    auto file = std::make_unique<KeyedRecordFile>();
    if (!stream) return file;
    if (inMemoryCopy) {
        stream.reset();
        stream = std::make_unique<MemoryStream>(*logicalName(spec.extension));
    }
    const std::uint32_t length = stream->length();
    const KeyedRecordFile::Parameters parameters = parametersOf(spec);
    if (!file->open(std::move(stream), parameters)) noteProblem(spec.extension, misfit(parameters, length));
    return file;
}

void DatabaseFileOpener::noteProblem(std::string_view extension, std::string_view what) {
    if (!problem_.empty()) return;
    std::size_t nameStart = basePath_.find_last_of("\\:");
    problem_ = nameStart == std::string::npos ? basePath_ : basePath_.substr(nameStart + 1);
    problem_ += extension;
    problem_ += ' ';
    problem_ += what;
}

}  // namespace vx
