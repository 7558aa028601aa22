/*
 * Converts between plain vectors of lines and the element trees that model files hold. Saving
 * builds a temporary tree and takes it down again; loading copies the texts out before releasing
 * the tree, so callers never handle elements.
 */
#include "forest/unit/SeznamyVmr.h"

#include <algorithm>
#include <memory>

#include "forest/base/SouborModelu.h"
#include "forest/base/ELesObec.h"
#include "forest/unit/RutinyNacitani.h"
#include "framework/E_type.h"

namespace forest {

bool UlozSeznamDoSouboru(const std::vector<std::string>& radky, std::string_view soubor) {
    TStringListElement seznam;
    for (const std::string& radek : radky) seznam.AddElement(new TStringElement(radek));
    // The result is kept because the elements created above still have to be deleted, whether or
    // not saving succeeded.
    const bool ulozeno = UlozSouborModelu(&seznam, soubor, 0);
    while (seznam.MemberCount() > 0) delete seznam.Member(seznam.MemberCount() - 1);
    return ulozeno;
}

std::optional<std::vector<std::string>> NactiSeznamZeSouboru(std::string_view soubor) {
    std::unique_ptr<TElement> koren(NactiSouborModelu(soubor, false));
    auto* seznam = dynamic_cast<TStringListElement*>(koren.get());
    // A null root also lands here, as dynamic_cast passes null through.
    if (!seznam) {
        if (auto* entita = dynamic_cast<TEntity*>(koren.get())) UvolniStromPrvku(entita);
        return std::nullopt;
    }
    std::vector<std::string> radky;
    for (std::size_t i = 0; i < seznam->MemberCount(); ++i)
        if (auto* prvek = dynamic_cast<TTypeElement*>(seznam->Member(i))) radky.push_back(prvek->GetAsString());
    std::sort(radky.begin(), radky.end());
    UvolniStromPrvku(seznam);
    return radky;
}

std::vector<std::string> DoplnJmenaSeznamu(std::vector<std::string> radky) {
    for (std::string& radek : radky) {
        // Only the first '=' divides the line, so "7=a=b" becomes "  7=a=b". With the padding "
        // 9" sorts before " 10", while unpadded "10" would come before "9".
        const std::size_t rovnitko = radek.find('=');
        if (rovnitko != std::string::npos) radek = Doplnene3(radek.substr(0, rovnitko)) + radek.substr(rovnitko);
    }
    std::sort(radky.begin(), radky.end());
    return radky;
}

}  // namespace forest
