#include "forest/model/SyntetickyCelek.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "forest/model/Dreviny.h"

namespace forest {

namespace {

constexpr const char* Dreviny[] = {"SM", "BK", "JD", "BO", "DB", "MD", "BR", "JS"};
constexpr int PocetDrevin = 8;

// The label of the n-th sub-compartment: the capitals in order without I and
// Q, which the labelling rules leave out (the 25th and later wrap round).
char PismenoDilce(int n) {
    static constexpr char Pismena[] = "ABCDEFGHJKLMNOPRSTUVWXYZ";
    return Pismena[n % (sizeof(Pismena) - 1)];
}

// The values of one storey, drawn before the group is made because the
// group's label is made of its storeys' labels.
struct Etaz {
    int vek = 0, zakm = 0;
    std::string oznaceni() const { return std::to_string((vek + 9) / 10); }  // the age class
};

}  // namespace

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
        const char pismeno = PismenoDilce(d);
        const std::string dil(1, pismeno);
        odd->DilecMN()->NovyPrvek(dil);
        TDilec* dilec = odd->Dilec();
        dilec->SetPropertyValue("DIL", dil);
        for (int p = 0; p < tvar.porostuVDilci && porostu < tvar.porostuVOddeleni; ++p, ++porostu) {
            // The only stand of a sub-compartment bears its letter in lower
            // case; the stands of a sub-compartment of several are numbered.
            const std::string por = tvar.porostuVDilci == 1 ? std::string(1, static_cast<char>(pismeno - 'A' + 'a'))
                                                            : std::to_string(p + 1);
            dilec->PorostMN()->NovyPrvek(por);
            TPorost* porost = dilec->Porost();
            porost->SetPropertyValue("POR", por);
            porost->SetPropertyValue("MAJ_KOD", std::to_string(100 + nahodne(50)));
            std::set<std::string> skupinyPorostu;
            for (int s = 0; s < tvar.skupinVPorostu; ++s) {
                // The storeys from the oldest down, each in an age class of
                // its own: the main storey of 31 to 130 years, the next of 11
                // to 30, any further of 1 to 9.  Their stocking adds up to 7
                // to 10 tenths.
                std::vector<Etaz> etaze(static_cast<std::size_t>(tvar.etaziVeSkupine));
                int zakmeneni = 0;
                for (int e = 0; e < tvar.etaziVeSkupine; ++e) {
                    Etaz& et = etaze[static_cast<std::size_t>(e)];
                    et.vek = e == 0 ? 31 + static_cast<int>(nahodne(100))
                             : e == 1 ? 11 + static_cast<int>(nahodne(20))
                                      : 1 + static_cast<int>(nahodne(9));
                    const int zbyva = 10 - zakmeneni - (tvar.etaziVeSkupine - e - 1);
                    et.zakm = e == 0 ? std::min(zbyva, 7 + static_cast<int>(nahodne(2)))
                                     : 1 + static_cast<int>(nahodne(static_cast<std::uint32_t>(std::max(1, zbyva))));
                    zakmeneni += et.zakm;
                }
                // The group is labelled by its storeys' labels, the youngest
                // first ("2/9"); a label another group of the stand has moves
                // the main storey on by ten years.
                auto oznaceniSkupiny = [&] {
                    std::string s;
                    for (const Etaz& et : etaze) s = s.empty() ? et.oznaceni() : et.oznaceni() + "/" + s;
                    return s;
                };
                while (!etaze.empty() && skupinyPorostu.count(oznaceniSkupiny()) && etaze[0].vek < 160)
                    etaze[0].vek += 10;
                const std::string psk = etaze.empty() ? std::to_string(s + 1) : oznaceniSkupiny();
                skupinyPorostu.insert(psk);
                porost->PorostniSkupinaMN()->NovyPrvek(psk);
                TPorostniSkupina* skupina = porost->PorostniSkupina();
                skupina->SetPropertyValue("PSK", psk);
                skupina->SetPropertyValue("Plocha", std::to_string(1 + nahodne(900) / 100.0));
                skupina->SetPropertyValue("LT", "5S1");
                for (int e = 0; e < tvar.etaziVeSkupine; ++e) {
                    const Etaz& hodnoty = etaze[static_cast<std::size_t>(e)];
                    const std::string etaz = hodnoty.oznaceni();
                    skupina->EtazMN()->NovyPrvek(etaz);
                    TEtaz* et = skupina->Etaz();
                    et->SetPropertyValue("ETAZ", etaz);
                    et->SetPropertyValue("VEK", std::to_string(hodnoty.vek));
                    et->SetPropertyValue("ZAKM", std::to_string(hodnoty.zakm));
                    // Different species, shares halved down to the last.
                    const unsigned prvniDrevina = nahodne(PocetDrevin);
                    int zbyva = 100;
                    for (int r = 0; r < tvar.drevinVEtazi; ++r) {
                        const char* zkratka = Dreviny[(prvniDrevina + static_cast<unsigned>(r)) % PocetDrevin];
                        et->DrevinaMN()->NovyPrvekVzdy(zkratka);
                        TDrevina* dr = et->Drevina();
                        dr->SetPropertyValue("DR_ZKR", zkratka);
                        const int zast = r + 1 == tvar.drevinVEtazi ? zbyva : zbyva / 2;
                        zbyva -= zast;
                        dr->SetPropertyValue("ZAST", std::to_string(zast));
                        // A site index within the species' range; the height
                        // grows with age towards it, and the diameter (cm)
                        // keeps the height (m) to 0.8 to 1.25 times it.
                        const int skupinaDreviny = SkupinaDreviny(zkratka);
                        const int bonOd = NejnizsiBonitaA(skupinaDreviny), bonDo = NejvyssiBonitaA(skupinaDreviny);
                        const int bonita =
                            bonOd + 2 * static_cast<int>(nahodne(static_cast<std::uint32_t>((bonDo - bonOd) / 2 + 1)));
                        const int vyska = std::max(2, bonita * std::min(hodnoty.vek, 130) / 110);
                        const int tloustka = std::max(2, vyska * 10 / (8 + static_cast<int>(nahodne(5))));
                        dr->SetPropertyValue("VYSKA", std::to_string(vyska));
                        dr->SetPropertyValue("TLOUSTKA", std::to_string(tloustka));
                        dr->SetPropertyValue("BON_A", std::to_string(bonita));
                        // The stock per hectare of the species' share at the
                        // storey's stocking, growing with age.
                        const int zasoba = zast * hodnoty.zakm * std::min(hodnoty.vek, 120) / 200;
                        dr->SetPropertyValue("DR_ZAS_HA_KEV", std::to_string(std::max(1, zasoba)));
                    }
                }
            }
        }
    }
    odd->NastavAktualniNaPrvni();
    return odd;
}

}  // namespace forest
