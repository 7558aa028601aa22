#pragma once
// A unit for the customer-schema tests: the plan-database unit (41/0,
// compartment 5) with Czech texts and apostrophes and numbers given as text
// that are numbers; compartment 7 of one stand under a second root of the
// same unit (a root holds one compartment at a time).
#include "tests/forest/db/viz_celek.h"

namespace fptest {

struct CelekKPV : Celek {
    TLHCMoje lhc7;
    TOddeleni* odd7 = nullptr;

    CelekKPV() {
        TPorost* por2 = odd->Dilec()->Porost();
        nastav(por1, {{"PAS_OHR", "B"}, {"SDR_POR", " "}, {"ZVL_STATUT", "12"}, {"KAT_SPEC", "3"}});
        por1->POR_TEXT()->NextValue("Žlutý kůň u Nováků' cesty");
        nastav(por1->PorostniSkupinaDlePoradi(0),
               {{"PSK_TEXT", "Příkrý svah 'Na Skále'"}, {"SLT", "5S"}, {"Plocha0", "2,5"}, {"Vymera", "2,4"}});
        TEtaz* et = por1->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0);
        nastav(et, {{"TO_DUVOD", "2"}, {"TV_NAL", ""}, {"PRO_NAL", "1,5"}, {"HOSP_TV", "P"}});
        nastav(sm, {{"VYSKA", "25"}, {"DR_PUVOD", "A"}});
        nastav(por2, {{"PAS_OHR", "C"}});

        nastav(&lhc7, {{"LHC_KOD", "41"}, {"LHC_KOD_ID", "0"}});
        lhc7.OddeleniMN()->NovyPrvek("7");
        odd7 = lhc7.OddeleniMN()->Oddeleni();
        nastav(odd7, {{"ODD", "7"}});
        odd7->DilecMN()->NovyPrvek("b");
        TDilec* dil = odd7->Dilec();
        nastav(dil, {{"DIL", "b"}});
        dil->PorostMN()->NovyPrvek("3");
        TPorost* por = dil->Porost();
        nastav(por, {{"POR", "3"}, {"MAJ_KOD", "9"}, {"SDR_POR", "A"}});
        por->PorostniSkupinaMN()->NovyPrvek("1");
        nastav(por->PorostniSkupina(), {{"PSK", "1"}, {"Plocha", "1,25"}, {"PSK_TEXT", "Čáslavská"}});
        por->PorostniSkupina()->EtazMN()->NovyPrvek("1");
        nastav(por->PorostniSkupina()->Etaz(), {{"ETAZ", "1"}, {"VEK", "40"}});
    }
};

}  // namespace fptest
