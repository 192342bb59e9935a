#include "search/record_source.h"

namespace vx {

namespace {

bool noKeyWaiting() { return false; }

EscapeCheck escapeCheck = noKeyWaiting;
// Null on the screen's thread.
thread_local const std::atomic<bool>* stopFlag = nullptr;

}  // namespace

void setEscapeCheck(EscapeCheck check) { escapeCheck = check != nullptr ? check : noKeyWaiting; }

bool escapePressed() {
    if (stopFlag != nullptr) return stopFlag->load(std::memory_order_relaxed);
    return escapeCheck();
}

StopFlagScope::StopFlagScope(const std::atomic<bool>& stop) : outer_(stopFlag) { stopFlag = &stop; }

StopFlagScope::~StopFlagScope() { stopFlag = outer_; }

}  // namespace vx
