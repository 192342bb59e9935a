#include "search/record_source.h"

namespace vx {

namespace {

bool noKeyWaiting() { return false; }

EscapeCheck escapeCheck = noKeyWaiting;

}  // namespace

void setEscapeCheck(EscapeCheck check) { escapeCheck = check != nullptr ? check : noKeyWaiting; }

bool escapePressed() { return escapeCheck(); }

}  // namespace vx
