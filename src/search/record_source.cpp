#include "search/record_source.h"

namespace vx {

namespace {

bool noKeyWaiting() { return false; }

EscapeCheck escapeCheck = noKeyWaiting;

thread_local const std::atomic<bool>* threadStopFlag = nullptr;

}  // namespace

void setEscapeCheck(EscapeCheck check) { escapeCheck = check != nullptr ? check : noKeyWaiting; }

bool escapePressed() {
    if (threadStopFlag != nullptr) return threadStopFlag->load(std::memory_order_relaxed);
    return escapeCheck();
}

StopFlagScope::StopFlagScope(const std::atomic<bool>& stop) : outer_(threadStopFlag) { threadStopFlag = &stop; }

StopFlagScope::~StopFlagScope() { threadStopFlag = outer_; }

}  // namespace vx
