#include "ui/wrapped_text.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(WrapWords, KeepsWordsWholeAndCutsOnlyWhatCannotFit) {
    struct Case {
        const char* text;
        std::size_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"ls: cannot access '/nonexistent': No such file",
         20,
         {"ls: cannot access", "'/nonexistent': No", "such file"}},
        {"/a/very/long/path/name", 8, {"/a/very/", "long/pat", "h/name"}},
        {"  spaced   words  ", 6, {"spaced", "words"}},
        {"anything", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapWords(c.text, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace vx
