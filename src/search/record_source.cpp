#include "search/record_source.h"

namespace vx {

int searchAborted = 0;

namespace {

bool noKeyWaiting() { return false; }

EscapeCheck escapeCheck = noKeyWaiting;

}  // namespace

void setEscapeCheck(EscapeCheck check) { escapeCheck = check != nullptr ? check : noKeyWaiting; }

bool escapePressed() {
    searchAborted = escapeCheck() ? 1 : 0;
    return searchAborted != 0;
}

}  // namespace vx
