/*
 * Hands out the installed factory and printer, or a recording one kept for the process; installed
 * objects are borrowed, so uninstall them with nullptr before destroying them.
 */
#include "platform/gfx/canvas.h"

#include "platform/gfx/recording.h"

namespace platform::gfx {

namespace {
Factory* installedFactory = nullptr;
Printer* installedPrinter = nullptr;
}  // namespace

Factory& factory() {
    static RecordingFactory builtIn;
    return installedFactory ? *installedFactory : builtIn;
}

void setFactory(Factory* f) { installedFactory = f; }

Printer& printer() {
    static RecordingPrinter builtIn;
    return installedPrinter ? *installedPrinter : builtIn;
}

void setPrinter(Printer* p) { installedPrinter = p; }

}  // namespace platform::gfx
