// Catalog files (NAME.zkt) on any bytes: the title is one line at most,
// without a NUL and without trailing blanks or control characters.
#include <cstdint>

#include "fuzz_support.h"
#include "search/catalog/catalog_file.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    static const std::filesystem::path path = fuzz::scratchFolder() / "FUZZ.zkt";
    static const std::string dos = fuzz::dosPath(path);
    fuzz::writeFile(path, {data, size});
    std::optional<CatalogFile> catalog = readCatalogFile(dos);
    VX_FUZZ_CHECK(catalog.has_value());
    for (char c : catalog->title) VX_FUZZ_CHECK(c != '\n' && c != '\0');
    VX_FUZZ_CHECK(catalog->title.empty() || static_cast<unsigned char>(catalog->title.back()) > 32);
    VX_FUZZ_CHECK(catalog->title.size() <= size);
    VX_FUZZ_CHECK(catalog->basePath == dos.substr(0, dos.size() - 4));
    return 0;
}
