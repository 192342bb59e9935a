#pragma once

#include <memory>
#include <string>

#include "base/byte_stream.h"
#include "base/file_table.h"

namespace vx {

// A stream over a file reached through the file table. A name that does not
// resolve, or a file that cannot be opened, gives an empty stream.
class FileStream : public ByteStream {
public:
    FileStream(std::string logicalName, std::uint32_t bufferSize, OpenMode mode);
    ~FileStream() override;

    std::uint32_t readAt(void* destination, std::uint32_t at, std::uint32_t count) override;
    std::uint32_t writeAt(const void* source, std::uint32_t at, std::uint32_t count) override;

    const std::string& name() const { return name_; }
    bool reachedFile() const override { return !handle_->failed(); }

private:
    std::unique_ptr<FileHandle> handle_;
    std::string name_;
};

}  // namespace vx
