/*
 * Supplies the forest unit with compartments from two database sources through reader objects that
 * the unit's reader registry creates on demand. The generation-98 reader keeps no position of its
 * own: the cursor of the data module's compartment table is the shared state, so the first read
 * rewinds it and later reads go on from there. The server reader has to identify a unit first,
 * because the code and ID kept from that step select what it loads afterwards. The way a unit is
 * picked is a replaceable function held in one static object.
 */
#include "forest/unit/NacitaceZdroju.h"

#include <memory>
#include <vector>

#include "forest/base/LesniProstredi.h"
#include "forest/db/CteniOra.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/UVybBase.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "framework/T_grp.h"
#include "platform/db/server.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;

// The walk leaves the table at its end. The compartment readers share that cursor, so reading
// compartments afterwards has to begin with NactiPrvni, which rewinds it.
std::vector<std::int32_t> CislaOddeleniTabulky(db::Table& odd, const std::string& titulek) {
    if (!odd.active()) odd.open();
    auto gauge = fw::CreateGaugeForm();
    gauge->SetCaption(titulek);
    gauge->SetMaxValue(static_cast<int>(odd.recordCount()));
    std::vector<std::int32_t> cisla;
    int radek = 0;
    for (odd.first(); !odd.eof(); odd.next()) {
        cisla.push_back(static_cast<std::int32_t>(odd.field("ODD").asInteger()));
        if (++radek % 10 == 0) {  // the bar moves every 10 rows
            gauge->SetProgress(radek);
            // Pending window events are handled here so that the form can repaint while the loop
            // holds the thread.
            platform::ui::processEvents();
        }
    }
    return cisla;
}

namespace {

// --- Kind 2: a data set of generation 98 ---------------------------------------------------------

class NacitacKev98 : public NacitacZdroje {
public:
    std::vector<std::int32_t> CislaOddeleni(TLesniCelek& celek) override {
        return CislaOddeleniTabulky(celek.Ovr98().TB_ODD, "Načítám  seznam oddělení z kevu98");
    }

    TOddeleni* NactiPrvni(TLesniCelek& celek) override {
        celek.OtevriKev98();
        db::Table& odd = celek.Ovr98().TB_ODD;
        if (!odd.active()) odd.open();
        odd.first();
        TOddeleni* oddeleni = NactiDalsi(celek, false);
        // An empty table gives null from NactiDalsi, so there is no number to report.
        if (oddeleni)
            ZobrazPrubeh("Z kevu 98 načteno oddělení " + std::to_string(oddeleni->GetODD()), celek.PolePrubehu);
        return oddeleni;
    }

    // The compartment of the table's current row; the reader steps the
    // table on.
    TOddeleni* NactiDalsi(TLesniCelek& celek, bool) override {
        TOvr98& modul = celek.Ovr98();
        if (modul.TB_ODD.eof()) return nullptr;
        // Ownership passes to the caller as a raw pointer.
        return NactiOddeleni_DB98(modul, celek.PreskocitBarvy).release();
    }

    bool JeKonec(TLesniCelek& celek) override {
        const db::Table& odd = celek.Ovr98().TB_ODD;
        // A table not yet opened counts as finished, and so does one that CislaOddeleni has just
        // walked through.
        return !odd.active() || odd.eof();
    }
};

// --- Kind 5: the plan database server -------------------------------------------------------------

VyberCelkuVIZ& vyberCelku() {
    // Created on the first call, so a picker can be installed at any point of program start; until
    // then the function is empty.
    static VyberCelkuVIZ vyber;
    return vyber;
}

bool vychoziVyberCelku(TFU_DTB_LES& form, std::string& lhcKod, std::string& lhcKodId) {
    // The dialog is asked only when the unit list could be opened.
    return form.OtevriSeznamLHC() && DialogyServeru().VybLHCID(lhcKod, lhcKodId);
}

// A unit code or ID as the server gives it ("41", "41.0" or "41,0").
std::int32_t celeCislo(const std::string& text) {
    // A comma becomes a point before the conversion and the cast drops the fraction: "41,7"
    // becomes 41.7 and then 41. Empty or non-numeric text makes stod throw and gives 0.
    try {
        std::string t = text;
        for (char& c : t)
            if (c == ',') c = '.';
        return static_cast<std::int32_t>(std::stod(t));
    } catch (const std::exception&) {
        return 0;
    }
}

class NacitacVIZ : public NacitacZdroje {
public:
    // The user picks a unit of the list (which logs in).
    bool IdentifikujCelek(TLesniCelek& celek) override {
        TFU_DTB_LES& form = celek.DtbLes();
        std::string kod, id;
        // The conditional yields a copy, kept alive by the const reference to the end of the
        // method, so installing another picker meanwhile does not disturb the one running.
        const VyberCelkuVIZ& vyber = vyberCelku() ? vyberCelku() : VyberCelkuVIZ(vychoziVyberCelku);
        // The connection is tested after the picker because the picker logs in. A refusal returns
        // before anything is stored, so an earlier choice stays.
        if (!vyber(form, kod, id) || kod.empty() || !form.LHP_DATABASE().Pripojena()) return false;
        ZobrazPrubeh("Před nastavením vazeb", celek.PolePrubehu);
        kod_ = kod;
        id_ = id;
        TLHC* lhc = celek.GetLHC();
        // The numbers serve the query of CislaOddeleni, the texts kept above serve NactiPrvni.
        lhc->LHC_KOD = celeCislo(kod);
        lhc->LHC_KOD_ID = celeCislo(id);
        return true;
    }

    std::vector<std::int32_t> CislaOddeleni(TLesniCelek& celek) override {
        TDatabazeOra& databaze = celek.DtbLes().LHP_DATABASE();
        std::vector<std::int32_t> cisla;
        if (!databaze.Pripojena()) return cisla;
        db::ServerQuery q(databaze.Sezeni());
        // A compartment repeats in POROST, hence distinct. There is no order by, so the numbers
        // come in whatever order the server gives.
        q.setSql("select distinct ODD from POROST where (LHC_KOD = :k) and (LHC_KOD_ID = :i)");
        q.setParam("k", db::Value(static_cast<long long>(celek.GetLHC()->LHC_KOD)));
        q.setParam("i", db::Value(static_cast<long long>(celek.GetLHC()->LHC_KOD_ID)));
        q.open();
        for (q.first(); !q.eof(); q.next()) cisla.push_back(celeCislo(q.value(0).text()));
        q.close();
        return cisla;
    }

    TOddeleni* NactiPrvni(TLesniCelek& celek) override {
        TDatabazeOra& databaze = celek.DtbLes().LHP_DATABASE();
        if (kod_.empty() || !databaze.Pripojena()) return nullptr;
        NactiLHC_Ora(*celek.GetLHC(), databaze, kod_, id_);
        ZobrazPrubeh("Z VIZ načteny polozky LHC ", celek.PolePrubehu);
        // Held as a member, so the query outlives this call; another NactiPrvni replaces it.
        porosty_ = std::make_unique<db::ServerQuery>(databaze.Sezeni());
        OtevriPorostyLHC(*porosty_, kod_, id_);
        if (porosty_->eof()) return nullptr;
        TextovePole* pole = celek.PolePrubehu;
        std::unique_ptr<TOddeleni> oddeleni(NactiOddeleni_Ora(
            *porosty_, databaze, kod_, id_, [pole](std::string_view text) { ZobrazPrubeh(text, pole); }));
        ZobrazPrubeh("Z kevu 98 načteno oddělení " + std::to_string(oddeleni->GetODD()), pole);
        return oddeleni.release();
    }

    // Only the first compartment is read.
    TOddeleni* NactiDalsi(TLesniCelek&, bool) override { return nullptr; }
    bool JeKonec(TLesniCelek&) override { return true; }

private:
    std::string kod_, id_;
    std::unique_ptr<db::ServerQuery> porosty_;
};

}  // namespace

// An empty function needs no special case here: IdentifikujCelek tests for it at each pick and
// falls back to vychoziVyberCelku.
void NastavVyberCelkuVIZ(VyberCelkuVIZ vyber) { vyberCelku() = std::move(vyber); }

void RegistrujNacitaceZdroju() {
    RegistrujNacitac(ZdrojKev98, [] { return std::make_unique<NacitacKev98>(); });
    RegistrujNacitac(ZdrojVIZ, [] { return std::make_unique<NacitacVIZ>(); });
    RegistrujNacitaceStarsichZdroju();
}

}  // namespace forest
