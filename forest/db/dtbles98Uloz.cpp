// Saving compartments into a generation-98 data set: the row writers and the
// two savers (whole, and the changes of a loaded compartment).
//
// A compartment is written in one transaction of the data folder, together
// with the ID counters its new rows take.  The writers show the messages the
// users know, but whatever fails rolls the whole compartment back, and the
// elements get back the IDs and designations they had.  After a save every
// element carries the RId and Vazba of its row (damages the species' RId as
// Vazba), so a later save of the same tree finds every row again.
#include <algorithm>
#include <cmath>
#include <optional>

#include "forest/base/LesniFunkce.h"
#include "forest/db/dtbles98.h"
#include "forest/db/dtbles98Sloupce.h"
#include "forest/model/Dreviny.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace txt = platform::text;
using gen98::Cele;
using gen98::Zapis;

bool& UkladatOdkorneno() {
    static bool odkorneno = false;
    return odkorneno;
}

namespace {

PrubehUkladani& prubehUkladani() {
    static PrubehUkladani hook;
    return hook;
}

// A failure whose message has been shown already.
struct Nahlaseno {};

bool nenulove(double x) { return std::fabs(x) >= 0.0005; }

std::string oznaceniPrvku(TElement* p) {
    if (auto* x = JakoTrida<TDilec>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TPorost>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TPorostniSkupina>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TEtaz>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TDrevina>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TBezlesi>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TJinyPozemek>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TOstatni>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TKategorie1>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TZvlSt>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TZalesneni>(p)) return x->CeleOznaceni();
    if (auto* x = JakoTrida<TPoskozeni>(p)) return x->CeleOznaceni();
    return p ? p->GetName() : std::string();
}

// The members of the set that are of the class and hold data, in set order.
template <class T>
std::vector<T*> radky(TLesniMnozina* mn) {
    std::vector<T*> v;
    if (!mn) return v;
    for (TElement* e : mn->Members())
        if (auto* p = JakoTrida<T>(e); p && !p->JeFantom()) v.push_back(p);
    return v;
}

// The members of the set that are of the class, hold data and may hold a
// change, in set order: the change mark (ZmenaPod) is asked first, so the
// many members of a compartment without a change are passed by at one look
// each.  Only the marked branches can answer the change walk (zmenen); the
// save marks no element outside the branch it is writing.
template <class T>
std::vector<T*> radkySeZmenou(TLesniMnozina* mn) {
    std::vector<T*> v;
    if (!mn) return v;
    for (TElement* e : mn->Members())
        if (auto* p = JakoTrida<T>(e); p && p->ZmenaPod() && !p->JeFantom()) v.push_back(p);
    return v;
}

// The stored members of a deleted twin, in set order.  The incremental save
// takes the twins as they are (the ...MNKdyzJe getters): an element without
// one has nothing deleted, and the save makes no empty twin just to read it.
template <class T>
std::vector<T*> smazane(TLesniMnozina* mn) {
    std::vector<T*> v;
    if (!mn) return v;
    for (TElement* e : mn->Members())
        if (auto* p = JakoTrida<T>(e); p && p->RId != -1) v.push_back(p);
    return v;
}

bool maRadky(TLesniMnozina* mn) { return mn && mn->MemberCount() > 0; }

}  // namespace

void NastavPrubehUkladani(PrubehUkladani hook) { prubehUkladani() = std::move(hook); }

namespace gen98 {

class Ukladani {
public:
    Ukladani(TOvr98& m, bool bezBarev) : m(m), bez(bezBarev) {}

    // Runs the body as one transaction of the data folder (see the file's
    // head); a body that writes nothing (`zapisuje` false) runs without one.
    template <class F>
    bool Transakce(TOddeleni& odd, bool zapisuje, F&& telo);

    void Cely(TOddeleni& odd);
    bool Zmeny(TOddeleni& odd);
    // Whether Zmeny has anything to write for the compartment.
    bool MaZmeny(TOddeleni& odd) { return odd.GetBylEditovan() || zmenen(odd); }

    // --- Row writers (the current row of the element's table)
    void ZapisODD(TOddeleni& o);
    void ZapisDIL(TDilec& d);
    void ZapisPOR(TPorost& p);
    void ZapisPSK(TPorostniSkupina& s);
    void ZapisETAZ(TEtaz& e);
    void ZapisDR(TDrevina& d, TEtaz& e, int k);
    void ZapisZAL(TZalesneni& z, TEtaz& e);
    void ZapisPOSKOZ(TPoskozeni& p);
    void ZapisPlosny(TLesniPlosnyNeporostniPrvek& p, db::Table& t, std::string_view cislo, const std::string& zprava);
    void ZapisKATEG(TKategorie1& k);
    void ZapisZvlSt(TZvlSt& z);

private:
    void prubeh(TObecnyLesniPrvek& prvek, const std::string& text) {
        if (prubehUkladani()) prubehUkladani()(prvek, text);
    }
    // Remembers the element's identity before the save changes it.
    void oznac(TObecnyLesniPrvek& p) {
        if (std::none_of(zpet_.begin(), zpet_.end(), [&](const Puvodni& x) { return x.p == &p; }))
            zpet_.push_back({&p, p.RId, p.Vazba, p.Puvodni_oznaceni});
    }
    void idZ(TObecnyLesniPrvek& p, db::Table& t) {
        oznac(p);
        ZkopirujIdAVazbu(p, t);
    }
    void oznaceni(TObecnyLesniPrvek& p, std::string text) {
        oznac(p);
        p.Puvodni_oznaceni = std::move(text);
    }
    void navrh(TDrevina& d, TEtaz& e, int k, db::Table& pohled, int druh);
    bool najdiKty(db::Table& pohled, const std::string& kod, int k);
    int poradiKodu(TDrevina& d, TEtaz& e);

    // Whole save of the parts.
    void NovyDilec(TDilec& d);
    void NovyPorost(TPorost& p);
    void NovaPSK(TPorostniSkupina& s);
    void NovaEtaz(TEtaz& e);
    void NovaDrevina(TDrevina& d, TEtaz& e);
    void NovePoskozeni(TPoskozeni& p, TDrevina& d);
    void NovyPlosny(TLesniPlosnyNeporostniPrvek& p);

    // Incremental save of the parts.
    void ZmenyPorostu(TPorost& p);
    void ZmenyPSK(TPorostniSkupina& s);
    void ZmenyEtaze(TEtaz& e);
    [[noreturn]] void nenalezen(TObecnyLesniPrvek& p, const char* tabulka);
    void smaz(const std::string& tabulka, std::int32_t id);
    void smazPodstrom(const char* uroven, std::int32_t id);
    void dvojce(TLesniMnozina* mn) {
        if (maRadky(mn)) dvojce_.push_back(mn);
    }
    // BylEditovanNeboNoveVytvorenRekurz or MaSmazanyRekurz, in one walk.
    bool zmenen(TObecnyLesniPrvek& p) { return zmenenPod(p, true); }
    static bool zmenenPod(TObecnyLesniPrvek& p, bool editace);

    void predpriprava();
    void obnovTabulky();

    struct Puvodni {
        TObecnyLesniPrvek* p;
        std::int32_t rid, vazba;
        std::string oznaceni;
    };

    TOvr98& m;
    bool bez;
    bool etazNova_ = false;  // the current storey's row is new in this save
    Sloupce98 sloupce;
    std::vector<Puvodni> zpet_;
    std::vector<fw::Weak<TLesniMnozina>> dvojce_;
};

// --- Row writers ---------------------------------------------------------------------------------

void Ukladani::ZapisODD(TOddeleni& o) {
    ZapisRadek(o, m.TB_ODD, sloupce.Plan(m.TB_ODD, o.classInfo()), bez);
    m.TB_ODD.post();
    oznaceni(o, std::to_string(o.GetODD()));
}

void Ukladani::ZapisDIL(TDilec& d) {
    ZapisRadek(d, m.TB_DL, sloupce.Plan(m.TB_DL, d.classInfo()), bez);
    m.TB_DL.post();
    oznaceni(d, d.GetDIL());
}

void Ukladani::ZapisPOR(TPorost& p) {
    db::Table& t = m.TB_Porost;
    const bool novy = t.state() == db::TableState::Insert;
    const auto& plan = m.VerzeProTremaly
                           ? sloupce.Plan(t, p.classInfo(), {"ZVL_STATUS", "KATEGORIE", "OLH"})
                           : sloupce.Plan(t, p.classInfo(), {"ZVL_STATUS", "KATEGORIE", "OLH", "ZONACE", "CISLO_ZONY"});
    ZapisRadek(p, t, plan, bez);
    const TZvlSt* prvni = p.ZvlStDlePoradi(0);
    Zapis(t, "ZVL_STATUS", db::Value(prvni ? BezMezer(prvni->GetZVL_STATUT()) : std::string()));
    Zapis(t, "KATEGORIE", db::Value(p.Kategorie1MN()->KATEGORIEint()));
    Zapis(t, "OLH", db::Value(CeleCisloZTextu(JenCislice(p.OLH()))));
    // Organisation levels: the first three rows; a deleted level clears its column.
    const auto urovne = radky<TOrg_Uroven>(p.Org_UrovenMN());
    const bool smazanaUroven = p.SmazanyOrg_UrovenMN()->MemberCount() > 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string sloupec = "ORG_UROVEN" + std::to_string(i + 1);
        if (i < urovne.size())
            Zapis(t, sloupec, db::Value(urovne[i]->ORG_UROVEN));
        else if (smazanaUroven)
            Zapis(t, sloupec, db::Value());
    }
    t.post();
    oznaceni(p, p.GetPOR());

    // The text lines: row i holds line i; rows beyond the last line go.  A
    // new stand has no rows yet.
    db::Table& pozn = m.TB_POR_POZN;
    TStringListElement* text = p.POR_TEXT();
    const auto pocet = static_cast<std::int64_t>(text->MemberCount());
    if (!novy) pozn.first();
    for (std::int64_t i = 0; i < pocet; ++i) {
        if (novy || pozn.eof()) {
            pozn.insert();
            pozn.field("VAZBA").setInteger(p.RId);
        } else {
            pozn.edit();
        }
        pozn.field("ID").setInteger(i);
        pozn.field("POZNAMKA").setString(text->GetValueAt(static_cast<int>(i)));
        if (!bez) ZapisBarvy(sloupce.Barvy(pozn, SkupinaBarev::TextPorostu), pozn, &p, nullptr);
        pozn.post();
        if (!novy) pozn.next();
    }
    if (novy) return;
    for (pozn.first(); !pozn.eof();) {
        if (Cele(pozn, "ID") >= pocet)
            pozn.deleteRecord();
        else
            pozn.next();
    }
}

void Ukladani::ZapisPSK(TPorostniSkupina& s) {
    db::Table& t = m.TB_SK;
    if (t.state() == db::TableState::Browse) t.edit();
    const bool nova = t.state() == db::TableState::Insert;
    const auto& plan = m.VerzeProDolmansko ? sloupce.Plan(t, s.classInfo(), {"LES_URAD", "TER_TYP", "PSK_P0"})
                                           : sloupce.Plan(t, s.classInfo(), {"LES_URAD", "TER_TYP", "PSK_P0", "TypManag"});
    ZapisRadek(s, t, plan, bez);
    Zapis(t, "LES_URAD", db::Value(s.LLES_URAD));
    Zapis(t, "TER_TYP", db::Value(JenCislice(s.TER_TYP)));
    Zapis(t, "PSK_P0", db::Value(ZaokrouhliNaRad(-2, s.Plocha0)));
    t.post();
    oznaceni(s, s.GetPSK());

    // The group's text: one row under the group (a new group has none yet).
    db::Table& pozn = m.TB_PS_POZN;
    if (!nova) pozn.first();
    if (nova || pozn.eof())
        m.NovyRadek(pozn);
    else
        pozn.edit();
    pozn.field("POZNAMKA").setString(s.PSK_TEXT);
    if (!bez) ZapisBarvy(sloupce.Barvy(pozn, SkupinaBarev::TextSkupiny), pozn, &s, nullptr);
    pozn.post();
}

void Ukladani::ZapisPlosny(TLesniPlosnyNeporostniPrvek& p, db::Table& t, std::string_view cislo,
                           const std::string& zprava) {
    try {
        const bool jp = JakoTrida<TJinyPozemek>(&p) != nullptr;
        const auto& plan = jp ? sloupce.Plan(t, p.classInfo(), {"LES_URAD", "DRUH_POZ"})
                              : sloupce.Plan(t, p.classInfo(), {"LES_URAD"});
        ZapisRadek(p, t, plan, bez);
        Zapis(t, "LES_URAD", db::Value(p.LLES_URAD));
        if (auto* j = JakoTrida<TJinyPozemek>(&p)) Zapis(t, "DRUH_POZ", db::Value(JenCislice(j->DRUH_POZ)));
        // The site colours: the kind's own attributes win.
        if (!bez) {
            if (JakoTrida<TBezlesi>(&p))
                ZapisBarvy(sloupce.Barvy(t, SkupinaBarev::StanovisteBezlesi), t, &p, nullptr);
            else if (jp)
                ZapisBarvy(sloupce.Barvy(t, SkupinaBarev::StanovisteJP), t, &p, nullptr);
        }
        t.post();
        oznaceni(p, p.GetPropertyValue(cislo));
    } catch (const std::exception&) {
        ui::message(zprava + oznaceniPrvku(&p));
        throw Nahlaseno{};
    }
}

void Ukladani::ZapisKATEG(TKategorie1& k) {
    try {
        ZapisRadek(k, m.TB_PREKRYV1, sloupce.Plan(m.TB_PREKRYV1, k.classInfo()), bez);
        m.TB_PREKRYV1.post();
        oznaceni(k, k.KATEGORIE);
    } catch (const std::exception&) {
        ui::message("Chyba při ukládání kategorie : " + k.CeleOznaceni());
        throw Nahlaseno{};
    }
}

void Ukladani::ZapisZvlSt(TZvlSt& z) {
    int krok = 1;
    try {
        db::Table& t = m.Tb_ZvlSt;
        ZapisRadek(z, t, sloupce.Plan(t, z.classInfo(), {"IZVL_STAT"}), bez);
        krok = 5;
        Zapis(t, "IZVL_STAT", db::Value(CeleCisloZTextu(JenCislice(z.GetZVL_STATUT()))));
        krok = 7;
        t.post();
        krok = 8;
        oznaceni(z, z.GetZVL_STATUT());
    } catch (const std::exception&) {
        ui::message("Chyba \"" + std::to_string(krok) + "\" při ukládání ZvlSt : " + z.CeleOznaceni());
        throw Nahlaseno{};
    }
}

void Ukladani::ZapisETAZ(TEtaz& e) {
    int ic = 1;
    try {
        db::Table& t = m.TB_ETAZ;
        if (t.state() == db::TableState::Browse) t.edit();
        etazNova_ = t.state() == db::TableState::Insert;
        ic = 2;
        const auto& plan = m.VerzeProTremaly ? sloupce.Plan(t, e.classInfo(), {"Rok_zjisteni_zasoby"})
                                             : sloupce.Plan(t, e.classInfo(), {"Rok_zjisteni_zasoby", "STR_VRS"});
        ZapisRadek(e, t, plan, bez);
        ic = 20;
        const std::int32_t rok = e.Rok_zjisteni_zasoby;
        if (rok > 1999)
            Zapis(t, "Rok_zjisteni_zasoby", db::Value(rok - 2000));
        else if (rok > 1000)
            Zapis(t, "Rok_zjisteni_zasoby", db::Value(rok - 1900));
        else if (rok > 0)
            Zapis(t, "Rok_zjisteni_zasoby", db::Value(rok));
        ic = 30;
        t.post();
        oznaceni(e, e.GetETAZ());

        // The cleaning proposal: one row "000" of kind 12.
        ic = 40;
        if (nenulove(e.PRO_P) || !txt::trim(e.PRO_NAL).empty() || e.PRO_POC != 0) {
            db::Table& vse = m.Tb_navrh1;
            bool nalezen = false;
            if (!etazNova_)
                for (vse.first(); !vse.eof(); vse.next())
                    if (txt::trim(vse.field("N_Zkratka_Dreviny").asString()) == "000" &&
                        Cele(vse, "N_Druh_Vykonu") == 12) {
                        nalezen = true;
                        break;
                    }
            ic = 45;
            if (nalezen)
                vse.edit();
            else
                m.NovyRadek(m.Tb_navrh1);
            vse.field("N_Zkratka_Dreviny").setString("000");
            vse.field("N_Druh_Vykonu").setInteger(12);
            vse.field("N_Plocha").setFloat(e.PRO_P);
            vse.field("N_Nalehavost").setString(txt::trim(e.PRO_NAL));
            vse.field("Pocet_Zasahu").setInteger(e.PRO_POC);
            if (!bez) ZapisBarvy(sloupce.Barvy(vse, SkupinaBarev::Prorezavka), vse, nullptr, &e);
            ic = 50;
            vse.post();
        } else {
            m.NastavRozsahy(m);
            if (!etazNova_ && !m.TB_Pror.isEmpty()) m.SmazProrezavkyEtaze();
        }
        ic = 55;
        m.NastavRozsahy(m);
        if (!nenulove(e.TV_P) && txt::trim(e.TV_NAL).empty() && e.TV_POC == 0 && !etazNova_ && !m.TB_NAVRH.isEmpty())
            m.SmazNavrhyEtaze();
        ic = 60;
        if (!nenulove(e.TO_P) && txt::trim(e.TO_NAL).empty() && BezMezer(e.TO_DUVOD).empty() &&
            BezMezer(e.TO_ZPUSOB).empty() && !etazNova_ && !m.TB_TEZOB.isEmpty())
            m.SmazTezbyEtaze();
        ic = 64;
    } catch (const std::exception&) {
        ui::message("Nemohu uložit etáž \"" + e.CeleOznaceni() + "\" do tabulky DB ic=" + std::to_string(ic));
        throw Nahlaseno{};
    }
}

// The position (from 1) of the species among the storey's rows of its code.
int Ukladani::poradiKodu(TDrevina& d, TEtaz& e) {
    const std::string kod = txt::trim(d.GetDR_ZKR());
    int k = 0;
    for (TDrevina* x : radky<TDrevina>(e.DrevinaMN())) {
        if (txt::trim(x->GetDR_ZKR()) == kod) ++k;
        if (x == &d) return k;
    }
    return std::max(k, 1);
}

bool Ukladani::najdiKty(db::Table& pohled, const std::string& kod, int k) {
    for (pohled.first(); !pohled.eof(); pohled.next())
        if (txt::trim(pohled.field("N_Zkratka_Dreviny").asString()) == kod && --k == 0) return true;
    return false;
}

// The thinning (11) or regeneration-felling (10) row of the species.
void Ukladani::navrh(TDrevina& d, TEtaz& e, int k, db::Table& pohled, int druh) {
    const bool tv = druh == 11;
    const std::string kod = txt::trim(d.GetDR_ZKR());
    const double plocha = tv ? e.TV_P : e.TO_P;
    const bool potreba = tv ? (nenulove(e.TV_P) || !txt::trim(e.TV_NAL).empty() || e.TV_POC != 0 || e.Etaz_TV() >= 1)
                            : (nenulove(e.TO_P) || !txt::trim(e.TO_NAL).empty());
    m.NastavRozsahy(m);
    // Under a storey written new in this save the rows of the code are those
    // of the species before this one: the k-th is not there yet.
    const bool nalezen = !etazNova_ && najdiKty(pohled, kod, k);
    if (!potreba) {
        if (nalezen) pohled.deleteRecord();
        return;
    }
    if (nalezen)
        pohled.edit();
    else if (tv)
        m.NovyRadek(m.TB_NAVRH);
    else
        m.NovyRadek(m.TB_TEZOB);

    // Of the species written in order, the first one takes the storey's area.
    bool& nositel = tv ? d.JedinaProTV_P : d.JedinaProTO_P;
    bool existuje = false;
    for (TDrevina* x : radky<TDrevina>(e.DrevinaMN()))
        if (tv ? x->JedinaProTV_P : x->JedinaProTO_P) existuje = true;
    double nPlocha = 0;
    if (existuje && nositel)
        nPlocha = plocha;
    else if (!existuje && plocha > 0.001) {
        nPlocha = plocha;
        nositel = true;
    }

    std::int32_t objem = tv ? d.TV : d.TO;
    std::int32_t objemHa = d.ObjemHaTV;
    std::string stav;
    if (UkladatOdkorneno()) {
        const int bezKury = ObjemBezKury(objem, d.GetDR_ZKR());
        stav = std::to_string(ObjemSKurou(bezKury, d.GetDR_ZKR()) - objem + 5);
        objem = bezKury;
        objemHa = ObjemBezKury(objemHa, d.GetDR_ZKR());
    }
    (tv ? d.TV_STAV_ZPRAC : d.TO_STAV_ZPRAC) = stav;

    if (!tv && !bez) {
        d.ZpZadTO = "1";
        if (BarvaJeModra(BarvaVlastnosti(&e, "TO_P_KEV"))) d.ZpZadTO = BarvaJeModra(BarvaVlastnosti(&d, "DR_TO")) ? "2" : "3";
    }
    pohled.field("N_Zkratka_Dreviny").setString(d.DR_ZKR());
    pohled.field("N_Druh_Vykonu").setInteger(druh);
    pohled.field("N_Plocha").setFloat(nPlocha);
    pohled.field("N_Objem").setInteger(objem);
    Zapis(pohled, "STAV_ZPRAC", db::Value(stav));
    if (tv) {
        pohled.field("N_Nalehavost").setString(txt::trim(e.TV_NAL));
        pohled.field("Pocet_Zasahu").setInteger(e.TV_POC);
        pohled.field("N_Procento").setInteger(d.N_ProcentoTV);
        pohled.field("N_ObjemHa").setInteger(objemHa);
        pohled.field("ZpZadTV").setString(d.ZpZadTV);
    } else {
        pohled.field("N_Nalehavost").setString(JenCislice(e.TO_NAL));
        pohled.field("ZpZadTV").setString(d.ZpZadTO);
        pohled.field("Duvod").setString(e.TO_DUVOD);
    }
    if (!bez) ZapisBarvy(sloupce.Barvy(pohled, tv ? SkupinaBarev::Probirka : SkupinaBarev::Tezba), pohled, &d, &e);
    pohled.post();
}

void Ukladani::ZapisDR(TDrevina& d, TEtaz& e, int k) {
    int krok = 0;
    try {
        db::Table& t = m.TB_DR;
        if (t.state() == db::TableState::Browse) t.edit();
        krok = 1;
        ZapisRadek(d, t, sloupce.Plan(t, d.classInfo(), {"DR_ZAS_HA", "DR_ZAS_CELK", "STAV_ZPRAC", "IMISE"}), bez);
        krok = 20;
        std::string imise = d.IMISE_Cteni();
        if (imise == "0/1") imise = "01";
        Zapis(t, "IMISE", db::Value(imise));
        krok = 30;
        if (UkladatOdkorneno()) {
            const int celkem = ObjemBezKury(d.ZasCel, d.GetDR_ZKR());
            d.DR_STAV_ZPRAC = std::to_string(ObjemSKurou(celkem, d.GetDR_ZKR()) - d.ZasCel + 5);
            Zapis(t, "DR_ZAS_CELK", db::Value(celkem));
            Zapis(t, "DR_ZAS_HA", db::Value(ObjemBezKury(d.ZasHa, d.GetDR_ZKR())));
        } else {
            d.DR_STAV_ZPRAC.clear();
            Zapis(t, "DR_ZAS_CELK", db::Value(d.ZasCel));
            Zapis(t, "DR_ZAS_HA", db::Value(d.ZasHa));
        }
        Zapis(t, "STAV_ZPRAC", db::Value(d.DR_STAV_ZPRAC.view()));
        krok = 40;
        t.post();
        oznaceni(d, d.GetDR_ZKR());
        krok = 50;
        navrh(d, e, k, m.TB_NAVRH, 11);
        krok = 80;
        navrh(d, e, k, m.TB_TEZOB, 10);
        krok = 103;
    } catch (const std::exception&) {
        ui::message(std::to_string(krok));
        throw Nahlaseno{};
    }
}

void Ukladani::ZapisZAL(TZalesneni& z, TEtaz& e) {
    std::string krok = "b10";
    try {
        db::Table& t = m.Tb_navrh1;
        if (t.state() == db::TableState::Browse) t.edit();
        const std::string druh = JenCislice(z.ZAL_DRUH);
        t.field("N_Druh_Vykonu").setInteger(CeleCisloZTextu(druh));
        t.field("N_Zkratka_Dreviny").setString(z.ZAL_DR());
        t.field("N_Plocha").setFloat(z.ZAL_P);
        t.field("N_Procento").setInteger(z.ZAL_DR_P);
        t.field("ZpZadTV").setString(std::to_string(z.ZpZadZal));
        if (!bez) ZapisBarvy(sloupce.Barvy(t, SkupinaBarev::Zalesneni), t, &z, &e, &krok);
        t.post();
        oznaceni(z, druh);
    } catch (const std::exception&) {
        if (krok != "b10") ui::message("Chyba při uložení barev zalesneni " + krok);
        ui::message("Chyba při ukládání zalesnění :" + z.CeleOznaceni());
        throw Nahlaseno{};
    }
}

void Ukladani::ZapisPOSKOZ(TPoskozeni& p) {
    ZapisRadek(p, m.Tb_Poskoz, sloupce.Plan(m.Tb_Poskoz, p.classInfo()), bez);
    m.Tb_Poskoz.post();
    oznaceni(p, std::to_string(p.GetPOSKOZ_D()));
}

// --- Whole save ------------------------------------------------------------------------------------

void Ukladani::NovePoskozeni(TPoskozeni& p, TDrevina& d) {
    oznac(p);
    p.RId = 0;
    p.Vazba = d.RId;
    m.Tb_Poskoz.insert();
    m.Tb_Poskoz.field("VAZBA").setInteger(d.RId);
    ZapisPOSKOZ(p);
}

void Ukladani::NovaDrevina(TDrevina& d, TEtaz& e) {
    m.NovyRadek(m.TB_DR);
    idZ(d, m.TB_DR);
    ZapisDR(d, e, poradiKodu(d, e));
    for (TPoskozeni* p : radky<TPoskozeni>(d.PoskozeniMN())) NovePoskozeni(*p, d);
}

void Ukladani::NovaEtaz(TEtaz& e) {
    m.NovyRadek(m.TB_ETAZ);
    idZ(e, m.TB_ETAZ);
    ZapisETAZ(e);
    e.DrevinaMN()->DopoctiPLOCHA_DREVINY();
    for (TDrevina* d : radky<TDrevina>(e.DrevinaMN())) NovaDrevina(*d, e);
    for (TZalesneni* z : radky<TZalesneni>(e.ZalesneniMN())) {
        m.NovyRadek(m.Tb_navrh1);
        idZ(*z, m.Tb_navrh1);
        ZapisZAL(*z, e);
    }
}

void Ukladani::NovaPSK(TPorostniSkupina& s) {
    m.NovyRadek(m.TB_SK);
    idZ(s, m.TB_SK);
    ZapisPSK(s);
    for (TEtaz* e : radky<TEtaz>(s.EtazMN())) NovaEtaz(*e);
}

void Ukladani::NovyPlosny(TLesniPlosnyNeporostniPrvek& p) {
    if (JakoTrida<TBezlesi>(&p)) {
        m.NovyRadek(m.Tb_BZL);
        idZ(p, m.Tb_BZL);
        ZapisPlosny(p, m.Tb_BZL, "BZL", "Chyba při ukládání bezlesí : ");
    } else if (JakoTrida<TJinyPozemek>(&p)) {
        m.NovyRadek(m.Tb_jine);
        idZ(p, m.Tb_jine);
        ZapisPlosny(p, m.Tb_jine, "JP", "Chyba při ukládání jiného pozemku : ");
    } else {
        m.NovyRadek(m.Tb_OST);
        idZ(p, m.Tb_OST);
        ZapisPlosny(p, m.Tb_OST, "OST", "Chyba při ukládání ostatní plochy : ");
    }
}

void Ukladani::NovyPorost(TPorost& p) {
    m.NovyRadek(m.TB_Porost);
    idZ(p, m.TB_Porost);
    ZapisPOR(p);
    for (TKategorie1* k : radky<TKategorie1>(p.Kategorie1MN())) {
        m.NovyRadek(m.TB_PREKRYV1);
        idZ(*k, m.TB_PREKRYV1);
        ZapisKATEG(*k);
    }
    for (TZvlSt* z : radky<TZvlSt>(p.ZvlStMN())) {
        m.NovyRadek(m.Tb_ZvlSt);
        idZ(*z, m.Tb_ZvlSt);
        ZapisZvlSt(*z);
    }
    for (TBezlesi* b : radky<TBezlesi>(p.BezlesiMN())) NovyPlosny(*b);
    for (TPorostniSkupina* s : radky<TPorostniSkupina>(p.PorostniSkupinaMN())) NovaPSK(*s);
    for (TJinyPozemek* j : radky<TJinyPozemek>(p.JinyPozemekMN())) NovyPlosny(*j);
    for (TOstatni* o : radky<TOstatni>(p.OstatniMN())) NovyPlosny(*o);
}

void Ukladani::NovyDilec(TDilec& d) {
    m.NovyRadek(m.TB_DL);
    idZ(d, m.TB_DL);
    ZapisDIL(d);
    for (TPorost* p : radky<TPorost>(d.PorostMN())) {
        prubeh(*p, "Pred uloz porost  " + p->CeleOznaceni());
        NovyPorost(*p);
    }
}

void Ukladani::Cely(TOddeleni& odd) {
    const std::string cislo = std::to_string(odd.GetODD());
    prubeh(odd, "Pred uloz polozky " + cislo);
    m.NovyRadek(m.TB_ODD);
    idZ(odd, m.TB_ODD);
    ZapisODD(odd);
    prubeh(odd, "Za uloz polozky " + cislo);
    for (TDilec* d : radky<TDilec>(odd.DilecMN())) {
        prubeh(*d, "Pred uloz dilec  " + cislo + d->GetDIL());
        NovyDilec(*d);
        prubeh(*d, "Za uloz dilec  " + cislo + d->GetDIL());
    }
}

// --- Incremental save ---------------------------------------------------------------------------------

// Whether the element or a forest member below it is edited or new (when
// `editace`; not looked for below a phantom), or holds deleted parts (not
// looked for at or below a new element).  The walk ends at the first such
// element, and passes by the branches without the change mark (ZmenaPod),
// where there is none.  An element's own deleted parts (a look-up per kind of
// twin set) are asked for after its members: the savers ask each element on
// the way down to a change, and the change below answers first.  Attribute
// sets hold only attributes, which neither test looks at.  The classes are
// told by the class chain (JakoTrida), not by run-time type information.
bool Ukladani::zmenenPod(TObecnyLesniPrvek& p, bool editace) {
    if (!p.ZmenaPod()) return false;
    const bool novy = p.BylNoveVytvoren();
    editace = editace && !p.JeFantom();
    if (editace && (novy || p.GetBylEditovan())) return true;
    if (novy) return false;
    if (&p.classInfo() != &TVlastnostiMN::staticClass())
        for (TElement* clen : p.Members())
            if (auto* x = JakoTrida<TObecnyLesniPrvek>(clen); x && zmenenPod(*x, editace)) return true;
    return p.MaSmazany();
}

void Ukladani::nenalezen(TObecnyLesniPrvek& p, const char* tabulka) {
    ui::message("Řádek " + oznaceniPrvku(&p) + " se v tabulce " + tabulka +
                " nepodařilo najít. Změny oddělení nebudou uloženy.");
    throw Nahlaseno{};
}

void Ukladani::smaz(const std::string& tabulka, std::int32_t id) {
    db::Query q(m.JmenoDatabaze(TOvr98::Databaze::Data));
    q.setSql("DELETE FROM \"" + tabulka + "\" WHERE ID = :id");
    q.setParam("id", db::Value(id));
    q.execSql();
}

// Deletes the rows below a stored row of the level ("POROST", "PS", "ETAZ",
// "DREVINA") whose ID is given, level by level from the bottom.
void Ukladani::smazPodstrom(const char* uroven, std::int32_t id) {
    const std::string u = uroven;
    db::Query q(m.JmenoDatabaze(TOvr98::Databaze::Data));
    auto prikaz = [&](const std::string& sql) {
        q.setSql(sql);
        q.setParam("id", db::Value(id));
        q.execSql();
    };
    if (u == "DREVINA") {
        prikaz("DELETE FROM \"POSKOZ\" WHERE VAZBA = :id");
        return;
    }
    const std::string skupiny = u == "POROST" ? "SELECT ID FROM \"PS\" WHERE VAZBA = :id" : "SELECT :id";
    const std::string etaze = u == "ETAZ" ? "SELECT :id" : "SELECT ID FROM \"ETAZ\" WHERE VAZBA IN (" + skupiny + ")";
    const std::string dreviny = "SELECT ID FROM \"DREVINA\" WHERE VAZBA IN (" + etaze + ")";
    prikaz("DELETE FROM \"POSKOZ\" WHERE VAZBA IN (" + dreviny + ")");
    prikaz("DELETE FROM \"DREVINA\" WHERE VAZBA IN (" + etaze + ")");
    prikaz("DELETE FROM \"NAVRH\" WHERE VAZBA IN (" + etaze + ")");
    if (u == "ETAZ") return;
    prikaz("DELETE FROM \"ETAZ\" WHERE VAZBA IN (" + skupiny + ")");
    prikaz("DELETE FROM \"PS_POZN\" WHERE VAZBA IN (" + skupiny + ")");
    if (u == "PS") return;
    prikaz("DELETE FROM \"PS\" WHERE VAZBA = :id");
    for (const char* t : {"POR_POZN", "PREKRYV", "BEZLESI", "JINE_POZ", "OST_POZ"})
        prikaz(std::string("DELETE FROM \"") + t + "\" WHERE VAZBA = :id");
    if (m.Tb_ZvlSt.active()) prikaz("DELETE FROM \"ZvlSt\" WHERE VAZBA = :id");
}

void Ukladani::ZmenyEtaze(TEtaz& e) {
    // Deleted afforestation rows and species (with their damages and the
    // proposal rows no live species of the code pairs with any more).
    TZalesneniMN* smazanaZalesneni = e.SmazanyZalesneniMNKdyzJe();
    for (TZalesneni* z : smazane<TZalesneni>(smazanaZalesneni)) smaz("NAVRH", z->RId);
    dvojce(smazanaZalesneni);
    TDrevinaMN* smazaneDreviny = e.SmazanyDrevinaMNKdyzJe();
    for (TDrevina* d : smazane<TDrevina>(smazaneDreviny)) {
        smazPodstrom("DREVINA", d->RId);
        smaz("DREVINA", d->RId);
        const std::string kod = txt::trim(d->GetDR_ZKR());
        int zive = 0;
        for (TDrevina* x : radky<TDrevina>(e.DrevinaMN()))
            if (txt::trim(x->GetDR_ZKR()) == kod) ++zive;
        for (db::Table* pohled : {&m.TB_NAVRH, &m.TB_TEZOB}) {
            m.NastavRozsahy(m);
            if (najdiKty(*pohled, kod, zive + 1)) pohled->deleteRecord();
        }
    }
    dvojce(smazaneDreviny);

    for (TZalesneni* z : radky<TZalesneni>(e.ZalesneniMN())) {
        if (z->BylNoveVytvoren()) {
            m.NovyRadek(m.Tb_navrh1);
            idZ(*z, m.Tb_navrh1);
            ZapisZAL(*z, e);
        } else if (z->GetBylEditovan()) {
            if (!m.NajdiRadekZalesneni(*z)) nenalezen(*z, "NAVRH.DB");
            ZapisZAL(*z, e);
        }
    }
    for (TDrevina* d : radky<TDrevina>(e.DrevinaMN())) {
        if (!zmenen(*d)) continue;
        // The steps passed, for the message of a failure, headed by the
        // species' full designation (taken only then: it does not change in
        // between).
        std::string stopa;
        auto zprava = [&] { return "caj" + d->CeleOznaceni() + "**" + stopa; };
        try {
            stopa += " 1";
            if (d->BylNoveVytvoren()) {
                stopa += " 2";
                m.NovyRadek(m.TB_DR);
                idZ(*d, m.TB_DR);
                stopa += " 5";
                ZapisDR(*d, e, poradiKodu(*d, e));
            } else {
                stopa += " 6";
                if (!m.NajdiRadekDreviny(*d)) nenalezen(*d, "DREVINA.DB");
                if (d->GetBylEditovan()) {
                    stopa += " 8";
                    ZapisDR(*d, e, poradiKodu(*d, e));
                }
            }
            stopa += " 9";
            TPoskozeniMN* smazanaPoskozeni = d->SmazanyPoskozeniMNKdyzJe();
            for (TPoskozeni* p : smazane<TPoskozeni>(smazanaPoskozeni)) {
                db::Query q(m.JmenoDatabaze(TOvr98::Databaze::Data));
                q.setSql("DELETE FROM \"POSKOZ\" WHERE VAZBA = :v AND Druh_poskozeni = :d");
                q.setParam("v", db::Value(d->RId));
                q.setParam("d", db::Value(CeleCisloZTextu(JenCislice(p->Puvodni_oznaceni))));
                q.execSql();
            }
            dvojce(smazanaPoskozeni);
            for (TPoskozeni* p : radky<TPoskozeni>(d->PoskozeniMN())) {
                if (p->BylNoveVytvoren()) {
                    stopa += " 10";
                    NovePoskozeni(*p, *d);
                } else if (p->GetBylEditovan()) {
                    stopa += " 15";
                    if (!m.NajdiRadekPoskozeni(*p)) nenalezen(*p, "POSKOZ.DB");
                    m.Tb_Poskoz.edit();
                    ZapisPOSKOZ(*p);
                }
            }
            stopa += " 20";
        } catch (const Nahlaseno&) {
            ui::message(zprava());
            throw;
        } catch (const std::exception& chyba) {
            ui::message(zprava() + " " + chyba.what());
            throw Nahlaseno{};
        }
    }
}

void Ukladani::ZmenyPSK(TPorostniSkupina& s) {
    TEtazMN* smazaneEtaze = s.SmazanyEtazMNKdyzJe();
    for (TEtaz* e : smazane<TEtaz>(smazaneEtaze)) {
        smazPodstrom("ETAZ", e->RId);
        smaz("ETAZ", e->RId);
    }
    dvojce(smazaneEtaze);
    for (TEtaz* e : radky<TEtaz>(s.EtazMN())) {
        if (!zmenen(*e)) continue;
        etazNova_ = false;
        if (e->BylNoveVytvoren()) {
            m.NovyRadek(m.TB_ETAZ);
            idZ(*e, m.TB_ETAZ);
            ZapisETAZ(*e);
            e->DrevinaMN()->DopoctiPLOCHA_DREVINY();
        } else {
            if (!m.NajdiRadekEtaze(*e)) nenalezen(*e, "ETAZ.DB");
            if (e->GetBylEditovan()) {
                m.TB_ETAZ.edit();
                ZapisETAZ(*e);
                // The species' proposal rows follow the storey.
                for (TDrevina* d : radky<TDrevina>(e->DrevinaMN())) d->SetBylEditovan(true);
            }
        }
        ZmenyEtaze(*e);
    }
}

void Ukladani::ZmenyPorostu(TPorost& p) {
    auto plosne = [&](auto* zive, auto* smazaneMn, db::Table& t, const char* tabulka, const char* cislo,
                      const char* zprava, auto najdi) {
        using T = std::remove_pointer_t<decltype(zive->Aktualni())>;
        for (T* x : smazane<T>(smazaneMn)) smaz(tabulka, x->RId);
        dvojce(smazaneMn);
        for (T* x : radky<T>(zive)) {
            if (x->BylNoveVytvoren()) {
                NovyPlosny(*x);
            } else if (zmenen(*x)) {
                if (!(m.*najdi)(*x)) nenalezen(*x, cislo);
                t.edit();
                ZapisPlosny(*x, t, cislo, zprava);
            }
        }
    };
    plosne(p.BezlesiMN(), p.SmazanyBezlesiMNKdyzJe(), m.Tb_BZL, "BEZLESI", "BZL", "Chyba při ukládání bezlesí : ",
           &TOvr98::NajdiRadekBZL);
    plosne(p.JinyPozemekMN(), p.SmazanyJinyPozemekMNKdyzJe(), m.Tb_jine, "JINE_POZ", "JP",
           "Chyba při ukládání jiného pozemku : ", &TOvr98::NajdiRadekJP);
    plosne(p.OstatniMN(), p.SmazanyOstatniMNKdyzJe(), m.Tb_OST, "OST_POZ", "OST", "Chyba při ukládání ostatní plochy : ",
           &TOvr98::NajdiRadekOST);

    TKategorie1MN* smazaneKategorie = p.SmazanyKategorie1MNKdyzJe();
    for (TKategorie1* k : smazane<TKategorie1>(smazaneKategorie)) smaz("PREKRYV", k->RId);
    dvojce(smazaneKategorie);
    for (TKategorie1* k : radky<TKategorie1>(p.Kategorie1MN())) {
        if (k->BylNoveVytvoren()) {
            m.NovyRadek(m.TB_PREKRYV1);
            idZ(*k, m.TB_PREKRYV1);
            ZapisKATEG(*k);
        } else if (k->GetBylEditovan()) {
            if (!m.NajdiRadekKategorie(*k)) nenalezen(*k, "PREKRYV.DB");
            m.TB_PREKRYV1.edit();
            ZapisKATEG(*k);
        }
    }

    auto prepisPorost = [&] {
        if (!m.NajdiRadekPorostu(p)) nenalezen(p, "POROST.DB");
        m.TB_Porost.edit();
        ZapisPOR(p);
    };
    TZvlStMN* smazaneZvlSt = p.SmazanyZvlStMNKdyzJe();
    TOrg_UrovenMN* smazaneUrovne = p.SmazanyOrg_UrovenMNKdyzJe();
    if (m.Tb_ZvlSt.active())
        for (TZvlSt* z : smazane<TZvlSt>(smazaneZvlSt)) {
            db::Query q(m.JmenoDatabaze(TOvr98::Databaze::Data));
            q.setSql("DELETE FROM \"ZvlSt\" WHERE VAZBA = :v AND ID = :id");
            q.setParam("v", db::Value(z->Vazba));
            q.setParam("id", db::Value(z->RId));
            q.execSql();
        }
    dvojce(smazaneZvlSt);
    dvojce(smazaneUrovne);
    // The stand row follows its first category, status and its levels.
    if (maRadky(smazaneKategorie) || maRadky(smazaneZvlSt) || maRadky(smazaneUrovne)) prepisPorost();
    for (TZvlSt* z : radky<TZvlSt>(p.ZvlStMN())) {
        if (z->BylNoveVytvoren()) {
            prepisPorost();
            m.NovyRadek(m.Tb_ZvlSt);
            idZ(*z, m.Tb_ZvlSt);
            ZapisZvlSt(*z);
        } else if (z->GetBylEditovan()) {
            if (!m.NajdiRadekZvlSt(*z)) nenalezen(*z, "ZvlSt.DB");
            prepisPorost();
            if (!m.NajdiRadekZvlSt(*z)) nenalezen(*z, "ZvlSt.DB");
            m.Tb_ZvlSt.edit();
            ZapisZvlSt(*z);
        }
    }

    TPorostniSkupinaMN* smazaneSkupiny = p.SmazanyPorostniSkupinaMNKdyzJe();
    for (TPorostniSkupina* s : smazane<TPorostniSkupina>(smazaneSkupiny)) {
        smazPodstrom("PS", s->RId);
        smaz("PS", s->RId);
    }
    dvojce(smazaneSkupiny);
    for (TPorostniSkupina* s : radky<TPorostniSkupina>(p.PorostniSkupinaMN())) {
        if (!zmenen(*s)) continue;
        if (s->BylNoveVytvoren()) {
            m.NovyRadek(m.TB_SK);
            idZ(*s, m.TB_SK);
        } else {
            if (!m.NajdiRadekPSK(*s)) nenalezen(*s, "PS.DB");
            m.TB_SK.edit();
        }
        ZapisPSK(*s);
        ZmenyPSK(*s);
    }
}

bool Ukladani::Zmeny(TOddeleni& odd) {
    if (odd.GetBylEditovan()) {
        m.TB_ODD.edit();
        ZapisODD(odd);
    }
    TDilecMN* smazaneDilce = odd.SmazanyDilecMNKdyzJe();
    for (TDilec* d : smazane<TDilec>(smazaneDilce)) {
        db::Query q(m.JmenoDatabaze(TOvr98::Databaze::Data));
        q.setSql("SELECT ID FROM \"POROST\" WHERE VAZBA = :v");
        q.setParam("v", db::Value(d->RId));
        q.open();
        std::vector<std::int32_t> porosty;
        for (q.first(); !q.eof(); q.next()) porosty.push_back(static_cast<std::int32_t>(q.field(0).asInteger()));
        for (std::int32_t por : porosty) {
            smazPodstrom("POROST", por);
            smaz("POROST", por);
        }
        smaz("DILEC", d->RId);
    }
    dvojce(smazaneDilce);
    for (TDilec* d : radkySeZmenou<TDilec>(odd.DilecMN())) {
        if (!zmenen(*d)) continue;
        if (d->BylNoveVytvoren()) {
            m.NovyRadek(m.TB_DL);
            idZ(*d, m.TB_DL);
            ZapisDIL(*d);
        } else {
            if (!m.NajdiRadekDilce(*d)) nenalezen(*d, "DILEC.DB");
            if (d->GetBylEditovan()) {
                m.TB_DL.edit();
                ZapisDIL(*d);
            }
        }
        TPorostMN* smazanePorosty = d->SmazanyPorostMNKdyzJe();
        for (TPorost* p : smazane<TPorost>(smazanePorosty)) {
            smazPodstrom("POROST", p->RId);
            smaz("POROST", p->RId);
        }
        dvojce(smazanePorosty);
        for (TPorost* p : radkySeZmenou<TPorost>(d->PorostMN())) {
            if (!zmenen(*p)) continue;
            if (p->BylNoveVytvoren()) {
                m.NovyRadek(m.TB_Porost);
                idZ(*p, m.TB_Porost);
                ZapisPOR(*p);
            } else {
                if (!m.NajdiRadekPorostu(*p)) nenalezen(*p, "POROST.DB");
                if (p->GetBylEditovan()) {
                    m.TB_Porost.edit();
                    ZapisPOR(*p);
                }
            }
            ZmenyPorostu(*p);
        }
    }
    return true;
}

// --- The transaction ------------------------------------------------------------------------------

// Upgrades the writers may need run before the transaction (they reopen the tables).
void Ukladani::predpriprava() {
    if (Ovr98Nastaveni().JenCteni) return;
    bool chybiBarvy = false;
    for (auto [t, pole] : {std::pair{&m.TB_ODD, "ODD_br"}, {&m.TB_DL, "DIL_br"}, {&m.TB_Porost, "POR_br"},
                           {&m.TB_SK, "PSK_br"}, {&m.TB_ETAZ, "ETAZ_br"}, {&m.TB_POR_POZN, "Poznamka_br"},
                           {&m.TB_PS_POZN, "Poznamka_br"}})
        if (t->active() && !t->hasField(pole)) chybiBarvy = true;
    if (chybiBarvy) m.PridejSloupceBarev();
    if (m.TB_ETAZ.active() && !m.TB_ETAZ.hasField("PROC_HS")) m.PridejPROC_HS();
    if (!m.Tb_ZvlSt.active()) {
        auto data = db::Database::open(m.JmenoDatabaze(TOvr98::Databaze::Data));
        if (!data->tableExists("ZvlSt")) m.VytvorZvlSt();
        m.Tb_ZvlSt.open();
    }
}

// After a rollback no cursor keeps a row of the undone writes in its buffer.
void Ukladani::obnovTabulky() {
    for (db::Table* t : {&m.TB_ODD, &m.TB_DL, &m.TB_Porost, &m.TB_SK, &m.TB_ETAZ, &m.TB_DR, &m.TB_NAVRH, &m.TB_TEZOB,
                         &m.TB_Pror, &m.TB_ZAL, &m.Tb_navrh1, &m.Tb_Poskoz, &m.TB_PREKRYV1, &m.Tb_ZvlSt,
                         &m.TB_POR_POZN, &m.TB_PS_POZN, &m.Tb_BZL, &m.Tb_jine, &m.Tb_OST, &m.TB_ID, &m.TB_LHC}) {
        if (!t->active()) continue;
        try {
            if (t->state() == db::TableState::Edit || t->state() == db::TableState::Insert) t->cancel();
            t->refresh();
        } catch (const std::exception&) {
        }
    }
}

template <class F>
bool Ukladani::Transakce(TOddeleni& odd, bool zapisuje, F&& telo) {
    // The database the data tables write through.
    std::shared_ptr<db::Database> data = m.TB_ODD.active() ? m.TB_ODD.database() : nullptr;
    if (!data) data = db::Database::open(m.JmenoDatabaze(TOvr98::Databaze::Data));
    // The saver's own proposal handling: the species and proposal rules stay
    // off while the compartment is written, and are back on every path.
    struct Pravidla {
        TOvr98& m;
        ~Pravidla() { m.PripojPravidlaUkladani(); }
    };
    try {
        predpriprava();
    } catch (const std::exception& chyba) {
        ui::message(chyba.what());
        return false;
    }
    bool ok = false;
    {
        Pravidla pravidla{m};
        m.OdpojPravidlaUkladani();
        // A compartment with nothing to write only reads: it takes no
        // transaction, whose commit would sync the folder's files for nothing.
        std::optional<db::Transaction> tx;
        if (zapisuje) tx.emplace(*data);
        // The counters the new rows take are written once, before the commit.
        OdlozeneCitace citace(m.TB_ID);
        try {
            telo();
            citace.Zapis();
            if (tx) tx->commit();
            ok = true;
        } catch (const Nahlaseno&) {
        } catch (const std::exception& chyba) {
            ui::message(chyba.what());
        }
        if (!ok && tx) {
            try {
                tx->rollback();
            } catch (const std::exception&) {
            }
        }
    }
    if (!ok) {
        obnovTabulky();
        for (auto it = zpet_.rbegin(); it != zpet_.rend(); ++it) {
            it->p->RId = it->rid;
            it->p->Vazba = it->vazba;
            it->p->Puvodni_oznaceni = it->oznaceni;
        }
        return false;
    }
    // The deleted rows are gone from the tables: their twins are emptied.
    for (auto& mn : dvojce_)
        if (TLesniMnozina* x = mn.get()) x->FreeAll();
    // The rows match the tree now: the next save of the changes looks only
    // at what is still edited or is changed from here on.
    odd.ZapomenUlozeneZmeny();
    prubeh(odd, "Koncim UlozOddeleni_DB98 " + std::to_string(odd.GetODD()));
    return true;
}

}  // namespace gen98

bool UlozOddeleni_DB98(TOddeleni& oddeleni, TOvr98& modul, bool BezBarev) {
    gen98::Ukladani u(modul, BezBarev);
    if (prubehUkladani()) prubehUkladani()(oddeleni, "V UlozOddeleni_DB98 " + std::to_string(oddeleni.GetODD()));
    return u.Transakce(oddeleni, true, [&] { u.Cely(oddeleni); });
}

bool UlozZmeny_DB98(TOddeleni& oddeleni, TOvr98& modul, bool BezBarev) {
    if (oddeleni.RId == -1) return UlozOddeleni_DB98(oddeleni, modul, BezBarev);
    gen98::Ukladani u(modul, BezBarev);
    bool nalezen = true;
    const bool ok = u.Transakce(oddeleni, u.MaZmeny(oddeleni), [&] {
        if (!modul.NajdiRadekOddeleni(oddeleni)) {
            nalezen = false;
            ui::message(" Nepodařilo se mi nastavit oddělení " + std::to_string(oddeleni.GetODD()) +
                        " pravděpodobně není vyplněna vazba v tabulce ODDELENI.DB. Změny nebudou uloženy.");
            throw Nahlaseno{};
        }
        u.Zmeny(oddeleni);
    });
    return ok && nalezen;
}

}  // namespace forest
