/*
 * Writes a compartment of the plan tree to the server depth first: an element's own row goes in
 * before the rows of the elements under it. A Radek gathers the typed values of one row in column
 * order, and an Oznaceni, passed down by value, supplies the key columns that each level extends.
 * ZapisovacKPV turns the row into an INSERT with numbered parameters and reuses the prepared
 * statement for later rows of the same form. A refused statement is thrown as Odmitnuto through
 * the whole walk, and the two public writing functions catch it and decide between rollback and
 * commit.
 */
#include "exchange/ZapisKPV.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "forest/db/PrikazOra.h"
#include "forest/db/TabulkyOra.h"
#include "forest/db/UVybBase.h"
#include "forest/model/E_LesOdd.h"
#include "platform/text/text.h"

namespace forest {

namespace {

using D = DruhOra;

// The server refused a statement (already logged): ends the compartment.
struct Odmitnuto {};

// One row of values in the order of its statement's column list.
class Radek {
public:
    // Runs parallel to hodnoty: index i in both describes parameter :p(i+1). Both grow only in
    // pridej, which keeps them the same length.
    std::vector<D> druhy;
    std::vector<HodnotaOra> hodnoty;
    // A value failed its check: the row is not written.
    bool vadny = false;

    // Returns the row itself so that calls chain in column order. A null is pushed as well,
    // because a skipped value would shift the later ones into the wrong columns.
    Radek& pridej(D druh, HodnotaOra h) {
        druhy.push_back(druh);
        hodnoty.push_back(std::move(h));
        return *this;
    }
    Radek& text(std::string t) { return pridej(D::Text, HodnotaOra::text(std::move(t))); }
    // The null is bound as a number. The numeric methods below use that same kind for their filled
    // values, so a column keeps one kind from row to row, as the statement cache in Vloz needs.
    Radek& null() { return pridej(D::Cislo, {}); }
    Radek& datum(const std::string& t) { return pridej(D::Datum, HodnotaOra::datumZTextu(t)); }
    // A whole number (halves to the even neighbour).
    Radek& cele(double v) { return pridej(D::Cislo, HodnotaOra::cislo(std::nearbyint(v))); }
    // The null test comes first, so a missing property stays null in the table and is not turned
    // into 0.
    Radek& cele(TElement& e, const char* vlastnost) {
        HodnotaOra h = HodnotaVlastnosti(e, vlastnost, D::Cislo);
        return h.jeNull() ? null() : cele(h.cislo());
    }
    // A whole number, null when 0 or less.
    Radek& kladne(TElement& e, const char* vlastnost) {
        // The test is made on the rounded value: 0.4 rounds to 0 and becomes null, 0.6 rounds to 1
        // and is written as 1.
        HodnotaOra h = HodnotaVlastnosti(e, vlastnost, D::Cislo);
        return h.jeNull() || std::nearbyint(h.cislo()) <= 0 ? null() : cele(h.cislo());
    }
    Radek& realN(TElement& e, const char* vlastnost, int desetin) {
        HodnotaOra h = HodnotaVlastnosti(e, vlastnost, D::Cislo);
        return h.jeNull() ? null() : pridej(D::Cislo, HodnotaOra::cislo(ZaokrouhliKPV(h.cislo(), desetin)));
    }
    Radek& real2(TElement& e, const char* vlastnost) { return realN(e, vlastnost, 2); }
    Radek& text(TElement& e, const char* vlastnost) { return text(e.GetPropertyValue(vlastnost)); }
    Radek& orezany(TElement& e, const char* vlastnost) {
        return text(platform::text::trim(e.GetPropertyValue(vlastnost)));
    }
    // num: a text used as a number.
    Radek& num(TElement& e, const char* vlastnost) {
        // A bad text marks the row but still adds a null, so the statement built for the log has
        // its full parameter list. Once the row is marked, later num values go in as null too,
        // which has no effect because the row is not executed.
        double c = 0;
        bool prazdne = false;
        if (!CisloKPV(e.GetPropertyValue(vlastnost), c, prazdne)) vadny = true;
        return prazdne || vadny ? null() : pridej(D::Cislo, HodnotaOra::cislo(c));
    }
    // code: a whole number written as a number.
    Radek& kod(const std::string& t) {
        // The check comes before strtod, which would accept a leading number and ignore the rest
        // of the text.
        if (!JeCeleCisloOra(t)) {
            vadny = true;
            return null();
        }
        return pridej(D::Cislo, HodnotaOra::cislo(std::strtod(platform::text::trim(t).c_str(), nullptr)));
    }
};

// The designation of the element being written.
struct Oznaceni {
    // Kept as double because Radek::cele takes double. Fields not yet reached by the walk stay 0
    // or empty, and radek leaves them out by level.
    double lhcId = 0, odd = 0, majKod = 0;
    std::string dil, por, psk, etaz;

    // "5a1", with the stand group and storey when set ("5a1 1 1").
    std::string Text() const {
        std::string t = std::to_string(static_cast<long long>(odd)) + dil + por;
        for (const std::string* s : {&psk, &etaz})
            if (!platform::text::trim(*s).empty()) t += " " + platform::text::trim(*s);
        return t;
    }
    // LHC_ID, ODD, then DIL, POR, MAJ_KOD, PSK, ETAZ as far as `uroven` goes
    // (2: compartment, 3: sub-compartment, 5: stand, 6: stand group, 7: storey).
    Radek radek(int uroven) const {
        // For the levels used, the level equals the number of key values: 2 gives LHC_ID and ODD,
        // 5 adds DIL, POR and MAJ_KOD, 7 adds PSK and ETAZ. The column list of the statement must
        // begin with the same columns.
        Radek r;
        r.cele(lhcId).cele(odd);
        if (uroven > 2) r.text(dil);
        if (uroven > 3) r.text(por).cele(majKod);
        if (uroven > 5) r.text(psk);
        if (uroven > 6) r.text(etaz);
        return r;
    }
};

// Holds references to the session and the result, so both must outlive it.
class ZapisovacKPV {
public:
    ZapisovacKPV(TDatabazeOra& databaze, VysledekKPV& vysledek)
        : sezeni_(databaze.Sezeni()), vysledek_(vysledek) {}

    // Runs the statement of the column-list line with the row's values, one
    // parameter each.  A row with a failed value is logged and left out.
    void Vloz(const char* tabulka, const char* hlavicka, const Radek& r, const Oznaceni& o) {
        // The text is built even for a row that will be left out, since the log needs it. Two
        // values give "VALUES      (:p1,:p2)".
        std::string sql = std::string(hlavicka) + "\nVALUES      (";
        for (std::size_t i = 0; i < r.hodnoty.size(); ++i) sql += (i ? ",:p" : ":p") + std::to_string(i + 1);
        sql += ")";
        if (r.vadny) {
            ZapisChybuORA(sql);
            vysledek_.vynechane.push_back(std::string(tabulka) + " " + o.Text());
            return;
        }
        // The cache key is the statement text alone, and the kinds are taken from the first row
        // that uses it. Later rows with the same text must therefore have the same kinds in the
        // same places.
        auto& p = prikazy_[sql];
        if (!p) p = std::make_unique<PrikazOra>(sezeni_, sql, r.druhy);
        if (!ProvedSQL(*p, r.hodnoty)) throw Odmitnuto{};
    }

private:
    platform::db::ServerSession& sezeni_;
    VysledekKPV& vysledek_;
    std::map<std::string, std::unique_ptr<PrikazOra>> prikazy_;
};

void VlozDrevinu(ZapisovacKPV& z, TDrevina& d, const Oznaceni& o) {
    // Must run before the damage set is walked below, so that a repeated kind does not give a
    // second T_POSKOZ row.
    if (TPoskozeniMN* skody = d.PoskozeniMN()) skody->SmazDuplicitniPoskozeni();
    Radek r = o.radek(7);
    // The fixed empty text fills the ZDR_REP column.
    r.text(d, "DR_ZKR").cele(d, "PROC_SOUS").text(d, "DR_PUVOD").text("");
    for (const char* v : {"ZAST", "VYSKA", "TLOUSTKA", "BON_R", "BON_A"}) r.cele(d, v);
    r.text(d, "GEN_KLAS").cele(d, "VYB_STRInt").cele(d, "DR_ZAS_HA").cele(d, "DR_ZAS_CEL");
    // The three nulls hold the places of DR_CBP, DR_CPP and DR_PMP; the plan tree is not asked for
    // them. The 0 at the end of the next line goes to HK.
    r.null().null().null().realN(d, "HMOT", 3).text(d, "IMISE").text(d, "DR_KVAL");
    r.cele(d, "DR_TV").cele(d, "DR_TO").cele(d, "DR_TVYB").cele(d, "ZAS_TAB_HA").cele(0);
    z.Vloz("T_DREVIN",
           "INSERT INTO T_DREVIN (LHC_ID,ODD,DIL,POR,MAJ_KOD,PSK,ETAZ,DR_ZKR,PROC_SOUS,DR_PUVOD,ZDR_REP,ZAST,"
           "VYSKA,TLOUSTKA,BON_R,BON_A,GEN_KLAS,VYB_STR,DR_ZAS_HA,DR_ZAS_CEL,DR_CBP,DR_CPP,DR_PMP,HMOT,IMISE,"
           "DR_KVAL,DR_TV,DR_TO,DR_TVYB,DR_ZAS_TAB,HK)",
           r, o);
    ProKazdy<TPoskozeni>(d.PoskozeniMN(), [&](TPoskozeni& s, int) {
        // The cap is applied before the row reads the property, so 120 is sent as 99. It changes
        // the element itself, and a database rollback does not put the old value back.
        if (HodnotaOra h = HodnotaVlastnosti(s, "POSKOZ_R", D::Cislo); !h.jeNull() && h.cislo() >= 100)
            s.SetPropertyValue("POSKOZ_R", "99");
        Radek rs = o.radek(7);
        rs.text(d, "DR_ZKR").cele(d, "PROC_SOUS").cele(s, "POSKOZ_D").cele(s, "POSKOZ_R");
        z.Vloz("T_POSKOZ",
               "INSERT INTO T_POSKOZ (LHC_ID,ODD,DIL,POR,MAJ_KOD,PSK,ETAZ,DR_ZKR,PROC_SOUS,POSKOZ_D,POSKOZ_R)", rs,
               o);
    });
}

void VlozEtaz(ZapisovacKPV& z, TEtaz& e, Oznaceni o) {
    // The designation is this call's own copy, so setting the storey here does not reach the
    // caller or the neighbouring storeys.
    o.etaz = e.GetETAZ();
    Radek r = o.radek(7);
    r.real2(e, "ETAZ_PS").real2(e, "ETAZ_PP");
    for (const char* v : {"HS", "OBMYTI", "OBN_DOBA", "POC_OBNOVY", "MZD", "VEK", "ZAKM"}) r.cele(e, v);
    r.text(e, "HOSP_TV").cele(e, "M_Z_ZASOBY");
    r.real2(e, "PRO_P").num(e, "PRO_NAL").cele(e, "PRO_POC");
    r.real2(e, "TV_P").num(e, "TV_NAL").cele(e, "TV_POC");
    r.real2(e, "TO_P").num(e, "TO_NAL").num(e, "TO_DUVOD").num(e, "TO_ZPUSOB");
    r.real2(e, "TVYB_P").num(e, "TVYB_NAL").orezany(e, "ZAL_DRUH").real2(e, "ZAL_P");
    r.cele(e, "M_TEZ_PROC").orezany(e, "ODVOZ_TEZ");
    z.Vloz("T_ETAZ",
           "INSERT INTO T_ETAZ (LHC_ID,ODD,DIL,POR,MAJ_KOD,PSK,ETAZ,ETAZ_PS,ETAZ_PP,HS,OBMYTI,OBN_DOBA,POC_OBNOVY,"
           "MZD,VEK,ZAKM,HOSP_TV,M_Z_ZASOBY,PRO_P,PRO_NAL,PRO_POC,TV_P,TV_NAL,TV_POC,TO_P,TO_NAL,TO_DUVOD,"
           "TO_ZPUSOB,TVYB_P,TVYB_NAL,ZAL_DRUH,ZAL_P,M_TEZ_PROC,ODVOZ_TEZ)",
           r, o);
    // Species and planting rows are written even when the storey's row was left out for a bad
    // value, because Vloz then returns normally.
    ProKazdy<TDrevina>(e.DrevinaMN(), [&](TDrevina& d, int) { VlozDrevinu(z, d, o); });
    ProKazdy<TZalesneni>(e.ZalesneniMN(), [&](TZalesneni& zal, int) {
        Radek rz = o.radek(7);
        rz.text(zal, "ZAL_DR").cele(zal, "ZAL_DR_P");
        z.Vloz("T_ZAL_DR", "INSERT INTO T_ZAL_DR (LHC_ID,ODD,DIL,POR,MAJ_KOD,PSK,ETAZ,ZAL_DR,ZAL_DR_P)", rz, o);
    });
}

void VlozSkupinu(ZapisovacKPV& z, TPorostniSkupina& s, Oznaceni o) {
    o.psk = s.GetPSK();
    std::string terTyp = s.GetPropertyValue("TER_TYP");
    // Blanks are taken out everywhere, also inside the code, and an empty result becomes "0", so
    // the column receives a number and not a null.
    std::erase(terTyp, ' ');
    if (terTyp.empty()) terTyp = "0";
    Radek r = o.radek(6);
    // Here a KVAL_P or LES_URAD of 0 is written as null, while VlozPozemek writes the same
    // properties with cele and keeps the 0.
    r.real2(s, "Plocha0").real2(s, "Vymera").real2(s, "Plocha").kladne(s, "KVAL_P").kladne(s, "LES_URAD");
    r.text(s, "SLT").text(s, "LT").kod(terTyp).cele(s, "PRIB_VZD").cele(s, "HOSP_ZP").text(s, "PSK_TEXT");
    r.cele(s, "KU_KOD");
    z.Vloz("T_PSK",
           "INSERT INTO T_PSK (LHC_ID,ODD,DIL,POR,MAJ_KOD,PSK,PSK_P0,PSK_V,PSK_P,KVAL_P,LES_URAD,SLT,LT,TER_TYP,"
           "PRIB_VZD,HOSP_ZP,PSK_TEXT,KU_KOD)",
           r, o);
    ProKazdy<TEtaz>(s.EtazMN(), [&](TEtaz& e, int) { VlozEtaz(z, e, o); });
}

// Bare land and other land alike: number, cadastre, office, areas, quality,
// use and kind.
template <class T>
void VlozPozemek(ZapisovacKPV& z, T& p, const Oznaceni& o, const char* cislo, const char* vyuziti,
                 const char* druh, const char* tabulka, const char* hlavicka) {
    // The row hangs directly under the stand, hence level 5. The caller's column list must follow
    // the order used here: number, KU_KOD, LES_URAD, three areas, KVAL_P, use, kind.
    Radek r = o.radek(5);
    r.cele(p, cislo).cele(p, "KU_KOD").cele(p, "LES_URAD").real2(p, "Plocha0").real2(p, "Vymera");
    r.real2(p, "Plocha").cele(p, "KVAL_P").text(p, vyuziti).text(p, druh);
    z.Vloz(tabulka, hlavicka, r, o);
}

void VlozPorost(ZapisovacKPV& z, TPorost& p, Oznaceni o) {
    o.por = p.GetPOR();
    HodnotaOra maj = HodnotaVlastnosti(p, "MAJ_KOD", D::Cislo);
    // Must be set before the first radek(5): the rows of the stand and of everything below it
    // carry this value in their key, with 0 for a missing one.
    o.majKod = maj.jeNull() ? 0 : std::nearbyint(maj.cislo());
    if (platform::text::trim(p.GetPropertyValue("SDR_POR")).empty()) p.SetPropertyValue("SDR_POR", "N");
    Radek r = o.radek(5);
    // The three ORG_UR columns get a value each time, null for a level that is missing, so the row
    // length does not depend on the data.
    TOrg_UrovenMN* urovne = p.Org_UrovenMN();
    for (int i = 0; i < 3; ++i)
        if (TOrg_Uroven* u = urovne ? urovne->DlePoradi(i) : nullptr)
            r.cele(u->ORG_UROVEN);
        else
            r.null();
    // The constant 1 goes to the OLH column.
    r.text(p, "PAS_OHR").text(p, "LES_OBL").text(p, "SDR_POR").cele(1).text(p, "POR_TEXT_1Radek");
    z.Vloz("T_POR",
           "INSERT INTO T_POR (LHC_ID,ODD,DIL,POR,MAJ_KOD,ORG_UR1,ORG_UR2,ORG_UR3,PAS_OHR,LES_OBL,SDR_POR,OLH,"
           "POR_TEXT )",
           r, o);
    ProKazdy<TKategorie1>(p.Kategorie1MN(), [&](TKategorie1& k, int i) {
        Radek rk = o.radek(5);
        // KAT_SPEC is read from the stand, so its categories share one value; PORADI is the index
        // handed over by the walk.
        rk.cele(i).text(k, "KATEGORIE").cele(p, "KAT_SPEC");
        z.Vloz("T_KATEG", "INSERT INTO T_KATEG (LHC_ID, ODD, DIL, POR, MAJ_KOD,PORADI,KATEGORIE,KAT_SPEC)", rk, o);
    });
    // A blank status writes no T_ZVS row at all. One that is set but is not a whole number is
    // reported as a left-out row.
    if (const std::string zvs = platform::text::trim(p.GetPropertyValue("ZVL_STATUT")); !zvs.empty()) {
        Radek rz = o.radek(5);
        rz.kod(zvs);
        z.Vloz("T_ZVS", "INSERT INTO T_ZVS (LHC_ID, ODD, DIL, POR, MAJ_KOD, ZVL_STATUT)", rz, o);
    }
    ProKazdy<TPorostniSkupina>(p.PorostniSkupinaMN(), [&](TPorostniSkupina& s, int) { VlozSkupinu(z, s, o); });
    ProKazdy<TBezlesi>(p.BezlesiMN(), [&](TBezlesi& b, int) {
        VlozPozemek(z, b, o, "BZL", "BZL_VYUZ", "BZL_DRUH", "T_BZL",
                    "INSERT INTO T_BZL (LHC_ID,ODD,DIL,POR,MAJ_KOD,BZL,KU_KOD,LES_URAD,BZL_P0,BZL_V,BZL_P,KVAL_P,"
                    "BZL_VYUZ,BZL_DRUH)");
    });
    ProKazdy<TJinyPozemek>(p.JinyPozemekMN(), [&](TJinyPozemek& j, int) {
        VlozPozemek(z, j, o, "JP", "JP_VYUZ", "JP_DRUH", "T_JP",
                    "INSERT INTO T_JP (LHC_ID,ODD,DIL,POR,MAJ_KOD,JP,KU_KOD,LES_URAD,JP_P0,JP_V,JP_P,KVAL_P,"
                    "JP_VYUZ,JP_DRUH)");
    });
}

}  // namespace

double ZaokrouhliKPV(double v, int desetin) { return NaDesetiny(v, desetin); }

bool CisloKPV(const std::string& text, double& cislo, bool& prazdne) {
    std::string t = platform::text::trim(text);
    prazdne = t.empty();
    if (prazdne) return true;
    // Every comma is replaced, so "1,5" reads as 1.5, while "1,2,3" becomes "1.2.3", where parsing
    // stops at the second point and the text is refused.
    for (char& c : t)
        if (c == ',') c = '.';
    const char* zacatek = t.data();
    const char* konec = t.data() + t.size();
    // from_chars does not accept a leading plus sign, so it is stepped over first.
    if (*zacatek == '+') ++zacatek;
    // Keeps out words such as "inf" and "nan", which from_chars would take as numbers. The
    // isfinite test below catches "-inf", which passes here.
    if (zacatek == konec || !(std::isdigit(static_cast<unsigned char>(*zacatek)) || *zacatek == '-' || *zacatek == '.'))
        return false;
    // The fixed format knows no exponent: "1e5" stops at the e, the end is not reached and the
    // answer is false.
    auto [kde, chyba] = std::from_chars(zacatek, konec, cislo, std::chars_format::fixed);
    return chyba == std::errc() && kde == konec && std::isfinite(cislo);
}

bool VlozLHC_KPV(TLHC& lhc, TDatabazeOra& databaze) {
    VysledekKPV vysledek;
    ZapisovacKPV z(databaze, vysledek);
    Radek r;
    // None of the shaping calls used here can mark the row as failed, so the local result needs no
    // reading afterwards.
    r.cele(lhc, "LHC_KOD").cele(lhc, "LHC_KOD_ID").datum(lhc.GetPropertyValue("LHP_OD"));
    r.datum(lhc.GetPropertyValue("LHP_DO")).text(lhc, "LHC_NAZ");
    try {
        z.Vloz("T_LHC", "INSERT INTO KPV.T_LHC (LHC_KOD,LHC_ID,LHP_OD,LHP_DO,LHC_NAZ)", r, Oznaceni{});
    } catch (const Odmitnuto&) {
        databaze.Rollback();
        return false;
    }
    databaze.Commit();
    return true;
}

VysledekKPV UlozOddeleni_KPV(TOddeleni& oddeleni, TDatabazeOra& databaze) {
    VysledekKPV vysledek;
    Oznaceni o;
    if (TLHC* lhc = oddeleni.OwnerLHC()) o.lhcId = lhc->LHC_KOD_ID;
    o.odd = oddeleni.GetODD();
    try {
        // The writer lives inside the try block, so its prepared statements are released before
        // the rollback or commit runs.
        ZapisovacKPV z(databaze, vysledek);
        z.Vloz("T_ODD", "INSERT INTO T_ODD (LHC_ID,ODD)", o.radek(2), o);
        ProKazdy<TDilec>(oddeleni.DilecMN(), [&](TDilec& dilec, int) {
            // A fresh copy for each sub-compartment, taken from the designation that holds only
            // the unit and the compartment.
            Oznaceni od = o;
            od.dil = dilec.GetDIL();
            z.Vloz("T_DIL", "INSERT INTO T_DIL (LHC_ID,ODD,DIL)", od.radek(3), od);
            ProKazdy<TPorost>(dilec.PorostMN(), [&](TPorost& p, int) { VlozPorost(z, p, od); });
        });
    } catch (const Odmitnuto&) {
        databaze.Rollback();
        // The rows left out before the refusal stay listed in the result next to the false flag.
        vysledek.zapsano = false;
        return vysledek;
    } catch (...) {
        // Any other exception also undoes the compartment, then goes on to the caller unchanged.
        databaze.Rollback();
        throw;
    }
    databaze.Commit();
    return vysledek;
}

}  // namespace forest
