#include "exchange/ImportyStandardu.h"

#include <memory>

#include "exchange/fst/I_lhcstd.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/db/Sp_ovr.h"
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

enum class Verze { S97, S98, S2000 };

// The target of a run: its preparation, the unit header and a compartment.
class CilImportu {
public:
    virtual ~CilImportu() = default;
    virtual bool Priprav(TLesniCelek&) { return true; }
    virtual bool UlozHlavicku(TLesniCelek& celek) = 0;
    virtual bool UlozOddeleni(TLesniCelek& celek, TOddeleni& oddeleni) = 0;
};

// The header row of a data set: the first row, or a new one in an empty table.
void naRadekHlavicky(platform::db::Table& t) {
    if (!t.active()) t.open();
    t.first();
    if (t.eof()) t.append();
}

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

class CilKev98Dat : public CilImportu {
public:
    explicit CilKev98Dat(bool vymazat) : vymazat_(vymazat) {}
    bool Priprav(TLesniCelek& celek) override {
        NastaveniOvr98& n = Ovr98Nastaveni();
        n.ZdrojNacitani = false;
        n.AdresarZadan = false;
        n.NabizetNovyAdresar = true;
        // The unit's previous module lets its tables go before the new one opens them.
        celek.NastavOvr98(nullptr);
        celek.NastavOvr98(std::make_unique<TOvr98>());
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

class CilVIZDat : public CilImportu {
public:
    // With `zadatKod` the unit's code and ID are asked for and kept on
    // every write, so codes of the standard files never reach the server.
    CilVIZDat(TFU_DTB_LES& form, bool zadatKod) : form_(form), zadatKod_(zadatKod) {}

    bool Priprav(TLesniCelek&) override {
        return form_.LHP_DATABASE().Pripojena() || form_.PripojDatabazi();
    }
    // The unit-code dialog; false when the user cancels.
    bool ZadejKod(TLesniCelek& celek) {
        if (!zadatKod_) return true;
        std::string kod = std::to_string(celek.GetLHC()->LHC_KOD);
        std::string id = std::to_string(celek.GetLHC()->LHC_KOD_ID);
        for (;;) {
            if (!DialogyServeru().VybLHCID(kod, id)) return false;
            platform::db::ServerQuery q(form_.LHP_DATABASE().Sezeni());
            q.setSql("select count(*) from LHC where LHC_KOD = :kod and LHC_KOD_ID = :id");
            q.setParam("kod", platform::db::Value(static_cast<std::int64_t>(CeleCisloZTextu(kod))));
            q.setParam("id", platform::db::Value(static_cast<std::int64_t>(CeleCisloZTextu(id))));
            q.open();
            q.first();
            const std::int64_t pocet = q.eof() ? 0 : q.value(0).integer();
            q.close();
            if (pocet == 0) break;
            platform::ui::message("Nelze zkopírovat. LHC_KOD \"" + kod + "\", LHC_KOD_ID \"" + id +
                                  "\" již existuje. Zadej znovu.");
        }
        kod_ = CeleCisloZTextu(kod);
        id_ = CeleCisloZTextu(id);
        return true;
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
    void Obnov(TLesniCelek& celek) {
        if (!zadatKod_) return;
        celek.GetLHC()->LHC_KOD = kod_;
        celek.GetLHC()->LHC_KOD_ID = id_;
    }
    TFU_DTB_LES& form_;
    bool zadatKod_;
    std::int32_t kod_ = 0, id_ = 0;
};

bool importujZ(Verze verze, int cislo, TFU_DTB_LES* institut, const std::string& zadanyAdresar, TLesniCelek& celek) {
    const std::string adresar = AdresarStandarduNeboZprava(zadanyAdresar);
    if (adresar.empty()) return false;
    TextovePole* pole = celek.PolePrubehu;
    const bool s97 = verze == Verze::S97;

    std::unique_ptr<CilImportu> cil;
    CilVIZDat* viz = nullptr;
    if (cislo == CilVIZ) {
        auto v = std::make_unique<CilVIZDat>(institut ? *institut : celek.DtbLes(), !s97);
        viz = v.get();
        cil = std::move(v);
    } else if (cislo == CilKev97 && s97) {
        cil = std::make_unique<CilKev97Dat>();
    } else if (cislo == CilKev98 && !s97) {
        cil = std::make_unique<CilKev98Dat>(verze == Verze::S98);
    } else {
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
        TLHC cisty;
        for (const char* v : {"LHC_KOD", "LHC_KOD_ID", "LHC_NAZ", "LHP_OD", "LHP_DO", "PUVOD_DAT", "LHP_Z_OD",
                              "LHP_Z_DO", "LHP_Z_KEV", "LHP_KEV", "LHP_LIC", "LHP_Z_LIC", "ETAT_TV", "ETAT_TO",
                              "ETAT_TVYB", "TEZ_PROC", "NOR_PAS", "LHC_PN_PRO", "LHC_IND", "LHC_MAX", "MVYCH_DO40"})
            lhc->SetPropertyValue(v, cisty.GetPropertyValue(v));
    }
    NactiCiselnikyStandardu(celek, adresar, false);
    if (!cil->Priprav(celek)) return false;

    s.pp->NactiRadek();
    s.bzl->NactiRadek();
    s.jp->NactiRadek();
    if (s.lhc) {
        s.lhc->NactiRadek();
        s.iLHC->Nastavuj = true;
        s.iLHC->ZpracujRadek(*s.lhc);
    }
    if (viz && !viz->ZadejKod(celek)) return false;

    for (auto* walk : {s.iPP.get(), s.iBZL.get(), s.iJP.get()}) walk->NevytvaretNoveOddeleni = true;
    const std::string poUlozeni = verze == Verze::S2000 ? "Do KPV oddeleni " : "Ulozeno oddeleni ";
    int ulozeno = 0;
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
        if (ulozeno == 0 && !cil->UlozHlavicku(celek)) return false;
        ZobrazPrubehStandardu("Z IS DIZ načítám pred vypoctenim Tab Zasob ", pole);
        PrepocitejTabulkoveZasoby(odd);
        ZobrazPrubehStandardu("Z IS DIZ načítám pred ulozenim typ ulozeni=" + std::to_string(cislo), pole);
        if (!cil->UlozOddeleni(celek, *odd)) return false;
        odd->Ulozeno = true;
        ++ulozeno;
        ZobrazPrubehStandardu(poUlozeni + std::to_string(odd->GetODD()), pole);
    }
    ZobrazPrubehStandardu("hotovo", pole);
    return ulozeno > 0;
}

// A refused standard file is shown; nothing was written when the refusal
// came from the checks before the run.
bool importuj(Verze verze, int cislo, TFU_DTB_LES* institut, const std::string& adresar, TLesniCelek& celek) {
    try {
        return importujZ(verze, cislo, institut, adresar, celek);
    } catch (const ChybaStandardu& e) {
        platform::ui::message(e.what());
        return false;
    }
}

}  // namespace

bool ImportStandardu97(int cil, TFU_DTB_LES* institut, const std::string& adresar, TLesniCelek& celek) {
    return importuj(Verze::S97, cil, institut, adresar, celek);
}

bool ImportStandardu98(int cil, TFU_DTB_LES* institut, const std::string& adresar, TLesniCelek& celek) {
    return importuj(Verze::S98, cil, institut, adresar, celek);
}

bool ImportStandardu2000(int cil, TFU_DTB_LES* institut, TFOraKPV*, const std::string& adresar, TLesniCelek& celek) {
    if (cil == CilZakaznik) {
        platform::ui::message("Import do schématu zákazníka zde není.");
        return false;
    }
    return importuj(Verze::S2000, cil, institut, adresar, celek);
}

}  // namespace forest
