// The check boxes, the check-set files and the run of the checker.
#include "programs/brandel/SP_Kont.h"

#include <chrono>
#include <cmath>
#include <fstream>

#include "exchange/LesFerum.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "programs/brandel/Kontrola116.h"

namespace brandel {

namespace txt = platform::text;
namespace fs = platform::fs;

// --- The check boxes -------------------------------------------------------------------

namespace {

constexpr bool H = false;  // main window
constexpr bool D = true;   // second window

// The numbers leave out 61 and 99, so an entry has to be found by its number and not by its place
// in the array. The second window holds 84 to 93 and 112.
const Zaskrtavatko kZaskrtavatka[] = {
    {1, "ChKontOznDil", "Označení dílce", H},
    {2, "ChKontRadDil", "Ucelené řady dílců", H},
    {3, "ChKontOznPor", "Označení porostu ", H},
    {4, "ChKontRadPor", "Ucelené řady porostů", H},
    {5, "ChKont1porVDil", "Jeden porost v dílci", H},
    {6, "ChKontDilRovPor", "Dílec roven porostu", H},
    {7, "ChKontKtgDleCis", "Kategorie dle číselníku", H},
    {8, "ChKontKtgDlePor", "Kategorie dle porostu", H},
    {9, "ChKontHSCis", "Hosp.soub. dle číselníku", H},
    {10, "ChKontHSdleMRV", "HS dle zákl.rozh.", H},
    {11, "ChKontPasOhrDleCis", "Pásmo ohr. dle číselníku", H},
    {12, "ChKontNalProrDleCis", "Naléhavost proř. dle čís", H},
    {13, "ChKontNalTVDleCis", "Naléh. těž. předm. dle čís. ", H},
    {14, "ChKontNalTODleCis", "Naléh. těžby obn. dle čís.", H},
    {15, "ChKontHospTvarDleCis", "Hosp.tvar dle čís.", H},
    {16, "ChKontHospZpDleCis", "Hosp.způs dle číselníku", H},
    {17, "ChKontZpZjZDleCis", "Způs. zjišť.zásob dle čís.", H},
    {18, "ChKontDruhMajDleCis", "Druh majetku dle číselníku", H},
    {19, "ChKontZvlStatDleCis", "Zvláštní statut dle číselníku", H},
    {20, "ChKontLesOblDleCis", "Lesní oblast dle číselníku", H},
    {21, "ChKontSdrPorDleCis", "Sdružený porost dle čísel.", H},
    {22, "ChKontDrPozDleCis", "Druh pozemku dle číselníku", H},
    {23, "ChKontPotVlaDleCis", "Potenciální vlastník dle čís.", H},
    {24, "ChKontTeTyDleCis", "Teréní typ dle číselníku", H},
    {25, "ChKontLDUDleCis", "Okresní úřad dle číselníku", H},
    {26, "ChKontKvalPDleCis", "Kvalita plochy dle číselníku", H},
    {27, "ChKontDuvTezDleCis", "Důvod těžby dle číselníku", H},
    {28, "ChKontDruhZalDleCis", "Druh zalesnění dle číselníku", H},
    {29, "ChKontDanDleCis", "Osvobození od daně dle čís.", H},
    {30, "ChKontMajKodDleCis", "Číslo majitele dle číselníku", H},
    {31, "ChKontKatasDleCis", "Číslo katastru dle číselníku", H},
    {32, "ChKontOLHDleCis", "Odb. les.hospodář dle čís.", H},
    {33, "ChKontGenKlDleCis", "Genetická klas. dle čísel.", H},
    {34, "ChKontImiseDleCis", "Imise dle číselníku", H},
    {35, "ChKontPuvodDleCis", "Původ dřeviny dle číselníku", H},
    {36, "ChKontDrevDleCis", "Dřevina dle číselníku", H},
    {37, "ChKontPoskDleCis", "Poškození dle číselníku", H},
    {38, "ChKontDrZalDleCis", "Dřevina k zalesnění dle čís.", H},
    {39, "ChKontCisOrgUr1", "Organiz. úroveň1 dle čís.", H},
    {40, "ChKontCisOrgUr2", "Organiz. úroveň2 dle čís.", H},
    {41, "ChkontObmytiDleHospSoub", "Obmýtí dle hosp.soub.", H},
    {42, "ChKontJeHolinaDrev", "Holina bez dřev.řádků", H},
    {43, "ChKontNeniHolinaDrev", "Min.jedna drev. v etáži", H},
    {44, "ChKontJeHolinaOzn", "Ozn.holiny a věk=0", H},
    {45, "ChKontNeniHolinaOzn", "V etáži věk >0", H},
    {46, "ChKontZalesHolin", "Zalesnění na holině", H},
    {47, "ChKontZalesProc", "Suma % zalesnění = 100", H},
    {48, "ChKontDruhZales", "Druh zalesnění dle věku", H},
    {49, "ChKontZalesTezb", "Plocha zales. = pl.těžby", H},
    {50, "ChKontPSKTezb", "Pl.tězb<=pl.skupiny", H},
    {51, "ChKontPSKVych", "Pl.prob.>pl.skupiny", H},
    {52, "ChKontPSKPror", "Pl.proř.>pl.skupiny", H},
    {53, "ChKontPSKMensiVych", "Pl.prob.<pl.skupiny", H},
    {54, "ChKontPSKMensiPror", "Pl.proř.<pl.skupiny", H},
    {55, "ChkontZakm", "Zakmenění", H},
    {56, "ChkontOznVek", "Ozn.etáže podle věku", H},
    {57, "ChkontProrVek", "Prořezávka podle věku", H},
    {58, "ChKontDrevinaProc", "Zastoupení dřevin = 100", H},
    {59, "ChKontOpZalVek", "Vylepš. dle věku a zakm.", H},
    {60, "ChkontNeniOpZalVek", "Nutnost vylepšení", H},
    {62, "ChKontNalTV_POC_PL", "Nal., počet a plocha TV", H},
    {63, "ChKontNalPRO_POC_PL", "Nal., počet a pl. proř.", H},
    {64, "ChKontProrHol", "Prořez. na holině", H},
    {65, "ChKontTV_ZASOBA", "TV > Zásoba dřeviny", H},
    {66, "ChKontTO_ZASOBA", "TO > Zásoba dřeviny", H},
    {67, "ChKontNaleh1Nasob2", "Opak. zásah - nal.<>1", H},
    {68, "ChkontSkupPloVymKval1", "Kvalita 1  Pl <> Výměra", H},
    {69, "ChkontSkupPloVymKval2", "Kvalita >=2  pl.=výměra", H},
    {70, "ChkontP0_P0110", "P0 <> plochy v P0110", H},
    {71, "ChKontVymera_P0110", "Vyměra<> výměry v P0110", H},
    {72, "ChkontNeniVP0110", "Plocha není v P0110", H},
    {73, "ChkontMAJ_DRUHP0110", "MAJ_DRUH v P0110", H},
    {74, "ChkontMAJ_KODP0110", "MAJ_KOD v P0110", H},
    {75, "ChkontVlastP01106Mist", "VLASTNIK 6 místný", H},
    {76, "ChkontKU_KODP0110", "KU_KOD v P0110", H},
    {77, "ChKontLES_URADP0110", "LES_URAD v P0110", H},
    {78, "ChkontSKUPPARCP0110", "SKUPPARC v P0110", H},
    {79, "ChkontPOT_VLASTP0110", "POT_VLAST v P0110", H},
    {80, "ChkontKVAL_PP0110", "Kvalita v P0110", H},
    {81, "ChkontVYUZP0110", "VYUZITI v P0110", H},
    {82, "ChKontOznEta", "Správné ozn. etáže ", H},
    {83, "ChKontOznPSK", "Ozn. por.skup. dle etáží", H},
    {84, "ChKontPorostyI_CH_Q", "Porosty i,ch,q", D},
    {85, "ChKontEtazIndex", "Jedna etáž bez ostatní s indexem", D},
    {86, "ChKont1EtVPor", "Jedinečná etáž v porostu", D},
    {87, "ChKontEtaz17", "Označení etáže > 17", D},
    {88, "ChKontPosk26", "Poškození různé od 26", D},
    {89, "ChKontNasobZasah", "Násobné zásahy ", D},
    {90, "ChKontProbBezHmoty", "Zadaná hmota probírky", D},
    {91, "ChKontTezNal1", "Vyplněná naléhavost mýt.těž.", D},
    {92, "ChKontMZD1", "Nesprávná % MZD", D},
    {93, "ChKontProrProb", "Prořezávka i probírka", D},
    {94, "ChKontDR_ZAS_HA", "Hektarová zásoba", H},
    {95, "ChKontDR_ZAS_CEL", "Celková zásoba", H},
    {96, "ChKontParcPloch", "Parciální a skut. pl. etáží", H},
    {97, "ChKontOlhMaj", "OLH dle majitele", H},
    {98, "ChKontLhpPlVym", "Pl. v LHP= pl. nebo vým.", H},
    {100, "ChKontDuplicZales", "Duplicita dřev. zalesnění", H},
    {101, "ChKontDruhBZL", "Druh bezlesí", H},
    {102, "ChKontDruhJine", "Druh jiného pozemku", H},
    {103, "ChkontP0135_TO", "Těžby mýtní v P0135 ", H},
    {104, "ChKontTO_PaDR_TO", "TO_P=0  a  DR_TO>0", H},
    {105, "ChKontORPDleCis", "ORP dle číselníku", H},
    {106, "ChKontKU6DleCis", "6-ti míst. KÚ dle číselníku", H},
    {107, "ChKontSLTDleLT", "SLT dle LT", H},
    {108, "ChKontTerSkdleTT", "ter.sk. dle ter.typu", H},
    {109, "ChKontBonVInt", "Bonita ", H},
    {110, "ChKontStihlKoef1", "Štíhlostní koeficient", H},
    {111, "ChkontZakmPSK", "Souč zakm etáží PSK", H},
    {112, "ChKontMZD999a", "MZD % 999", D},
    {113, "CHkontDR_TOaTO_P", "DR_TO,TO_P,DR_ZAS_HA", H},
    {114, "ChKontDvaZas", "Jen 1 zasah, je-li nal. do 40", H},
    {115, "ChKontKATUZE_KODP0110A", "KATUZE_KOD v P0110", H},
    {116, "ChKontODD", "ODD v P0110 proti kevu", H},
    {117, "ChKontRozsah", "Délka textů proti stadardu", H},
    {118, "ChKontMZDZales", "MZD v zalesnění", H},
    {119, "ChKontDruh_BzlJp", "BZL,JP,OP_DRUH v P0110", H},
    {120, "ChKontNadrazKateg", "Nadřazení a samost. kateg.", H},
    {121, "ChKontDR_TOaTO_Pprisne", "Bílé DR_TO a TO_P na 1m3", H},
    {122, "ChKontIndexVEt", "Všechny indexy v etážích", H},
    {123, "ChKontDruhOst", "Druh ostatního pozemku", H},
    {124, "ChKontOchrVCis", "Ochr.přír. dle ciselniku", H},
    {125, "ChKontPLTVCis", "PLT na tabulku PLT dle LT", H},
    {126, "ChKontZvlStDlePorTbPor", "Zvl.st. dle tab. KategPor", H},
    {127, "ChKontOchrDlePorTbPor", "Ochr.přír. dle tab. KategPor", H},
    {128, "ChkontVBzlLT", "U bezlesí vyplněn LT", H},
};

}  // namespace

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const Zaskrtavatko> Zaskrtavatka() { return kZaskrtavatka; }

std::string CislovanyTitulek(const Zaskrtavatko& z) { return std::to_string(z.cislo) + "." + z.titulek; }

// Reverses CislovanyTitulek by reading what stands before the first dot; later dots in the title
// do no harm, so "13.Naléh. těž. předm." gives 13. Blanks in the number are dropped. The result is
// 0 when there is no dot, nothing before it, or text that is not wholly a number.
int CisloKontrolyZTextu(std::string_view titulek) {
    const auto tecka = titulek.find('.');
    if (tecka == std::string_view::npos) return 0;
    std::string cislo;
    for (char c : titulek.substr(0, tecka))
        if (c != ' ') cislo += c;
    if (cislo.empty()) return 0;
    try {
        std::size_t konec = 0;
        const long n = std::stol(cislo, &konec);
        // stol stops at the first character that does not fit, so konec has to reach the end:
        // "12a" gives 0 and not 12. The range is tested because long can be wider than int; a
        // number too large even for long throws and ends in the handler below.
        return konec == cislo.size() && n >= INT32_MIN && n <= INT32_MAX ? static_cast<int>(n) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The place follows from the number alone, so a number missing from the table leaves an empty
// cell, as 61 does. Rows are 20.4 apart (17 times 1.2) and the result is rounded.
Poloha PolohaZaskrtavatka(int n, bool druheOkno) {
    constexpr int vyska = 17;
    Poloha p;
    p.vyska = vyska;
    if (!druheOkno) {
        p.sirka = 225;
        // Four columns, starting at row 5. Number 6 falls into row 5 / 4 + 5 = 6, so its top is
        // 122.4, rounded to 122, and its left edge is 1 * 230 + 8 = 238.
        p.horni = static_cast<int>(std::lround(((n - 1) / 4 + 5) * vyska * 1.2));
        p.levy = ((n - 1) % 4) * (p.sirka + 5) + 8;
    } else {
        p.sirka = 201;
        // Three columns counted from number 84, starting at row 2, so n must not be below 84 here.
        // Number 88 falls into row 4 / 3 + 2 = 3, with the top at 61 and the left edge at 1 * 206
        // + 8 = 214. Number 112 lands in row 11, leaving the rows between it and 93 empty.
        p.horni = static_cast<int>(std::lround(((n - 84) / 3 + 2) * vyska * 1.2));
        p.levy = ((n - 84) % 3) * (p.sirka + 5) + 8;
    }
    return p;
}

// --- Check-set files ----------------------------------------------------------------------

std::string QdnIni() { return (forest::AdresarProgramu() / "qdn.ini").string(); }

// Uses the same file, section and key as ZapisSouborKontrolDoIni, so the two have to change
// together. The path of brandel.vbk in the program folder is passed along as the default.
std::string SouborKontrolZIni() {
    return forest::CtiZIni(QdnIni(), "DATABASE", KlicSouboruKontrol,
                           (forest::AdresarProgramu() / "brandel.vbk").string());
}

void ZapisSouborKontrolDoIni(const std::string& cesta) {
    forest::ZapisDoIni(QdnIni(), "DATABASE", KlicSouboruKontrol, cesta);
}

// Reads into a local buffer and assigns the set after a complete read, so on false the caller's
// set is as it was before. A file that cannot be opened, one that is too short and an exception on
// the way all give false.
bool NactiNastaveniKontrol(const std::string& cesta, TMnozinaKontrol& mnozina) {
    try {
        std::ifstream f(fs::toNative(cesta), std::ios::binary);
        if (!f) return false;
        TMnozinaKontrol::Bajty b{};
        f.read(reinterpret_cast<char*>(b.data()), TMnozinaKontrol::Bajtu);
        // A file with fewer bytes than the set needs is refused; bytes beyond that number are not
        // looked at.
        if (f.gcount() != TMnozinaKontrol::Bajtu) return false;
        mnozina = TMnozinaKontrol(b);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Writes the raw bytes of the set, the form NactiNastaveniKontrol reads back. Nothing is caught
// here, so unlike when loading, an exception from the write reaches the caller.
void ZapisSouborKontrol(const TMnozinaKontrol& mnozina, const std::string& cesta) {
    const auto& b = mnozina.Data();
    fs::writeFileAtomic(fs::toNative(cesta), std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// A choice that ends in .vbk, in either letter case, is returned unchanged; another one is taken
// as a folder and gets the default file name. "/data/sada" becomes "/data/sada/Brandel.VBK" and
// "C:\sady" becomes "C:\sady\Brandel.VBK".
std::string SouborKontrolZVyberu(const std::string& vybrany) {
    const std::string velke = txt::upper(vybrany);
    const auto pozice = velke.find(".VBK");
    if (pozice != std::string::npos && pozice + 4 == velke.size()) return vybrany;
    // A native path goes on with its own separator.
    return vybrany + (!vybrany.empty() && vybrany.front() == '/' ? "/Brandel.VBK" : "\\Brandel.VBK");
}

// --- The run --------------------------------------------------------------------------------

namespace {

// The findings of the walk go into transactions of the error table's folder
// that span several compartments: a commit writes the store through to the
// disk, which costs more than checking a compartment.  A transaction is
// committed after the compartment that makes it older than Delka, so other
// programs' writes to the folder wait little longer than for one compartment;
// an error commits the rows written so far before it passes on.  When the
// folder is in a transaction already, the driver leaves it as it is.  The
// reads of the code-list folders that the checks hold last as long as such a
// transaction, and only for one compartment when there is none.
class DavkaChyb {
public:
    static constexpr std::chrono::milliseconds Delka{250};

    // Takes the database the table has at this moment, so the object has to be built after the
    // table was given its folder. A null database is allowed: Zacni then opens nothing and the
    // other calls do nothing.
    explicit DavkaChyb(platform::db::Table& chyby) : databaze_(chyby.database()) {}
    // Commits what is still open when an exception ends the walk. An exception from that commit
    // must not leave the destructor, since during unwinding it would end the program.
    ~DavkaChyb() {
        try {
            Dokonci();
        } catch (const std::exception&) {
            // the error that ends the walk passes on
        }
    }

    // Before a compartment's checks.
    void Zacni() {
        // When someone else's transaction is running, otevrena_ stays false, and so Dokonci will
        // not commit what this object did not start.
        if (otevrena_ || !databaze_ || databaze_->inTransaction()) return;
        databaze_->startTransaction();
        // Set after the start has succeeded; if startTransaction throws, there is nothing for the
        // destructor to commit.
        otevrena_ = true;
        zacatek_ = std::chrono::steady_clock::now();
    }
    // After them.
    void PoOddeleni() {
        // With compartments of 100 ms, the first two leave the transaction open, the third brings
        // it to 300 ms and commits, and the next Zacni starts another.
        if (otevrena_ && std::chrono::steady_clock::now() - zacatek_ >= Delka) Dokonci();
    }
    void Dokonci() {
        if (!otevrena_) return;
        // Cleared before the commit, so that a commit that throws is not tried again by the
        // destructor.
        otevrena_ = false;
        databaze_->commit();
    }
    // Whether a transaction is open (none after a commit).
    bool Otevrena() const { return otevrena_; }

private:
    std::shared_ptr<platform::db::Database> databaze_;
    bool otevrena_ = false;
    std::chrono::steady_clock::time_point zacatek_;
};

}  // namespace

// Runs the whole check: prepares the LHC, code lists and decision tables, creates the error table
// in the data folder, then loads, checks and frees one compartment after another, and ends with
// check 116. The preparation has to come first because the checks work with what it loads. The
// callbacks in prostredi may be empty; exceptions pass to the caller.
void ProvedKontroly(forest::TLesniCelek& celek, forest::TOvr98& modul, platform::db::Table& chyby,
                    const ProstrediBehu& prostredi) {
    auto stav = [&](const std::string& text) {
        if (prostredi.stav) prostredi.stav(text);
    };
    stav("připravuji kontroly");
    PtatSeNaP0110() = true;
    // Called before the first table is read here, so that the changes it stores can be seen by the
    // reading that follows.
    if (prostredi.ulozZmeny) prostredi.ulozZmeny();

    stav("připravuji lhc");
    celek.JakBylNacten = "Kev98-Paradox";
    forest::TLHC* lhc = celek.GetLHC();
    if (!modul.TB_LHC.active()) modul.TB_LHC.open();
    modul.TB_LHC.first();
    forest::NactiLHC_DB98(*lhc, modul);

    stav("načítám číselníky");
    forest::PripojCiselnik98(*celek.Ciselnik(), modul);

    stav("načítám MRV");
    forest::TCiselVamir* kontejner = celek.CiselVamir();
    kontejner->NactiRozhodovaciTabulky(modul.AdresarMRV(), true);
    forest::NactiCiselniky_DB98(*kontejner, modul);

    // The table is closed before it gets another database name, and VytvorTabulkuChyb comes after
    // both, so the errors go to the folder of the checked data.
    chyby.close();
    chyby.setDatabaseName(modul.JmenoDatabaze(forest::TOvr98::Databaze::Data));
    VytvorTabulkuChyb(chyby);

    if (!modul.TB_ODD.active()) modul.TB_ODD.open();
    modul.TB_ODD.first();
    // Raised for the first compartment and lowered in the loop after its checks, whereas the flag
    // for P0110 is set once at the start of the run and not touched again here.
    PtatSeNaP0135() = true;
    // Lives outside the loop, so what the checks keep in it carries over from one compartment to
    // the next.
    PametBehu pamet;
    // Checks 72 and 103 look the GIS tables up for every compartment and
    // store the table's path each time; the path is kept in memory for the
    // walk and written to qdn.ini when it ends, before check 116 reads it.
    forest::DrzeniKliceFerum klicFerum;
    // The same look-ups read the private store of the GIS tables in one read.
    forest::DrzeniCteniFerumu cteniFerumu;
    // Declared after the two holders above and so destroyed before them: when an exception ends
    // the walk, the rows are committed while the holders still exist.
    DavkaChyb davka(chyby);
    // Nothing in the body calls next(): the loop relies on NactiOddeleni_DB98 to move TB_ODD past
    // the rows it has read.
    while (!modul.TB_ODD.eof()) {
        stav("Nact xx " + modul.TB_ODD.field("ODD").asString());
        std::unique_ptr<forest::TOddeleni> nactene = forest::NactiOddeleni_DB98(modul, celek.PreskocitBarvy);
        // A null result ends the walk and does not skip a compartment; the commit and check 116
        // below still run.
        if (!nactene) break;
        // Ownership passes from the unique_ptr to the set of the LHC, and FreeElement at the end
        // of the pass gives the compartment up again. The pointer must not be used after that.
        forest::TOddeleni* oddeleni = nactene.release();
        lhc->OddeleniMN()->AddElement(oddeleni);
        stav("Kont xx " + std::to_string(oddeleni->GetODD()));
        // The set is asked for again with each compartment, so a box changed during the run counts
        // from the next compartment on. Without the callback all checks run.
        const TMnozinaKontrol mnozina = prostredi.mnozina ? prostredi.mnozina() : TMnozinaKontrol::Vse();
        davka.Zacni();
        KontrolujOddeleni(*oddeleni, chyby, mnozina, pamet);
        davka.PoOddeleni();
        // Reached with no open transaction either because PoOddeleni has just committed or because
        // Zacni did not start one; the code-list reads are then given up and not carried into the
        // next compartment.
        if (!davka.Otevrena()) pamet.cteniCiselniku.reset();
        PtatSeNaP0135() = false;
        stav("");
        // Frees the compartment before the next one is loaded, so the memory needed does not grow
        // with the number of compartments.
        lhc->OddeleniMN()->FreeElement(oddeleni);
    }
    // Commits the rest, which may be younger than Delka, so that check 116 does not write its rows
    // inside the walk's transaction.
    davka.Dokonci();
    pamet.cteniCiselniku.reset();
    klicFerum.Zapis();

    // Check 116 gets the module and not a compartment, so it runs once after the walk. The set is
    // asked for anew, and the state of the box at this moment decides.
    if ((prostredi.mnozina ? prostredi.mnozina() : TMnozinaKontrol::Vse()).Obsahuje(116)) Kontrola116(chyby, modul);

    stav("Kontroly provedeny");
}

}  // namespace brandel
