#pragma once
// Start-up of the framework's windows.
namespace fw {
// Registers the window tools of the framework (TExplorer,
// TObjectPropertyEditor) with the class registry; further calls do nothing.
void registerFrameworkUi();
// Makes the framework show its Qt forms: the yes/no question, the progress
// monitor, the gauge form and the folder chooser.  A QApplication must exist.
void installQtWindows();
}  // namespace fw
