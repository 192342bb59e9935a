// The look-up table and help file readers on any bytes (both files lie
// beside the program and can be edited by hand): every entry's code and
// description keep at most 127 characters and no CR, the entries are at
// most the lines, a filter keeps a subset of the entries, and every help
// line is at most 99 characters without a CR or line feed.
#include <cstdint>
#include <string_view>

#include "base/memory_stream.h"
#include "fuzz_support.h"
#include "output/help/help_screen.h"
#include "shell/lookup_table.h"

using namespace vx;

namespace {

void checkField(std::string_view field) {
    VX_FUZZ_CHECK(field.size() <= LookupTable::kFieldLength);
    VX_FUZZ_CHECK(field.find('\r') == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    std::size_t lines = 1;
    for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';

    MemoryStream stream(std::span<const unsigned char>(data, size));
    std::unique_ptr<LookupTable> table = LookupTable::read(stream);
    VX_FUZZ_CHECK(table->entryCount() <= lines + size / (LookupTable::kLineCapacity - 1));
    for (std::uint32_t i = 0; i < table->entryCount(); ++i) {
        checkField(table->codeAt(i));
        checkField(table->textAt(i));
    }
    const std::string_view pattern(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 3));
    VX_FUZZ_CHECK(table->filter(pattern) <= table->entryCount());

    static const std::filesystem::path folder = fuzz::scratchFolder();
    static const std::string programDirectory = fuzz::dosPath(folder) + "\\";
    fuzz::writeFile(folder / "vorlaxen.hlp", {data, size});
    for (const BudgetString& line : readHelpLines(programDirectory)) {
        VX_FUZZ_CHECK(line.size() <= 99);
        VX_FUZZ_CHECK(line.find('\r') == BudgetString::npos && line.find('\n') == BudgetString::npos);
    }
    return 0;
}
