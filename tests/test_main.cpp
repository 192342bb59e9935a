// Every test program starts the way the program does: a memory budget, then
// the drive and file layer.
#include <gtest/gtest.h>

#include "base/logical_names.h"
#include "base/memory.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    vx::initMemory(512u * 1024u * 1024u);
    vx::initFiles();
    return RUN_ALL_TESTS();
}
