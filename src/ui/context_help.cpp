/*
 * Holds one help viewer for the whole program and hands it the topic when F1 arrives; an empty
 * viewer leaves the key to the caller.
 */
#include "ui/context_help.h"

#include <utility>

namespace vx {

namespace {

HelpViewer& installedViewer() {
    static HelpViewer viewer;
    return viewer;
}

}  // namespace

void setHelpViewer(HelpViewer viewer) { installedViewer() = std::move(viewer); }

bool helpOnF1(KeyCode key, const char* topic) {
    if (key != key::kF1 || !installedViewer()) return false;
    installedViewer()(topic);
    return true;
}

}  // namespace vx
