/*
 * Reads the PP, BZL and JP standard files compartment by compartment into the unit's object tree
 * and hands each finished compartment to a target, which is either a set of tables or an Oracle
 * schema. The edition and the target number together pick the target object, and the rest of the
 * run talks to it through one small interface. The order is fixed: code lists, preparation, the
 * first rows, the unit code for Oracle targets, then the loop, with the header saved just ahead of
 * the first compartment. The root of the unit is shared by readers and target, and holds one
 * compartment at a time.
 */
#include "exchange/ImportyStandardu.h"

#include <memory>

#include "exchange/ZapisKPV.h"
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/SpOraKPV.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/UVybBase.h"
#include "forest/db/ZapisOra.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/NacitaceStandardu.h"
#include "platform/db/server.h"
#include "platform/text/regional.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

// The edition limits the targets: S97 goes with CilVIZ or CilKev97, S98 with CilVIZ or CilKev98,
// and S2000 with those of S98 plus CilZakaznik.
enum class Verze { S97, S98, S2000 };

// The target of a run: its preparation, the unit header and a compartment.
class CilImportu {
public:
    virtual ~CilImportu() = default;
    // Runs once the code lists are loaded and before the first data row is read; false ends the
    // import there.
    virtual bool Priprav(TLesniCelek&) { return true; }
    // Called once, when the first compartment is already read; a run without compartments never
    // gets here.
    virtual bool UlozHlavicku(TLesniCelek& celek) = 0;
    // False ends the whole run at once and skips Dokonci. A target that wants to carry on after a
    // failure returns true and remembers the failure itself, as CilKPVDat does.
    virtual bool UlozOddeleni(TLesniCelek& celek, TOddeleni& oddeleni) = 0;
    // After the last compartment; false when the run did not write all.
    virtual bool Dokonci() { return true; }
};

// The header row of a data set: the first row, or a new one in an empty table.
void naRadekHlavicky(platform::db::Table& t) {
    if (!t.active()) t.open();
    t.first();
    if (t.eof()) t.append();
}

// Writes into the table module the unit already holds. Code lists go in during the preparation,
// ahead of the header and the compartments.
class CilKev97Dat : public CilImportu {
public:
    bool Priprav(TLesniCelek& celek) override {
        UlozCiselniky_db(*celek.CiselVamir(), celek.Ovr());
        return true;
    }
    bool UlozHlavicku(TLesniCelek& celek) override {
        naRadekHlavicky(celek.Ovr().Tb_LHC);
        UlozLHC_db(*celek.GetLHC(), celek.Ovr());
        return true;
    }
    bool UlozOddeleni(TLesniCelek& celek, TOddeleni& oddeleni) override {
        return forest::UlozOddeleni_db(oddeleni, celek.Ovr());
    }
};

// `vymazat` is true for S98 only; an S2000 import does not call VymazZdroj before it writes.
class CilKev98Dat : public CilImportu {
public:
    explicit CilKev98Dat(bool vymazat) : vymazat_(vymazat) {}
    bool Priprav(TLesniCelek& celek) override {
        // The settings are reached by reference and stay changed after the run. They are set first
        // so that they are in place when the new TOvr98 is constructed.
        NastaveniOvr98& n = Ovr98Nastaveni();
        n.ZdrojNacitani = false;
        n.AdresarZadan = false;
        n.NabizetNovyAdresar = true;
        // The unit's previous module lets its tables go before the new one opens them.
        celek.NastavOvr98(nullptr);
        celek.NastavOvr98(std::make_unique<TOvr98>());
        // Has to come before the code lists are saved, as they are the first thing this run writes
        // into the new module.
        if (vymazat_) celek.Ovr98().VymazZdroj(true);
        UlozCiselniky_DB98(*celek.CiselVamir(), celek.Ovr98());
        return true;
    }
    bool UlozHlavicku(TLesniCelek& celek) override {
        naRadekHlavicky(celek.Ovr98().TB_LHC);
        UlozLHC_DB98(*celek.GetLHC(), celek.Ovr98());
        return true;
    }
    bool UlozOddeleni(TLesniCelek& celek, TOddeleni& oddeleni) override {
        return UlozOddeleni_DB98(oddeleni, celek.Ovr98(), celek.PreskocitBarvy);
    }

private:
    bool vymazat_;
};

// An Oracle target: the unit's code and ID are asked for and kept on every
// write, so codes of the standard files never reach the server.
class CilSKodem : public CilImportu {
public:
    // With `zadatKod` false both ZadejKod and Obnov do nothing, so the root keeps the codes it
    // has. CilVIZDat gets false for S97, while CilKPVDat always passes true.
    explicit CilSKodem(bool zadatKod) : zadatKod_(zadatKod) {}

    // The unit-code dialog until the target lacks the unit; false when the
    // user cancels.
    bool ZadejKod(TLesniCelek& celek) {
        if (!zadatKod_) return true;
        std::string kod = std::to_string(celek.GetLHC()->LHC_KOD);
        std::string id = std::to_string(celek.GetLHC()->LHC_KOD_ID);
        // The strings live outside the loop, so a repeated dialog starts from the pair just
        // rejected. Code and ID must both match to count as taken: if the target holds 501/1, then
        // 501/2 is accepted.
        for (;;) {
            if (!DialogyServeru().VybLHCID(kod, id)) return false;
            if (PocetLHC(CeleCisloZTextu(kod), CeleCisloZTextu(id)) == 0) break;
            platform::ui::message("Nelze zkopírovat. LHC_KOD \"" + kod + "\", LHC_KOD_ID \"" + id +
                                  "\" již existuje. Zadej znovu.");
        }
        kod_ = CeleCisloZTextu(kod);
        id_ = CeleCisloZTextu(id);
        return true;
    }

protected:
    // The target's rows of the unit with this code and ID.
    virtual std::int64_t PocetLHC(std::int32_t kod, std::int32_t id) = 0;
    // The statement must have the parameters :kod and :id and return the count in its first
    // column. No row at all counts as 0, which ZadejKod takes as a free pair.
    static std::int64_t Pocet(platform::db::ServerSession& sezeni, const char* sql, std::int32_t kod,
                              std::int32_t id) {
        platform::db::ServerQuery q(sezeni);
        q.setSql(sql);
        q.setParam("kod", platform::db::Value(static_cast<std::int64_t>(kod)));
        q.setParam("id", platform::db::Value(static_cast<std::int64_t>(id)));
        q.open();
        q.first();
        return q.eof() ? 0 : q.value(0).integer();
    }
    // Puts the chosen pair back into the root just before a write, whatever the readers have set
    // there since. ZadejKod must have succeeded first, otherwise the pair would still be 0/0.
    void Obnov(TLesniCelek& celek) {
        if (!zadatKod_) return;
        celek.GetLHC()->LHC_KOD = kod_;
        celek.GetLHC()->LHC_KOD_ID = id_;
    }

private:
    bool zadatKod_;
    std::int32_t kod_ = 0, id_ = 0;
};

class CilVIZDat : public CilSKodem {
public:
    CilVIZDat(TFU_DTB_LES& form, bool zadatKod) : CilSKodem(zadatKod), form_(form) {}

    // An open connection is reused; a new one is made only when there is none, and failing to
    // connect ends the run.
    bool Priprav(TLesniCelek&) override {
        return form_.LHP_DATABASE().Pripojena() || form_.PripojDatabazi();
    }
    bool UlozHlavicku(TLesniCelek& celek) override {
        Obnov(celek);
        return VlozLHC_Ora(*celek.GetLHC(), form_.LHP_DATABASE());
    }
    bool UlozOddeleni(TLesniCelek& celek, TOddeleni& oddeleni) override {
        Obnov(celek);
        return VlozOddeleni_Ora(oddeleni, form_.LHP_DATABASE(), form_.EditPrubehu);
    }

private:
    std::int64_t PocetLHC(std::int32_t kod, std::int32_t id) override {
        return Pocet(form_.LHP_DATABASE().Sezeni(), "select count(*) from LHC where LHC_KOD = :kod and LHC_KOD_ID = :id",
                     kod, id);
    }
    // Borrowed, not owned: the form must outlive the target, which lives for a single import.
    TFU_DTB_LES& form_;
};

// The customer's schema: a compartment the server refuses is rolled back and
// the run goes on with the next one; the end names what was not written.
class CilKPVDat : public CilSKodem {
public:
    explicit CilKPVDat(TFOraKPV& form) : CilSKodem(true), form_(form) {}

    bool Priprav(TLesniCelek&) override {
        return form_.KPV_Database().Pripojena() || form_.PripojDatabazi();
    }
    bool UlozHlavicku(TLesniCelek& celek) override {
        Obnov(celek);
        // Unlike a refused compartment, a refused header stops the run, so no compartment is sent
        // without its unit.
        if (VlozLHC_KPV(*celek.GetLHC(), form_.KPV_Database())) return true;
        platform::ui::message("Řádek LHC nelze do schématu zákazníka zapsat (viz ChybyORA.TXT). Nic nebylo importováno.");
        return false;
    }
    bool UlozOddeleni(TLesniCelek& celek, TOddeleni& oddeleni) override {
        Obnov(celek);
        // Skipped rows are collected for written and refused compartments alike. The result is
        // true in both cases, so the loop goes on and the failure shows up only in Dokonci.
        VysledekKPV v = UlozOddeleni_KPV(oddeleni, form_.KPV_Database());
        if (!v.zapsano) nezapsana_.push_back(std::to_string(oddeleni.GetODD()));
        vynechane_.insert(vynechane_.end(), v.vynechane.begin(), v.vynechane.end());
        return true;
    }
    // Only refused compartments make the result false; skipped rows are reported but leave it
    // true. With compartments 12 and 15 refused, the message lists "12, 15" and the result is
    // false.
    bool Dokonci() override {
        std::string text;
        auto seznam = [](const std::vector<std::string>& v) {
            std::string s;
            for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
            return s;
        };
        if (!nezapsana_.empty()) text = "Do schématu zákazníka nebyla zapsána oddělení: " + seznam(nezapsana_) + ".";
        if (!vynechane_.empty())
            text += (text.empty() ? "" : "\n") + std::string("Vynechané řádky s hodnotou, která není číslo: ") +
                    seznam(vynechane_) + ".";
        if (!text.empty()) platform::ui::message(text);
        return nezapsana_.empty();
    }

private:
    // The customer's schema keeps the unit in T_LHC and calls the ID column LHC_ID, unlike the
    // institute's LHC with LHC_KOD_ID.
    std::int64_t PocetLHC(std::int32_t kod, std::int32_t id) override {
        return Pocet(form_.KPV_Database().Sezeni(), "select count(*) from T_LHC where LHC_KOD = :kod and LHC_ID = :id",
                     kod, id);
    }
    TFOraKPV& form_;
    std::vector<std::string> nezapsana_, vynechane_;
};

// True only when at least one compartment went through and the target's Dokonci agrees. `institut`
// and `zakaznik` may be null; the unit's own forms are used then.
bool importujZ(Verze verze, int cislo, TFU_DTB_LES* institut, TFOraKPV* zakaznik, const std::string& zadanyAdresar,
               TLesniCelek& celek) {
    const std::string adresar = AdresarStandarduNeboZprava(zadanyAdresar);
    if (adresar.empty()) return false;
    TextovePole* pole = celek.PolePrubehu;
    const bool s97 = verze == Verze::S97;

    std::unique_ptr<CilImportu> cil;
    // A second, non-owning pointer to the object held by `cil`, needed because ZadejKod is not
    // part of CilImportu. It stays valid after the move, which hands over ownership without moving
    // the object; it is null for table targets.
    CilSKodem* sKodem = nullptr;
    if (cislo == CilVIZ) {
        auto v = std::make_unique<CilVIZDat>(institut ? *institut : celek.DtbLes(), !s97);
        sKodem = v.get();
        cil = std::move(v);
    } else if (cislo == CilZakaznik && verze == Verze::S2000) {
        auto v = std::make_unique<CilKPVDat>(zakaznik ? *zakaznik : celek.OraKPV());
        sKodem = v.get();
        cil = std::move(v);
    } else if (cislo == CilKev97 && s97) {
        cil = std::make_unique<CilKev97Dat>();
    } else if (cislo == CilKev98 && !s97) {
        cil = std::make_unique<CilKev98Dat>(verze == Verze::S98);
    } else {
        // Reached, for example, by CilKev97 with S98 or CilZakaznik with S97, before any data file
        // is opened.
        platform::ui::message("Do cíle " + std::to_string(cislo) + " tento import neukládá.");
        return false;
    }

    // Every data file is checked before anything is written.
    SouboryStandardu s;
    s.Otevri(adresar, celek, !s97, s97 ? "IS 97" : "IS 98");

    // The run starts from an empty root: no compartment, and none of the
    // header values a standard file sets left from an earlier unit.
    TLHC* lhc = celek.GetLHC();
    lhc->OddeleniMN()->FreeAll();
    {
        // The defaults are taken from a newly made root, so they follow the class. Root values not
        // named in the list are kept; a header value newly read from the standard files must be
        // added to it.
        TLHC cisty;
        for (const char* v : {"LHC_KOD", "LHC_KOD_ID", "LHC_NAZ", "LHP_OD", "LHP_DO", "PUVOD_DAT", "LHP_Z_OD",
                              "LHP_Z_DO", "LHP_Z_KEV", "LHP_KEV", "LHP_LIC", "LHP_Z_LIC", "ETAT_TV", "ETAT_TO",
                              "ETAT_TVYB", "TEZ_PROC", "NOR_PAS", "LHC_PN_PRO", "LHC_IND", "LHC_MAX", "MVYCH_DO40"})
            lhc->SetPropertyValue(v, cisty.GetPropertyValue(v));
    }
    // Must precede Priprav, where both table targets save the unit's code lists.
    NactiCiselnikyStandardu(celek, adresar, false);
    if (!cil->Priprav(celek)) return false;

    // Each reader gets its first row up front, so the loop can compare compartment numbers before
    // it takes anything.
    s.pp->NactiRadek();
    s.bzl->NactiRadek();
    s.jp->NactiRadek();
    // Without an LHC file the root keeps the defaults set above.
    if (s.lhc) {
        s.lhc->NactiRadek();
        s.iLHC->Nastavuj = true;
        s.iLHC->ZpracujRadek(*s.lhc);
    }
    // Comes after the header row so the dialog offers the codes read from the file, and before the
    // loop so that cancelling leaves no header or compartment written.
    if (sKodem && !sKodem->ZadejKod(celek)) return false;

    // The loop makes each compartment itself, and the three walks are to fill that one.
    for (auto* walk : {s.iPP.get(), s.iBZL.get(), s.iJP.get()}) walk->NevytvaretNoveOddeleni = true;
    const std::string poUlozeni = verze == Verze::S2000 ? "Do KPV oddeleni " : "Ulozeno oddeleni ";
    int ulozeno = 0;
    // A merge over three files by the smallest waiting compartment. With PP and BZL at 3 and JP at
    // 5, the first pass handles 3; compartment 5 gets its own pass later, even if only JP has it.
    while (!s.VsechnyNaKonci()) {
        const std::int32_t n = s.NejmensiOddeleni();
        // The compartment saved last is freed as the next one is made.
        lhc->OddeleniMN()->NovyPrvekVzdy(std::to_string(n));
        TOddeleni* odd = lhc->Oddeleni();
        if (!odd) return false;
        odd->SetODD(n);
        s.NactiRadkyPP(n, pole);
        s.NactiRadkyBZL(n, pole);
        s.NactiRadkyJP(n, pole);
        // Waiting until the first compartment is read means that a refusal while reading it leaves
        // no header behind. The counter is 0 only in the first pass, because a failed save
        // returns.
        if (ulozeno == 0 && !cil->UlozHlavicku(celek)) return false;
        ZobrazPrubehStandardu("Z IS DIZ načítám pred vypoctenim Tab Zasob ", pole);
        // Needs the rows of all three files in place, and must run before the save so that the
        // recomputed values are stored.
        PrepocitejTabulkoveZasoby(odd);
        ZobrazPrubehStandardu("Z IS DIZ načítám pred ulozenim typ ulozeni=" + std::to_string(cislo), pole);
        if (!cil->UlozOddeleni(celek, *odd)) return false;
        odd->Ulozeno = true;
        ++ulozeno;
        ZobrazPrubehStandardu(poUlozeni + std::to_string(odd->GetODD()), pole);
    }
    ZobrazPrubehStandardu("hotovo", pole);
    // Dokonci stands first so that its report is shown whatever the count is. Files without any
    // compartment give false.
    return cil->Dokonci() && ulozeno > 0;
}

// A refused standard file is shown; nothing was written when the refusal
// came from the checks before the run.
bool importuj(Verze verze, int cislo, TFU_DTB_LES* institut, TFOraKPV* zakaznik, const std::string& adresar,
              TLesniCelek& celek) {
    // Only ChybaStandardu is turned into a message and false; other exceptions reach the caller.
    // Compartments saved before a refusal in mid-run are not taken back here.
    try {
        return importujZ(verze, cislo, institut, zakaznik, adresar, celek);
    } catch (const ChybaStandardu& e) {
        platform::ui::message(e.what());
        return false;
    }
}

}  // namespace

// No customer form is passed, since this edition cannot select that target.
bool ImportStandardu97(int cil, TFU_DTB_LES* institut, const std::string& adresar, TLesniCelek& celek) {
    return importuj(Verze::S97, cil, institut, nullptr, adresar, celek);
}

bool ImportStandardu98(int cil, TFU_DTB_LES* institut, const std::string& adresar, TLesniCelek& celek) {
    return importuj(Verze::S98, cil, institut, nullptr, adresar, celek);
}

// The only entry that can reach the customer's schema.
bool ImportStandardu2000(int cil, TFU_DTB_LES* institut, TFOraKPV* zakaznik, const std::string& adresar,
                         TLesniCelek& celek) {
    return importuj(Verze::S2000, cil, institut, zakaznik, adresar, celek);
}

}  // namespace forest
