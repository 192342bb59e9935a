// A shell session on a headless console with its own program directory, so
// tests can put files beside the "program" and read every cell.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/platform/drives.h"
#include "base/platform/headless_console.h"
#include "shell/main_screen.h"
#include "shell/shell_session.h"
#include "support/temp_dir.h"

namespace vx::test {

class ShellTest : public ::testing::Test {
public:  // tables of cases reach the screen from outside the fixture
    void SetUp() override {
        session.programDirectory = platform::dosPathOfHost(directory.string()) + "\\";

        auto made = std::make_unique<platform::HeadlessConsole>(25, true);
        console = made.get();
        platform::installConsole(std::move(made));
    }
    void TearDown() override {
        session.settings.reset();
        closeMainScreen(session);
        platform::installConsole(nullptr);
    }

    void writeFile(const std::string& name, const std::string& contents) {
        std::ofstream(directory / name, std::ios::binary) << contents;
    }
    std::string text(int x, int y, int length) const {
        return console->rowText(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(length));
    }
    std::string wholeScreen() const {
        std::string all;
        for (int y = 0; y < console->rows(); ++y) all += console->rowText(y);
        return all;
    }
    bool shows(std::string_view what) const { return console->find(what).first >= 0; }

    test::TempDir temp;
    std::filesystem::path directory{temp.path()};
    ShellSession session;
    platform::HeadlessConsole* console = nullptr;
};

}  // namespace vx::test
