// Loading compartments from a generation-98 data set.  The tables of the data
// module are linked parent to child, so each child table shows the rows of
// its parent's current row; the loader walks them depth first, making one
// element per row.  A duplicate or faulty row is reported and skipped; an
// error in a species, afforestation, damage, land, category or status row is
// reported with the element's designation and the loading goes on.
#include <algorithm>

#include "forest/base/LesniFunkce.h"
#include "forest/base/Lescisel.h"
#include "forest/db/PravidlaTabulek.h"
#include "forest/db/dtbles98.h"
#include "forest/db/dtbles98Interni.h"
#include "forest/model/Dreviny.h"
#include "forest/model/E_LesOddUpravy.h"
#include "platform/db/query.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace txt = platform::text;
using gen98::Cele;
using gen98::Realne;
using gen98::Text;

namespace gen98 {

namespace {

// Text of the row's ID for messages; empty when the table has no such column.
std::string idText(db::Table& t) { return t.hasField("ID") ? Text(t, "ID") : std::string(); }

// "<parent><value><text>vazba=<VAZBA>  id=<ID>"
void duplicita(const std::string& rodic, const std::string& hodnota, std::string_view text, const std::string& vazba,
               const std::string& id) {
    ui::message(rodic + hodnota + std::string(text) + "vazba=" + vazba + "  id=" + id);
}
// Takes VAZBA and ID from the table's current row. The form above serves rows that were copied out
// earlier, when the cursor no longer stands on them.
void duplicita(const std::string& rodic, const std::string& hodnota, std::string_view text, db::Table& t) {
    duplicita(rodic, hodnota, text, Text(t, "VAZBA"), idText(t));
}


// The volume stored without bark back to the volume with bark: the total
// takes the rounding rest kept in the mark, the per-hectare value is only
// converted.
int celkovyObjemSKurou(int ulozeny, int znacka, std::string_view zkratka) {
    // A mark of 5 means no rest: mark 7 takes 2 off the converted total and mark 3 adds 2.
    return ObjemSKurou(ulozeny, zkratka) - znacka + 5;
}

}  // namespace

// An old forest-office code (100000 to 199999) with a six-digit cadastral
// code becomes the district of the cadastral unit's municipality + 200000.
void PrevedStaryUrad(TLesniPlosnyPrvek& p, TOvr98& m) {
    // Both bounds count as inside. A code outside its range, such as a cadastral code of 0, leaves
    // the office as it was read, so the cadastral code must be in the element before this is
    // called.
    if (p.LLES_URAD < 100000 || p.LLES_URAD > 199999 || p.KU_KOD < 100000 || p.KU_KOD > 999999) return;
    try {
        p.LLES_URAD = ORPKatastru(p.KU_KOD, m.TbKU6, m.TbObce6);
    } catch (const std::exception&) {
        // When the lookup fails the old code is not kept; the office becomes 0.
        p.LLES_URAD = 0;
    }
}

// The name is compared by address, not by its characters, so callers must pass string literals
// that outlive the loader. The same text at another address simply takes a second slot. A missing
// column is remembered too, with its negative index, so it is not searched for again.
int Nacitani::Pole(const db::Table& t, const char* jmeno) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    const std::uint64_t klic = (reinterpret_cast<std::uintptr_t>(&t) ^ reinterpret_cast<std::uintptr_t>(jmeno) * k) * k;
    // The top eight bits of the product pick the starting slot, 0 to 255, and a collision moves on
    // to the next one, wrapping at the end. The loop has no end condition: it relies on free slots
    // being left.
    for (std::size_t i = (klic >> 56) % kPoloh;; i = (i + 1) % kPoloh) {
        PolohaPole& p = polohy[i];
        if (p.jmeno == jmeno && p.t == &t) return p.pole;
        if (p.jmeno) continue;
        // A free slot: the column is new; the table is kept three quarters empty at most.
        if (pocetPoloh >= kPoloh * 3 / 4) return t.fieldIndex(jmeno);
        // Reached only while fewer than 192 of the 256 slots are taken. Beyond that, new columns
        // are looked up directly and not stored, which keeps free slots for the probing above to
        // stop at.
        ++pocetPoloh;
        p = {&t, jmeno, t.fieldIndex(jmeno)};
        return p.pole;
    }
}

const db::Value& Nacitani::Hodnota(const db::Table& t, const char* jmeno) {
    // One shared null stands for a missing column, so callers get a valid reference either way.
    static const db::Value nic;
    const int i = Pole(t, jmeno);
    return i < 0 ? nic : t.value(i);
}

std::string Nacitani::TextPole(const db::Table& t, const char* jmeno) {
    const int i = Pole(t, jmeno);
    // The column's declared type goes along with the value, since the text form depends on both.
    return i < 0 ? std::string() : Text(t.value(i), t.fieldDefs()[static_cast<std::size_t>(i)].type);
}

void Nacitani::IdAVazba(TObecnyLesniPrvek& p, const db::Table& t) {
    p.RId = static_cast<std::int32_t>(CelePole(t, "ID"));
    p.Vazba = static_cast<std::int32_t>(CelePole(t, "VAZBA"));
}

void Nacitani::NactiStanoviste(TLesniPlosnyPrvek& p, db::Table& t) {
    // LT, SLT, PLT and the protection columns come with the row's plan; the
    // kind's own site attributes take the same colours.
    if (bezBarev) return;
    if (JakoTrida<TBezlesi>(&p))
        CtiBarvy(sloupce.Barvy(t, SkupinaBarev::StanovisteBezlesi), t, nullptr, &p, nullptr);
    else if (JakoTrida<TJinyPozemek>(&p))
        CtiBarvy(sloupce.Barvy(t, SkupinaBarev::StanovisteJP), t, nullptr, &p, nullptr);
}

// Non-stocked land, other land, remaining areas: the office code is read
// as stored into LLES_URAD (never through the cadastre mode).
void Nacitani::NactiPlosny(TLesniPlosnyNeporostniPrvek& p, db::Table& t, const char* cislo) {
    // The office is set by hand after the planned columns, and its conversion comes last because
    // it works with the cadastral code the element holds by then.
    IdAVazba(p, t);
    p.Puvodni_oznaceni = TextPole(t, cislo);
    CtiRadek(p, t, sloupce.Plan(t, p.classInfo(), {"LES_URAD"}), bezBarev);
    p.LLES_URAD = static_cast<std::int32_t>(CelePole(t, "LES_URAD"));
    PrevedStaryUrad(p, m);
    NactiStanoviste(p, t);
}

// The kind of a proposal row as the kind views' ranges see it: a number; a
// null or a text falls in no range.
namespace {
// On false the output is left untouched, so callers give it a starting value.
bool druhNavrhu(const db::Value& v, double& druh) {
    switch (v.kind()) {
        case db::Value::Kind::Integer: druh = static_cast<double>(v.integer()); return true;
        case db::Value::Kind::Float: druh = v.real(); return true;
        default: return false;
    }
}
}  // namespace

void Nacitani::NactiNavrhy() {
    // The lists point into rows that are about to be overwritten, so they are emptied first. With
    // the table closed they stay empty, and the storey counts as having no proposals.
    prorezavky.clear();
    tenkovani.clear();
    tezby.clear();
    zalesneni.clear();
    db::Table& t = m.Tb_navrh1;
    if (!t.active()) return;
    const auto sloupcu = static_cast<std::size_t>(t.fieldCount());
    std::size_t n = 0;
    for (t.first(); !t.eof(); t.next(), ++n) {
        // The outer list only grows. After a storey with five rows, one with two reuses the first
        // two buffers, and n keeps the three stale ones out of the sorting below.
        if (n == navrhy.size()) navrhy.emplace_back();
        // Copied over the previous storey's values, which keep their buffers.
        const db::Value* hodnoty = t.currentValues();
        navrhy[n].assign(hodnoty, hodnoty + sloupcu);
    }
    const int pole = Pole(t, "N_Druh_vykonu");
    if (pole < 0) return;
    const auto kde = static_cast<std::size_t>(pole);
    // Pointers to the rows are taken only now, when all rows are in: growing the outer list during
    // the reading could have moved them.
    for (std::size_t i = 0; i < n; ++i) {
        double druh = 0;
        if (!druhNavrhu(navrhy[i][kde], druh)) continue;
        if (druh == 12)
            prorezavky.push_back(&navrhy[i]);
        else if (druh == 11)
            tenkovani.push_back(&navrhy[i]);
        else if (druh == 10)
            tezby.push_back(&navrhy[i]);
        else if (druh >= 0 && druh <= 7)
            zalesneni.push_back(&navrhy[i]);
    }
    // The afforestation view orders by kind first (the rows came by ID).
    std::stable_sort(zalesneni.begin(), zalesneni.end(), [kde](const auto* a, const auto* b) {
        double x = 0, y = 0;
        druhNavrhu((*a)[kde], x);
        druhNavrhu((*b)[kde], y);
        return x < y;
    });
}

namespace {

// Reads a copied proposal row by column name. The copy holds the values in the table's column
// order, so the positions found by Pole fit it, whatever row the cursor has moved to since.
struct RadekNavrhu {
    const std::vector<db::Value>* r;
    const db::Table* t;
    Nacitani* n;
    const db::Value& operator[](const char* pole) const {
        static const db::Value nic;
        const int i = n->Pole(*t, pole);
        return i < 0 ? nic : (*r)[static_cast<std::size_t>(i)];
    }
    std::string text(const char* pole) const {
        const int i = n->Pole(*t, pole);
        return i < 0 ? std::string() : Text((*r)[static_cast<std::size_t>(i)], t->fieldDefs()[static_cast<std::size_t>(i)].type);
    }
};

// The k-th row (from 1) of the kind whose trimmed species code is the code.
const std::vector<db::Value>* ktyRadek(Nacitani& n, const db::Table& t, const Nacitani::Radky& radky,
                                       const std::string& kod, int k) {
    // Without the species column no row can be matched, and the result is the same null as for a
    // species that has no proposal.
    const int i = n.Pole(t, "N_Zkratka_Dreviny");
    if (i < 0) return nullptr;
    for (const auto* r : radky) {
        const db::Value& v = (*r)[static_cast<std::size_t>(i)];
        // The counter goes down only on a matching code: for rows SM, BK, SM and k = 2 the third
        // row is returned. The code passed in must be trimmed already.
        if (txt::trim(v.textPtr() ? *v.textPtr() : v.text()) == kod && --k == 0) return r;
    }
    return nullptr;
}

}  // namespace

// Fills one species from its own row and from the thinning and felling proposals of its storey, so
// NactiNavrhy must have run for that storey. k tells which of several rows with the same species
// code this is. Errors end here as messages; the species stays in the storey with what it received
// before the failure.
void Nacitani::NactiDR(TDrevina& d, TEtaz& e, int k) {
    // The designation as it is before the row is read, made only for a message.
    auto oznaceni = [&d, zkratka = d.GetDR_ZKR()] {
        TEtaz* etaz = d.OwnerEtaz();
        return (etaz ? etaz->CeleOznaceni() : std::string()) + " Drev: " + zkratka;
    };
    try {
        // Lives to the end of the try block, so it is in force for the row as well as for both
        // proposals.
        PozastaveniBezKury sKurou;
        db::Table& t = m.TB_DR;
        IdAVazba(d, t);
        d.Puvodni_oznaceni = TextPole(t, "DR_ZKR");
        CtiRadek(d, t, sloupce.Plan(t, d.classInfo()), bezBarev);
        // The digits of the processing state are the mark. With 0 both volumes stay as stored;
        // otherwise they are converted, the total with the mark's correction and the per-hectare
        // figure without it.
        if (const int znacka = CeleCisloZTextu(JenCislice(d.DR_STAV_ZPRAC)); znacka != 0) {
            d.ZasCel = celkovyObjemSKurou(d.ZasCel, znacka, d.GetDR_ZKR());
            d.ZasHa = ObjemSKurou(d.ZasHa, d.GetDR_ZKR());
        }
        // Taken after the row has been read, so the proposals are matched by the species code the
        // element now has.
        const std::string kod = txt::trim(d.GetDR_ZKR());
        // With no thinning proposal in the storey, the values that came with the species row stay.
        // With some, the proposals decide, and a species missing among them gets zeros.
        if (!tenkovani.empty()) {
            try {
                const auto* radek = ktyRadek(*this, m.Tb_navrh1, tenkovani, kod, k);
                if (radek) {
                    const RadekNavrhu r{radek, &m.Tb_navrh1, this};
                    d.TV = static_cast<std::int32_t>(Cele(r["N_Objem"]));
                    d.N_ProcentoTV = static_cast<std::int32_t>(Cele(r["N_Procento"]));
                    d.ObjemHaTV = static_cast<std::int32_t>(Cele(r["N_ObjemHa"]));
                    d.ZpZadTV = r.text("ZpZadTV");
                    d.TV_STAV_ZPRAC = r.text("STAV_ZPRAC");
                    if (const int znacka = CeleCisloZTextu(JenCislice(d.TV_STAV_ZPRAC)); znacka != 0) {
                        d.TV = celkovyObjemSKurou(d.TV, znacka, d.GetDR_ZKR());
                        d.ObjemHaTV = ObjemSKurou(d.ObjemHaTV, d.GetDR_ZKR());
                    }
                    // An area of up to 0.001 counts as none here; the felling below uses the same
                    // threshold.
                    d.JedinaProTV_P = Realne(r["N_Plocha"]) > 0.001;
                    if (!bezBarev)
                        CtiBarvy(sloupce.Barvy(m.Tb_navrh1, SkupinaBarev::Probirka), m.Tb_navrh1, radek, &d, nullptr);
                } else {
                    d.TV = d.N_ProcentoTV = d.ObjemHaTV = 0;
                    d.ZpZadTV.clear();
                    d.TV_STAV_ZPRAC.clear();
                }
            } catch (const std::exception&) {
                ui::message("Chyba při načítání těžby výchovné : " + oznaceni());
            }
        }
        // Felling values are cleared before the search, unlike those of thinning. A species
        // without a felling row, or a storey without felling, therefore ends with zeros and empty
        // texts.
        d.TO = 0;
        d.ZpZadTO.clear();
        d.TO_STAV_ZPRAC.clear();
        d.DR_TVYB = 0;
        d.JedinaProTO_P = false;
        if (!tezby.empty()) {
            try {
                const auto* radek = ktyRadek(*this, m.Tb_navrh1, tezby, kod, k);
                // Once a storey has felling rows, each of its species is expected to have one. A
                // gap is reported, and the cleared values stay.
                if (!radek) {
                    ui::message(oznaceni() + " chybí v TO dřevina. Zruš TO a navrhni jej znovu.");
                } else {
                    const RadekNavrhu r{radek, &m.Tb_navrh1, this};
                    d.TO = static_cast<std::int32_t>(Cele(r["N_Objem"]));
                    // Thinning and felling rows lie in the same table, so this column keeps its
                    // thinning name for felling as well.
                    d.ZpZadTO = r.text("ZpZadTV");
                    d.TO_STAV_ZPRAC = r.text("STAV_ZPRAC");
                    if (const int znacka = CeleCisloZTextu(JenCislice(d.TO_STAV_ZPRAC)); znacka != 0)
                        d.TO = celkovyObjemSKurou(d.TO, znacka, d.GetDR_ZKR());
                    d.JedinaProTO_P = Realne(r["N_Plocha"]) > 0.001;
                    if (!bezBarev) {
                        CtiBarvy(sloupce.Barvy(m.Tb_navrh1, SkupinaBarev::Tezba), m.Tb_navrh1, radek, &d, nullptr);
                        const std::string zp = txt::trim(d.ZpZadTO);
                        // Code 2 colours both the storey's felling area and the species' felling;
                        // code 3 colours only the storey's. The storey's properties are made sure
                        // of before the colour is set on them.
                        if (zp == "2" || zp == "3") {
                            ZajistiVlastnosti(&e);
                            NastavBarvuVlastnosti(&e, "TO_P_KEV", clAqua);
                        }
                        if (zp == "2") NastavBarvuVlastnosti(&d, "DR_TO", clAqua);
                    }
                }
            } catch (const std::exception&) {
                ui::message("Chyba při načítání těžby obnovní : " + oznaceni());
            }
        }
    } catch (const std::exception&) {
        ui::message("Chyba při načítání dřeviny : " + oznaceni());
    }
}

// Reads the storey's own row, then its proposals. The lists filled here are used afterwards by
// NactiEtaze for afforestation and by NactiDR for the species, so this has to come before both.
void Nacitani::NactiETAZ(TEtaz& e) {
    db::Table& t = m.TB_ETAZ;
    IdAVazba(e, t);
    e.Puvodni_oznaceni = TextPole(t, "ETAZ");
    if (m.VerzeProTremaly)
        CtiRadek(e, t, sloupce.Plan(t, e.classInfo(), {"Rok_zjisteni_zasoby"}), bezBarev);
    else
        CtiRadek(e, t, sloupce.Plan(t, e.classInfo(), {"Rok_zjisteni_zasoby", "STR_VRS"}), bezBarev);
    auto rok = static_cast<std::int32_t>(CelePole(t, "Rok_zjisteni_zasoby"));
    // Two-digit years get a century: 49 becomes 2049, 50 becomes 1950 and 99 becomes 1999. A year
    // lifted from 0 to 49 is then past the second test, and a full year such as 2005 passes both
    // unchanged.
    if (rok < 50) rok += 2000;
    if (rok >= 50 && rok <= 99) rok += 1900;
    e.Rok_zjisteni_zasoby = rok;

    // The storey's area proposals: the first row of each kind.
    NactiNavrhy();
    db::Table& navrh = m.Tb_navrh1;
    // Sets one kind's storey values from the first row of its list, or clears them when the list
    // is empty. The count and the reason are pointers because not every kind has them; null skips
    // that value.
    auto prvni = [&](const Radky& radky, double& plocha, fw::CompactString& nal, std::int32_t* pocet, fw::CompactString* duvod,
                     SkupinaBarev barvy) {
        if (radky.empty()) {
            plocha = 0;
            nal.clear();
            if (pocet) *pocet = 0;
            if (duvod) duvod->clear();
            return;
        }
        const RadekNavrhu r{radky.front(), &navrh, this};
        plocha = Realne(r["N_Plocha"]);
        nal = r.text("N_Nalehavost");
        if (pocet) *pocet = static_cast<std::int32_t>(Cele(r["Pocet_Zasahu"]));
        if (duvod) *duvod = r.text("Duvod");
        if (!bezBarev) CtiBarvy(sloupce.Barvy(navrh, barvy), navrh, radky.front(), nullptr, &e);
    };
    // Cleaning and thinning take a number of interventions, felling a reason instead.
    prvni(prorezavky, e.PRO_P, e.PRO_NAL, &e.PRO_POC, nullptr, SkupinaBarev::Prorezavka);
    prvni(tenkovani, e.TV_P, e.TV_NAL, &e.TV_POC, nullptr, SkupinaBarev::Probirka);
    prvni(tezby, e.TO_P, e.TO_NAL, nullptr, &e.TO_DUVOD, SkupinaBarev::Tezba);
}

void Nacitani::NactiZAL(TZalesneni& z, TEtaz& e, const std::vector<db::Value>& radek) {
    db::Table& t = m.Tb_navrh1;
    const RadekNavrhu r{&radek, &t, this};
    // Names the step being done, so that the message can tell where a row failed. CtiBarvy gets
    // its address as well.
    std::string krok = "a1";
    try {
        z.RId = static_cast<std::int32_t>(Cele(r["ID"]));
        z.Vazba = static_cast<std::int32_t>(Cele(r["VAZBA"]));
        krok = "a2";
        z.ZAL_DRUH = r.text("N_Druh_Vykonu");
        // The original designation of an afforestation is its kind, although the element was
        // created under the species code.
        z.Puvodni_oznaceni = z.ZAL_DRUH;
        krok = "a3";
        z.ZAL_P = Realne(r["N_Plocha"]);
        krok = "a4";
        z.SetZAL_DR(r.text("N_Zkratka_Dreviny"));
        krok = "a5";
        z.ZAL_DR_P = static_cast<std::int32_t>(Cele(r["N_Procento"]));
        krok = "a6";
        z.ZpZadZal = CeleCisloZTextu(JenCislice(r.text("ZpZadTV")));
        if (!bezBarev) CtiBarvy(sloupce.Barvy(t, SkupinaBarev::Zalesneni), t, &radek, &z, &e, &krok);
    } catch (const std::exception&) {
        ui::message("Chyba při načítání zalesnění : " + krok);
        ui::message("Chyba při načítání zalesnění : " + z.CeleOznaceni());
    }
}

// Makes the storeys of the group's current row, with their afforestations, species and damage. For
// each child a new element is asked for and then the current one fetched; null means the
// designation is already taken, and the row is reported and skipped.
void Nacitani::NactiEtaze(TPorostniSkupina& s) {
    db::Table& t = m.TB_ETAZ;
    for (t.first(); !t.eof(); t.next()) {
        // The hook is optional. It runs for each storey before that storey's proposals are read.
        if (m.NastavRozsahy) m.NastavRozsahy(m);
        const std::string oznaceni = TextPole(t, "ETAZ");
        s.EtazMN()->NovyPrvek(oznaceni);
        TEtaz* e = s.EtazMN()->Etaz();
        if (!e) {
            duplicita(s.CeleOznaceni(), oznaceni, " vyskytuje se duplicitní označení etáže.", t);
            continue;
        }
        NactiETAZ(*e);

        for (const auto* radek : zalesneni) {
            const RadekNavrhu r{radek, &m.Tb_navrh1, this};
            const std::string zkratka = r.text("N_Zkratka_Dreviny");
            e->ZalesneniMN()->NovyPrvek(zkratka);
            TZalesneni* z = e->ZalesneniMN()->Zalesneni();
            if (!z) {
                // The proposal cursor has already run through its rows, so the link and the ID
                // come from the copied row.
                duplicita(e->CeleOznaceni(), zkratka, " vyskytuje se duplicitní drevina k zalesnění.", r.text("VAZBA"),
                          r.text("ID"));
                continue;
            }
            NactiZAL(*z, *e, *radek);
        }

        // The species codes of the storey's rows so far: the k-th row of a
        // code takes the k-th proposal row of that code.
        std::vector<std::string> kody;
        TDrevinaMN* dreviny = e->DrevinaMN();
        for (m.TB_DR.first(); !m.TB_DR.eof(); m.TB_DR.next()) {
            const std::string text = TextPole(m.TB_DR, "DR_ZKR");
            // The code is noted before the duplicate test, so a row skipped below still counts.
            // For SM, BK, SM the values of k are 1, 1 and 2, and the second SM takes the second SM
            // proposal.
            kody.push_back(txt::trim(text));
            const std::string kod = UpravKodNa3Znaky(text);
            const int k = static_cast<int>(std::count(kody.begin(), kody.end(), kody.back()));
            std::string jmeno;
            // A species may be entered under another name, which comes back in jmeno. Whether the
            // row's share is exactly 100 is passed in for that decision.
            TDrevina* d = DrevinaRadku(*dreviny, kod, CelePole(m.TB_DR, "PROC_SOUS") == 100, jmeno);
            if (!d) {
                duplicita(e->CeleOznaceni(), text, " vyskytuje se duplicitní drevina.", m.TB_DR);
                continue;
            }
            NactiDR(*d, *e, std::max(k, 1));
            // Set after the row is read, so that the name chosen by DrevinaRadku stands over
            // whatever the reading gave the element.
            if (!jmeno.empty()) d->SetName(jmeno);

            for (m.Tb_Poskoz.first(); !m.Tb_Poskoz.eof(); m.Tb_Poskoz.next()) {
                const auto druh = CelePole(m.Tb_Poskoz, "Druh_poskozeni");
                // A row with both kind and degree 0 carries no damage. Kind 0 with a degree above
                // 0 is still loaded.
                if (druh == 0 && CelePole(m.Tb_Poskoz, "Stupen_poskozeni") == 0) continue;
                const std::string stitek = std::to_string(druh);
                d->PoskozeniMN()->NovyPrvek(stitek);
                TPoskozeni* p = d->PoskozeniMN()->Poskozeni();
                if (!p) {
                    duplicita(d->CeleOznaceni(), stitek, " vyskytuje se duplicitní označení poškození.", m.Tb_Poskoz);
                    continue;
                }
                try {
                    CtiRadek(*p, m.Tb_Poskoz, sloupce.Plan(m.Tb_Poskoz, p->classInfo()), bezBarev);
                    // Damage keeps only the link from its row; its own ID is set to 0 after the
                    // planned columns, so it does not matter what they put there.
                    p->RId = 0;
                    p->Vazba = static_cast<std::int32_t>(CelePole(m.Tb_Poskoz, "VAZBA"));
                    p->Puvodni_oznaceni = std::to_string(p->GetPOSKOZ_D());
                } catch (const std::exception&) {
                    ui::message("Chyba při načítání poškození : " + p->CeleOznaceni());
                }
            }
        }
        // Adding species moves the current one along; this puts it back on the first.
        if (dreviny->MemberCount() > 0) dreviny->SetAktualniPrvek(dreviny->Member(0));
    }
}

void Nacitani::NactiPSK(TPorostniSkupina& s) {
    db::Table& t = m.TB_SK;
    IdAVazba(s, t);
    s.Puvodni_oznaceni = TextPole(t, "PSK");
    // The listed columns are handled outside the plan. LES_URAD and TER_TYP are set just below.
    const auto& plan = m.VerzeProDolmansko ? sloupce.Plan(t, s.classInfo(), {"LES_URAD", "TER_TYP"})
                                           : sloupce.Plan(t, s.classInfo(), {"LES_URAD", "TER_TYP", "TypManag"});
    CtiRadek(s, t, plan, bezBarev);
    s.LLES_URAD = static_cast<std::int32_t>(CelePole(t, "LES_URAD"));
    PrevedStaryUrad(s, m);
    const std::string terTyp = TextPole(t, "TER_TYP");
    // A terrain type of "0", with or without spaces around it, is held as empty; other texts stay
    // exactly as stored.
    s.TER_TYP = BezMezer(terTyp) == "0" ? std::string() : terTyp;
    NactiStanoviste(s, t);
    m.TB_PS_POZN.first();
    // Only the first note row is taken for a group, while a stand gathers a line from each of its
    // rows.
    if (!m.TB_PS_POZN.eof()) {
        s.PSK_TEXT = TextPole(m.TB_PS_POZN, "POZNAMKA");
        if (!bezBarev) CtiBarvy(sloupce.Barvy(m.TB_PS_POZN, SkupinaBarev::TextSkupiny), m.TB_PS_POZN, nullptr, &s, nullptr);
    }
}

void Nacitani::NactiPOR(TPorost& p) {
    db::Table& t = m.TB_Porost;
    IdAVazba(p, t);
    p.Puvodni_oznaceni = TextPole(t, "POR");
    const auto& plan = m.VerzeProTremaly ? sloupce.Plan(t, p.classInfo())
                                         : sloupce.Plan(t, p.classInfo(), {"ZONACE", "CISLO_ZONY"});
    CtiRadek(p, t, plan, bezBarev);
    // Looks at the statuses present once the stand's row has been read. A single one is marked as
    // coming from the stand, before NactiZvlSt adds those that have rows of their own.
    TZvlStMN* statuty = p.ZvlStMN();
    if (statuty->MemberCount() == 1) {
        if (auto* z = JakoTrida<TZvlSt>(statuty->Member(0))) z->Z_Porostu = true;
    } else if (statuty->MemberCount() >= 2) {
        ui::message(" V porostu " + p.CeleOznaceni() + " už jsou zvláštní statuty.");
    }
    const auto o1 = CelePole(t, "ORG_UROVEN1"), o2 = CelePole(t, "ORG_UROVEN2"), o3 = CelePole(t, "ORG_UROVEN3");
    auto uroven = [&](std::int64_t hodnota) {
        const std::string text = std::to_string(hodnota);
        p.Org_UrovenMN()->NovyPrvek(text);
        if (TOrg_Uroven* u = p.Org_UrovenMN()->Org_Uroven()) {
            u->ORG_UROVEN = static_cast<std::int32_t>(hodnota);
            u->Puvodni_oznaceni = text;
        }
    };
    // The first level is made even when it is 0 if the second has a value, which keeps the second
    // in second place: 0, 5, 0 gives the elements 0 and 5.
    if (o1 > 0 || o2 > 0) uroven(o1);
    if (o2 > 0) uroven(o2);
    if (o3 > 0) uroven(o3);
}

// Merges the status rows with the status the stand's own column may have created in NactiPOR, so
// that one code does not end up as two elements.
void Nacitani::NactiZvlSt(TPorost& p) {
    db::Table& t = m.Tb_ZvlSt;
    TZvlStMN* statuty = p.ZvlStMN();
    try {
        for (t.first(); !t.eof(); t.next()) {
            const std::string kod = TextPole(t, "ZVL_STATUT");
            statuty->NovyPrvek(kod);
            TZvlSt* z = statuty->ZvlSt();
            if (!z) {
                // The code is already there, so the existing element becomes the current one. If
                // it still counts as newly made, this row fills it; otherwise the row is a
                // duplicate and is reported.
                statuty->SetJmenoAktualnihoPrvku(kod);
                z = statuty->ZvlSt();
                if (z && !z->BylNoveVytvoren()) {
                    ui::message(p.CeleOznaceni() + " vyskytuje se duplicitní označení násobného zvl. statutu \"" + kod +
                                "\" vazba=" + TextPole(t, "VAZBA") + "  id=" + TextPole(t, "ID"));
                    continue;
                }
                if (!z) continue;
            }
            try {
                IdAVazba(*z, t);
                CtiRadek(*z, t, sloupce.Plan(t, z->classInfo(), {"IZVL_STAT"}), bezBarev);
                z->Puvodni_oznaceni = kod;
            } catch (const std::exception&) {
                ui::message("Chyba při načítání ZvlSt : " + z->CeleOznaceni());
            }
        }
        // The stand's column named a status no row holds: the first row's
        // status takes its place.
        if (statuty->MemberCount() > 1) {
            auto* prvni = JakoTrida<TZvlSt>(statuty->Member(0));
            auto* druhy = JakoTrida<TZvlSt>(statuty->Member(1));
            // For example, the column gave 5 and the rows hold 7 and 9: the first element is still
            // unfilled, so 7 is renamed to 5 and the unfilled one is freed, leaving 5 and 9. Stand
            // and status are marked as edited because they now differ from the stored rows.
            if (prvni && druhy && prvni->BylNoveVytvoren()) {
                druhy->SetZVL_STATUT(prvni->GetZVL_STATUT());
                p.SetBylEditovan(true);
                druhy->SetBylEditovan(true);
                statuty->FreeElement(prvni);
            }
        }
    } catch (const std::exception&) {
        // a failure here leaves the statuses read so far
    }
    // Outside the try block, so the statuses are sorted even after a failed read.
    statuty->SeradDleCisloZvlStInduktDopredu();
}

// Builds one stand from the current row and then its child tables in turn. Errors in categories,
// non-stocked land, other land and remaining areas are reported per row. Those in the stand's own
// row, its groups or its storeys are not caught here and end the loading of the compartment.
void Nacitani::NactiPorost(TDilec& dil) {
    db::Table& t = m.TB_Porost;
    const std::string por = TextPole(t, "POR");
    dil.PorostMN()->NovyPrvek(por);
    TPorost* p = dil.PorostMN()->Porost();
    if (!p) {
        duplicita(dil.CeleOznaceni(), por, " vyskytuje se duplicitní označení porostu.", t);
        return;
    }
    NactiPOR(*p);

    // Stand text: one row per line.
    db::Table& pozn = m.TB_POR_POZN;
    pozn.first();
    // The colours come from the first text row, so they are read once before the loop goes through
    // the lines.
    if (!pozn.eof() && !bezBarev) CtiBarvy(sloupce.Barvy(pozn, SkupinaBarev::TextPorostu), pozn, nullptr, p, nullptr);
    for (; !pozn.eof(); pozn.next()) p->POR_TEXT()->NextValue(TextPole(pozn, "POZNAMKA"));

    for (m.TB_PREKRYV1.first(); !m.TB_PREKRYV1.eof(); m.TB_PREKRYV1.next()) {
        const std::string ktg = TextPole(m.TB_PREKRYV1, "KTG_Str");
        p->Kategorie1MN()->NovyPrvek(ktg);
        TKategorie1* k = p->Kategorie1MN()->Kategorie1();
        if (!k) {
            duplicita(p->CeleOznaceni(), ktg, " vyskytuje se duplicitní označení kategorie v překryvu.", m.TB_PREKRYV1);
            continue;
        }
        try {
            IdAVazba(*k, m.TB_PREKRYV1);
            CtiRadek(*k, m.TB_PREKRYV1, sloupce.Plan(m.TB_PREKRYV1, k->classInfo()), true);
            k->Puvodni_oznaceni = ktg;
        } catch (const std::exception&) {
            ui::message("Chyba při načítání kategorie : " + k->CeleOznaceni());
        }
    }

    // The status table may be closed in some data sets, hence the test before it is walked.
    if (m.Tb_ZvlSt.active()) NactiZvlSt(*p);

    for (m.Tb_BZL.first(); !m.Tb_BZL.eof(); m.Tb_BZL.next()) {
        const auto cislo = CelePole(m.Tb_BZL, "BZL");
        if (cislo == 0) {
            ui::message(p->CeleOznaceni() + " vyskytuje se chybné označení bezlesi.");
            continue;
        }
        TBezlesiMN* mn = p->BezlesiMN();
        std::string stitek = std::to_string(cislo);
        mn->NovyPrvek(stitek);
        // A taken number gets the next letter: 3, 3a, 3b ...
        for (char pismeno = 'a'; !mn->Bezlesi() && pismeno <= 'z'; ++pismeno) {
            stitek = std::to_string(cislo) + pismeno;
            mn->NovyPrvek(stitek);
        }
        TBezlesi* b = mn->Bezlesi();
        if (!b) continue;
        const std::string jmeno = b->GetName();
        try {
            NactiPlosny(*b, m.Tb_BZL, "BZL");
        } catch (const std::exception&) {
            ui::message("Chyba při načítání bezlesí : " + b->CeleOznaceni());
        }
        // The row holds only the bare number, so the lettered name is put back after reading.
        // Without this, 3a could lose its letter.
        b->SetName(jmeno);
    }

    for (m.TB_SK.first(); !m.TB_SK.eof(); m.TB_SK.next()) {
        const std::string psk = TextPole(m.TB_SK, "PSK");
        p->PorostniSkupinaMN()->NovyPrvek(psk);
        TPorostniSkupina* s = p->PorostniSkupinaMN()->PorostniSkupina();
        if (!s) {
            duplicita(p->CeleOznaceni(), psk, " vyskytuje se duplicitní označení porostní skupiny.", m.TB_SK);
            continue;
        }
        NactiPSK(*s);
        NactiEtaze(*s);
    }

    for (m.Tb_jine.first(); !m.Tb_jine.eof(); m.Tb_jine.next()) {
        // Other land and remaining areas are created without a duplicate message, so several rows
        // with the same designation can stand side by side.
        p->JinyPozemekMN()->NovyPrvekVzdy(TextPole(m.Tb_jine, "JP"));
        TJinyPozemek* j = p->JinyPozemekMN()->JinyPozemek();
        if (!j) continue;
        try {
            NactiPlosny(*j, m.Tb_jine, "JP");
        } catch (const std::exception&) {
            ui::message("Chyba při načítání jiného pozemku : " + j->CeleOznaceni());
        }
    }
    for (m.Tb_OST.first(); !m.Tb_OST.eof(); m.Tb_OST.next()) {
        p->OstatniMN()->NovyPrvekVzdy(TextPole(m.Tb_OST, "OST"));
        TOstatni* o = p->OstatniMN()->Ostatni();
        if (!o) continue;
        try {
            NactiPlosny(*o, m.Tb_OST, "OST");
        } catch (const std::exception&) {
            ui::message("Chyba při načítání ostatní plochy : " + o->CeleOznaceni());
        }
    }
}

// Builds the compartment TB_ODD stands on and then moves to the next row, so repeated calls go
// through the data set until null marks its end. After an exception the cursor has not moved on.
std::unique_ptr<TOddeleni> Nacitani::NactiOddeleni() {
    db::Table& t = m.TB_ODD;
    if (!t.active() || t.eof()) return nullptr;
    // The compartment's rows read against one state of the data set, its
    // lock taken once; the linked tables read ahead, since the walk visits
    // every row of every parent.
    db::ReadTransaction cteni(*t.database());
    // Switches reading ahead off again on every way out, exceptions included. Being declared after
    // the transaction, it is destroyed first, so the tables are reset while the transaction still
    // holds.
    struct CteniDopredu {
        std::vector<db::Table*> tabulky;
        explicit CteniDopredu(std::vector<db::Table*> t) : tabulky(std::move(t)) {
            for (db::Table* x : tabulky) x->setReadAhead(true);
        }
        ~CteniDopredu() {
            for (db::Table* x : tabulky) x->setReadAhead(false);
        }
    } dopredu({&m.TB_DL, &m.TB_Porost, &m.TB_SK, &m.TB_POR_POZN, &m.TB_PREKRYV1, &m.Tb_ZvlSt, &m.Tb_BZL, &m.Tb_jine,
               &m.Tb_OST, &m.TB_PS_POZN, &m.TB_ETAZ, &m.TB_DR, &m.Tb_navrh1, &m.Tb_Poskoz});
    auto odd = std::make_unique<TOddeleniMoje>();
    IdAVazba(*odd, t);
    CtiRadek(*odd, t, sloupce.Plan(t, odd->classInfo()), bezBarev);
    odd->Puvodni_oznaceni = std::to_string(odd->GetODD());

    for (m.TB_DL.first(); !m.TB_DL.eof(); m.TB_DL.next()) {
        // Parts are created without a duplicate test, and the new one is used at once. The stand
        // loop below then shows this part's rows, since the stand table follows the current part.
        const std::string oznaceni = TextPole(m.TB_DL, "DIL");
        odd->DilecMN()->NovyPrvekVzdy(oznaceni);
        TDilec* dil = odd->Dilec();
        IdAVazba(*dil, m.TB_DL);
        CtiRadek(*dil, m.TB_DL, sloupce.Plan(m.TB_DL, dil->classInfo()), bezBarev);
        dil->Puvodni_oznaceni = oznaceni;
        for (m.TB_Porost.first(); !m.TB_Porost.eof(); m.TB_Porost.next()) NactiPorost(*dil);
    }
    // The parts' cursor goes back to the compartment's first part.  The
    // stands follow it at their next use, as a detail without handlers
    // does; moving them here would read the batch of stands read ahead
    // from that part on a second time.
    m.TB_DL.first();
    odd->NastavAktualniNaPrvni();
    // Runs over the finished tree, after all stands have been read, and clears the zero protection
    // codes stand by stand.
    for (TElement* d : odd->DilecMN()->Members())
        if (auto* dil = JakoTrida<TDilec>(d))
            for (TElement* p : dil->PorostMN()->Members())
                if (auto* por = JakoTrida<TPorost>(p)) por->SmazNuloveKodyOchrany();
    t.next();
    return odd;
}

}  // namespace gen98

std::unique_ptr<TOddeleni> NactiOddeleni_DB98(TOvr98& modul, bool BezBarev) {
    // The field states of the many elements stay compact until first used.
    TVlastnostiMN::Zkratka zkratka;
    // A fresh loader for each compartment, so the column positions remembered in it do not outlast
    // a change of the tables between calls.
    gen98::Nacitani n{modul, BezBarev};
    return n.NactiOddeleni();
}

std::unique_ptr<TOddeleni> NactiOddeleniDleJmena_DB98(std::string_view jmeno, TOvr98& modul, bool BezBarev) {
    // The loader takes whatever row TB_ODD stands on, so this relies on the search leaving the
    // cursor on the named compartment.
    if (!modul.JeOddeleniVLHC(jmeno)) return nullptr;
    return NactiOddeleni_DB98(modul, BezBarev);
}

void NactiPoradiSkupin(std::string_view cestaTabulky, TOddeleni& oddeleni) {
    // A table name cannot be bound as a parameter, so the path is quoted into the statement with
    // its apostrophes doubled; the compartment and part are bound.
    const std::string tabulka = "'" + ZdvojApostrofy(cestaTabulky) + "'";
    for (TElement* prvek : oddeleni.DilecMN()->Members()) {
        auto* dil = JakoTrida<TDilec>(prvek);
        if (!dil) continue;
        db::Query q;
        auto dotaz = [&](const char* sloupec) {
            q.setSql("SELECT SKUPINA FROM " + tabulka + " WHERE ODDELENI = :odd AND " + sloupec +
                     " = :dil ORDER BY SKUPINA");
            q.setParam("odd", db::Value(oddeleni.GetODD()));
            q.setParam("dil", db::Value(dil->GetDIL()));
            q.open();
        };
        // The part is looked for in the POROST column first, and in DILEC only when that finds
        // nothing. Both tries use the same query object.
        dotaz("POROST");
        if (q.isEmpty()) dotaz("DILEC");
        std::vector<std::string> seznamy;
        // The lists are gathered before any merging, so the groups are not changed while the query
        // is still being walked. They are applied in the order of their text.
        for (q.first(); !q.eof(); q.next()) seznamy.push_back(q.field(0).asString());
        for (const std::string& s : seznamy) SlucSkupinyDleSeznamu(*dil, s, false);
    }
}

}  // namespace forest
