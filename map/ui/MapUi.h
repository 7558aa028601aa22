#pragma once
// The windows of the map tools: a program with windows calls
// installQtMapWindows() once at start, so that tool managers open their
// viewer window and the map dialogs (scale, attribute window, property
// window, printer set-up, the print dialog) are Qt forms.
namespace map::ui {
void installQtMapWindows();
}  // namespace map::ui
