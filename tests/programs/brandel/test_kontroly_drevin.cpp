// Checks of species rows, damage rows and afforestation rows, one case per
// edge with the rows it writes.
#include "forest/base/ELesObec.h"
#include "tests/programs/brandel/katalog_fixture.h"

using namespace forest;
using fptest::KatalogFixture;

namespace {

using K = KatalogFixture;

// The class adds nothing to PripadyKatalogu; it gives the cases below a suite name of their own. A
// case holds a function that builds the plan, the numbers of the checks, and the rows expected in
// order. A storey that is built but has no expected row is as much part of the test as one that
// has.
class Dreviny : public fptest::PripadyKatalogu {};
TEST_P(Dreviny, Case) { Spust(); }

// Group " 1 " of 2 ha with a storey of the label felled over the area.
TEtaz* etazSTezbou(K& f, const std::string& e, double plochaTezby) {
    // Storeys of one case come through here one after another, and the area is set to 2 ha again
    // on every call, so a case cannot give them groups of different size. Checks that compare
    // felling with the whole group depend on this 2.0.
    TPorostniSkupina* s = f.skupina1();
    s->SetPlocha(2.0);
    TEtaz* x = K::etaz(s, e);
    // Fifty is a starting age; cases about clearings and young storeys overwrite VEK after the
    // call.
    x->VEK = 50;
    x->TO_P = plochaTezby;
    return x;
}

// One spruce row with the full share of 100. naHa is the stock per hectare, celkem the total and
// to the felled volume; in a group of 2 ha the pair 200 and 400 agrees with itself.
TDrevina* smrk(TEtaz* e, int naHa, int celkem, int to) {
    TDrevina* d = K::drevina(e, "SM");
    d->ZAST = 100;
    d->ZasHa = naHa;
    d->ZasCel = celkem;
    d->TO = to;
    return d;
}

TZalesneni* zal(TEtaz* e, const std::string& dr, const std::string& druh) {
    TZalesneni* z = K::zalesneni(e, dr);
    z->ZAL_DRUH = druh;
    return z;
}

// The label has to be passed in its padded form of three characters, "01 " for a storey made as
// "01", because the row shows the normalised label. Rows of check 48 leave that column empty and
// are written out in full instead.
std::string r4(const std::string& etaz, int cislo, const std::string& zprava) {
    return "7|A|a| 1 |" + etaz + "|" + std::to_string(cislo) + "|" + zprava;
}

INSTANTIATE_TEST_SUITE_P(
    Kontroly, Dreviny,
    testing::Values(
        fptest::PripadKatalogu{"CodesOfTheSpecies",
                               [](K& f) {
                                   TEtaz* e = etazSTezbou(f, "01", 0);
                                   TDrevina* sm = K::drevina(e, "SM");
                                   sm->GEN_KLAS = "A";
                                   sm->SetIMISE("0/1");
                                   sm->DR_PUVOD = "1";
                                   // No code is set on BK and no row is expected for it, so checks
                                   // 33 to 36 do not report codes left as they were created.
                                   K::drevina(e, "BK");
                                   TDrevina* xx = K::drevina(e, "XX");
                                   xx->GEN_KLAS = "S";
                                   // The trailing blank is gone in the message: "B " is reported
                                   // as "B".
                                   xx->SetIMISE("B ");
                                   xx->DR_PUVOD = "7";
                               },
                               {33, 34, 35, 36},
                               {r4("01 ", 33, "U dřeviny \"XX\" není genetická klasifikace \"S\" v číselníku."),
                                r4("01 ", 34, "U dřeviny \"XX\" nejsou imise \"B\" v číselníku."),
                                r4("01 ", 35, "U dřeviny \"XX\" není původ \"7\" v číselníku."),
                                r4("01 ", 36, "Označení dřeviny \"XX\"není v číselníku.")}},
        fptest::PripadKatalogu{"SlendernessAndSiteIndex",
                               [](K& f) {
                                   TEtaz* e = etazSTezbou(f, "01", 0);
                                   // The expected rows fit height times 100 over thickness: SM
                                   // gives 10 * 100 / 20 = 50 and BK gives 200, both reported,
                                   // while DB at 51 and BO at 199 pass. The limits 50 and 200
                                   // themselves are therefore already outside.
                                   auto tvar = [e](const std::string& dr, int d, int h, int bonita) {
                                       TDrevina* x = K::drevina(e, dr);
                                       x->TLOUSTKA = d;
                                       x->VYSKA = h;
                                       x->BON_A = bonita;
                                   };
                                   tvar("SM", 20, 10, 28);
                                   tvar("BK", 20, 40, 28);
                                   tvar("DB", 100, 51, 28);
                                   tvar("BO", 100, 199, 28);
                                   // A thickness of zero must give no row of 110 and no division.
                                   // JD is here for its site index: 15 is reported by 109, while
                                   // 28 passes for the other species.
                                   tvar("JD", 0, 0, 15);
                               },
                               {110, 109},
                               {r4("01 ", 110, "U \"SM\" je podivný štíhlostní koeficient."),
                                r4("01 ", 110, "U \"BK\" je podivný štíhlostní koeficient."),
                                r4("01 ", 109, "U \"JD je chybně bonita  \"")}},
        fptest::PripadKatalogu{
            "FelledStockPerHectareBetween90And125PerCent",
            [](K& f) {
                // Volume per felled hectare is compared with the stock of 200. 216 / 1.2 = 180 is
                // exactly 90 percent; 215 gives 89.6 percent and still passes, 213 gives 88.75
                // percent and is reported. That fits a share rounded to whole percents.
                smrk(etazSTezbou(f, "01", 1.2), 200, 400, 216);
                smrk(etazSTezbou(f, "02", 1.2), 200, 400, 215);
                smrk(etazSTezbou(f, "03", 1.2), 200, 400, 213);
                // At the upper limit 301 / 1.2 = 250.8 is 125.4 percent and passes, while 302
                // gives 125.8 percent and is reported.
                smrk(etazSTezbou(f, "04", 1.2), 200, 400, 301);
                smrk(etazSTezbou(f, "05", 1.2), 200, 400, 302);
                // Without a stock per hectare there is nothing to take a percentage of, so the
                // felled volume of 5 gets a message of its own.
                smrk(etazSTezbou(f, "06", 0.5), 0, 0, 5);
                // Felling 2.0 ha covers the whole group, and then the volume has to equal the
                // total stock. 390 / 2.0 = 195 lies well inside the 90 to 125 percent band, yet
                // storey 08 is reported.
                smrk(etazSTezbou(f, "07", 2.0), 200, 400, 400);
                smrk(etazSTezbou(f, "08", 2.0), 200, 400, 390);
            },
            {113},
            {r4("03 ", 113, "U dreviny SM je těžená zásoba po hektaru menší než 90% zasoby po hekteru ve skupině."),
             r4("05 ", 113, "U dreviny SM je těžená zásoba po hektaru větší než 125% zasoby po hektaru ve skupině."),
             r4("06 ", 113, "U dreviny SM jsou kubíky T0=5 různé ale zásoba na 1ha =0"),
             r4("08 ", 113,
                "U dreviny SM jsou kubíky T0=390 různé od celé zásoby=400 i když je těžená celá plocha skupiny.")}},
        fptest::PripadKatalogu{
            "FelledStockAgainstStockTimesArea",
            [](K& f) {
                // The expected volume is 200 * 0.5 = 100, so 30 is reported. Storey 03 with 101
                // passes, so a difference of one is tolerated.
                smrk(etazSTezbou(f, "01", 0.5), 200, 400, 30);
                TDrevina* rucne = smrk(etazSTezbou(f, "02", 0.5), 200, 400, 30);
                // The figures repeat storey 01; the clAqua colour on DR_TO is the one difference
                // and keeps the row away. Keep the order of the two calls: the properties first,
                // then the colour of one of them.
                rucne->VytvorVlastnosti();
                NastavBarvuVlastnosti(rucne, "DR_TO", clAqua);
                smrk(etazSTezbou(f, "03", 0.5), 200, 400, 101);
                smrk(etazSTezbou(f, "04", 2.0), 200, 400, 390);
                smrk(etazSTezbou(f, "05", 2.0), 200, 400, 400);
            },
            {121},
            {r4("01 ", 121, "U dreviny SM je těžená zásoba(30) různá od zásoby po hektaru krát plocha těžby(100)."),
             r4("04 ", 121,
                "U dreviny SM jsou kubíky T0=390 různé od celé zásoby=400 i když je těžená celá plocha skupiny.")}},
        fptest::PripadKatalogu{"GuardedStockChecks",
                               [](K& f) {
                                   // Both the TV of 120 and the TO of 150 exceed the total of 100,
                                   // which gives 65 and 66. The 50 per hectare agrees with 100 / 2
                                   // ha, so 94 stays silent.
                                   TDrevina* d1 = smrk(etazSTezbou(f, "01", 0), 50, 100, 150);
                                   d1->TV = 120;
                                   d1->ZPZADZAS = "2";
                                   TEtaz* e2 = etazSTezbou(f, "02", 0);
                                   e2->TV_P = 0.5;
                                   // With ZPZADZAS "2" the hectare figure is recomputed from the
                                   // total: 1000 / 2 ha = 500 against the entered 480. The
                                   // thinning does the same over its own area, 100 / 0.5 = 200
                                   // against 150.
                                   TDrevina* d2 = smrk(e2, 480, 1000, 0);
                                   d2->ZPZADZAS = "2";
                                   d2->ZpZadTV = "3";
                                   d2->TV = 100;
                                   d2->ObjemHaTV = 150;
                                   // With ZPZADZAS "1" the total is recomputed from the hectare
                                   // figure, 500 * 2 = 1000. Totals of 1001 and 1010 pass, so a
                                   // deviation of one percent is tolerated; 3000 is reported with
                                   // both ratios times 10000, 3 as 30000 and a third as 3333. In
                                   // storey 05 the computed total is 0 and both ratios print as 0,
                                   // so neither may be divided out.
                                   smrk(etazSTezbou(f, "03", 0), 500, 1001, 0)->ZPZADZAS = "1";
                                   smrk(etazSTezbou(f, "04", 0), 500, 3000, 0)->ZPZADZAS = "1";
                                   smrk(etazSTezbou(f, "05", 0), 0, 50, 0)->ZPZADZAS = "1";
                                   smrk(etazSTezbou(f, "06", 0), 500, 1010, 0)->ZPZADZAS = "1";
                               },
                               {65, 66, 94, 95},
                               {r4("01 ", 65, "U \"SM je objem TV  \"120\" a zásoba je \"100\"."),
                                r4("01 ", 66, "U \"SM je objem TO  \"150\" a zásoba je \"100\"."),
                                r4("02 ", 94, " Hektarová zásoba u dřeviny SM je 480 ale vypočtená je 500"),
                                r4("02 ", 94, " Hektarová probírka u dřeviny SM je 150 ale vypočtená je 200"),
                                r4("04 ", 95, " Celková zásoba u dřeviny SM je 3000 ale vypočtená je 1000zp.z je 1  30000  3333"),
                                r4("05 ", 95, " Celková zásoba u dřeviny SM je 50 ale vypočtená je 0zp.z je 1  0  0")}},
        fptest::PripadKatalogu{"DamageRows",
                               [](K& f) {
                                   TDrevina* d = K::drevina(etazSTezbou(f, "01", 0), "SM");
                                   // The two kinds fail opposite checks: 26 is missing from the
                                   // catalogue but is the kind that 88 accepts, while 1 is in the
                                   // catalogue but differs from 26. The kind is set straight after
                                   // its row is added, so that it lands on the new row.
                                   for (int druh : {26, 1}) {
                                       d->PoskozeniMN()->NovyPrvekVzdy(std::to_string(druh));
                                       d->PoskozeniMN()->Poskozeni()->SetPOSKOZ_D(druh);
                                   }
                               },
                               {37, 88},
                               {r4("01 ", 37, "U dřeviny \"SM\" není druh poškození \"26\" v číselníku."),
                                r4("01 ", 88, "U dřeviny \"SM\" je poškození \"1\" různé od 26.")}},
        fptest::PripadKatalogu{"AfforestationKinds",
                               [](K& f) {
                                   // On a clearing kind 4 passes and kind 3 is reported. The
                                   // storey is made as "0" but shows as " 0 " in the message.
                                   TEtaz* holina = etazSTezbou(f, "0", 0);
                                   holina->VEK = 0;
                                   zal(holina, "BK", "4");
                                   zal(holina, "SM", "3");
                                   TEtaz* e3 = etazSTezbou(f, "03", 0);
                                   // Ages 24 and 25 enclose the limit for kind 2: the younger
                                   // storey passes, the older one is reported.
                                   e3->VEK = 24;
                                   zal(e3, "BK", "2");
                                   TEtaz* e4 = etazSTezbou(f, "04", 0);
                                   e4->VEK = 25;
                                   zal(e4, "BK", "2");
                                   // The age stays 50 and 0.5 ha is felled. Kind 3 then passes,
                                   // while kind 1 is reported as not going with a felling.
                                   TEtaz* e5 = etazSTezbou(f, "05", 0.5);
                                   zal(e5, "BK", "3");
                                   zal(e5, "SM", "1");
                                   TEtaz* e7 = etazSTezbou(f, "07", 0);
                                   e7->VEK = 61;
                                   zal(e7, "BK", "5");
                                   // One row fails three checks at once: the kind is unknown (28),
                                   // the species is unknown (38) and the kind does not suit the
                                   // storey (48). Kind 5 at the same age of 61 passes.
                                   zal(e7, "XX", "9");
                               },
                               {28, 38, 48},
                               {"7|A|a| 1 ||48|Na holině \" 0 \" nesmí být druh zalesnění 3.",
                                "7|A|a| 1 ||48|V etáži \"04 \" je podivný druh zalesnění 2.",
                                "7|A|a| 1 ||48|V etáži \"05 \" je těžba a druh zalesnění 1.",
                                r4("07 ", 28, "Druh zalesnění \"9\" neni v číselníku."),
                                r4("07 ", 38, "Označení dřeviny zalesnění \"XX\" není v číselníku."),
                                "7|A|a| 1 ||48|V etáži \"07 \" je podivný druh zalesnění 9."}}),
    fptest::NazevPripadu);

}  // namespace
