/*
 * Writes units and compartments from the model into the plan tables, and copies rows from one plan
 * database to another. For a compartment, VlozOddeleni_Ora walks down from parts through stands,
 * groups and storeys to species and damages; each level adds its own key to a copy of Oznaceni and
 * inserts its row before those of its children. A refusal deep in the walk travels up as Odmitnuto
 * and rolls the compartment back; otherwise one commit ends it. The row copier works differently:
 * it guards single rows with return points, counts the refused ones and carries on.
 */
#include "forest/db/ZapisOra.h"

#include <map>
#include <memory>

#include "forest/db/TabulkyOra.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/dataset.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;

namespace {

// A refused statement, already logged: ends the compartment.
struct Odmitnuto {};

// The designation of the element being written.
struct Oznaceni {
    // Key values in the order Radek puts them at the front of a row: four numbers, then four
    // texts. The writers that extend it take it by value, so a key set for one element does not
    // leak into its siblings.
    double lhcKod = 0, lhcKodId = 0, odd = 0, oddId = 0;
    std::string dil, por, psk, etaz;
};

// The prepared statements of one compartment's write, one per statement text.
class Zapisovac {
public:
    explicit Zapisovac(TDatabazeOra& databaze) : sezeni_(databaze.Sezeni()) {}

    db::ServerSession& Sezeni() { return sezeni_; }

    PrikazOra& Prikaz(const std::string& sql, std::vector<DruhOra> druhy) {
        // One prepared statement per SQL text. The kinds count only at the first request, so a
        // given text must come with the same kinds each time. The unique_ptr keeps returned
        // references valid while the map grows.
        auto& p = prikazy_[sql];
        if (!p) p = std::make_unique<PrikazOra>(sezeni_, sql, std::move(druhy));
        return *p;
    }

    // The row of the table: the designation, then each column from the
    // element by its rule; Zvlastni columns are filled by the caller.
    std::vector<HodnotaOra> Radek(const TabulkaOra& t, TElement& prvek, const Oznaceni& o) {
        std::vector<HodnotaOra> r;
        r.reserve(static_cast<std::size_t>(t.uroven) + t.sloupce.size());
        const double cisla[] = {o.lhcKod, o.lhcKodId, o.odd, o.oddId};
        const std::string* texty[] = {&o.dil, &o.por, &o.psk, &o.etaz};
        // The table's uroven says how many key values lead the row. With 6 they are LHC_KOD,
        // LHC_KOD_ID, ODD, ODD_ID, DIL and POR: i = 4 and 5 take texty[0] and texty[1]. Beyond 8
        // the arrays would be overrun.
        for (int i = 0; i < t.uroven; ++i)
            r.push_back(i < 4 ? HodnotaOra::cislo(cisla[i]) : HodnotaOra::text(*texty[i - 4]));
        for (const auto& s : t.sloupce) r.push_back(HodnotaSloupce(prvek, s));
        return r;
    }

    static void Nastav(const TabulkaOra& t, std::vector<HodnotaOra>& r, std::string_view sloupec, HodnotaOra h) {
        for (std::size_t i = 0; i < t.sloupce.size(); ++i)
            if (sloupec == t.sloupce[i].jmeno) {
                // The columns start behind the key, so with uroven 8 the column at index 2 sits at
                // r[10]. Key values cannot be changed this way, and a name not among the columns
                // leaves the row alone.
                r[static_cast<std::size_t>(t.uroven) + i] = std::move(h);
                return;
            }
    }

    // Inserts the row through ProvedSQL; a refusal ends the compartment.
    void Vloz(const TabulkaOra& t, const std::vector<HodnotaOra>& r) {
        PrikazOra& p = Prikaz(t.Vlozeni(), t.VsechnyDruhy());
        if (!ProvedSQL(p, r)) throw Odmitnuto{};
    }

    // A count; a failing query is logged and ends the compartment.
    std::int64_t Pocet(const std::string& sql, std::vector<DruhOra> druhy, const std::vector<HodnotaOra>& h) {
        PrikazOra& p = Prikaz(sql, std::move(druhy));
        try {
            return p.Pocet(h);
        } catch (const db::DbError&) {
            ZapisChybuORA(p.Sql());
            throw Odmitnuto{};
        }
    }

private:
    db::ServerSession& sezeni_;
    std::map<std::string, std::unique_ptr<PrikazOra>> prikazy_;
};

double cislo(TElement& prvek, std::string_view vlastnost) {
    HodnotaOra h = HodnotaVlastnosti(prvek, vlastnost, DruhOra::Cislo);
    // A null counts as 0, which the sums and comparisons below rely on.
    return h.jeNull() ? 0 : h.cislo();
}

void VlozPoskozeni_Ora(Zapisovac& z, TPoskozeni& skoda, TDrevina& drevina, int drId, const Oznaceni& o) {
    // Caps the value in the model itself, before Radek reads it, so the element keeps 99 after the
    // write.
    if (cislo(skoda, "POSKOZ_R") > 99) skoda.SetPropertyValue("POSKOZ_R", "99");
    const TabulkaOra& t = TabSKODY();
    std::vector<HodnotaOra> r = z.Radek(t, skoda, o);
    Zapisovac::Nastav(t, r, "DR_ZKR", HodnotaVlastnosti(drevina, "DR_ZKR", DruhOra::Text));
    Zapisovac::Nastav(t, r, "DR_ID", HodnotaOra::cislo(drId));
    const double d = skoda.GetPOSKOZ_D();
    // For example, kind 12 with state 5 is written as 12, while kind 5 with state 5 goes on to the
    // substitutes below.
    if (d != cislo(skoda, "POSKOZ_ST")) {
        Zapisovac::Nastav(t, r, "POSKOZ_D", HodnotaOra::cislo(d));
        z.Vloz(t, r);
        return;
    }
    // A kind equal to the state: 98 first, 99 when 98 is refused; only a
    // refused second attempt counts.
    Zapisovac::Nastav(t, r, "POSKOZ_D", HodnotaOra::cislo(98));
    bool vlozeno = false;
    {
        BodNavratuOra bod(z.Sezeni());
        try {
            // Calls Proved directly because Vloz would throw Odmitnuto on the first refusal and
            // end the compartment. The return point is released only after success, and its block
            // closes before the second attempt starts.
            z.Prikaz(t.Vlozeni(), t.VsechnyDruhy()).Proved(r);
            bod.Uvolni();
            vlozeno = true;
        } catch (const db::DbError&) {
        }
    }
    if (vlozeno) return;
    Zapisovac::Nastav(t, r, "POSKOZ_D", HodnotaOra::cislo(99));
    z.Vloz(t, r);
}

void VlozEtazStrom_Ora(Zapisovac& z, TEtaz& etaz, Oznaceni o) {
    o.etaz = etaz.GetETAZ();
    z.Vloz(TabETAZ(), z.Radek(TabETAZ(), etaz, o));
    ProKazdy<TDrevina>(etaz.DrevinaMN(), [&](TDrevina& drevina, int i) {
        std::vector<HodnotaOra> r = z.Radek(TabDREVINA(), drevina, o);
        Zapisovac::Nastav(TabDREVINA(), r, "DR_ID", HodnotaOra::cislo(i));
        z.Vloz(TabDREVINA(), r);
        if (TPoskozeniMN* skody = drevina.PoskozeniMN()) {
            // Removes duplicates from the model's own list before writing. The damages then carry
            // the same number i in DR_ID as their species row, which ties the two together.
            skody->SmazDuplicitniPoskozeni();
            ProKazdy<TPoskozeni>(skody, [&](TPoskozeni& s, int) { VlozPoskozeni_Ora(z, s, drevina, i, o); });
        }
    });
    ProKazdy<TZalesneni>(etaz.ZalesneniMN(), [&](TZalesneni& zal, int i) {
        std::vector<HodnotaOra> r = z.Radek(TabDREV_ZALES(), zal, o);
        Zapisovac::Nastav(TabDREV_ZALES(), r, "ZAL_ID", HodnotaOra::cislo(i));
        z.Vloz(TabDREV_ZALES(), r);
    });
}

void VlozPorostniSkupinuStrom_Ora(Zapisovac& z, TPorostniSkupina& skupina, Oznaceni o, const PrubehOra& prubeh) {
    o.psk = skupina.GetPSK();
    ZobrazPrubehOra(prubeh, "Ukladam do viz " + skupina.CeleOznaceni());
    z.Vloz(TabPS_V_KU(), z.Radek(TabPS_V_KU(), skupina, o));
    std::string terTyp = skupina.GetPropertyValue("TER_TYP");
    // Spaces inside the text go too, so "1 2" is looked up as 12; an empty text is looked up as 0.
    std::erase_if(terTyp, [](char c) { return c == ' '; });
    if (terTyp.empty()) terTyp = "0";
    // A site type that is no number cannot be in the list.
    HodnotaOra typ;
    if (auto n = platform::text::textToFloat(terTyp);
        n && z.Pocet("SELECT COUNT(*) FROM TER_TYPY WHERE TER_TYP = :p1", {DruhOra::Cislo},
                     {HodnotaOra::cislo(*n)}) != 0)
        typ = HodnotaOra::cislo(*n);
    std::vector<HodnotaOra> r = z.Radek(TabPOROST_SKUP(), skupina, o);
    // A type missing from TER_TYPY does not refuse the group: typ then keeps its
    // default-constructed value and the row is still inserted.
    Zapisovac::Nastav(TabPOROST_SKUP(), r, "TER_TYP", typ);
    z.Vloz(TabPOROST_SKUP(), r);
    ZobrazPrubehOra(prubeh, " provedeno ");
    ProKazdy<TEtaz>(skupina.EtazMN(), [&](TEtaz& etaz, int) { VlozEtazStrom_Ora(z, etaz, o); });
}

void VlozPorost_Ora(Zapisovac& z, TPorost& porost, const Oznaceni& o) {
    const double majKod = cislo(porost, "MAJ_KOD");
    const std::vector<HodnotaOra> klic = {HodnotaOra::cislo(o.lhcKod), HodnotaOra::cislo(o.lhcKodId),
                                          HodnotaOra::cislo(majKod)};
    // Creates the owner row when the unit has none with this MAJ_KOD. A later stand with the same
    // code finds it within the same transaction, and a rollback of the compartment removes it
    // again.
    if (z.Pocet("SELECT COUNT(*) FROM MAJETEK WHERE LHC_KOD = :p1 AND LHC_KOD_ID = :p2 AND MAJ_KOD = :p3",
                {DruhOra::Cislo, DruhOra::Cislo, DruhOra::Cislo}, klic) == 0) {
        std::vector<HodnotaOra> r = z.Radek(TabMAJETEK(), porost, o);
        Zapisovac::Nastav(TabMAJETEK(), r, "MAJ_KOD", HodnotaOra::cislo(majKod));
        Zapisovac::Nastav(TabMAJETEK(), r, "MAJ_DRUH", HodnotaOra::cislo(cislo(porost, "MAJ_DRUH")));
        Zapisovac::Nastav(TabMAJETEK(), r, "MAJ_NAZ", HodnotaOra::text("nevyplněn"));
        z.Vloz(TabMAJETEK(), r);
    }
    // Must come before Radek, which reads the property from the element; the default also stays in
    // the model.
    if (platform::text::trim(porost.SDR_POR).empty()) porost.SetPropertyValue("SDR_POR", "N");
    std::vector<HodnotaOra> r = z.Radek(TabPOROST(), porost, o);
    TOrg_UrovenMN* urovne = porost.Org_UrovenMN();
    static const char* const sloupce[] = {"OR_UR1_KOD", "OR_UR2_KOD", "OR_UR3_KOD"};
    // A stand without one of the three levels keeps what Radek put in that column.
    for (int i = 0; i < 3; ++i)
        if (TOrg_Uroven* u = urovne ? urovne->DlePoradi(i) : nullptr)
            Zapisovac::Nastav(TabPOROST(), r, sloupce[i], HodnotaOra::cislo(u->ORG_UROVEN));
    z.Vloz(TabPOROST(), r);
}

void VlozPorostStrom_Ora(Zapisovac& z, TPorost& porost, Oznaceni o, const PrubehOra& prubeh) {
    o.por = porost.GetPOR();
    // The stand's row goes in first; the overlaps, groups, bare areas and other plots below it
    // carry its key.
    VlozPorost_Ora(z, porost, o);
    ProKazdy<TKategorie1>(porost.Kategorie1MN(), [&](TKategorie1& k, int i) {
        std::vector<HodnotaOra> r = z.Radek(TabPREKRYV(), k, o);
        Zapisovac::Nastav(TabPREKRYV(), r, "KATEG_URC", HodnotaOra::cislo(i));
        z.Vloz(TabPREKRYV(), r);
    });
    ProKazdy<TPorostniSkupina>(porost.PorostniSkupinaMN(), [&](TPorostniSkupina& s, int) {
        VlozPorostniSkupinuStrom_Ora(z, s, o, prubeh);
    });
    ProKazdy<TBezlesi>(porost.BezlesiMN(), [&](TBezlesi& b, int i) {
        std::vector<HodnotaOra> r = z.Radek(TabBEZLESI(), b, o);
        Zapisovac::Nastav(TabBEZLESI(), r, "BZL_ID", HodnotaOra::cislo(i));
        z.Vloz(TabBEZLESI(), r);
    });
    ProKazdy<TJinyPozemek>(porost.JinyPozemekMN(), [&](TJinyPozemek& jp, int i) {
        std::vector<HodnotaOra> r = z.Radek(TabJINE_POZ(), jp, o);
        Zapisovac::Nastav(TabJINE_POZ(), r, "JP_ID", HodnotaOra::cislo(i));
        z.Vloz(TabJINE_POZ(), r);
    });
}

}  // namespace

bool VlozLHC_Ora(TLHC& lhc, TDatabazeOra& databaze) {
    Zapisovac z(databaze);
    const TabulkaOra& t = TabLHC();
    std::vector<HodnotaOra> r = z.Radek(t, lhc, {});
    // A missing part counts as 0, so ETAT_TO 1200 with no ETAT_TV gives 1200.
    Zapisovac::Nastav(t, r, "ETAT_TC", HodnotaOra::cislo(cislo(lhc, "ETAT_TO") + cislo(lhc, "ETAT_TV")));
    Zapisovac::Nastav(t, r, "NAHRANO", HodnotaOra::datum(platform::text::today()));
    if (!ProvedSQL(z.Prikaz(t.Vlozeni(), t.VsechnyDruhy()), r)) {
        databaze.Rollback();
        return false;
    }
    // Commit and rollback end whatever transaction is open on the connection, including work the
    // caller began before this call.
    databaze.Commit();
    return true;
}

bool VlozOddeleni_Ora(TOddeleni& oddeleni, TDatabazeOra& databaze, const PrubehOra& prubeh) {
    Oznaceni o;
    // Without an owning unit both unit keys stay 0.
    if (TLHC* lhc = oddeleni.OwnerLHC()) {
        o.lhcKod = lhc->LHC_KOD;
        o.lhcKodId = lhc->LHC_KOD_ID;
    }
    o.odd = oddeleni.GetODD();
    o.oddId = oddeleni.Id_z_Orgur();
    try {
        // Declared inside the try block, so the prepared statements are gone before the commit or
        // rollback.
        Zapisovac z(databaze);
        // The compartment has no row of its own here; one without parts or stands inserts nothing
        // and still answers true.
        ProKazdy<TDilec>(oddeleni.DilecMN(), [&](TDilec& dilec, int) {
            Oznaceni od = o;
            od.dil = dilec.GetDIL();
            ProKazdy<TPorost>(dilec.PorostMN(), [&](TPorost& p, int) { VlozPorostStrom_Ora(z, p, od, prubeh); });
        });
    } catch (const Odmitnuto&) {
        databaze.Rollback();
        return false;
    } catch (...) {
        // Errors other than a refusal also undo the compartment but go on to the caller, so false
        // means a refused statement.
        databaze.Rollback();
        throw;
    }
    databaze.Commit();
    return true;
}

// --- The row copier ----------------------------------------------------------------------

bool VlozKopiiRadku(int rezim, const LogKopieOra& log, TDatabazeOra& cil, std::string_view tabulka,
                    std::string_view lhcKodId, std::string_view lhcKod, std::string& oddId,
                    const db::Dataset& zdroj) {
    // The table name becomes part of the SQL text and cannot be bound as a parameter, so only
    // names of plan tables pass.
    if (!JeTabulkaPlanu(tabulka))
        throw db::DbError("Tabulka " + std::string(tabulka) + " není tabulkou plánu.");
    const auto& pole = zdroj.fieldDefs();
    std::vector<DruhOra> druhy;
    std::vector<HodnotaOra> hodnoty;
    // No column list is given, so the values land by position: the source's fields must come in
    // the order of the target's columns. Three fields give VALUES (:p1, :p2, :p3).
    std::string sql = "INSERT INTO " + db::upperName(tabulka) + " VALUES (";
    auto cisloZTextu = [](std::string_view t) {
        auto n = platform::text::textToFloat(platform::text::trim(t));
        return n ? HodnotaOra::cislo(*n) : HodnotaOra();
    };
    int indexOddId = -1;
    for (std::size_t i = 0; i < pole.size(); ++i) {
        sql += (i ? ", :p" : ":p") + std::to_string(i + 1);
        const DruhOra druh = DruhPole(pole[i].type);
        druhy.push_back(druh);
        const db::Value& v = zdroj.value(static_cast<int>(i));
        if (db::sameName(pole[i].name, "LHC_KOD")) {
            hodnoty.push_back(cisloZTextu(lhcKod));
        } else if (db::sameName(pole[i].name, "LHC_KOD_ID")) {
            // The unit's code and ID come from the arguments, not from the source row, which is
            // how a copied unit gets its new number.
            hodnoty.push_back(cisloZTextu(lhcKodId));
        } else if (db::sameName(pole[i].name, "ODD_ID") && !oddId.empty()) {
            indexOddId = static_cast<int>(i);
            hodnoty.push_back(cisloZTextu(oddId));
        } else {
            // The source's ODD_ID is kept when none was given, but its position is noted for the
            // second attempt.
            if (db::sameName(pole[i].name, "ODD_ID")) indexOddId = static_cast<int>(i);
            hodnoty.push_back(HodnotaOra::zHodnoty(v, druh));
        }
    }
    sql += ")";
    PrikazOra prikaz(cil.Sezeni(), sql, std::move(druhy));
    for (int pokus = 0; pokus < 2; ++pokus) {
        {
            // A refused insert is confined to this return point, so rows copied earlier in the
            // transaction are kept.
            BodNavratuOra bod(cil.Sezeni());
            try {
                prikaz.Proved(hodnoty);
                bod.Uvolni();
                return true;
            } catch (const db::DbError&) {
            }
        }
        bool znovu = false;
        if (log) log("Nelze provést '" + sql + "'");
        // Only mode 1 tries twice. With ODD_ID 7 refused, the row is sent again with -1; a second
        // refusal gives false. The caller sees the change, since oddId is a reference.
        if (rezim == 1 && pokus == 0 && oddId != "-1") {
            oddId = "-1";
            if (indexOddId >= 0) hodnoty[static_cast<std::size_t>(indexOddId)] = HodnotaOra::cislo(-1);
            if (log) log("Zkusím to nahrát s ODD_ID=-1");
            znovu = true;
        }
        platform::ui::beep();
        if (!znovu) break;
    }
    return false;
}

VysledekKopieOra zkopirujCeleQuery(const KopieOra& k, db::ServerQuery& zdroj, TDatabazeOra& cil) {
    VysledekKopieOra v;
    if (k.rezim == 2 && k.log) k.log("V tabulce " + k.tabulka + " začínám kopírovat.");
    ZobrazPrubehOra(k.prubeh, "otvirám tabulku " + k.tabulka);
    if (!zdroj.active()) zdroj.open();
    ZobrazPrubehOra(k.prubeh, "nedelam nic findfirst tabulku " + k.tabulka);
    // Starts from the first row even when the query was handed over open and already positioned.
    for (zdroj.first(); !zdroj.eof(); zdroj.next()) {
        // A fresh copy for each row, so a switch to -1 for one row does not carry over to the
        // next.
        std::string oddId = k.oddId;
        // A refused row is counted and the copy goes on; radku includes the refused rows.
        if (!VlozKopiiRadku(k.rezim, k.log, cil, k.tabulka, k.lhcKodId, k.lhcKod, oddId, zdroj)) ++v.odmitnuto;
        ++v.radku;
        ZobrazPrubehOra(k.prubeh, "Kopiruju tabulku " + k.tabulka + " " + std::to_string(v.radku));
        // With 250 rows in mode 2 the commits fall after rows 100 and 200 and once more at the
        // end, so an error that breaks off the loop leaves the committed hundreds in the target.
        // In other modes the commit is left to the caller.
        if (k.rezim == 2 && v.radku % 100 == 0) {
            ZobrazPrubehOra(k.prubeh, "Zavíráni tabulky commit");
            if (k.log) k.log("V tabulce " + k.tabulka + " " + std::to_string(v.radku) + " proveden commit");
            cil.Commit();
        }
    }
    if (k.rezim == 2) {
        ZobrazPrubehOra(k.prubeh, "Zavíráni tabulky commit");
        cil.Commit();
    }
    ZobrazPrubehOra(k.prubeh, "zavírám tabulku " + k.tabulka);
    // Closes the query even if the caller had opened it.
    zdroj.close();
    if (k.rezim == 2 && k.log) k.log("V tabulce " + k.tabulka + " jsem všechno zkopíroval.");
    return v;
}

}  // namespace forest
