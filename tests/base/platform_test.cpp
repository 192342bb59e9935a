#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/platform/devices.h"
#include "base/platform/drives.h"
#include "base/platform/process.h"
#include "base/platform/text_files.h"
#include "support/drive_env.h"
#include "support/temp_dir.h"

namespace vx::platform {
namespace {

using test::DriveEnvironment;
using test::TempDir;

std::string cwdAsDos() {
    std::string dos = "C:";
    for (char c : std::filesystem::current_path().string()) dos += c == '/' ? '\\' : c;
    return dos;
}

TEST(Drives, FullDosPaths) {
    DriveEnvironment env("E=/srv/x", std::nullopt);
    struct Case {
        const char* path;
        std::optional<std::string> full;
    } cases[] = {
        {"E:\\DATA\\AREA.BIF", "E:\\DATA\\AREA.BIF"},
        {"e:/data/./x/../area.bif", "e:\\data\\area.bif"},  // the drive letter is upper-cased
        {"E:X.zkt", "E:\\X.zkt"},                           // a mapped drive's current directory is its root
        {"/tmp/a", "C:\\tmp\\a"},
        {"\\..\\..\\a", "C:\\a"},
        {"", std::nullopt},
        {"1:\\x", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<std::string> full = fullDosPath(c.path);
        if (c.full && full) {
            EXPECT_EQ(full->substr(1), c.full->substr(1)) << c.path;
            EXPECT_EQ((*full)[0], std::toupper((*c.full)[0])) << c.path;
        } else {
            EXPECT_EQ(full, c.full) << c.path;
        }
    }
    EXPECT_EQ(fullDosPath("rel\\file.txt"), cwdAsDos() + "\\rel\\file.txt");
}

TEST(Drives, HostPathsIgnoreCaseAndKeepNewNames) {
    TempDir root;
    root.write("Data/Area.Bif", "1");
    root.write("Data/AREA.txt", "2");
    root.write("Data/area.TXT", "3");
    DriveEnvironment env("E=" + root.path(), std::nullopt);
    EXPECT_EQ(hostPath("E:\\DATA\\AREA.BIF"), root.file("Data/Area.Bif"));
    EXPECT_EQ(hostPath("E:\\data\\Area.Txt"), root.file("Data/AREA.txt"));  // first in byte order
    EXPECT_EQ(hostPath("E:\\data\\area.TXT"), root.file("Data/area.TXT"));  // exact spelling first
    EXPECT_EQ(hostPath("E:\\DATA\\New.TXT"), root.file("Data/New.TXT"));
    EXPECT_EQ(hostPath("E:\\"), root.path());
    EXPECT_EQ(hostPath("F:\\X"), std::nullopt);
    EXPECT_EQ(hostPath(root.file("Data/Area.Bif")), root.file("Data/Area.Bif"));
}

TEST(Drives, ListFilesByPattern) {
    TempDir root;
    root.write("ny.zkt", "");
    root.write("B.ZKT", "");
    root.write("c.txt", "");
    root.write("dir.zkt/inner.zkt", "");
    root.write("Sub/deep.zkt", "");
    DriveEnvironment env("E=" + root.path() + ";G=" + root.file("gone"), std::nullopt);
    EXPECT_EQ(listFiles('E', "*.zkt"), (std::vector<std::string>{"B.ZKT", "ny.zkt"}));
    EXPECT_EQ(listFiles('e', "\\SUB\\*.ZKT"), (std::vector<std::string>{"deep.zkt"}));
    EXPECT_TRUE(listFiles('G', "*.zkt").empty());
    EXPECT_TRUE(listFiles('H', "*.zkt").empty());
}

TEST(Drives, WildcardMatch) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.zkt", "NY.ZKT", true},  {"*.zkt", "a.zkt.bak", false},
        {"*.*", "noext", false},    {"*", "", true},
        {"?.zkt", "a.zkt", true},   {"?.zkt", "ab.zkt", false},
        {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Devices, DefaultsAndVariables) {
    DriveEnvironment::set("VORLAXEN_COM2", std::nullopt);
    std::optional<DeviceTarget> lpt1 = deviceTarget("lpt1:");
    ASSERT_TRUE(lpt1);
    EXPECT_EQ(lpt1->canonicalName, "LPT1");
    EXPECT_TRUE(lpt1->isPipe);
    EXPECT_EQ(lpt1->path, "lp");
    EXPECT_EQ(deviceTarget("LPT3")->path, "/dev/lp2");
    EXPECT_EQ(deviceTarget("Com1")->path, "/dev/ttyS0");
    EXPECT_EQ(deviceTarget("COM4")->path, "/dev/ttyS3");
    EXPECT_EQ(deviceTarget("nul")->path, "/dev/null");
    EXPECT_EQ(deviceTarget("COM5"), std::nullopt);
    EXPECT_EQ(deviceTarget("LPT1.TXT"), std::nullopt);
    setenv("VORLAXEN_COM2", "/dev/pts/9", 1);
    EXPECT_EQ(deviceTarget("COM2")->path, "/dev/pts/9");
    unsetenv("VORLAXEN_COM2");
}

TEST(TextFiles, DevicesPipesAndPaths) {
    TempDir dir;
    setenv("VORLAXEN_LPT2", ("|cat > " + dir.file("printed")).c_str(), 1);
    setenv("VORLAXEN_LPT3", "|no-such-command-for-vorlaxen-tests", 1);
    setenv("VORLAXEN_COM3", dir.file("port").c_str(), 1);
    std::FILE* printer = openTextFile("LPT2", "wt");
    ASSERT_NE(printer, nullptr);
    std::fputs("listing\n", printer);
    EXPECT_EQ(closeTextFile(printer), 0);
    EXPECT_EQ(dir.read("printed"), "listing\n");
    EXPECT_EQ(openTextFile("LPT3", "w"), nullptr);
    std::FILE* port = openTextFile("com3", "w");
    ASSERT_NE(port, nullptr);
    std::fputs("ATZ", port);
    closeTextFile(port);
    EXPECT_EQ(dir.read("port"), "ATZ");
    std::FILE* null = openTextFile("NUL", "w");
    ASSERT_NE(null, nullptr);
    closeTextFile(null);
    unsetenv("VORLAXEN_LPT2");
    unsetenv("VORLAXEN_LPT3");
    unsetenv("VORLAXEN_COM3");

    dir.write("Catalog.ZKT", "Title\n1\n");
    std::FILE* catalog = openTextFile(dir.file("catalog.zkt"), "rt");
    ASSERT_NE(catalog, nullptr);
    char line[32];
    EXPECT_STREQ(std::fgets(line, sizeof line, catalog), "Title\n");
    closeTextFile(catalog);
}

TEST(Process, ProgramPathIsTheRunningExecutable) {
    std::optional<std::string> path = programPath();
    ASSERT_TRUE(path);
    std::string host = std::filesystem::canonical("/proc/self/exe").string();
    std::string expected = "C:";
    for (char c : host) expected += c == '/' ? '\\' : c;
    EXPECT_EQ(*path, expected);
}

}  // namespace
}  // namespace vx::platform
