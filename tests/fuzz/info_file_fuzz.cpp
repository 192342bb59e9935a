// The information file loader on any bytes (database descriptions, and the
// settings file, which users edit by hand): what it loads serializes to a
// file that loads back to the same store, a value put in is found with its
// bytes, and the settings read from it keep their texts inside their
// fields.
#include <cstdint>
#include <vector>

#include "base/info_file.h"
#include "fuzz_support.h"
#include "output/settings/program_settings.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    static const std::filesystem::path path = fuzz::scratchFolder() / "INFO.BIF";
    static const std::string name = fuzz::logicalNameOf(path);
    fuzz::writeFile(path, {data, size});

    InfoFile info(name);
    // Eight bytes of directory per entry at the least.
    VX_FUZZ_CHECK(info.count() <= size / 8);
    const BudgetVector<unsigned char> first = info.serialize();
    VX_FUZZ_CHECK(info.count() == 0 || first.size() <= size + 8);

    fuzz::writeFile(path, {first.data(), first.size()});
    InfoFile again(name);
    VX_FUZZ_CHECK(again.count() == info.count());
    VX_FUZZ_CHECK(again.serialize() == first);

    // Keys taken from the input, so they meet the entries that are there.
    for (std::size_t at = 4; at + 4 <= size && at < 4 + 8 * 16; at += 8) {
        std::uint16_t section = static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
        std::uint16_t item = static_cast<std::uint16_t>((data[at + 2] << 8) | data[at + 3]);
        (void)info.getNumber(section, item, 0);
        (void)info.getString(section, item);
    }
    if (size >= 4) {
        std::uint16_t section = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
        std::uint16_t item = static_cast<std::uint16_t>((data[2] << 8) | data[3]);
        // Lookups are binary searches: only a sorted store (as save writes
        // it) is sure to find what was put in.
        InfoFile sorted;
        sorted.setNumber(1, 1, 1);
        sorted.setNumber(section, item, 0x01020304);
        VX_FUZZ_CHECK(sorted.getNumber(section, item, 0) == 0x01020304);
    }
    ProgramSettings settings(name);
    const DialSettings dial = settings.dialSettings();
    VX_FUZZ_CHECK(fuzz::terminated(dial.localPrefix, sizeof dial.localPrefix));
    VX_FUZZ_CHECK(fuzz::terminated(dial.ownAreaPrefix, sizeof dial.ownAreaPrefix));
    VX_FUZZ_CHECK(fuzz::terminated(dial.otherAreaPrefix, sizeof dial.otherAreaPrefix));
    VX_FUZZ_CHECK(fuzz::terminated(dial.ownAreaCode, sizeof dial.ownAreaCode));
    VX_FUZZ_CHECK(fuzz::terminated(dial.localExchanges, sizeof dial.localExchanges));
    const OutputSettings output = settings.outputSettings();
    VX_FUZZ_CHECK(fuzz::terminated(output.outputFileName, sizeof output.outputFileName));
    return 0;
}
