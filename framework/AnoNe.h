#pragma once
// The modal yes/no question.
#include <memory>
#include <string_view>

// Shows the question with the buttons "&Ano" and "&Ne"; true when "&Ano" was
// pressed, false when "&Ne" was or the dialog was closed without a button.
bool AskYesNo(std::string_view question);

namespace fw {

// Who shows the question: by default the dialogs of platform::ui (a choice
// titled "Dialog" with the two buttons); the window library installs its form.
class YesNoAsker {
public:
    virtual ~YesNoAsker();
    virtual bool ask(std::string_view question);
};

// Installs an asker and answers the previous one; null restores the default.
std::unique_ptr<YesNoAsker> installYesNoAsker(std::unique_ptr<YesNoAsker> asker);

}  // namespace fw
