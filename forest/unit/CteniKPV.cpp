/*
 * Rebuilds one compartment tree from database rows held in memory. Oddeleni runs one query per
 * table, and Tabulka files the rows under a key string made of the parent's column texts. The
 * Nacti functions then walk down from dil, extending that key level by level and asking the next
 * table for its Deti. Clen finds or makes the element for a row and Vypln copies columns into its
 * properties by name. NacitacKPV runs this for a TLesniCelek: IdentifikujCelek must have stored
 * LHC_KOD_ID before the list or the first compartment is asked for.
 */
#include "forest/unit/CteniKPV.h"

#include <cmath>
#include <map>
#include <memory>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/PrikazOra.h"
#include "forest/db/SpOraKPV.h"
#include "forest/db/UVybBase.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "framework/TypInfo.h"
#include "platform/db/server.h"
#include "platform/db/value.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;

namespace {

// A value as the text a property takes: whole numbers without decimals,
// dates "d.m.yyyy", null empty.
std::string textHodnoty(const db::Value& v) {
    if (v.isNull()) return {};
    if (v.isNumber()) {
        const double d = v.real();
        // 12.0 becomes "12", while 12.5 keeps the value's own text. Below 1e15 a double still
        // holds whole numbers exactly and the cast cannot overflow.
        if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        return v.text();
    }
    if (v.kind() == db::Value::Kind::Text) return v.text();
    // The first ten characters are the date part, so a time of day is dropped: "2001-05-07
    // 10:30:00" becomes "7.5.2001". Text that is not an ISO date is passed on as it is.
    if (auto d = db::parseIsoDate(v.text().substr(0, 10))) return platform::text::dateToText(*d);
    return v.text();
}

// The rows of one table for a compartment, filed by the designation of
// their parent.
class Tabulka {
public:
    // All rows of the unit's compartment; `klic` names the parent's columns.
    Tabulka(db::ServerSession& sezeni, const char* tabulka, std::int64_t lhcId, std::int32_t odd,
            std::vector<const char*> klic)
        : klic_(std::move(klic)) {
        db::ServerQuery q(sezeni);
        // A table name cannot be a bound parameter, so it is joined into the text; Oddeleni passes
        // literals for it.
        q.setSql(std::string("SELECT * FROM ") + tabulka + " WHERE LHC_ID = :i AND ODD = :o");
        q.setParam("i", db::Value(lhcId));
        q.setParam("o", db::Value(static_cast<std::int64_t>(odd)));
        q.open();
        // Names are kept in upper case, so the columns given to Hodnota, Text and Klic must be
        // upper case to match.
        for (const auto& f : q.fieldDefs()) pole_.push_back(db::upperName(f.name));
        for (q.first(); !q.eof(); q.next()) {
            std::vector<db::Value> radek;
            for (std::size_t i = 0; i < pole_.size(); ++i) radek.push_back(q.value(static_cast<int>(i)));
            radky_.push_back(std::move(radek));
            // Klic reads through radky_, so the row must be stored before this. Without key
            // columns, as for T_DIL, the key is the empty string and all rows land under it.
            podle_[Klic(radky_.size() - 1, klic_)].push_back(radky_.size() - 1);
        }
        q.close();
    }

    // The rows under the parent's designation, in the order the server gave them.
    const std::vector<std::size_t>& Deti(const std::string& klic) const {
        // Shared empty vector: an unknown key still returns a valid reference and the caller's
        // loop does nothing.
        static const std::vector<std::size_t> zadne;
        auto it = podle_.find(klic);
        return it == podle_.end() ? zadne : it->second;
    }
    const db::Value& Hodnota(std::size_t radek, std::string_view sloupec) const {
        // Stands for a column the table does not have, which therefore acts like a null.
        static const db::Value null;
        for (std::size_t i = 0; i < pole_.size(); ++i)
            if (pole_[i] == sloupec) return radky_[radek][i];
        return null;
    }
    std::string Text(std::size_t radek, std::string_view sloupec) const {
        return textHodnoty(Hodnota(radek, sloupec));
    }
    // The designation of a row in these columns.
    std::string Klic(std::size_t radek, const std::vector<const char*>& sloupce) const {
        std::string k;
        // The separator follows the last part too. Without it DIL "A1" with POR "" and DIL "A"
        // with POR "1" would share the key "A1". Code that joins keys by hand must add it the same
        // way.
        for (const char* s : sloupce) k += Text(radek, s) + '\x1f';
        return k;
    }

private:
    std::vector<const char*> klic_;
    std::vector<std::string> pole_;
    std::vector<std::vector<db::Value>> radky_;
    // Positions in radky_ rather than pointers, since radky_ reallocates as it grows.
    std::map<std::string, std::vector<std::size_t>> podle_;
};

// Column and the property it goes into.
struct Sloupec {
    const char* sloupec;
    const char* vlastnost;
};

// Sets the properties from the row's columns; a null goes into a text
// property as empty and into a number as 0.
void Vypln(TElement& prvek, const Tabulka& t, std::size_t radek, std::initializer_list<Sloupec> sloupce) {
    // Properties are set in list order, and a column may feed two of them, as ETAZ does in
    // NactiEtaz.
    for (const auto& s : sloupce) {
        const db::Value& v = t.Hodnota(radek, s.sloupec);
        std::string text = textHodnoty(v);
        if (v.isNull()) {
            // A property with a string getter keeps the empty text; one without it, or one
            // findProp does not know, gets "0".
            const fw::PropInfo* p = prvek.classInfo().findProp(s.vlastnost);
            if (!(p && p->getStr)) text = "0";
        }
        prvek.SetPropertyValue(s.vlastnost, text);
    }
}

// The member whose designation (the property, as its setter stores it)
// equals the value; made and named by it when the set has none.
template <class T>
T* Clen(TLesniMnozina* mnozina, const char* vlastnost, const std::string& hodnota) {
    // A throwaway T passes the value through setter and getter, so members are compared in stored
    // form. If a setter turned "a" into "A", a row with "a" would still find the member "A"
    // instead of adding a twin.
    T vzor;
    vzor.SetPropertyValue(vlastnost, hodnota);
    const std::string oznaceni = vzor.GetPropertyValue(vlastnost);
    for (TElement* e : mnozina->Members())
        if (T* clen = JakoTrida<T>(e); clen && clen->GetPropertyValue(vlastnost) == oznaceni) {
            mnozina->SetAktualniPrvek(clen);
            return clen;
        }
    mnozina->NovyPrvek(hodnota);
    // When NovyPrvek leaves no current member, one is added under an explicit name: prefix, space,
    // value. The cast gives null if the current member is not a T, so callers test the result
    // before filling it.
    if (!mnozina->AktualniPrvek()) mnozina->NovyPrvekVzdy(mnozina->PredponaName + " " + hodnota);
    T* clen = JakoTrida<T>(mnozina->AktualniPrvek());
    if (clen) clen->SetPropertyValue(vlastnost, hodnota);
    return clen;
}

// Parent keys, outermost column first. Order and number of columns must equal the parts the Nacti
// functions join into their keys, otherwise Deti finds no rows.
const std::vector<const char*> kPorost = {"DIL", "POR", "MAJ_KOD"};
const std::vector<const char*> kSkupina = {"DIL", "POR", "MAJ_KOD", "PSK"};
const std::vector<const char*> kEtaz = {"DIL", "POR", "MAJ_KOD", "PSK", "ETAZ"};
const std::vector<const char*> kDrevina = {"DIL", "POR", "MAJ_KOD", "PSK", "ETAZ", "DR_ZKR", "PROC_SOUS"};

// Every table of one compartment.
struct Oddeleni {
    // The queries all run here, before the tree is begun, so a server error leaves no half-built
    // compartment. dil has no key columns because its parent is the compartment itself.
    Oddeleni(db::ServerSession& s, std::int64_t lhcId, std::int32_t odd)
        : dil(s, "T_DIL", lhcId, odd, {}),
          por(s, "T_POR", lhcId, odd, {"DIL"}),
          psk(s, "T_PSK", lhcId, odd, kPorost),
          zvs(s, "T_ZVS", lhcId, odd, kPorost),
          kateg(s, "T_KATEG", lhcId, odd, kPorost),
          bzl(s, "T_BZL", lhcId, odd, kPorost),
          jp(s, "T_JP", lhcId, odd, kPorost),
          etaz(s, "T_ETAZ", lhcId, odd, kSkupina),
          drevin(s, "T_DREVIN", lhcId, odd, kEtaz),
          zalDr(s, "T_ZAL_DR", lhcId, odd, kEtaz),
          poskoz(s, "T_POSKOZ", lhcId, odd, kDrevina) {}

    Tabulka dil, por, psk, zvs, kateg, bzl, jp, etaz, drevin, zalDr, poskoz;
};

void NactiDrevinu(const Oddeleni& o, TDrevina& d, const std::string& klicEtaze, std::size_t r) {
    const Tabulka& t = o.drevin;
    Vypln(d, t, r,
          {{"DR_ZKR", "DR_ZKR"}, {"PROC_SOUS", "PROC_SOUS"}, {"DR_PUVOD", "DR_PUVOD"}, {"ZAST", "ZAST"},
           {"VYSKA", "VYSKA"}, {"TLOUSTKA", "TLOUSTKA"}, {"BON_R", "BON_R"}, {"BON_A", "BON_A"},
           {"GEN_KLAS", "GEN_KLAS"}, {"VYB_STR", "VYB_STR"}, {"DR_ZAS_HA", "DR_ZAS_HA"},
           {"DR_ZAS_CEL", "DR_ZAS_CEL"}, {"IMISE", "IMISE"}, {"DR_KVAL", "DR_KVAL"}, {"DR_TV", "DR_TV"},
           {"DR_TO", "DR_TO"}, {"DR_TVYB", "DR_TVYB"}, {"DR_ZAS_TAB", "ZAS_TAB_HA"}});
    // Uses the row's texts, not the properties, because a setter may change them. PROC_SOUS is
    // part of the key although Clen picks the TDrevina by DR_ZKR alone: two rows with one DR_ZKR
    // and PROC_SOUS 30 and 70 fill the same element, yet each brings the T_POSKOZ rows filed under
    // its own PROC_SOUS.
    const std::string klic = klicEtaze + t.Text(r, "DR_ZKR") + '\x1f' + t.Text(r, "PROC_SOUS") + '\x1f';
    for (std::size_t rs : o.poskoz.Deti(klic))
        if (auto* s = Clen<TPoskozeni>(d.PoskozeniMN(), "POSKOZ_D", o.poskoz.Text(rs, "POSKOZ_D")))
            Vypln(*s, o.poskoz, rs, {{"POSKOZ_D", "POSKOZ_D"}, {"POSKOZ_R", "POSKOZ_R"}});
}

void NactiEtaz(const Oddeleni& o, TEtaz& e, const std::string& klicSkupiny, std::size_t r) {
    const Tabulka& t = o.etaz;
    const std::string etaz = t.Text(r, "ETAZ");
    Vypln(e, t, r,
          {{"ETAZ", "ETAZ_nactene"}, {"ETAZ", "ETAZ"}, {"ETAZ_PS", "ETAZ_PS"}, {"ETAZ_PP", "ETAZ_PP"}, {"HS", "HS"},
           {"OBMYTI", "OBMYTI"}, {"OBN_DOBA", "OBN_DOBA"}, {"MZD", "MZD"}, {"VEK", "VEK"}, {"ZAKM", "ZAKM"},
           {"HOSP_TV", "HOSP_TV"}, {"M_Z_ZASOBY", "M_Z_ZASOBY"}, {"PRO_P", "PRO_P"}, {"PRO_NAL", "PRO_NAL"},
           {"PRO_POC", "PRO_POC"}, {"TV_P", "TV_P"}, {"TV_NAL", "TV_NAL"}, {"TV_POC", "TV_POC"}, {"TO_P", "TO_P"},
           {"TO_NAL", "TO_NAL"}, {"TO_DUVOD", "TO_DUVOD"}, {"TO_ZPUSOB", "TO_ZPUSOB"}, {"TVYB_P", "TVYB_P"},
           {"TVYB_NAL", "TVYB_NAL"}, {"M_TEZ_PROC", "M_TEZ_PROC"}, {"ODVOZ_TEZ", "ODVOZ_TEZ"}});
    // With DIL "A", POR "1", MAJ_KOD "0", PSK "3" and ETAZ "4" the key has five parts, as in
    // kEtaz; it serves both T_DREVIN and T_ZAL_DR.
    const std::string klic = klicSkupiny + etaz + '\x1f';
    for (std::size_t rd : o.drevin.Deti(klic))
        if (auto* d = Clen<TDrevina>(e.DrevinaMN(), "DR_ZKR", o.drevin.Text(rd, "DR_ZKR"))) NactiDrevinu(o, *d, klic, rd);
    for (std::size_t rz : o.zalDr.Deti(klic))
        if (auto* z = Clen<TZalesneni>(e.ZalesneniMN(), "ZAL_DR", o.zalDr.Text(rz, "ZAL_DR")))
            Vypln(*z, o.zalDr, rz, {{"ZAL_DR", "ZAL_DR"}, {"ZAL_DR_P", "ZAL_DR_P"}});
    // Written after the ZalesneniMN members are filled, so the row's own values are the last ones
    // given to these two properties.
    Vypln(e, t, r, {{"ZAL_DRUH", "ZAL_DRUH"}, {"ZAL_P", "ZAL_P"}});
}

void NactiSkupinu(const Oddeleni& o, TPorostniSkupina& s, const std::string& klicPorostu, std::size_t r) {
    const Tabulka& t = o.psk;
    const std::string psk = t.Text(r, "PSK");
    // PSK as read goes into PSK_Nactene; the PSK property itself is settled at the end, once the
    // storeys are loaded.
    Vypln(s, t, r,
          {{"PSK", "PSK_Nactene"}, {"PSK_P0", "Plocha0"}, {"PSK_V", "Vymera"}, {"PSK_P", "PSK_P"},
           {"KVAL_P", "KVAL_P"}, {"LES_URAD", "LES_URAD"}, {"SLT", "SLT"}, {"LT", "LT"}, {"TER_TYP", "TER_TYP"},
           {"PRIB_VZD", "PRIB_VZD"}, {"KU_KOD", "KU_KOD"}, {"PSK_TEXT", "PSK_TEXT"}, {"HOSP_ZP", "HOSP_ZP"}});
    // Built from the text as read, so the T_ETAZ rows are found even though the PSK property may
    // change below.
    const std::string klic = klicPorostu + psk + '\x1f';
    for (std::size_t re : o.etaz.Deti(klic))
        if (auto* e = Clen<TEtaz>(s.EtazMN(), "ETAZ", o.etaz.Text(re, "ETAZ"))) NactiEtaz(o, *e, klic, re);
    // The designation from the storey marks; a group without storeys keeps
    // the one it was stored under.
    const std::string zEtazi = s.PSKzEtaziProKont1();
    if (platform::text::trim(zEtazi).empty()) {
        // Compared in normalised form, so a mere difference in notation does not run the setter.
        if (s.GetPSK() != NormalizujOznaceni(psk)) s.SetPropertyValue("PSK", psk);
    } else if (zEtazi != s.GetPSK()) {
        s.SetPropertyValue("PSK", zEtazi);
    }
}

// A second T_POR row with the same POR but another MAJ_KOD reaches the same TPorost: its columns
// overwrite the earlier ones, while its children, filed under the other MAJ_KOD, are merged in.
void NactiPorost(const Oddeleni& o, TPorost& p, const std::string& dil, std::size_t r) {
    const Tabulka& t = o.por;
    Vypln(p, t, r,
          {{"POR", "POR"}, {"MAJ_KOD", "MAJ_KOD"}, {"PAS_OHR", "PAS_OHR"}, {"LES_OBL", "LES_OBL"},
           {"SDR_POR", "SDR_POR"}, {"OLH", "OLH_98"}, {"HIST_ROZD", "HIST_ROZD"}, {"HIST_LHC", "HIST_LHC"},
           {"HIST_LHPOD", "HIST_LHPOD"}});
    // Organisation levels: the n-th column into the n-th member, made when
    // missing; an empty column makes none.
    static const char* const urovne[] = {"ORG_UR1", "ORG_UR2", "ORG_UR3"};
    TOrg_UrovenMN* mn = p.Org_UrovenMN();
    for (int i = 0; i < 3; ++i) {
        if (t.Hodnota(r, urovne[i]).isNull()) continue;
        // A skipped null column still counts as a position: with ORG_UR1 null and ORG_UR2 "5", i
        // is 1 and an empty set gets two members before the second is written. The loop relies on
        // NovyPrvekVzdy adding a member at each call.
        const std::string hodnota = t.Text(r, urovne[i]);
        while (static_cast<int>(mn->MemberCount()) <= i) mn->NovyPrvekVzdy(hodnota);
        if (TOrg_Uroven* u = mn->DlePoradi(i)) u->SetPropertyValue("ORG_UROVEN", hodnota);
    }
    if (const std::string text = t.Text(r, "POR_TEXT"); !text.empty()) p.POR_TEXT()->NextValue(text);

    // The parts follow kPorost, so this one key opens psk, zvs, kateg, bzl and jp.
    const std::string klic = dil + '\x1f' + t.Text(r, "POR") + '\x1f' + t.Text(r, "MAJ_KOD") + '\x1f';
    for (std::size_t rs : o.psk.Deti(klic))
        if (auto* s = Clen<TPorostniSkupina>(p.PorostniSkupinaMN(), "PSK", o.psk.Text(rs, "PSK")))
            NactiSkupinu(o, *s, klic, rs);
    if (const auto& zvs = o.zvs.Deti(klic); !zvs.empty())
        p.SetPropertyValue("ZVL_STATUT", o.zvs.Text(zvs.front(), "ZVL_STATUT"));
    for (std::size_t rk : o.kateg.Deti(klic)) {
        auto* k = Clen<TKategorie1>(p.Kategorie1MN(), "KATEGORIE", o.kateg.Text(rk, "KATEGORIE"));
        if (!k) continue;
        Vypln(*k, o.kateg, rk, {{"KATEGORIE", "KATEGORIE"}});
        k->RId = static_cast<std::int32_t>(o.kateg.Hodnota(rk, "PORADI").integer());
        // KAT_SPEC is read from the T_KATEG row but set on the stand, so with several rows the
        // last one decides it, a null included.
        Vypln(p, o.kateg, rk, {{"KAT_SPEC", "KAT_SPEC"}});
    }
    for (std::size_t rb : o.bzl.Deti(klic))
        if (auto* b = Clen<TBezlesi>(p.BezlesiMN(), "BZL", o.bzl.Text(rb, "BZL")))
            Vypln(*b, o.bzl, rb,
                  {{"BZL", "BZL"}, {"KU_KOD", "KU_KOD"}, {"LES_URAD", "LES_URAD"}, {"BZL_P0", "Plocha0"},
                   {"BZL_V", "Vymera"}, {"BZL_P", "Plocha"}, {"KVAL_P", "KVAL_P"}, {"BZL_VYUZ", "BZL_VYUZ"},
                   {"BZL_DRUH", "BZL_DRUH"}});
    for (std::size_t rj : o.jp.Deti(klic))
        if (auto* j = Clen<TJinyPozemek>(p.JinyPozemekMN(), "JP", o.jp.Text(rj, "JP")))
            Vypln(*j, o.jp, rj,
                  {{"JP", "JP"}, {"KU_KOD", "KU_KOD"}, {"LES_URAD", "LES_URAD"}, {"JP_P0", "Plocha0"},
                   {"JP_V", "Vymera"}, {"JP_P", "Plocha"}, {"KVAL_P", "KVAL_P"}, {"JP_DRUH", "JP_DRUH"},
                   {"JP_VYUZ", "JP_VYUZ"}});
}

std::int64_t celeCislo(std::string_view text) {
    // " 12 " gives 12. Blank or non-numeric text gives 0, so it becomes a search for number 0
    // instead of an error.
    return platform::text::textToInt(platform::text::trim(text)).value_or(0);
}

}  // namespace

bool NactiLHC_KPV(TLHC& lhc, TDatabazeOra& databaze, std::string_view lhcKod, std::string_view lhcKodId) {
    db::ServerQuery q(databaze.Sezeni());
    q.setSql("SELECT * FROM T_LHC WHERE LHC_KOD = :k AND LHC_ID = :i");
    q.setParam("k", db::Value(celeCislo(lhcKod)));
    q.setParam("i", db::Value(celeCislo(lhcKodId)));
    q.open();
    // Returning before the first setter is what keeps lhc unchanged when there is no row.
    if (q.isEmpty()) return false;
    q.first();
    lhc.SetPropertyValue("LHC_KOD", textHodnoty(q.value(q.fieldIndex("LHC_KOD"))));
    // The column LHC_ID feeds the property LHC_KOD_ID. Looking fields up by name keeps this
    // independent of the column order of SELECT *.
    lhc.SetPropertyValue("LHC_KOD_ID", textHodnoty(q.value(q.fieldIndex("LHC_ID"))));
    lhc.SetPropertyValue("LHC_NAZ", textHodnoty(q.value(q.fieldIndex("LHC_NAZ"))));
    return true;
}

bool JeLHC_KPV(TDatabazeOra& databaze, std::string_view lhcKod, std::string_view lhcKodId) {
    db::ServerQuery q(databaze.Sezeni());
    q.setSql("SELECT COUNT(*) FROM T_LHC WHERE LHC_KOD = :k AND LHC_ID = :i");
    q.setParam("k", db::Value(celeCislo(lhcKod)));
    q.setParam("i", db::Value(celeCislo(lhcKodId)));
    q.open();
    q.first();
    // COUNT(*) gives one row even when nothing matches, so the number decides, not the presence of
    // a row.
    return !q.eof() && q.value(0).integer() > 0;
}

std::vector<std::int32_t> CislaOddeleni_KPV(TDatabazeOra& databaze, std::string_view lhcKodId) {
    db::ServerQuery q(databaze.Sezeni());
    // A null ODD fails the comparison with 0 as well, so it is left out too.
    q.setSql("SELECT DISTINCT ODD FROM T_ODD WHERE LHC_ID = :i AND ODD <> 0 ORDER BY ODD");
    q.setParam("i", db::Value(celeCislo(lhcKodId)));
    q.open();
    std::vector<std::int32_t> cisla;
    for (q.first(); !q.eof(); q.next())
        if (const auto n = static_cast<std::int32_t>(q.value(0).integer()); n != 0) cisla.push_back(n);
    return cisla;
}

TOddeleni* NactiOddeleni_KPV(TDatabazeOra& databaze, std::string_view lhcKodId, std::int32_t odd) {
    const Oddeleni o(databaze.Sezeni(), celeCislo(lhcKodId), odd);
    // Held by unique_ptr while the tree is filled, so an exception frees what was built; release
    // hands it over at the end. Without T_DIL rows the result is an empty compartment, not null.
    auto oddeleni = std::make_unique<TOddeleniMoje>();
    oddeleni->SetPropertyValue("ODD", std::to_string(odd));
    const Tabulka& t = o.dil;
    for (std::size_t r : t.Deti("")) {
        const std::string dil = t.Text(r, "DIL");
        auto* d = Clen<TDilec>(oddeleni->DilecMN(), "DIL", dil);
        if (!d) continue;
        d->SetPropertyValue("DIL", dil);
        // Even this one-part key needs the separator, because Klic put one after DIL.
        for (std::size_t rp : o.por.Deti(dil + '\x1f'))
            if (auto* p = Clen<TPorost>(d->PorostMN(), "POR", o.por.Text(rp, "POR"))) NactiPorost(o, *p, dil, rp);
    }
    return oddeleni.release();
}

// --- Kind 9 ---------------------------------------------------------------------------------

namespace {

// Keeps no state of its own: the connection lives in the OraKPV form and the chosen unit in the
// TLHC of the celek passed in.
class NacitacKPV : public NacitacZdroje {
public:
    bool IdentifikujCelek(TLesniCelek& celek) override {
        TFOraKPV& form = celek.OraKPV();
        // An open connection is reused; the login runs only without one, and its failure ends the
        // identification.
        if (!form.KPV_Database().Pripojena() && !form.PripojDatabazi()) return false;
        TLHC* lhc = celek.GetLHC();
        std::string kod = std::to_string(lhc->LHC_KOD), id = std::to_string(lhc->LHC_KOD_ID);
        // There are two ways out: a cancel returns before the TLHC numbers are written, and a pair
        // found in T_LHC breaks out to store them.
        for (;;) {
            if (!DialogyServeru().VybLHCID(kod, id)) return false;
            if (JeLHC_KPV(form.KPV_Database(), kod, id)) break;
            platform::ui::message("LHC_KOD \"" + platform::text::trim(kod) + "\", LHC_KOD_ID \"" +
                                  platform::text::trim(id) + "\" ve schématu zákazníka není. Zadej znovu.");
        }
        lhc->LHC_KOD = static_cast<std::int32_t>(celeCislo(kod));
        lhc->LHC_KOD_ID = static_cast<std::int32_t>(celeCislo(id));
        // The form gets the number as stored in the TLHC, not the typed text, so blanks around it
        // are gone.
        form.SetVLHC_ID(std::to_string(lhc->LHC_KOD_ID));
        return true;
    }

    std::vector<std::int32_t> CislaOddeleni(TLesniCelek& celek) override {
        TDatabazeOra& databaze = celek.OraKPV().KPV_Database();
        // Without a connection the list is empty; no login is started from here.
        if (!databaze.Pripojena()) return {};
        return CislaOddeleni_KPV(databaze, std::to_string(celek.GetLHC()->LHC_KOD_ID));
    }

    TOddeleni* NactiPrvni(TLesniCelek& celek) override {
        TDatabazeOra& databaze = celek.OraKPV().KPV_Database();
        if (!databaze.Pripojena()) return nullptr;
        TLHC* lhc = celek.GetLHC();
        const std::string kod = std::to_string(lhc->LHC_KOD), id = std::to_string(lhc->LHC_KOD_ID);
        // The result is not tested: without a row the TLHC keeps its numbers and reading goes on.
        NactiLHC_KPV(*lhc, databaze, kod, id);
        const std::vector<std::int32_t> cisla = CislaOddeleni_KPV(databaze, id);
        if (cisla.empty()) return nullptr;
        // Guards the compartment while the progress text is shown; ownership passes on at the
        // return.
        std::unique_ptr<TOddeleni> oddeleni(NactiOddeleni_KPV(databaze, id, cisla.front()));
        ZobrazPrubeh("Z kevu 98 načteno oddělení " + std::to_string(oddeleni->GetODD()), celek.PolePrubehu);
        return oddeleni.release();
    }

    // Only the first compartment is read.
    TOddeleni* NactiDalsi(TLesniCelek&, bool) override { return nullptr; }
    bool JeKonec(TLesniCelek&) override { return true; }
};

}  // namespace

void RegistrujNacitacKPV() {
    // Registers a factory, so a TLesniCelek that needs kind 9 makes and owns a reader of its own.
    RegistrujNacitac(ZdrojKPV, [] { return std::make_unique<NacitacKPV>(); });
}

}  // namespace forest
