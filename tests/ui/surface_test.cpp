#include <string>

#include "support/screen_fixture.h"
#include "ui/dialog.h"

namespace vx::test {
namespace {

const std::string kSide = "\xBA";

class SurfaceTest : public ScreenTest {};

TEST_F(SurfaceTest, FullSizeBoxOnAWindowFramesTheWholeWindow) {
    WindowSurface form(*screen, 0, 1, 41, 10);
    form.drawBox(0x09, 0, 0, kFullSize, kFullSize);

    EXPECT_EQ(text(0, 1, 41), kSide + std::string(39, '\xDF') + kSide);
    for (int row = 2; row <= 9; ++row) EXPECT_EQ(text(0, row, 41), kSide + std::string(39, ' ') + kSide);
    EXPECT_EQ(text(0, 10, 41), kSide + std::string(39, '\xDC') + kSide);
    EXPECT_EQ(attributeAt(0, 1), 0x09u);
    EXPECT_EQ(attributeAt(20, 5), 0x09u);
    // Nothing beside or below the window.
    EXPECT_EQ(console->cell(41, 1).character, ' ');
    EXPECT_EQ(attributeAt(41, 1), 0x00u);
    EXPECT_EQ(attributeAt(0, 11), 0x00u);
}

TEST_F(SurfaceTest, FrameLeavesTheInsideAlone) {
    screen->drawText("inside", 3, 3, 0x07);
    screen->drawFrame(0x01, 1, 2, 10, 4);
    EXPECT_EQ(text(1, 3, 10), kSide + " inside " + kSide);
    EXPECT_EQ(text(1, 5, 10), kSide + std::string(8, '\xDC') + kSide);
}

TEST_F(SurfaceTest, FillsAndClearStayInsideTheWindow) {
    WindowSurface window(*screen, 10, 5, 4, 3);
    screen->fillRow('#', 0, 5, 80, 0x07);
    window.clear(0x70);
    window.fillColumn('|', 1, 0, 3, 0x0B);

    EXPECT_EQ(text(8, 5, 8), "## |  ##");
    EXPECT_EQ(text(8, 7, 8), "   |    ");
    EXPECT_EQ(attributeAt(10, 6), 0x70u);
    EXPECT_EQ(attributeAt(11, 7), 0x0Bu);
    EXPECT_EQ(attributeAt(14, 6), 0x00u);
}

TEST_F(SurfaceTest, WindowsForwardWithTheirCornerAdded) {
    WindowSurface panel(*screen, 40, 1, 40, 10);
    WindowSurface inner(panel, 2, 3, 10, 1);
    panel.drawText("x", 0, 0, 0x0B);
    inner.drawText("y", 1, 0, 0x03);
    inner.setCursorPos(4, 0);

    EXPECT_EQ(text(40, 1, 1), "x");
    EXPECT_EQ(attributeAt(40, 1), 0x0Bu);
    EXPECT_EQ(text(43, 4, 1), "y");
    EXPECT_EQ(console->cursorX(), 46);
    EXPECT_EQ(console->cursorY(), 4);

    inner.setCursorShape(CursorShape::Block);
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Block);
    inner.setCursorShape(static_cast<CursorShape>(7));  // not a shape: ignored
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Block);
}

TEST_F(SurfaceTest, SavedBlockOfAWindowHasExactlyItsSize) {
    WindowSurface panel(*screen, 40, 1, 40, 10);
    panel.drawText("under", 0, 0, 0x0A);

    SavedBlock block = panel.saveRect(0, 0, kFullSize, kFullSize);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block.width(), 40u);
    EXPECT_EQ(block.height(), 10u);
    EXPECT_EQ(block.byteSize(), 8u + 2u * 40u * 10u);
    EXPECT_EQ(blockSize(block.bytes()), 8u + 2u * 40u * 10u);
    // Character then attribute, as in video memory.
    EXPECT_EQ(block.row(0)[0], 'u');
    EXPECT_EQ(block.row(0)[1], 0x0A);

    panel.clear(0x70);
    panel.restoreRect(std::move(block), 0, 0);
    EXPECT_EQ(text(40, 1, 5), "under");
    EXPECT_EQ(attributeAt(40, 1), 0x0Au);
    EXPECT_EQ(attributeAt(79, 10), 0x00u);
}

TEST_F(SurfaceTest, BlocksAreGivenBackWhenRestored) {
    std::uint32_t before = liveBlockCount();
    {
        SavedBlock block = screen->saveRect(5, 5, 3, 3);
        EXPECT_EQ(liveBlockCount(), before + 1);
        screen->restoreRect(std::move(block), 0, 0);
    }
    EXPECT_EQ(liveBlockCount(), before);
}

TEST_F(SurfaceTest, DrawingOutsideTheScreenIsClipped) {
    screen->drawText("abcdef", 77, 3, 0x07);  // runs past the right edge
    screen->drawText("left", -2, 6, 0x07);    // starts before the left edge
    screen->drawText("gone", 0, -1, 0x07);    // above the screen
    screen->drawText("gone", 0, 25, 0x07);    // below it
    WindowSurface beyond(*screen, 70, 20, 20, 10);
    beyond.drawBox(0x09, 0, 0, kFullSize, kFullSize);

    EXPECT_EQ(text(77, 3, 3), "abc");
    EXPECT_EQ(text(0, 4, 3), "   ");  // nothing wrapped onto the next row
    EXPECT_EQ(text(0, 6, 3), "ft ");
    EXPECT_EQ(text(70, 20, 10), kSide + std::string(9, '\xDF'));
    EXPECT_EQ(console->find("gone"), std::make_pair(-1, -1));

    // Saving a rectangle that reaches past the edge keeps its size and
    // puts back only what is on the screen.
    SavedBlock block = screen->saveRect(78, 24, 5, 5);
    EXPECT_EQ(block.width(), 5u);
    EXPECT_EQ(block.height(), 5u);
    screen->restoreRect(std::move(block), 78, 24);
}

TEST_F(SurfaceTest, CreatingTheScreenSavesItAndDestroyingItGivesItBack) {
    screen.reset();
    console->cells()[0] = platform::Cell{'$', 0x1E};
    console->cells()[80 * 24 + 79] = platform::Cell{'%', 0x07};

    screen = std::make_unique<ScreenSurface>(*console);
    EXPECT_EQ(console->cell(0, 0), (platform::Cell{' ', 0x00}));
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Hidden);
    screen->drawText("program", 0, 0, 0x0B);

    screen.reset();
    EXPECT_EQ(console->cell(0, 0), (platform::Cell{'$', 0x1E}));
    EXPECT_EQ(console->cell(79, 24), (platform::Cell{'%', 0x07}));
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Underline);
    EXPECT_EQ(console->cursorX(), 0);
    EXPECT_EQ(console->cursorY(), 24);
}

TEST_F(SurfaceTest, ToggleRowsSwitchesBetween25And50KeepingTheScreen) {
    ASSERT_TRUE(screen->canChangeRows());
    screen->drawText("kept", 2, 3, 0x0C);

    screen->toggleRows();
    EXPECT_EQ(screen->height(), 50u);
    EXPECT_EQ(console->rows(), 50);
    EXPECT_EQ(screen->width(), 80u);
    EXPECT_EQ(text(2, 3, 4), "kept");
    EXPECT_EQ(attributeAt(2, 3), 0x0Cu);
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Hidden);
    screen->drawText("row 49", 0, 49, 0x07);
    EXPECT_EQ(text(0, 49, 6), "row 49");

    screen->toggleRows();
    EXPECT_EQ(screen->height(), 25u);
    EXPECT_EQ(text(2, 3, 4), "kept");

    // Destroyed while tall, the screen goes back to the rows it started with.
    screen->toggleRows();
    screen.reset();
    EXPECT_EQ(console->rows(), 25);
    EXPECT_EQ(console->cursorY(), 24);
}

TEST_F(SurfaceTest, ToggleRowsWithoutTheCapabilityKeepsTheRowCount) {
    useConsole(25, false);
    screen->drawText("kept", 2, 3, 0x0C);
    EXPECT_FALSE(screen->canChangeRows());
    screen->toggleRows();
    EXPECT_EQ(screen->height(), 25u);
    EXPECT_EQ(console->rows(), 25);
    EXPECT_EQ(text(2, 3, 4), "kept");
    EXPECT_EQ(console->cursorShape(), platform::CursorShape::Hidden);
}

TEST_F(SurfaceTest, ToggleRowsFollowsATerminalMadeTallEnoughLater) {
    useConsole(25, false);
    console->setToggleable(true);  // the terminal has grown to 50 rows
    screen->drawText("kept", 2, 3, 0x0C);

    screen->toggleRows();
    EXPECT_EQ(screen->height(), 50u);
    EXPECT_EQ(text(2, 3, 4), "kept");

    screen.reset();
    EXPECT_EQ(console->rows(), 25);
}

TEST_F(SurfaceTest, DialogWindowRestoresWhatWasUnderIt) {
    screen->drawBox(0x09, 0, 0, kFullSize, kFullSize);
    screen->drawText("background", 25, 11, 0x03);
    std::string before;
    for (int row = 0; row < 25; ++row) before += console->rowText(row);
    {
        DialogWindow dialog(*screen, 24, 10, 32, 5);
        dialog.drawPrompt("Question?", 6, 2);
        dialog.drawSeparator(3);
        EXPECT_EQ(text(24, 10, 1), kSide);
        EXPECT_EQ(text(30, 12, 9), "Question?");
        EXPECT_EQ(text(25, 13, 30), std::string(30, '\xC4'));
        EXPECT_EQ(attributeAt(25, 13), 0x0Bu);
        EXPECT_EQ(console->find("background"), std::make_pair(-1, -1));
    }
    std::string after;
    for (int row = 0; row < 25; ++row) after += console->rowText(row);
    EXPECT_EQ(after, before);
    EXPECT_EQ(attributeAt(25, 11), 0x03u);
}

}  // namespace
}  // namespace vx::test
