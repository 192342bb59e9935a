// Runs a program with one of its writes made to fail (see write_faults.cpp).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "support/run_shell.h"
#include "support/temp_dir.h"

namespace vx::test {

// The command line, run through the shell with the fault library in front
// and the n-th write failing with the error (n 0: none fails); output and
// error output together.
inline ShellResult runWithWriteFault(const std::string& command, long n, int error = ENOSPC) {
    // The sanitizers want their own library first; the fault library has to
    // go before it.
    std::string environment = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" LD_PRELOAD='" +
                              std::string(VX_WRITE_FAULTS_LIBRARY) + "'";
    if (n > 0)
        environment += " VX_WRITE_FAULT_AT=" + std::to_string(n) + " VX_WRITE_FAULT_ERRNO=" + std::to_string(error);
    return runShell(environment + " " + command + " 2>&1");
}

// How many writes to files the command makes when none fails.
inline long writesMadeBy(const std::string& command, const TempDir& scratch) {
    const std::string countFile = scratch.file("writes-made");
    runShell("VX_WRITE_COUNT_FILE='" + countFile +
             "' ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" LD_PRELOAD='" +
             std::string(VX_WRITE_FAULTS_LIBRARY) + "' " + command + " >/dev/null 2>&1");
    long count = -1;
    std::ifstream(countFile) >> count;
    return count;
}

// One run of a fault loop: write n of the command's writes failed with the
// error.
struct WriteFault {
    long n;
    long writes;
    int error;
};

// The fault loop: the command run once for each of its writes (writes, as
// writesMadeBy counts them), that write failing with no space left and then
// with an I/O error. After every run the check says what must hold: the
// failure reported, nothing that was there before lost or changed. Before
// every run, prepare (when given) puts back what the command starts from.
inline void forEachWriteFault(const std::string& command, long writes,
                              const std::function<void(const ShellResult&, const WriteFault&)>& check,
                              const std::function<void()>& prepare = {}) {
    for (int error : {ENOSPC, EIO}) {
        for (long n = 1; n <= writes; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes) + " fails with " +
                         std::strerror(error));
            if (prepare) prepare();
            check(runWithWriteFault(command, n, error), WriteFault{n, writes, error});
        }
    }
}

// The command line with the n-th step that puts files in place (rename,
// symbolic link, fsync) failing with the error; for fault "kill", the
// program killed at that step; for "term", sent SIGTERM there. Output and
// error output together. With only ("symlink"), only the calls of that
// name count.
inline ShellResult runWithStepFault(const std::string& command, long n, const std::string& fault,
                                    const std::string& only = "") {
    std::string environment = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" LD_PRELOAD='" +
                              std::string(VX_WRITE_FAULTS_LIBRARY) + "' VX_STEP_FAULT_AT=" + std::to_string(n) +
                              " VX_STEP_FAULT=" + fault;
    if (!only.empty()) environment += " VX_STEP_ONLY=" + only;
    return runShell(environment + " " + command + " 2>&1");
}

// How many such steps the command makes when none fails.
inline long stepsMadeBy(const std::string& command, const TempDir& scratch) {
    const std::string countFile = scratch.file("steps-made");
    runShell("VX_STEP_COUNT_FILE='" + countFile +
             "' ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" LD_PRELOAD='" +
             std::string(VX_WRITE_FAULTS_LIBRARY) + "' " + command + " >/dev/null 2>&1");
    long count = -1;
    std::ifstream(countFile) >> count;
    return count;
}

}  // namespace vx::test
