/*
 * Applies row rules to whichever proposal, species and damage cursors the caller passes in, and
 * keeps no state of its own. A posted species row leads through NavrhyZaDrevinami to an insert in
 * a proposal view, where the view's insert handler can fill the row through VychoziRadekNavrhu.
 * Posting and inserting here can set off the table's own events again, so a flag and row counts
 * keep the rules from repeating without end.
 */
#include "forest/db/PravidlaTabulek.h"

#include "forest/base/LesniFunkce.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/model/E_LesOdd.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;

void ZaokrouhliPoleNaSetiny(db::Table& t, std::string_view pole) {
    if (!t.hasField(pole)) return;
    auto f = t.field(pole);
    if (f.isNull()) return;
    const double puvodni = f.asFloat();
    const double nova = ZaokrouhliNaSetiny(puvodni);
    if (nova != puvodni) f.setFloat(nova);
}

bool PrazdnePole(db::Table& t, std::string_view pole) { return platform::text::trim(t.field(pole).asString()).empty(); }

void SmazPrazdnyRadek(db::Table& t, std::string_view pole, bool chybaNevadi) {
    if (t.isEmpty() || t.eof() || !PrazdnePole(t, pole)) return;
    try {
        t.deleteRecord();
    } catch (const db::DbError&) {
        if (!chybaNevadi) throw;
    }
}

void NastavRozsahyPohledu(db::Table& prorezavky, db::Table& tezby, db::Table& tenkovani, db::Table& zalesneni) {
    auto rozsah = [](db::Table& t, int od, int po) {
        // A closed view or one already restricted is left alone, so table events can call this as
        // often as they like.
        if (!t.active() || t.hasRange()) return;
        t.setRange({db::Value(od)}, {db::Value(po)});
    };
    rozsah(prorezavky, 12, 12);
    rozsah(tezby, 10, 10);
    rozsah(tenkovani, 11, 11);
    rozsah(zalesneni, 0, 7);
}

void VychoziRadekNavrhu(db::Table& t, int druh, db::Table& etaze, db::Table& dreviny, db::Table& citace) {
    t.field("VAZBA").setValue(etaze.field("ID").value());
    t.field("N_ZKRATKA_DREVINY").setValue(dreviny.field("DR_ZKR").value());
    t.field("N_Druh_Vykonu").setInteger(druh);
    // Felling gets "2" whatever the age; for another kind a storey aged 40 still gets "1" and one
    // aged 41 gets "2".
    if (druh == 10)
        t.field("N_NALEHAVOST").setString("2");
    else
        t.field("N_NALEHAVOST").setString(etaze.field("VEK").asInteger() <= 40 ? "1" : "2");
    t.field("N_OBJEM").setInteger(0);
    t.field("N_PLOCHA").setFloat(0);
    t.field("POCET_ZASAHU").setInteger(1);
    t.field("DUVOD").setString("0");
    if (druh == 10) t.field("ZpZadTV").setString("1");
    NoveID(citace, t, "NAVRH");
}

void NavrhyZaDrevinami(db::Table& dreviny, db::Table& tenkovani, db::Table& tezby) {
    for (db::Table* pohled : {&tenkovani, &tezby}) {
        if (!pohled->active()) continue;
        const std::int64_t n = pohled->recordCount();
        // An empty view stays empty; with 3 species rows, a view holding 2 rows gets one more and
        // a view holding 3 gets none.
        if (n < 1 || n >= dreviny.recordCount()) continue;
        ZapisRozpracovany(*pohled);
        pohled->insert();
    }
}

TDrevina* DrevinaRadku(TDrevinaMN& dreviny, const std::string& kod, bool souse, std::string& jmeno) {
    jmeno.clear();
    dreviny.NovyPrvek(kod);
    if (TDrevina* d = dreviny.Drevina()) return d;
    const std::string holy = platform::text::trim(kod);
    dreviny.SetJmenoAktualnihoPrvku(kod);
    if (TDrevina* stavajici = dreviny.Drevina(); stavajici && stavajici->PROC_SOUS == 100) {
        // Renaming the element frees the plain code, so the second NovyPrvek(kod) can take it.
        stavajici->SetName(dreviny.PredponaName + " " + holy + "s DREV");
        dreviny.NovyPrvek(kod);
    }
    if (souse) dreviny.NovyPrvek(holy + "s");
    TDrevina* d = dreviny.Drevina();
    if (d) jmeno = d->GetName();
    return d;
}

void ZapisPoskozeniBezDvojic(platform::db::Table& t, bool& bezi) {
    if (bezi) return;
    Priznak hlidka(bezi);
    // Read before post(), because cancel() ends the insert state that decides whether a stored row
    // must be deleted.
    const bool novy = t.state() == platform::db::TableState::Insert;
    try {
        t.post();
    } catch (const platform::db::KeyViolation&) {
        platform::ui::message(
            "U jedné dřeviny se nemůže vyskytovat dvakrát stejny druh poškozeni. Ruším poslední řádek.");
        t.cancel();
        if (!novy) t.deleteRecord();
    }
}

}  // namespace forest
