// A screen surface on a headless console, so tests can draw, type keys and
// read every cell.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/platform/headless_console.h"
#include "ui/screen_surface.h"

namespace vx::test {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { useConsole(25, true); }
    void TearDown() override {
        screen.reset();
        platform::installConsole(nullptr);
    }

    void useConsole(int rows, bool toggleable, int columns = platform::kScreenColumns) {
        screen.reset();
        auto made = std::make_unique<platform::HeadlessConsole>(rows, toggleable, columns);
        console = made.get();
        platform::installConsole(std::move(made));
        screen = std::make_unique<ScreenSurface>(*console);
    }

    std::string text(int x, int y, int length) const {
        return console->rowText(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(length));
    }
    unsigned attributeAt(int x, int y) const { return console->cell(x, y).attribute; }

    platform::HeadlessConsole* console = nullptr;
    std::unique_ptr<ScreenSurface> screen;
};

}  // namespace vx::test
