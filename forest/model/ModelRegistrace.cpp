#include "forest/model/ModelRegistrace.h"

#include "forest/base/LesCisVamMrv.h"
#include "forest/base/Lescisel.h"
#include "forest/model/Dreviny.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/EKolDot.h"
#include "forest/model/EKursor.h"
#include "forest/model/LHEvidence.h"
#include "forest/model/ObjemoveRovnice.h"
#include "framework/E_Class.h"

namespace forest {

void registerForestModel() {
    NastavDrevinyRustoveTabulky({&RustovaTridaDreviny, &ObjemBezKury});
    NastavProcentoObnovniTezby(&ProcentoObnovniTezby);

    // The plan tree: scripts and model files create the levels under the
    // names ending in "Moje"; the plain level classes are not registered
    // (their names belong to the map model in the map program).
    RegisterElementClass(TEtazMoje::staticClass());
    RegisterElementClass(TDrevina::staticClass());
    RegisterElementClass(TPoskozeni::staticClass());
    RegisterElementClass(TZalesneni::staticClass());
    RegisterElementClass(TPorostniSkupinaMoje::staticClass());
    RegisterElementClass(TZvlSt::staticClass());
    RegisterElementClass(TKategorie1::staticClass());
    RegisterElementClass(TDilecMoje::staticClass());
    RegisterElementClass(TPorostMoje::staticClass());
    RegisterElementClass(TOddeleniMoje::staticClass());
    RegisterElementClass(TLHCMoje::staticClass());
    RegisterElementClass(TBezlesi::staticClass());
    RegisterElementClass(TJinyPozemek::staticClass());
    RegisterElementClass(TOstatni::staticClass());
    // The rows and sets a stored tree holds, so that it loads back.
    for (const fw::ClassInfo* trida :
         {&TOrg_Uroven::staticClass(), &TCastParcely::staticClass(), &TNasobny_LongInt::staticClass(),
          &TNasobny_Vlastnik::staticClass(), &TOddeleniMN::staticClass(), &TDilecMN::staticClass(),
          &TPorostMN::staticClass(), &TPorostniSkupinaMN::staticClass(), &TBezlesiMN::staticClass(),
          &TOstatniMN::staticClass(), &TJinyPozemekMN::staticClass(), &TEtazMN::staticClass(),
          &TDrevinaMN::staticClass(), &TZalesneniMN::staticClass(), &TPoskozeniMN::staticClass(),
          &TKategorie1MN::staticClass(), &TZvlStMN::staticClass(), &TOrg_UrovenMN::staticClass(),
          &TCastParcelyMN::staticClass(), &TNasobny_LongIntMN::staticClass(), &TNasobny_VlastnikMN::staticClass(),
          &TRadekLHEvidence::staticClass(), &TRadekLHEvidenceMN::staticClass(), &TMesicKurovce::staticClass(),
          &TMesicKurovceMN::staticClass()})
        RegisterElementClass(*trida);
    // Query definitions, created by class name from model files and scripts
    // (the record facade itself is not registered).
    RegisterElementClass(TKolonkaDotazu::staticClass());
    RegisterElementClass(TKolonkaDotazuMN::staticClass());
    // The data-entry cursor rules, loaded from model files.
    registerEKursor();

    VychoziStavModelu();
    NastavTabulkoveZasoby({&ZasobyBezKury, &NastavZasobyBezKury, &PrepocitejTabulkovouZasobu});
}

}  // namespace forest
