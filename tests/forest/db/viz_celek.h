/*
 * Builds a complete forest unit in memory, from the unit down to species, damage and afforestation
 * rows. Every level follows the same pattern: the collection adds an element, the parent's
 * accessor returns the one just added, and nastav fills its properties from text. The order of the
 * steps therefore matters, since adding a sibling changes what the accessor returns. The pointers
 * kept in the struct lead into the tree under lhc and are of use only while that unit lives.
 */
#pragma once
// A small unit for the plan database tests, built in memory as a loader
// builds it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "forest/model/E_LesOdd.h"

namespace fptest {

using namespace forest;

using Hodnoty = std::initializer_list<std::pair<const char*, const char*>>;

// Sets properties by name from text, so numbers and dates go through the same conversion as
// entered values. ASSERT_TRUE needs a void function and leaves only this one: after a refused
// property the remaining pairs are skipped, but the caller carries on.
inline void nastav(TElement* e, Hodnoty hodnoty) {
    for (const auto& [jmeno, hodnota] : hodnoty) ASSERT_TRUE(e->SetPropertyValue(jmeno, hodnota)) << jmeno;
}

// Unit 41/0 with compartment 5: sub-compartment a, stand 1 (a category, one
// organisation level, groups 1 and 2, non-stocked and other land) and stand 2
// (group 1 with one storey); the owner 2005 twice.
struct Celek {
    TLHCMoje lhc;
    // Shortcuts to the compartment, the first stand and its SM row, set by the constructor so that
    // tests need not walk the tree.
    TOddeleni* odd = nullptr;
    TPorost* por1 = nullptr;
    TDrevina* sm = nullptr;

    Celek() {
        nastav(&lhc, {{"LHC_KOD", "41"}, {"LHC_KOD_ID", "0"}, {"LHC_NAZ", "Lhota"}, {"LHP_OD", "1.1.2020"},
                      {"LHP_DO", "31.12.2029"}, {"ETAT_TO", "100"}, {"ETAT_TV", "50"}});
        lhc.OddeleniMN()->NovyPrvek("5");
        odd = lhc.OddeleniMN()->Oddeleni();
        nastav(odd, {{"ODD", "5"}});
        odd->DilecMN()->NovyPrvek("a");
        TDilec* dil = odd->Dilec();
        nastav(dil, {{"DIL", "a"}});
        dil->PorostMN()->NovyPrvek("1");
        por1 = dil->Porost();
        nastav(por1, {{"POR", "1"}, {"MAJ_KOD", "2005"}, {"MAJ_DRUH", "1"}, {"LES_OBL", "30"}, {"HIST_LHPOD", "1.1.2010"}});
        por1->Org_UrovenMN()->NovyPrvek("12");
        nastav(por1->Org_UrovenMN()->Org_Uroven(), {{"ORG_UROVEN", "12"}});
        por1->Kategorie1MN()->NovyPrvek("10a");
        nastav(por1->Kategorie1MN()->Kategorie1(), {{"KATEGORIE", "10a"}});

        por1->PorostniSkupinaMN()->NovyPrvek("1");
        TPorostniSkupina* psk1 = por1->PorostniSkupina();
        // Decimals are written with a comma, as in "2,345".
        nastav(psk1, {{"PSK", "1"}, {"KVAL_P", "0"}, {"TER_TYP", "5"}, {"Plocha", "2,345"}, {"LT", "5S1"},
                      {"PSK_TEXT", "popis"}});
        psk1->EtazMN()->NovyPrvek("1");
        TEtaz* et = psk1->Etaz();
        nastav(et, {{"ETAZ", "1"}, {"VEK", "80"}, {"ETAZ_PP", "2,3"}, {"TO_DUVOD", " 1 2"}, {"TV_NAL", " abc "}});
        et->DrevinaMN()->NovyPrvekVzdy("SM");
        // Taken before BK is added, because from then on et->Drevina() returns BK.
        sm = et->Drevina();
        nastav(sm, {{"DR_ZKR", "SM"}, {"ZAST", "60"}, {"PROC_SOUS", "12"}});
        // Gives three damage rows as (POSKOZ_D, POSKOZ_ST, POSKOZ_R): (3, 3, 150), (3, 3, 150) and
        // (5, 0, 150). The first two are equal on purpose of the list, so code that keys rows by
        // POSKOZ_D meets a duplicate.
        for (const char* d : {"3", "3", "5"}) {
            sm->PoskozeniMN()->NovyPrvekVzdy(d);
            nastav(sm->PoskozeniMN()->Poskozeni(), {{"POSKOZ_D", d}, {"POSKOZ_ST", d[0] == '3' ? "3" : "0"},
                                                    {"POSKOZ_R", "150"}});
        }
        et->DrevinaMN()->NovyPrvekVzdy("BK");
        nastav(et->Drevina(), {{"DR_ZKR", "BK"}, {"ZAST", "40"}});
        et->ZalesneniMN()->NovyPrvekVzdy("SM");
        nastav(et->ZalesneniMN()->Zalesneni(), {{"ZAL_DR", "SM"}, {"ZAL_P", "0,5"}});

        por1->PorostniSkupinaMN()->NovyPrvek("2");
        // The accessor now returns group 2, while psk1 still points to group 1.
        nastav(por1->PorostniSkupina(), {{"PSK", "2"}, {"KVAL_P", "3"}, {"TER_TYP", " 7"}, {"Plocha", "1"}});
        por1->BezlesiMN()->NovyPrvek("1");
        nastav(por1->BezlesiMN()->Bezlesi(), {{"BZL", "1"}, {"Plocha", "0,4"}, {"BZL_DRUH", "R"}});
        por1->JinyPozemekMN()->NovyPrvek("2");
        nastav(por1->JinyPozemekMN()->JinyPozemek(), {{"JP", "2"}, {"LES_URAD", "0"}, {"Plocha", "0,2"}});

        dil->PorostMN()->NovyPrvek("2");
        // From here on dil->Porost() is stand 2; stand 1 is reached through por1.
        TPorost* por2 = dil->Porost();
        nastav(por2, {{"POR", "2"}, {"MAJ_KOD", "2005"}, {"SDR_POR", "A"}});
        por2->PorostniSkupinaMN()->NovyPrvek("1");
        nastav(por2->PorostniSkupina(), {{"PSK", "1"}, {"Plocha", "3"}});
        por2->PorostniSkupina()->EtazMN()->NovyPrvek("1");
        nastav(por2->PorostniSkupina()->Etaz(), {{"ETAZ", "1"}, {"VEK", "20"}});
    }
};

}  // namespace fptest
