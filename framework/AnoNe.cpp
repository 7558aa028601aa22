/*
 * Sends each AskYesNo to the one asker currently installed, which is created on first use and can
 * be exchanged at run time.
 */
#include "framework/AnoNe.h"

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace fw {

namespace {
std::unique_ptr<YesNoAsker>& installed() {
    static std::unique_ptr<YesNoAsker> asker = std::make_unique<YesNoAsker>();
    return asker;
}
}  // namespace

YesNoAsker::~YesNoAsker() = default;

bool YesNoAsker::ask(std::string_view question) {
    const std::vector<std::string> buttons = {"&Ano", "&Ne"};
    // Only index 0, "&Ano", means yes.
    return platform::ui::choose("Dialog", question, buttons, 0, -1) == 0;
}

std::unique_ptr<YesNoAsker> installYesNoAsker(std::unique_ptr<YesNoAsker> asker) {
    // The move leaves the holder null until the next line refills it.
    std::unique_ptr<YesNoAsker> previous = std::move(installed());
    installed() = asker ? std::move(asker) : std::make_unique<YesNoAsker>();
    return previous;
}

}  // namespace fw

bool AskYesNo(std::string_view question) { return fw::installed()->ask(question); }
