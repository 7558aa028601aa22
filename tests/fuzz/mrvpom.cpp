// The management-set overview MRV.POM read back: any bytes are read into
// rows or refused with the offset where reading stopped; read rows keep
// within the overview's columns, decision cells hold digits only and
// forest-type cells no blanks.
#include "forest/base/LesCisVam.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "programs/morvik/UMrv.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

// Both registrations come before the first input or seed, because the seeds build forest objects
// and cast them to their concrete classes.
bool initMrv(const std::vector<std::filesystem::path>& writable) {
    initPlain(writable);
    fw::registerFramework();
    forest::registerForestModel();
    return true;
}

// Parses the input once, then checks the promised form of the rows. ChybaMrvPom is the only
// refusal accepted, and even then its offset is checked.
void runMrvPom(std::string_view bytes) {
    morvik::ObsahMrv obsah;
    try {
        obsah = morvik::RozeberMrvPom(bytes);
    } catch (const morvik::ChybaMrvPom& e) {
        // An offset equal to the size is allowed, as reading may stop at the very end: for 10
        // bytes of input 10 passes and 11 fails.
        if (e.pozice() > bytes.size())
            fail("offset " + std::to_string(e.pozice()) + " beyond the input");
        return;
    }
    for (const auto& radek : obsah.lesniTypy)
        for (const std::string& bunka : radek)
            if (bunka.find(' ') != std::string::npos) fail("blank in a forest-type cell: " + bunka);
    // An empty cell passes, since find_first_not_of finds nothing in it; "13" passes, while "1 3"
    // and "-1" fail.
    for (const auto& radek : obsah.rozhodnuti)
        for (const std::string& bunka : radek.sloupce)
            if (bunka.find_first_not_of("0123456789") != std::string::npos)
                fail("decision cell " + bunka);
    for (const auto& radek : obsah.drevinyKategorie)
        if (radek.ktgZvlSt.find(' ') != std::string::npos ||
            radek.zkrDrev.find(' ') != std::string::npos)
            fail("blank in a species row");
}

// Writes one overview of an empty set and one with a row of each kind, both through the program's
// own writer, so that mutation starts from input of the real layout.
void seedsMrvPom(const std::filesystem::path& folder) {
    forest::TCiselVamir prazdny;
    writeSeed(folder, "empty", morvik::ObsahMrvPom(prazdny));

    forest::TCiselVamir k;
    k.CisHsMN()->NovyPrvekVzdy("0");
    // The new element is fetched back as the current one, so each fetch must directly follow its
    // NovyPrvekVzdy. The cast result is used unchecked and relies on the list creating this class.
    auto* kod = dynamic_cast<forest::TCisHs*>(k.CisHsMN()->AktualniPrvek());
    kod->CISLO_HS = 13;
    kod->OBMYTI = 100;
    kod->OBN_DOBA = 20;
    kod->POC_PROR = 10;
    k.LesTypMrvMN()->NovyPrvekVzdy("0");
    dynamic_cast<forest::TLesTypMrv*>(k.LesTypMrvMN()->AktualniPrvek())->SetSlLesTyp(3, "3K1");
    k.HospSoubMrvMN()->NovyPrvekVzdy("0");
    auto* hs = dynamic_cast<forest::THospSoubMrv*>(k.HospSoubMrvMN()->AktualniPrvek());
    hs->CisRad1 = 1;
    hs->SetSlHospSoub(3, "13");
    // The first text has several categories with lists of different lengths after the colon; the
    // second is a bare category with no colon at all.
    for (const char* ktg : {"21b:2/3/4,32a:16/17,10:1/2/3/4/5/6,32c:2/3/41", "10"}) {
        k.DrKtgMrvMN()->NovyPrvekVzdy(ktg);
        auto* d = dynamic_cast<forest::TDrKtgMrv*>(k.DrKtgMrvMN()->AktualniPrvek());
        d->CisRadku = 1;
        d->Ktg_ZvlSt = ktg;
        d->ZkrDrev = "SM,BK,BŘ";
    }
    writeSeed(folder, "rows", morvik::ObsahMrvPom(k));
}

}  // namespace fuzz
