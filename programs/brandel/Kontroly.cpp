// The check set, the error table and the driver of the checks.
#include "programs/brandel/Kontroly.h"

#include <algorithm>
#include <map>
#include <memory>

#include "forest/base/Lescisel.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
// The GIS table reader the driver makes for each compartment.
#include "exchange/LesFerum.h"

namespace brandel {

namespace db = platform::db;
namespace txt = platform::text;
namespace ui = platform::ui;
using namespace forest;

// --- The check set --------------------------------------------------------------------

TMnozinaKontrol TMnozinaKontrol::Vse() {
    TMnozinaKontrol m;
    for (int n = 0; n <= Nejvetsi; ++n) m.Pridej(n);
    return m;
}

bool TMnozinaKontrol::Obsahuje(int n) const {
    const int p = CisloNaPrvekKontroly(n);
    return (bajty_[static_cast<std::size_t>(p / 8)] >> (p % 8)) & 1;
}

void TMnozinaKontrol::Pridej(int n) {
    const int p = CisloNaPrvekKontroly(n);
    bajty_[static_cast<std::size_t>(p / 8)] |= static_cast<std::uint8_t>(1u << (p % 8));
}

void TMnozinaKontrol::Odeber(int n) {
    const int p = CisloNaPrvekKontroly(n);
    bajty_[static_cast<std::size_t>(p / 8)] &= static_cast<std::uint8_t>(~(1u << (p % 8)));
}

bool TMnozinaKontrol::JePrazdna() const {
    for (auto b : bajty_)
        if (b) return false;
    return true;
}

int CisloNaPrvekKontroly(int n) { return n >= 0 && n <= TMnozinaKontrol::Nejvetsi ? n : TMnozinaKontrol::Nejvetsi; }

bool& PtatSeNaP0110() {
    static bool ptat = true;
    return ptat;
}

bool& PtatSeNaP0135() {
    static bool ptat = true;
    return ptat;
}

namespace {
forest::tFerumNacti* ctenarGisTabulek = nullptr;
}  // namespace

forest::tFerumNacti* CtenarGisTabulek() { return ctenarGisTabulek; }

// --- The error table ------------------------------------------------------------------

db::TableDef DefiniceTabulkyChyb() {
    db::TableDef def;
    def.fields = {
        {"Odd", db::FieldType::Integer},
        {"Dil", db::FieldType::Alpha, SirkaDil},
        {"Por", db::FieldType::Alpha, SirkaPor},
        {"Skup", db::FieldType::Alpha, SirkaSkup},
        {"Etaz", db::FieldType::Alpha, SirkaEtaz},
        {"CisKont", db::FieldType::Integer},
        {"Poznamka", db::FieldType::Alpha, SirkaPoznamka},
    };
    return def;
}

void VytvorTabulkuChyb(db::Table& tabulka) {
    tabulka.close();
    tabulka.setTableName(JmenoTabulkyChyb);
    const auto misto = db::Database::locate(tabulka.databaseName(), JmenoTabulkyChyb);
    misto.db->createTable(misto.table, DefiniceTabulkyChyb(), true);
    tabulka.setExclusive(false);
    tabulka.open();
}

struct PoleTabulkyChyb {
    int odd, dil, por, skup, etaz, cisKont, poznamka;
    // Whether the table has every field, in this order: a row then goes to it
    // as one appendRow of the values in `radek`.
    bool vPoradi;
    // The values of the row being written, one per field up to Poznamka; kept
    // from row to row so that their texts keep their buffers.
    mutable std::vector<db::Value> radek;

    explicit PoleTabulkyChyb(db::Table& t)
        : odd(t.fieldIndex("Odd")),
          dil(t.fieldIndex("Dil")),
          por(t.fieldIndex("Por")),
          skup(t.fieldIndex("Skup")),
          etaz(t.fieldIndex("Etaz")),
          cisKont(t.fieldIndex("CisKont")),
          poznamka(t.fieldIndex("Poznamka")),
          vPoradi(0 <= odd && odd < dil && dil < por && por < skup && skup < etaz && etaz < cisKont &&
                  cisKont < poznamka) {
        if (vPoradi) radek.resize(static_cast<std::size_t>(poznamka) + 1);
    }
};

namespace {

// The text cut to the width in characters into a value of the row, reusing
// its text buffer; a text of no more bytes than that fits as it is.
void NastavOrez(db::Value& hodnota, std::string_view text, int sirka) {
    if (text.size() <= static_cast<std::size_t>(sirka)) hodnota.assignText(text);
    else hodnota.assignText(txt::substr(text, 0, static_cast<std::size_t>(sirka)));
}

db::Value Orezany(std::string_view text, int sirka) {
    db::Value hodnota;
    NastavOrez(hodnota, text, sirka);
    return hodnota;
}

// One finding as the walk down the current elements finds it.
struct NalezChyby {
    std::optional<std::int32_t> odd;
    // Dil, Por, Skup, Etaz: each down to the depth, absent below it or past
    // a missing element.
    std::array<std::optional<std::string_view>, 4> klice;
    // The message, or the "...=NIL" text of a missing element.
    std::string_view poznamka;
};

NalezChyby NajdiChybu(TOddeleni* oddeleni, int hloubka, std::string_view zprava) {
    NalezChyby n;
    n.poznamka = zprava;
    if (!oddeleni) {
        n.poznamka = "Oddeleni=NIL";
        return n;
    }
    n.odd = oddeleni->GetODD();
    if (hloubka < 1) return n;
    TDilecMN* dilce = oddeleni->DilecMN();
    TDilec* dilec = dilce ? dilce->Dilec() : nullptr;
    if (!dilec) {
        n.poznamka = "Dilec=NIL";
        return n;
    }
    n.klice[0] = dilec->GetDIL();
    if (hloubka < 2) return n;
    TPorostMN* porosty = dilec->PorostMNKdyzJe();
    TPorost* porost = porosty ? porosty->Porost() : nullptr;
    if (!porost) {
        n.poznamka = "Porost=NIL";
        return n;
    }
    n.klice[1] = porost->GetPOR();
    if (hloubka < 3) return n;
    TPorostniSkupinaMN* skupiny = porost->PorostniSkupinaMNKdyzJe();
    TPorostniSkupina* skupina = skupiny ? skupiny->PorostniSkupina() : nullptr;
    if (!skupina) {
        n.poznamka = "porostniSkupina=NIL";
        return n;
    }
    n.klice[2] = skupina->GetPSK();
    if (hloubka < 4) return n;
    TEtazMN* etaze = skupina->EtazMNKdyzJe();
    TEtaz* etaz = etaze ? etaze->Etaz() : nullptr;
    if (!etaz) {
        n.poznamka = "Etaz =NIL";
        return n;
    }
    n.klice[3] = etaz->GetETAZ();
    return n;
}

void ZapisChybu(TOddeleni* oddeleni, db::Table& chyby, const PoleTabulkyChyb& pole, int cislo, int hloubka,
                std::string_view zprava) {
    const NalezChyby n = NajdiChybu(oddeleni, hloubka, zprava);
    constexpr std::array<int, 4> sirky{SirkaDil, SirkaPor, SirkaSkup, SirkaEtaz};
    if (pole.vPoradi) {
        // The fields the finding leaves empty are null in the row, which
        // appendRow does not set.
        std::vector<db::Value>& r = pole.radek;
        const std::array<int, 4> mista{pole.dil, pole.por, pole.skup, pole.etaz};
        if (n.odd) r[static_cast<std::size_t>(pole.odd)].assignInteger(*n.odd);
        else r[static_cast<std::size_t>(pole.odd)].assignNull();
        for (std::size_t k = 0; k < mista.size(); ++k) {
            db::Value& hodnota = r[static_cast<std::size_t>(mista[k])];
            if (n.klice[k]) NastavOrez(hodnota, *n.klice[k], sirky[k]);
            else hodnota.assignNull();
        }
        r[static_cast<std::size_t>(pole.cisKont)].assignInteger(cislo);
        NastavOrez(r[static_cast<std::size_t>(pole.poznamka)], n.poznamka, SirkaPoznamka);
        chyby.appendRow(r);
        return;
    }
    // A table without every field, or with them in another order: field by
    // field, a field the table lacks named as before.
    auto nastav = [&](int i, const char* jmeno, db::Value hodnota) {
        if (i >= 0) chyby.setValue(i, hodnota);
        else chyby.field(jmeno).setValue(hodnota);
    };
    chyby.append();
    if (n.odd) nastav(pole.odd, "Odd", db::Value(static_cast<long long>(*n.odd)));
    const std::array<std::pair<int, const char*>, 4> klice{
        {{pole.dil, "Dil"}, {pole.por, "Por"}, {pole.skup, "Skup"}, {pole.etaz, "Etaz"}}};
    for (std::size_t k = 0; k < klice.size(); ++k)
        if (n.klice[k]) nastav(klice[k].first, klice[k].second, Orezany(*n.klice[k], sirky[k]));
    nastav(pole.cisKont, "CisKont", db::Value(static_cast<long long>(cislo)));
    nastav(pole.poznamka, "Poznamka", Orezany(n.poznamka, SirkaPoznamka));
    chyby.post();
}

}  // namespace

void ZapisChybu(TOddeleni* oddeleni, db::Table& chyby, int cislo, int hloubka, std::string_view zprava) {
    ZapisChybu(oddeleni, chyby, PoleTabulkyChyb(chyby), cislo, hloubka, zprava);
}

// --- Context of a check ---------------------------------------------------------------------

void Kontext::Zapis(std::string_view zprava) const { Zapis(radek->cislo, radek->hloubka, zprava); }

void Kontext::Zapis(int hloubka, std::string_view zprava) const { Zapis(radek->cislo, hloubka, zprava); }

void Kontext::Zapis(int cislo, int hloubka, std::string_view zprava) const {
    if (poleChyb) ZapisChybu(&oddeleni, chyby, *poleChyb, cislo, hloubka, zprava);
    else brandel::ZapisChybu(&oddeleni, chyby, cislo, hloubka, zprava);
}

bool Kontext::JeVCiselniku(TabulkaCiselniku tabulka, std::string_view pole, std::string_view hodnota,
                           Prazdna prazdna) const {
    if (hodnota.empty()) return prazdna == Prazdna::Projde;
    const std::tuple<int, std::string_view, std::string_view> klic{static_cast<int>(tabulka), pole, hodnota};
    if (pamet)
        if (auto it = pamet->ciselniky.find(klic); it != pamet->ciselniky.end()) return it->second;
    tciselnik* hub = oddeleni.Ciselnik();
    const bool je = hub && JeHodnotaVTabulce(hub->Tabulka(tabulka), pole, hodnota, true, prazdna == Prazdna::Projde);
    if (pamet) pamet->ciselniky.emplace(std::tuple<int, std::string, std::string>(klic), je);
    return je;
}

std::string Sablona(std::string_view sablona, std::initializer_list<std::string_view> hodnoty) {
    std::size_t delka = sablona.size();
    for (std::string_view h : hodnoty) delka += h.size();
    std::string s;
    s.reserve(delka);
    // The text up to each "{}" and the next value in its place; the rest as it is.
    std::size_t od = 0;
    for (std::string_view h : hodnoty) {
        const std::size_t misto = sablona.find("{}", od);
        if (misto == std::string_view::npos) break;
        s.append(sablona.substr(od, misto - od));
        s.append(h);
        od = misto + 2;
    }
    s.append(sablona.substr(od));
    return s;
}

// --- The driver -----------------------------------------------------------------------------

namespace {

// The rows of each number of a level, in the level's order.
using RadkyUrovne = std::vector<std::vector<const Kontrola*>>;

const RadkyUrovne& Radky(Uroven uroven) {
    static const auto vse = [] {
        std::array<RadkyUrovne, PocetUrovni> r;
        for (int u = 0; u < PocetUrovni; ++u) {
            const auto poradi = PoradiKontrol(static_cast<Uroven>(u));
            r[static_cast<std::size_t>(u)].resize(poradi.size());
            for (std::size_t i = 0; i < poradi.size(); ++i)
                for (const Kontrola& k : Katalog())
                    if (static_cast<int>(k.uroven) == u && k.cislo == poradi[i])
                        r[static_cast<std::size_t>(u)][i].push_back(&k);
        }
        return r;
    }();
    return vse[static_cast<std::size_t>(uroven)];
}

void Proved(const Kontrola& radek, Kontext& k) {
    k.radek = &radek;
    if (radek.funkce) {
        radek.funkce(k);
        return;
    }
    if (!radek.vlastnost || !k.prvek) return;
    const std::string hodnota = k.prvek->GetPropertyValue(radek.vlastnost);
    if (!k.JeVCiselniku(radek.tabulka, radek.pole, hodnota, radek.prazdna)) k.Zapis(Sablona(radek.zprava, {hodnota}));
}

// The rows of each level whose number is in the set, in the level's order.
// The driver's set stays the same for the whole call, so each number is
// asked once per call instead of once per element.
using RadkySady = std::array<std::vector<const Kontrola*>, PocetUrovni>;

RadkySady VyberRadky(const TMnozinaKontrol& mnozina) {
    RadkySady vybrane;
    for (int u = 0; u < PocetUrovni; ++u) {
        const auto poradi = PoradiKontrol(static_cast<Uroven>(u));
        const RadkyUrovne& radky = Radky(static_cast<Uroven>(u));
        auto& v = vybrane[static_cast<std::size_t>(u)];
        for (std::size_t i = 0; i < poradi.size(); ++i)
            if (!radky[i].empty() && mnozina.Obsahuje(poradi[i])) v.insert(v.end(), radky[i].begin(), radky[i].end());
    }
    return vybrane;
}

// One number of the level.
void SpustCislo(Uroven uroven, Kontext& k, int cislo) {
    const auto poradi = PoradiKontrol(uroven);
    const RadkyUrovne& radky = Radky(uroven);
    for (std::size_t i = 0; i < poradi.size(); ++i)
        if (poradi[i] == cislo && k.Ma(cislo))
            for (const Kontrola* r : radky[i]) Proved(*r, k);
}

// The members of the set that are of the class, copied (a check may not
// change the set, but the walk must not depend on that).
template <class T>
std::vector<T*> Cleny(TLesniMnozina* mnozina) {
    std::vector<T*> v;
    if (!mnozina) return v;
    for (TElement* e : mnozina->Members())
        if (T* p = JakoTrida<T>(e)) v.push_back(p);
    return v;
}

// Makes the member current by its label; false when the label makes no
// element current or another one (a repeated label).
bool VyberJmenem(TLesniMnozina& mnozina, TElement* clen, const std::string& stitek) {
    mnozina.SetJmenoAktualnihoPrvku(stitek);
    return mnozina.AktualniPrvek() == clen;
}

bool VyberPrvek(TLesniMnozina& mnozina, TElement* clen) {
    mnozina.SetAktualniPrvek(clen);
    return mnozina.AktualniPrvek() == clen;
}

class Pruchod {
public:
    Pruchod(TOddeleni& oddeleni, db::Table& chyby, const TMnozinaKontrol& mnozina, PametBehu& pamet)
        : k_{oddeleni, chyby, mnozina}, pole_(chyby), radky_(VyberRadky(mnozina)) {
        k_.pamet = &pamet;
        k_.poleChyb = &pole_;
    }

    void Oddeleni() {
        Spust(Uroven::Oddeleni, &k_.oddeleni);
        TDilecMN* dilce = k_.oddeleni.DilecMN();
        for (TDilec* dil : Cleny<TDilec>(dilce)) {
            if (!VyberJmenem(*dilce, dil, dil->GetDIL())) {
                Chyba999(0, " Dilec=nil.");
                continue;
            }
            k_.dilec = dil;
            Spust(Uroven::Dilec, dil);
            Dilec(*dil);
        }
    }

private:
    void Chyba999(int hloubka, std::string_view text) { k_.Zapis(999, hloubka, text); }

    // Every check of the level in the set, on the element.
    void Spust(Uroven uroven, TLesniPrvek* prvek) {
        k_.prvek = prvek;
        for (const Kontrola* r : radky_[static_cast<std::size_t>(uroven)]) Proved(*r, k_);
    }

    void Dilec(TDilec& dil) {
        TPorostMN* porosty = dil.PorostMNKdyzJe();
        for (TPorost* por : Cleny<TPorost>(porosty)) {
            if (!VyberJmenem(*porosty, por, por->GetPOR())) {
                Chyba999(1, " Porost=nil.");
                continue;
            }
            k_.porost = por;
            Spust(Uroven::Porost, por);
            Porost(*por);
        }
    }

    void Porost(TPorost& por) {
        TOstatniMN* ostatni = por.OstatniMNKdyzJe();
        for (TOstatni* o : Cleny<TOstatni>(ostatni)) {
            if (!VyberJmenem(*ostatni, o, std::to_string(o->GetOST()))) {
                Chyba999(2, " Ostatni pozemek=nil.");
                continue;
            }
            k_.pozemek = o;
            Spust(Uroven::Ostatni, o);
        }
        TJinyPozemekMN* jine = por.JinyPozemekMNKdyzJe();
        for (TJinyPozemek* j : Cleny<TJinyPozemek>(jine)) {
            if (!VyberPrvek(*jine, j)) {
                Chyba999(2, "Jiný pozemek=nil.");
                continue;
            }
            k_.pozemek = j;
            Spust(Uroven::JinyPozemek, j);
        }
        TBezlesiMN* bezlesi = por.BezlesiMNKdyzJe();
        for (TBezlesi* b : Cleny<TBezlesi>(bezlesi)) {
            if (!VyberPrvek(*bezlesi, b)) {
                Chyba999(2, " Bezlesi=nil.");
                continue;
            }
            k_.pozemek = b;
            Spust(Uroven::Bezlesi, b);
        }
        k_.pozemek = nullptr;
        TKategorie1MN* kategorie = por.Kategorie1MN();
        for (TKategorie1* kat : Cleny<TKategorie1>(kategorie)) {
            if (!VyberJmenem(*kategorie, kat, kat->KATEGORIE)) {
                Chyba999(2, " Kategorie=nil.");
                continue;
            }
            k_.kategorie = kat;
            Spust(Uroven::Kategorie, kat);
        }
        k_.kategorie = nullptr;
        TPorostniSkupinaMN* skupiny = por.PorostniSkupinaMNKdyzJe();
        for (TPorostniSkupina* psk : Cleny<TPorostniSkupina>(skupiny)) {
            if (!VyberJmenem(*skupiny, psk, psk->GetPSK())) {
                Chyba999(2, " PorostniSkupina=nil.");
                continue;
            }
            k_.skupina = psk;
            Spust(Uroven::PorostniSkupina, psk);
            Skupina(*psk);
        }
        k_.skupina = nullptr;
    }

    void Skupina(TPorostniSkupina& psk) {
        TEtazMN* etaze = psk.EtazMNKdyzJe();
        for (TEtaz* etaz : Cleny<TEtaz>(etaze)) {
            if (!VyberJmenem(*etaze, etaz, etaz->GetETAZ())) {
                Chyba999(3, " Etáž=nil.");
                continue;
            }
            k_.etaz = etaz;
            Spust(Uroven::Etaz, etaz);
            Etaz(*etaz);
        }
        k_.etaz = nullptr;
    }

    void Etaz(TEtaz& etaz) {
        TDrevinaMN* dreviny = etaz.DrevinaMNKdyzJe();
        for (TDrevina* dr : Cleny<TDrevina>(dreviny)) {
            const std::string zkratka = UpravKodNa3Znaky(dr->GetDR_ZKR());
            if (!VyberJmenem(*dreviny, dr, zkratka)) {
                Chyba999(4, " Dřevina=nil.\"" + dr->GetDR_ZKR() + "\"" + StitekPrvku(dr) + "\"");
                continue;
            }
            k_.drevina = dr;
            Spust(Uroven::Drevina, dr);
            Chranene(etaz, *dr);
            TPoskozeniMN* poskozeni = dr->PoskozeniMNKdyzJe();
            for (TPoskozeni* p : Cleny<TPoskozeni>(poskozeni)) {
                if (!VyberJmenem(*poskozeni, p, std::to_string(p->GetPOSKOZ_D()))) {
                    Chyba999(4, " Poskozeni=nil.");
                    continue;
                }
                k_.poskozeni = p;
                Spust(Uroven::Poskozeni, p);
            }
            k_.poskozeni = nullptr;
        }
        k_.drevina = nullptr;
        TZalesneniMN* zalesneni = etaz.ZalesneniMN();
        for (TZalesneni* z : Cleny<TZalesneni>(zalesneni)) {
            if (!VyberJmenem(*zalesneni, z, UpravKodNa3Znaky(z->GetZAL_DR()))) {
                Chyba999(4, " Zalesneni=nil.");
                continue;
            }
            k_.zalesneni = z;
            Spust(Uroven::Zalesneni, z);
        }
        k_.zalesneni = nullptr;
    }

    // The guarded checks of a species row, each under the text of its step.
    // An error shows the step and the storey; check 94 is then run once more
    // (guarded as well) and the rest of the block is skipped.
    void Chranene(TEtaz& etaz, TDrevina& dr) {
        k_.prvek = &dr;
        const auto poradi = PoradiKontrol(Uroven::DrevinaChranena);
        std::string krok;
        auto hlas = [&] { ui::message("Chyba " + krok + " ve skupině " + etaz.CeleOznaceni()); };
        try {
            for (std::size_t i = 0; i < poradi.size(); ++i) {
                krok = std::to_string(i + 1);
                SpustCislo(Uroven::DrevinaChranena, k_, poradi[i]);
            }
            krok = std::to_string(poradi.size() + 1);
        } catch (const std::exception&) {
            hlas();
            try {
                SpustCislo(Uroven::DrevinaChranena, k_, 94);
            } catch (const std::exception&) {
                hlas();
            }
        }
    }

    Kontext k_;
    PoleTabulkyChyb pole_;
    const RadkySady radky_;
};

}  // namespace

// Holds a read of every folder whose tables the hub has open, other than the
// error table's, while the checks run: their look-ups then take each
// folder's lock once instead of once per statement.  A run keeps the reads
// from one compartment to the next as long as its findings wait for their
// commit, so other programs' writes to those folders wait at most as long as
// their writes to the error table's folder.
struct CteniCiselnikuBehu {
    // Adds the folders of the tables the hub has open now that are not held yet.
    void Dopln(const tciselnik* hub, const db::Database* chyby) {
        if (!hub) return;
        for (int i = 0; i < PocetTabulekCiselniku; ++i) {
            const TTabulka& t = hub->NastavenaTabulka(static_cast<TabulkaCiselniku>(i));
            if (!t || !t->active()) continue;
            std::shared_ptr<db::Database> d = t->database();
            if (!d || (chyby && d->folder() == chyby->folder())) continue;
            if (std::find(slozky_.begin(), slozky_.end(), d) != slozky_.end()) continue;
            slozky_.push_back(d);
            try {
                cteni_.push_back(std::make_unique<db::ReadTransaction>(*d));
            } catch (const std::exception&) {
                // the look-ups lock the folder themselves
            }
        }
    }

private:
    std::vector<std::shared_ptr<db::Database>> slozky_;
    std::vector<std::unique_ptr<db::ReadTransaction>> cteni_;
};

void KontrolujOddeleni(TOddeleni& oddeleni, db::Table& chyby, const TMnozinaKontrol& mnozina) {
    // The reads end with the memory, before the call returns.
    PametBehu pamet;
    KontrolujOddeleni(oddeleni, chyby, mnozina, pamet);
}

void KontrolujOddeleni(TOddeleni& oddeleni, db::Table& chyby, const TMnozinaKontrol& mnozina, PametBehu& pamet) {
    // The driver's own copy of the set for the whole call.
    const TMnozinaKontrol kopie = mnozina;
    const tciselnik* hub = oddeleni.Ciselnik();
    if (pamet.ciselnik != hub) {
        pamet = PametBehu{};
        pamet.ciselnik = hub;
    }
    pamet.oddeleniBezRadku.reset();
    std::shared_ptr<db::Database> databaze = chyby.database();
    const bool vlastni = databaze && !databaze->inTransaction();
    if (vlastni) databaze->startTransaction();
    // The GIS table reader lives for this compartment.
    forest::tFerumNacti ferum;
    ctenarGisTabulek = &ferum;
    struct Konec {
        ~Konec() { ctenarGisTabulek = nullptr; }
    } konec;
    try {
        if (!pamet.cteniCiselniku) pamet.cteniCiselniku = std::make_shared<CteniCiselnikuBehu>();
        pamet.cteniCiselniku->Dopln(hub, databaze.get());
        Pruchod(oddeleni, chyby, kopie, pamet).Oddeleni();
    } catch (...) {
        // The rows written before the error stay.
        if (vlastni) databaze->commit();
        throw;
    }
    if (vlastni) databaze->commit();
}

}  // namespace brandel
