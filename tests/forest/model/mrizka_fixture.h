#pragma once
// A world with the cursor rules of a test and a stand-in of the loaded forest
// unit (the object-model member "TLesniCelek" with its property "LHC"), and a
// storey with two species rows: SM stored (RId 1), BK added since loading.
// Include it in one source file of a test program only.
#include <memory>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/EKursor.h"
#include "framework/Worlds.h"

namespace mrizka_test {

class TLesniCelekZastupce : public TOwnerEntity {
    FP_CLASS(TLesniCelekZastupce, TOwnerEntity)
public:
    forest::TLHC* GetLHC() const { return lhc.get(); }
    void SetLHC(forest::TLHC* jednotka) { lhc = jednotka; }
    fw::Weak<forest::TLHC> lhc;
};

// The world of a test: posted messages are delivered by processEvents.
struct SvetPravidel {
    std::unique_ptr<TWorld> svet = std::make_unique<TWorld>();

    explicit SvetPravidel(forest::TLHC* lhc) {
        SetWorld(svet.get());
        svet->InstallApplicationHooks();
        auto* celek = new TLesniCelekZastupce();
        celek->SetName("TLesniCelek");
        celek->SetLHC(lhc);
        svet->GetObjectModel()->AddElement(celek);
    }
    ~SvetPravidel() {
        svet.reset();
        SetWorld(nullptr);
    }

    TEntity* pravidla() {
        TObjectModel* model = svet->GetObjectModel();
        if (auto* e = dynamic_cast<TEntity*>(model->FindByName(forest::JmenoPravidelKurzoru))) return e;
        auto* e = new TOwnerEntity(std::string(forest::JmenoPravidelKurzoru));
        model->AddElement(e);
        return e;
    }
    forest::TPohybKurzoru* ovladac(const std::string& jmeno) {
        TEntity* p = pravidla();
        if (auto* o = dynamic_cast<forest::TPohybKurzoru*>(p->FindByName(jmeno))) return o;
        auto* o = new forest::TPohybKurzoru(jmeno);
        p->AddElement(o);
        return o;
    }
    // A jump rule "<condition>::<direction>" to the target.
    void skok(const std::string& ovl, const std::string& podminka, const std::string& cil) {
        auto* pravidlo = new forest::TPodminkaSkoku("skok");
        pravidlo->Podminka = podminka;
        if (!cil.empty()) pravidlo->AddElement(new forest::TOkynkoTlacitko(cil));
        ovladac(ovl)->AddElement(pravidlo);
    }
    template <class Akce>
    void akce(const std::string& ovl, const std::string& jmeno, const std::string& podminka = "VZDY") {
        auto* pravidlo = new Akce(jmeno);
        pravidlo->Podminka = podminka;
        ovladac(ovl)->AddElement(pravidlo);
    }
};

inline void jakoNacteny(forest::TObecnyLesniPrvek* p) {
    p->Puvodni_oznaceni = "x";
    p->RId = 1;
}

// unit / 7 / A / 1 / 2 / storey 1 with SM 60 (stored) and BK 40 (new)
struct Etaz {
    std::unique_ptr<forest::TLHC> lhc = std::make_unique<forest::TLHCMoje>();
    forest::TEtaz* etaz = nullptr;
    forest::TDrevina* sm = nullptr;
    forest::TDrevina* bk = nullptr;

    Etaz() {
        using namespace forest;
        lhc->OddeleniMN()->NovyPrvek("7");
        TOddeleni* odd = lhc->Oddeleni();
        jakoNacteny(odd);
        odd->DilecMN()->NovyPrvek("A");
        TDilec* dil = odd->Dilec();
        jakoNacteny(dil);
        dil->PorostMN()->NovyPrvek("1");
        TPorost* por = dil->Porost();
        jakoNacteny(por);
        por->PorostniSkupinaMN()->NovyPrvek("2");
        TPorostniSkupina* psk = por->PorostniSkupina();
        jakoNacteny(psk);
        psk->EtazMN()->NovyPrvek("1");
        etaz = psk->Etaz();
        etaz->VEK = 60;
        jakoNacteny(etaz);
        sm = druh("SM", 60);
        jakoNacteny(sm);
        bk = druh("BK", 40);
        etaz->DrevinaMN()->SetAktualniPrvek(sm);
    }
    forest::TDrevina* druh(const std::string& zkratka, std::int32_t zast) {
        etaz->DrevinaMN()->NovyPrvekVzdy(zkratka);
        forest::TDrevina* d = etaz->Drevina();
        d->SetDR_ZKR(zkratka);
        d->ZAST = zast;
        return d;
    }
};

FP_DEFINE_CLASS(TLesniCelekZastupce, fw::prop<&Self::GetLHC, &Self::SetLHC>("LHC"))

}  // namespace mrizka_test
