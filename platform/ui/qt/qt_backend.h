#pragma once
// The Qt backend of platform::ui: real message boxes, input and file dialogs,
// the override cursor, the Qt event loop and QTimer.  A posted framework
// message becomes a custom event posted to the application object; the event
// loop (or processEvents) hands it to the message handler.
#include <memory>

#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"

namespace platform::ui {

// Installs the Qt backend and answers it; a QApplication must exist and must
// outlive it.  With `dialogs`, every dialog (messages, questions, inputs and
// choosers) goes to that scripted backend instead, while events, timers, the
// cursor and beeps stay with Qt: an unattended run of a program with windows.
std::shared_ptr<Backend> installQtBackend(std::shared_ptr<ScriptedBackend> dialogs = nullptr);

}  // namespace platform::ui
