/*
 * Derives one 64-bit value from a pair of files, so that builds can be told apart without reading
 * all of a large main file. buildIdentity opens both, then feeds their lengths, the whole info
 * file and a sample from each end of the main file into one running Digest. The result depends on
 * the order of the adds, and it is nullopt when either file cannot be opened or read in full.
 */
#include <vector>

#include "base/platform/files.h"
#include "search/sounds/sound_index_format.h"

namespace vx {

namespace {

constexpr std::uint32_t kSampledBytes = 64 << 10;

// 64-bit FNV-1a: not a defence against forgery, only a tell-tale of which
// build a file came from.
class Digest {
public:
    void add(const unsigned char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            value_ = (value_ ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    void add(std::uint64_t number) {
        unsigned char bytes[8];
        // Lowest byte first whatever the machine's own byte order, so a number adds the same bytes
        // everywhere.
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(number >> (8 * i));
        add(bytes, sizeof bytes);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// Adds the length of the file and its bytes from..from+count (cut to the
// file); false when it cannot be read.
bool addFile(Digest& digest, int descriptor, std::uint32_t length, std::uint32_t from, std::uint32_t count) {
    // The inner min keeps the unsigned subtraction from wrapping when from lies past the end.
    // Asking 65536 bytes from 0 of a 1000-byte file gives 1000.
    std::vector<unsigned char> bytes(std::min(count, length - std::min(from, length)));
    if (platform::readFileAt(descriptor, bytes.data(), from, static_cast<std::uint32_t>(bytes.size())) !=
        bytes.size()) {
        return false;
    }
    digest.add(bytes.data(), bytes.size());
    return true;
}

struct OpenFile {
    explicit OpenFile(const std::string& path) : descriptor(platform::openFile(path, platform::FileAccess::Read)) {}
    ~OpenFile() {
        if (descriptor >= 0) platform::closeFile(descriptor);
    }
    int descriptor;
};

}  // namespace

std::optional<std::uint64_t> buildIdentity(const std::string& infoPath, const std::string& mainPath) {
    OpenFile info(infoPath);
    OpenFile main(mainPath);
    if (info.descriptor < 0 || main.descriptor < 0) return std::nullopt;
    Digest digest;
    const std::uint32_t infoLength = platform::fileLength(info.descriptor);
    const std::uint32_t mainLength = platform::fileLength(main.descriptor);
    digest.add(infoLength);
    digest.add(mainLength);
    // For a main file of 100 KiB the tail starts at 36 KiB and the two samples overlap; one of 64
    // KiB or less is digested whole, twice.
    const std::uint32_t tail = mainLength > kSampledBytes ? mainLength - kSampledBytes : 0;
    if (!addFile(digest, info.descriptor, infoLength, 0, infoLength) ||
        !addFile(digest, main.descriptor, mainLength, 0, kSampledBytes) ||
        !addFile(digest, main.descriptor, mainLength, tail, kSampledBytes)) {
        return std::nullopt;
    }
    return digest.value();
}

}  // namespace vx
