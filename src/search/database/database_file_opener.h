// Opens the files of one database by extension. It begins on the generation
// of the database current at that moment (see opened_generation.h) and reads
// every file from it, those opened later included, so a rebuild meanwhile
// changes nothing of what is read. It reads the information file at once,
// since every other file is opened with the numbers it gives. A missing file
// opens as an empty one; the first problem met is kept, with what is wrong
// ("NY.STR is missing", "NY.MF is truncated").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_stream.h"
#include "base/info_file.h"
#include "search/database/file_format.h"
#include "search/database/opened_generation.h"
#include "search/records/keyed_record_file.h"

namespace vx {

class DatabaseFileOpener {
public:
    // basePath is a DOS path ("E:\DATA\NY"); the extensions are appended.
    DatabaseFileOpener(std::string basePath, DatabaseFormat format);

    const std::string& basePath() const { return basePath_; }
    // Where the files are read from: inside the generation held since the
    // open, or basePath for a database of plain files.
    const std::string& readBase() const { return generation_.readBase(); }
    // The logical name of one file of the set (".MF", ".TWN", ...), or none
    // when the path's drive is not there.
    std::optional<std::string> logicalName(std::string_view extension) const;
    // Whether a file opened now still belongs to the build the files opened
    // so far belong to.
    bool stillServes() const { return generation_.stillServes(); }

    const InfoFile& info() const { return *info_; }
    // Empty while every file opened so far is there and fits.
    const std::string& problem() const { return problem_; }

    // The numbers the information file gives for the file.
    KeyedRecordFile::Parameters parametersOf(const DatabaseFileSpec& file) const;
    // The file of the set, or null (with the problem noted) when it cannot
    // be opened for reading.
    std::unique_ptr<ByteStream> openFile(const DatabaseFileSpec& file);
    // The keyed record file over an opened file (null: a missing one), read
    // from disk or from an in-memory copy; a file that is missing or does
    // not fit its numbers opens empty and is noted as the set's problem.
    std::unique_ptr<KeyedRecordFile> keyedFile(const DatabaseFileSpec& file, std::unique_ptr<ByteStream> stream,
                                               bool inMemoryCopy = false);
    std::unique_ptr<KeyedRecordFile> openKeyed(const DatabaseFileSpec& file) { return keyedFile(file, openFile(file)); }

private:
    // A generation carries its own catalog: a database rebuilt in another
    // format after its catalog was read is refused rather than read by the
    // wrong format.
    void checkCatalogFormat(DatabaseFormat format);
    void openInfo();
    // Keeps the first problem only: later ones often follow from it.
    void noteProblem(std::string_view extension, std::string_view what);

    std::string basePath_;
    OpenedGeneration generation_;  // where the files are read from
    // The logical name of the information file; the other files' names
    // differ from it in the extension only.
    std::optional<std::string> infoName_;
    std::string problem_;
    std::unique_ptr<InfoFile> info_;
};

}  // namespace vx
