#include "forest/model/SyntetickyCelek.h"

#include <string>

namespace forest {

namespace {
constexpr const char* Dreviny[] = {"SM", "BK", "JD", "BO", "DB", "MD", "BR", "JS"};
}

TOddeleni* NactiSyntetickeOddeleni(TLHC& lhc, std::int32_t cislo, const TvarSynteze& tvar) {
    std::uint32_t x = static_cast<std::uint32_t>(cislo) * 2654435761u + 1;
    auto nahodne = [&x](std::uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    TOddeleniMN* oddeleni = lhc.OddeleniMN();
    oddeleni->NovyPrvek(std::to_string(cislo));
    TOddeleni* odd = oddeleni->Oddeleni();
    odd->SetPropertyValue("ODD", std::to_string(cislo));
    const int dilcu = (tvar.porostuVOddeleni + tvar.porostuVDilci - 1) / tvar.porostuVDilci;
    int porostu = 0;
    for (int d = 0; d < dilcu; ++d) {
        const std::string dil(1, static_cast<char>('a' + d % 26));
        odd->DilecMN()->NovyPrvek(dil);
        TDilec* dilec = odd->Dilec();
        dilec->SetPropertyValue("DIL", dil);
        for (int p = 0; p < tvar.porostuVDilci && porostu < tvar.porostuVOddeleni; ++p, ++porostu) {
            const std::string por = std::to_string(p + 1);
            dilec->PorostMN()->NovyPrvek(por);
            TPorost* porost = dilec->Porost();
            porost->SetPropertyValue("POR", por);
            porost->SetPropertyValue("MAJ_KOD", std::to_string(100 + nahodne(50)));
            for (int s = 0; s < tvar.skupinVPorostu; ++s) {
                const std::string psk = std::to_string(s + 1);
                porost->PorostniSkupinaMN()->NovyPrvek(psk);
                TPorostniSkupina* skupina = porost->PorostniSkupina();
                skupina->SetPropertyValue("PSK", psk);
                skupina->SetPropertyValue("Plocha", std::to_string(1 + nahodne(900) / 100.0));
                skupina->SetPropertyValue("LT", "5S1");
                for (int e = 0; e < tvar.etaziVeSkupine; ++e) {
                    const std::string etaz = std::to_string(e + 1);
                    skupina->EtazMN()->NovyPrvek(etaz);
                    TEtaz* et = skupina->Etaz();
                    et->SetPropertyValue("ETAZ", etaz);
                    et->SetPropertyValue("VEK", std::to_string(10 + nahodne(120)));
                    et->SetPropertyValue("ZAKM", std::to_string(5 + nahodne(6)));
                    int zbyva = 100;
                    for (int r = 0; r < tvar.drevinVEtazi; ++r) {
                        const char* zkratka = Dreviny[(nahodne(8) + static_cast<unsigned>(r)) % 8];
                        et->DrevinaMN()->NovyPrvekVzdy(zkratka);
                        TDrevina* dr = et->Drevina();
                        dr->SetPropertyValue("DR_ZKR", zkratka);
                        const int zast = r + 1 == tvar.drevinVEtazi ? zbyva : zbyva / 2;
                        zbyva -= zast;
                        dr->SetPropertyValue("ZAST", std::to_string(zast));
                        dr->SetPropertyValue("VYSKA", std::to_string(5 + nahodne(30)));
                        dr->SetPropertyValue("TLOUSTKA", std::to_string(4 + nahodne(50)));
                        dr->SetPropertyValue("BON_A", std::to_string(16 + 2 * nahodne(10)));
                        dr->SetPropertyValue("DR_ZAS_HA_KEV", std::to_string(50 + nahodne(400)));
                    }
                }
            }
        }
    }
    odd->NastavAktualniNaPrvni();
    return odd;
}

}  // namespace forest
