/*
 * Compiles condition texts and tests records against them. VytvorPodminku builds the tree, with
 * null standing for "always", and SplnujePodminku evaluates it on a record. PodminkaPlatiPro does
 * both for one test, so a caller with many records saves work by keeping the tree.
 */
#include "forest/base/LesPodminky.h"

#include <set>
#include <string>

#include "forest/base/LesniFunkce.h"
#include "framework/Elements.h"
#include "framework/creacond.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {
// Texts whose compile failure has been reported in this run.
std::set<std::string, std::less<>>& nahlaseneChyby() {
    static std::set<std::string, std::less<>> texty;
    return texty;
}
}  // namespace

bool JePodminkaVzdy(std::string_view text) {
    const std::string bezMezer = BezMezer(text);
    return bezMezer.empty() || platform::text::upper(bezMezer) == "VZDY";
}

std::unique_ptr<TCondition> VytvorPodminku(std::string_view text) {
    if (JePodminkaVzdy(text)) return nullptr;
    TCondCreator tvurce;
    tvurce.SetCommand(std::string(text));
    try {
        tvurce.Execute();
    } catch (const SyntaxExcept& chyba) {
        // The insert reports whether the text is new, so a text tried on 500 records brings one
        // message.
        if (nahlaseneChyby().insert(std::string(text)).second)
            platform::ui::message("Podmínku \"" + std::string(text) + "\" nelze přeložit: " + chyba.what() +
                                      " (znak " + std::to_string(chyba.Position()) + ").",
                                  platform::ui::Kind::Error);
    }
    // A missing tree must not leave here as null, because SplnujePodminku takes null for "always"
    // and a failed text would then match.
    std::unique_ptr<TCondition> podminka = tvurce.TakeCondition();
    // A condition without an operand is never true.
    if (!podminka) podminka = std::make_unique<TCondition>();
    return podminka;
}

bool SplnujePodminku(TElement* zaznam, TCondition* podminka) {
    if (!podminka) return true;
    // Replacing the record before each evaluation lets one tree serve many records.
    podminka->SetInstance(0, zaznam);
    return podminka->Evaluate();
}

bool PodminkaPlatiPro(std::string_view text, TElement* zaznam) {
    if (JePodminkaVzdy(text)) return true;
    std::unique_ptr<TCondition> podminka = VytvorPodminku(text);
    return SplnujePodminku(zaznam, podminka.get());
}

}  // namespace forest
