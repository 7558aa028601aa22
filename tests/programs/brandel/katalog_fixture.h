/*
 * Turns a table of cases into parameterised tests of the check driver. For a case, Spust lets
 * priprav build the compartment through the fixture's builders, runs the driver with the numbers
 * in mnozina, and compares the error rows and the shown notices with the expected lists. The base
 * fixture supplies compartment 7, the hub and the error table; SetUp here adds two more tables and
 * the code rows that the cases can refer to.
 */
#pragma once
// The cases of the catalogue's checks: each builds a small compartment,
// runs the set it names and states the rows written (number, keys, message)
// and the notices shown.  The code lists hold a few codes of every table the
// checks of groups, land rows, storeys and species rows look into.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "tests/programs/brandel/brandel_fixture.h"

namespace fptest {

class KatalogFixture : public BrandelFixture {
protected:
    void SetUp() override {
        BrandelFixture::SetUp();
        // The base SetUp must have run by now, since it creates hub_ and the folders these tables
        // are opened in.
        hub_->Settb_Katastry(otevri(mrv(), "KATASTRY.DB"));
        hub_->SetTb_HS(otevri(mrv(), "TAB_HS.DB"));
        sql(ciselnik(), "INSERT INTO \"POT_VLA\" (\"KOD\",\"POPIS\") VALUES (0,'x'),(3,'x');"
                        "INSERT INTO \"CIS_TETY\" (\"KOD\",\"POPIS\") VALUES (12,'x');"
                        "INSERT INTO \"Kval_P\" (\"KOD\",\"POPIS\") VALUES (1,'x'),(2,'x');"
                        "INSERT INTO \"Cis_Dan\" (\"KOD\",\"POPIS\") VALUES ('A','x');"
                        "INSERT INTO \"Zpusob\" (\"KOD\",\"POPIS\") VALUES (1,'x');"
                        "INSERT INTO \"CIS_LDU\" (\"KOD\",\"POPIS\") VALUES (37,'x');"
                        "INSERT INTO \"Cis_nale\" (\"KOD\",\"POPIS\") VALUES (1,'x'),(2,'x');"
                        "INSERT INTO \"Duv_Tezb\" (\"KOD\",\"POPIS\") VALUES (1,'x');"
                        "INSERT INTO \"tvar\" (\"KOD\",\"POPIS\") VALUES ('V','x');"
                        "INSERT INTO \"CIS_ZJZ\" (\"KOD\",\"POPIS\") VALUES (1,'x');"
                        "INSERT INTO \"Gen_Klas\" (\"KOD\",\"POPIS\") VALUES ('A','x');"
                        "INSERT INTO \"Imise\" (\"KOD\",\"POPIS\") VALUES ('0','x'),('01','x'),('A','x');"
                        "INSERT INTO \"PUVOD_DR\" (\"KOD\",\"POPIS\") VALUES (1,'x');"
                        "INSERT INTO \"Druh_Zal\" (\"KOD\",\"POPIS\") VALUES (1,'x'),(2,'x'),(3,'x'),(4,'x'),(5,'x');");
        sql(mrv(), "INSERT INTO \"KATASTRY\" (\"KOD\",\"POPIS\",\"ORP\") VALUES ('600001','x',1101);"
                   "INSERT INTO \"TAB_HS\" (\"CISLO_HS\",\"NAZEV_HS\",\"OBMYTI\",\"OBN_DOBA\",\"POC_OBNOVY\") "
                   "VALUES (13,'x',100,20,2),(45,'x',120,30,3);");
    }

public:
    // A stand "a" in sub-compartment "A" with a group " 1 " (made once) and its storey.
    forest::TPorostniSkupina* skupina1() {
        // Later calls return the same group, so etaz1("01") and etaz1("02") put two storeys into
        // one group. A case that also calls dilec("A") itself gets a second "A" and with it a 999
        // row.
        if (!skupina1_) skupina1_ = skupina(porost(dilec("A"), "a"), "1");
        return skupina1_;
    }
    forest::TEtaz* etaz1(const std::string& e = "01") { return etaz(skupina1(), e); }
    static forest::TDrevina* drevina(forest::TEtaz* e, const std::string& zkratka) {
        // Only the collection's label passes through UpravKodNa3Znaky; the field below receives
        // the text as the case gave it.
        e->DrevinaMN()->NovyPrvekVzdy(forest::UpravKodNa3Znaky(zkratka));
        forest::TDrevina* d = e->DrevinaMN()->Drevina();
        d->SetDR_ZKR(zkratka);
        return d;
    }
    forest::TPorostniSkupina* skupina1_ = nullptr;

    // A new non-stocked, other-land or remaining-area row of the number.
    template <class T>
    static T* pozemek(forest::TPorost* p, int cislo) {
        // The type must be named in the call, as in pozemek<forest::TJinyPozemek>(p, 5), which
        // labels the row "5" and sets JP to 5. The branches return different pointer types, so the
        // choice has to fall at compile time; any type not named here takes the last branch.
        if constexpr (std::is_same_v<T, forest::TBezlesi>) {
            p->BezlesiMN()->NovyPrvekVzdy(std::to_string(cislo));
            p->Bezlesi()->SetBZL(cislo);
            return p->Bezlesi();
        } else if constexpr (std::is_same_v<T, forest::TJinyPozemek>) {
            p->JinyPozemekMN()->NovyPrvekVzdy(std::to_string(cislo));
            p->JinyPozemek()->SetJP(cislo);
            return p->JinyPozemek();
        } else {
            p->OstatniMN()->NovyPrvekVzdy(std::to_string(cislo));
            p->Ostatni()->SetOST(cislo);
            return p->Ostatni();
        }
    }

    static forest::TZalesneni* zalesneni(forest::TEtaz* e, const std::string& zkratka) {
        e->ZalesneniMN()->NovyPrvekVzdy(forest::UpravKodNa3Znaky(zkratka));
        forest::TZalesneni* z = e->ZalesneniMN()->Zalesneni();
        z->SetZAL_DR(zkratka);
        return z;
    }
};

// One case: nazev becomes part of the test's name, so it must be unique within its instantiation
// and hold only letters and digits.
struct PripadKatalogu {
    const char* nazev;
    std::function<void(KatalogFixture&)> priprav;
    std::vector<int> mnozina;
    std::vector<std::string> radky;
    // Left out, it means that the case expects no notice at all, not that notices are ignored.
    std::vector<std::string> hlaseni = {};
};

class PripadyKatalogu : public KatalogFixture, public testing::WithParamInterface<PripadKatalogu> {
protected:
    // Both lists are compared whole and in order, so an extra, missing or moved row fails the
    // case. The notices are still compared when the rows differ.
    void Spust() {
        const PripadKatalogu& c = GetParam();
        c.priprav(*this);
        // The set is filled here because kontroluj takes an initializer list, which cannot be made
        // from the case's vector.
        brandel::TMnozinaKontrol m;
        for (int n : c.mnozina) m.Pridej(n);
        brandel::KontrolujOddeleni(*odd_, *chyby_, m);
        EXPECT_EQ(radky(), c.radky);
        EXPECT_EQ(scripted_->texts(), c.hlaseni);
    }
};

// GoogleTest finds this by the argument's namespace and shows the case's name in its output
// instead of the raw bytes of the struct.
inline void PrintTo(const PripadKatalogu& p, std::ostream* os) { *os << p.nazev; }

// Meant as the name generator of the instantiation, so that a case can be picked by name in a test
// filter rather than by its index.
inline std::string NazevPripadu(const testing::TestParamInfo<PripadKatalogu>& i) { return i.param.nazev; }

}  // namespace fptest
