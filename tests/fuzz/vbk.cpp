// A check-set file (.VBK) read by the checker: any bytes give either the
// set of their first 17 bytes, or, when there are fewer, the set kept as it
// was.
#include <fstream>
#include <iterator>

#include "programs/brandel/SP_Kont.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

void runVbk(std::string_view bytes) {
    const auto soubor = scratch() / "nastaveni.vbk";
    writeFile(soubor, bytes);
    const brandel::TMnozinaKontrol vse = brandel::TMnozinaKontrol::Vse();
    brandel::TMnozinaKontrol m = vse;
    const bool precteno = brandel::NactiNastaveniKontrol(soubor.string(), m);
    if (precteno != (bytes.size() >= brandel::TMnozinaKontrol::Bajtu)) fail("read answered wrongly");
    if (!precteno) {
        if (!(m == vse)) fail("a short file changed the set");
        return;
    }
    for (int i = 0; i < brandel::TMnozinaKontrol::Bajtu; ++i)
        if (m.Data()[static_cast<std::size_t>(i)] != static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]))
            fail("byte " + std::to_string(i) + " differs");
}

void seedsVbk(const std::filesystem::path& folder) {
    brandel::TMnozinaKontrol boxy;
    for (const auto& z : brandel::Zaskrtavatka()) boxy.Pridej(z.cislo);
    const auto ulozeni = [&](const std::string& jmeno, const brandel::TMnozinaKontrol& m) {
        const auto soubor = scratch() / "seed.vbk";
        brandel::ZapisSouborKontrol(m, soubor.string());
        std::ifstream f(soubor, std::ios::binary);
        writeSeed(folder, jmeno, std::string(std::istreambuf_iterator<char>(f), {}));
    };
    ulozeni("boxy", boxy);
    ulozeni("prazdna", brandel::TMnozinaKontrol());
    writeSeed(folder, "kratky", std::string(16, '\xFF'));
}

}  // namespace fuzz
