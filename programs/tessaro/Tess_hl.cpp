// First: the function PopisTabulky of the code-list header would hide the
// dialog texts' struct of the same name.
#include "forest/base/SdileneDialogy.h"
#include "programs/tessaro/Tess_hl.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "exchange/ExportyDoStandardu.h"
#include "exchange/ImportyStandardu.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/dtbles97.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "framework/E_Class.h"
#include "framework/Tools.h"
#include "framework/Worlds.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/Katastr6.h"
#include "programs/tessaro/Konverze.h"
#include "programs/tessaro/NoveRozdeleni.h"
#include "programs/tessaro/Porovnani.h"
#include "programs/tessaro/Spolecne.h"
#include "programs/tessaro/StareVety.h"

namespace tessaro {

namespace ui = platform::ui;
namespace stdfs = std::filesystem;

namespace {

// The text without any blank.
std::string bezMezer(std::string s) {
    // Only the space character is removed. A tab or line break stays, so ZkontrolujPodminky takes
    // a field holding just a tab as filled in.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// A folder of that name counts as not existing. An exception from the path conversion or the file
// system also becomes false, so callers can use the result as a plain yes or no.
bool existuje(const std::string& soubor) {
    try {
        return stdfs::is_regular_file(platform::fs::toNative(soubor));
    } catch (const std::exception&) {
        return false;
    }
}

// The backup question as a choice among the captions of TFDotNaZal.
std::string otazkaZalohyVolbou(const DotazNaZalohu& d) {
    // The position in this list decides the answer: 0 is the deletion, 1 the first backup caption,
    // 2 the optional one. The optional caption must stay last, or its absence would shift the
    // meaning of the others.
    std::vector<std::string> tlacitka = {"Původní zdroj smazat", d.ButZal1};
    if (!d.ButZalX.empty()) tlacitka.push_back(d.ButZalX);
    const int volba =
        ui::choose("Dotaz na zálohování", "Převedená data jsou v adresáři:\n" + d.Label2, tlacitka, 0, -1);
    // Just 0 and 1 are tested; every other value of volba ends as ZALX.
    if (volba == 0) return "BEZZAL";
    if (volba == 1) return "ZAL1";
    return "ZALX";
}

}  // namespace

// Fields made of spaces count as empty. Condition "a", property "b" and value " " give Neuplne,
// because only two of the three are filled. A replaced text alone gives Spustit, since the three
// condition fields are then all empty, and so does a form left wholly blank. The replacement text
// cimNahradit plays no part in the check.
KontrolaPodminek ZkontrolujPodminky(const PodminkyUpravy& p) {
    const bool podm = !bezMezer(p.podminka).empty();
    const bool vlast = !bezMezer(p.vlastnost).empty();
    const bool hod = !bezMezer(p.hodnota).empty();
    // This test has to come first: a replaced text together with all three condition fields would
    // otherwise satisfy the next line and be let through as Spustit.
    if (!bezMezer(p.nahrazovany).empty() && (podm || vlast || hod)) return KontrolaPodminek::NahradaIPodminka;
    if ((podm && vlast && hod) || (!podm && !vlast && !hod)) return KontrolaPodminek::Spustit;
    return KontrolaPodminek::Neuplne;
}

std::string ZpravaKontrolyPodminek(KontrolaPodminek k) {
    switch (k) {
    case KontrolaPodminek::NahradaIPodminka:
        return "Doplnění podmínek neproběhlo. Pokud vyplníte políčko \"Nahrazovnaný text\" nesmí být vyplněno nic z "
               "rámečku \"Úprava podle podmímek\" .";
    case KontrolaPodminek::Neuplne:
        return "Doplnění podmínek neproběhlo. Nebyly vyplněny všechny údaje.";
    case KontrolaPodminek::Spustit:
        break;
    }
    // Reached for Spustit, which breaks out of the switch. A new refusal needs its own case above,
    // or the user would get an empty message.
    return {};
}

const std::vector<TlacitkoOkna>& HlavniOkno::Tlacitka() {
    using H = HlavniOkno;
    // Built once, at the first call, and kept until the program ends, so pointers into it stay
    // valid. The names are the keys Stiskni looks up, so renaming one here also means changing
    // whoever presses that button.
    static const std::vector<TlacitkoOkna> t = {
        {"ButExport", "Z kevu 97 do IS DIZ 97", false, false, &H::ButExportClick},
        {"ButPrenasec", "Z IS DIZ 97 do kevu97", false, false, &H::ButPrenasecClick},
        {"ButzISdoUhul", "Z IS DIZ 98 do VIZ", false, false, &H::ButzISdoUhulClick},
        {"Button1", "Z KEVU 97 do VIZ", false, false, &H::Button1Click},
        {"ButStaraKEV", "Z věty LHP 160 do KEVU 97", false, false, &H::ButStaraKEVClick},
        {"ButStaraUHUL", "Z věty LHP 160 do VIZ", false, false, &H::ButStaraUHULClick},
        {"ButZ97do98", "Z KEVU 97 do KEVU 98", false, false, &H::ButZ97do98Click},
        {"ButISdo98", "Z IS DIZ 98 do KEVU 98", false, false, &H::ButISdo98Click},
        {"ButZ98do97", "Z KEVU 98 do KEVU 97", false, false, &H::ButZ98do97Click},
        {"Button3", "Z VIZ do kevu98", false, false, &H::Button3Click},
        {"ButExp98", "Z kevu 98 do IS DIZ 98 dle KPV i státní správy", false, false, &H::ButExp98Click},
        {"Button7", "Z kev2000 do kev2000 - načtení ploch", false, false, &H::Button7Click},
        {"ButLHP160KEV98", "Z věty LHP 160 do KEVU 98", false, false, &H::ButLHP160KEV98Click},
        {"Button9", "Z IS DIZ 99 do VIZ", false, false, &H::Button9Click},
        {"ButExp9798", "Z kevu 97 do ishul 98", false, false, &H::ButExp9798Click},
        {"ButExp2000", "Z kevu 99 do IS DIZ 2000 dle KPV i státní správy", false, false, &H::ButExp2000Click},
        {"Button11", "Z kevu do Kevu - Změna rozdělení", false, false, &H::Button11Click},
        {"ButImp2000", "Z IS DIZ 2000 do Kevu 99", false, false, &H::ButImp2000Click},
        {"Button12", "Z kev2000 do kev2000 - načtení těžeb", false, false, &H::Button12Click},
        {"Button13", "Výběry", false, false, &H::Button13Click},
        {"Button15", "Z kevu2000 do Kevu2000  (vyčištění a provedení úprav)", false, false, &H::Button15Click},
        {"Butoprkatp0110", "6-timíst.katastr do P0110", false, false, &H::Butoprkatp0110Click},
        {"Button18", "Z kevu2000 do Kevu2000 (úpravy podle podmínky)", false, false, &H::Button18Click},
        {"Button17", "Načtení  textu popisu porostů ze souborů TLH", false, false, &H::Button17Click},
        {"But6kuDoTab", "6-timíst.katastr do tabulky db, dbf", false, false, &H::But6kuDoTabClick},
        {"Button16", "TV dle Krodela", false, false, &H::Button16Click},
        {"Button19", "Načtení ploch a provedení úprav", false, false, &H::Button19Click},
        {"ButzLHP160aEtaze", "Z věty LHP 160 do KEVU 98 (etáže z P0110)", false, false, &H::ButzLHP160aEtazeClick},
        {"ButSrovDat", "Zjištění odlišností údajů ve dvou téměř stejných zdrojích.", false, true,
         &H::ButSrovDatClick},
        {"BuNovRozd", "Přesunutí starých skupin do nového rozdělení ", false, false, &H::BuNovRozdClick},
        {"Button2", "Svět", true, false, &H::Button2Click},
        {"ButZobrUHUL", "Zobraz data VIZ", true, false, &H::ButZobrUHULClick},
        {"ButSmazVse", "Smazat vše v VIZ", true, false, &H::ButSmazVseClick},
        {"ButKont", "Kontroluj IS DIZ", true, false, &H::ButKontClick},
        {"Button5", "Kontroluj LHP 160", true, false, &H::Button5Click},
        {"Button8", "Z kevu do RIS DIZ 98 KPV", true, false, &H::Button8Click},
        {"ButDoplnProbir", "Doplň modelové probírky", true, false, &H::ButDoplnProbirClick},
        {"ButDopMZD", "Doplň % MZD ", true, false, &H::ButDopMZDClick},
        {"Button14", "Z kevu2000 do Kevu2000  ( načtení HS )", true, false, &H::Button14Click},
        {"ButIsDoIVizKpv", "ButIsDoIVizKpv", true, false, &H::ButIsDoIVizKpvClick},
        {"ButFreeDrev", "ButFreeDrev", true, false, nullptr},
        {"ButFreePor", "ButFreePor", true, false, nullptr},
    };
    return t;
}

// The match is exact, including upper and lower case. An unknown name gives null, which the caller
// must test; a pointer found stays valid because the table is never changed.
const TlacitkoOkna* HlavniOkno::Tlacitko(std::string_view jmeno) {
    for (const TlacitkoOkna& t : Tlacitka())
        if (jmeno == t.jmeno) return &t;
    return nullptr;
}

HlavniOkno::HlavniOkno() {
    // svet_ is set only when the world is made here. A world that already existed leaves it null,
    // and the destructor then keeps its hands off it.
    if (!World()) {
        svet_ = new TWorld();
        SetWorld(svet_);
    }
    // The question is registered outside this object, so the destructor has to withdraw it again.
    NastavOtazkuZalohy(otazkaZalohyVolbou);
}

// The unit goes before the world because ObnovCelek put it into that world's object model. The
// world is deleted only if this window made it and it is still the current one; SetWorld(nullptr)
// comes first so that World() never returns a deleted object.
HlavniOkno::~HlavniOkno() {
    NastavOtazkuZalohy(nullptr);
    UvolniCelek();
    if (svet_ && World() == svet_) {
        SetWorld(nullptr);
        delete svet_;
    }
}

forest::TLesniCelek* HlavniOkno::Celek() const { return celek_.get(); }

void HlavniOkno::UvolniCelek() {
    // The tessaro:: qualifier is needed: the member of the same name hides the free function, and
    // without it the call would not find the version taking a unit. At the first ObnovCelek the
    // pointer passed is null.
    tessaro::UvolniCelek(celek_.get());
    celek_ = nullptr;
}

void HlavniOkno::FormShow() {
    // Repeated calls keep the existing unit, so both the window and Stiskni may call this freely.
    if (celek_.get()) return;
    ObnovCelek();
}

// References and pointers to the previous unit, and to what belongs to it, are invalid after this
// call. Handlers therefore fetch Celek() anew instead of keeping it between runs.
void HlavniOkno::ObnovCelek() {
    UvolniCelek();
    auto* celek = new forest::TLesniCelek();
    celek_ = celek;
    // Progress lines of routines working on the unit come back to zobrazText through this pointer.
    // It must be set on each new unit, or the window would stop showing progress after the first
    // export.
    celek->PolePrubehu = this;
    if (TWorld* world = World()) world->GetObjectModel()->AddElement(celek);
}

void HlavniOkno::zobrazText(std::string_view text) {
    stav_ = std::string(text);
    // Kept apart from stav_ because the final texts overwrite stav_ alone. Dokonceno and the error
    // branch of Stiskni can thus still name the last step.
    posledniPrubeh_ = stav_;
    if (Stav) Stav(stav_);
}

// With dokonceno false and the last progress line "Databáze otevřena ", the window shows "Operace
// nebyla dokončena. Poslední krok: Databáze otevřena ". Stiskni clears the progress line before
// each run, so a step of an earlier run is not quoted.
void HlavniOkno::Dokonceno(bool dokonceno, const std::string& konecnyText) {
    if (dokonceno)
        stav_ = konecnyText;
    else if (posledniPrubeh_.empty())
        stav_ = "Operace nebyla dokončena.";
    else
        stav_ = "Operace nebyla dokončena. Poslední krok: " + posledniPrubeh_;
    if (Stav) Stav(stav_);
}

// proc is the reason and follows a fixed introduction, so callers pass it as the rest of a
// sentence, in lower case and with its own full stop.
void HlavniOkno::Neprovedeno(const std::string& proc) {
    stav_ = "Operace nebyla provedena: " + proc;
    if (Stav) Stav(stav_);
}

void HlavniOkno::NeniZatim(const std::string& nazev) {
    ui::message("\"" + nazev + "\" zatím v programu není.");
    Neprovedeno("\"" + nazev + "\" zatím v programu není.");
}

bool HlavniOkno::Stiskni(std::string_view jmeno) {
    const TlacitkoOkna* t = Tlacitko(jmeno);
    // An unknown name, a button without action and a press during a run all do nothing and return
    // true, because false would tell the window that the program is to end.
    if (!t || !t->akce || bezi_) return true;
    // Handlers such as ButSmazVseClick dereference Celek() without a test, so the unit must exist
    // before any of them starts.
    if (!celek_.get()) FormShow();
    // Set before ZmenaBehu and the handler are called: a press that arrives while either is
    // running, for instance from a modal dialog, finds the guard closed and is ignored.
    bezi_ = true;
    posledniPrubeh_.clear();
    if (ZmenaBehu) ZmenaBehu(true);
    bool dal = true;
    try {
        (this->*(t->akce))();
    } catch (const forest::KonecProgramu&) {
        // Ending the program is not treated as an error: no message is shown here and Edit1 keeps
        // its text. The result false is the only sign the window gets.
        dal = false;
    } catch (const std::exception& e) {
        // Copied before the error is handled, so that progress lines written meanwhile cannot
        // replace the step at which the run stopped.
        const std::string posledni = posledniPrubeh_;
        if (TWorld* world = World())
            world->HandleError(nullptr, e);
        else
            ui::message(std::string("World Level Error :") + e.what(), ui::Kind::Error);
        // Written after the error handling so that it is the text left standing. An error "x"
        // after the step "y" gives "Operace skončila chybou: x. Poslední krok: y"; without any
        // progress line the last part is left out.
        stav_ = std::string("Operace skončila chybou: ") + e.what() +
                (posledni.empty() ? std::string() : ". Poslední krok: " + posledni);
        if (Stav) Stav(stav_);
    }
    // Reached after success, after the end of the program and after a handled error alike, so the
    // buttons come back to life in each of these cases.
    bezi_ = false;
    if (ZmenaBehu) ZmenaBehu(false);
    return dal;
}

// On refusal both the message and the final text are already out, so the caller just returns. The
// caller also has to close the tables itself after a successful login.
bool HlavniOkno::PrihlasVIZ(const std::string& zpravaOdmitnuti) {
    zobrazText("Přihašení do databáze VIZ ");
    forest::TFU_DTB_LES& viz = Celek()->DtbLes();
    if (viz.PripojDatabazi()) return true;
    ui::message(zpravaOdmitnuti);
    Neprovedeno("přihlášení do databáze VIZ bylo odmítnuto.");
    return false;
}

void HlavniOkno::Export(const std::string& ini, const std::function<bool(forest::TLesniCelek&)>& beh,
                        const std::string& konecnyText) {
    forest::TLesniCelek& celek = *Celek();
    // The path is stored in the unit, and the unit is replaced after the run, so the setting of
    // one export does not carry over to the next.
    celek.AdrStandardIniFile = forest::AdresarProgramu().string() + "\\" + ini;
    bool hotovo = false;
    try {
        hotovo = beh(celek);
    } catch (...) {
        // The unit is renewed even when the export throws, so the next button does not start on a
        // half-processed one. The exception then goes on to Stiskni, which writes the error text.
        ObnovCelek();
        throw;
    }
    // From here on the reference celek points to a freed unit and must not be used; only hotovo
    // survives the renewal.
    ObnovCelek();
    Dokonceno(hotovo, konecnyText);
}

// --- the standard exports and imports -------------------------------------------------------

void HlavniOkno::ButExportClick() { Export("kev.ini", forest::ExportStandardu97, "Standard exportován"); }

void HlavniOkno::ButExp98Click() { Export("kev.ini", forest::ExportStandardu98, "Standard 98 exportován"); }

void HlavniOkno::ButExp9798Click() {
    Export("kev.ini", forest::ExportStandardu97Do98, "Kevu 97 exportován standard 99 ");
}

void HlavniOkno::ButExp2000Click() {
    // The run itself sets the source kind 6 and the without-bark switch for
    // its time and gives both back.
    Export("kev.ini", forest::ExportStandardu2000, "Standard 2000 exportován");
}

void HlavniOkno::Button8Click() {
    const std::string ini = forest::AdresarProgramu().string() + "\\KPV.INI";
    // Checked before Export is entered, so the user gets a message with the full path of the INI
    // file and the export is not started.
    if (!existuje(ini)) {
        const std::string zprava = "Standard 98 pro KPV nelze exportovat. Chybí soubor \"" + ini + "\"";
        ui::message(zprava);
        Celek()->AdrStandardIniFile = ini;
        ObnovCelek();
        // Written directly instead of through Neprovedeno, because the message is already a whole
        // sentence and needs no introduction.
        stav_ = zprava;
        if (Stav) Stav(stav_);
        return;
    }
    Export("KPV.INI", forest::ExportStandardu98, "Standard 98 pro KPV exportován");
}

void HlavniOkno::ButPrenasecClick() {
    // This target needs no VIZ login, hence the null database. The unit is kept afterwards, unlike
    // after an export.
    Dokonceno(forest::ImportStandardu97(forest::CilKev97, nullptr, "Vyber si sam.", *Celek()), "Operace provedena");
}

void HlavniOkno::ButzISdoUhulClick() {
    if (!PrihlasVIZ("V datbázi LHC nebudou tabulky otevřeny.")) return;
    zobrazText("Databáze otevřena ");
    forest::TFU_DTB_LES& viz = Celek()->DtbLes();
    const bool hotovo = forest::ImportStandardu97(forest::CilVIZ, &viz, "Vyber si sam.", *Celek());
    // The tables are closed before the final text whether or not the import completed; hotovo
    // alone decides which text appears.
    viz.ZavriTabulky();
    Dokonceno(hotovo, "Operace provedena");
}

void HlavniOkno::ButISdo98Click() {
    Dokonceno(forest::ImportStandardu98(forest::CilKev98, nullptr, "Vyber si sam.", *Celek()), "Operace provedena");
}

// Takes the same path as ButzISdoUhulClick: login, import, closing of the tables. A change to the
// order in one of them belongs in the other too.
void HlavniOkno::Button9Click() {
    if (!PrihlasVIZ("V datbázi LHC nebudou tabulky otevřeny.")) return;
    zobrazText("Databáze otevřena ");
    forest::TFU_DTB_LES& viz = Celek()->DtbLes();
    const bool hotovo = forest::ImportStandardu98(forest::CilVIZ, &viz, "Vyber si sam.", *Celek());
    viz.ZavriTabulky();
    Dokonceno(hotovo, "Operace provedena");
}

void HlavniOkno::ButImp2000Click() {
    Dokonceno(forest::ImportStandardu2000(forest::CilKev98, nullptr, nullptr, "Vyber si sam.", *Celek()),
              "Import ze standardu 2000 proveden.");
}

// --- the conversions between the generations, VIZ and old records ----------------------------

void HlavniOkno::Button1Click() {
    forest::TLesniCelek& celek = *Celek();
    forest::TOvr& zdroj = celek.Ovr();
    // The table may already be open from an earlier run on the same unit, so it is opened only
    // when needed and then set to its first row in either case.
    if (!zdroj.Tb_LHC.active()) zdroj.Tb_LHC.open();
    zdroj.Tb_LHC.first();
    // The header of the unit is taken from the first row. An empty table skips this step but does
    // not stop the conversion.
    if (!zdroj.Tb_LHC.eof()) forest::NactiLHC_db(*celek.GetLHC(), zdroj);
    zobrazText("Přihašení do databáze VIZ ");
    if (!celek.DtbLes().PripojDatabazi()) {
        ui::message("V databázi LHC nebudou tabulky otevřeny.");
        Neprovedeno("přihlášení do databáze VIZ bylo odmítnuto.");
        return;
    }
    // Compartments the writer refused were reported one by one; the run
    // itself went through.
    KonverzeKev97DoVIZ(celek);
    Dokonceno(true, "Operace provedena");
}

void HlavniOkno::ButZ97do98Click() {
    // No result is taken from the conversion, so the completed text follows unless an exception
    // leaves it, in which case Stiskni writes the error text.
    KonverzeKev97DoKev98(*Celek());
    Dokonceno(true, "Operace provedena");
}

void HlavniOkno::ButZ98do97Click() {
    KonverzeKev98DoKev97(*Celek());
    Dokonceno(true, "Operace provedena");
}

void HlavniOkno::Button3Click() {
    forest::TFU_DTB_LES& viz = Celek()->DtbLes();
    // Both ways serve the same end, a current row in the unit list: either the user picks it in
    // the form, or the list is opened unshown and its current row is used.
    if (ZobrazFormVIZ)
        ZobrazFormVIZ(viz);
    else
        viz.OtevriSeznamLHC();
    // Taken as copies, so the conversion works with the unit chosen here even if the current row
    // of the list moves later.
    const std::string kod = viz.LHC_KOD(), id = viz.LHC_KOD_ID();
    // Both conditions are needed: the code is empty when no row was chosen, and a code without a
    // connection could not be read from.
    if (!viz.LHP_DATABASE().Pripojena() || kod.empty()) {
        viz.ZavriTabulky();
        Neprovedeno("nebyl vybrán lesní celek z VIZ.");
        return;
    }
    KonverzeVIZDoKev98(*Celek(), kod, id);
    viz.ZavriTabulky();
    Dokonceno(true, "Operace provedena ");
}

namespace {

// The old record files chosen; a file that does not exist stops the drivers.
bool vsechnyExistuji(const std::vector<std::string>& soubory) {
    // An empty list would count as complete, so the handlers turn an empty choice away before they
    // ask.
    return std::all_of(soubory.begin(), soubory.end(), existuje);
}

}  // namespace

void HlavniOkno::ButStaraKEVClick() {
    const std::vector<std::string> soubory = VyberSouboryStareVety();
    if (soubory.empty()) return Neprovedeno("nebyl vybrán žádný soubor.");
    KonverzeStareVetyDoKev97(*Celek(), soubory);
    // The files are checked after the conversion and affect the text alone. With one of three
    // files missing, the conversion has still been called, but Edit1 says that the operation was
    // not completed.
    Dokonceno(vsechnyExistuji(soubory), "Operace z věty LHP 160 do kevu 97 provedena");
}

void HlavniOkno::ButStaraUHULClick() {
    // The login comes before the choice of files, so a refused login does not make the user pick
    // files in vain.
    if (!PrihlasVIZ("V datbázi LHC nebudou tabulky otevřeny.")) return;
    const std::vector<std::string> soubory = VyberSouboryStareVety();
    if (soubory.empty()) return Neprovedeno("nebyl vybrán žádný soubor.");
    // A false result of the conversion still counts as logged in when the database is connected.
    // The connection must be read here, before ZavriTabulky on the next line.
    const bool prihlaseno = KonverzeStareVetyDoVIZ(*Celek(), soubory) || Celek()->DtbLes().LHP_DATABASE().Pripojena();
    Celek()->DtbLes().ZavriTabulky();
    Dokonceno(prihlaseno && vsechnyExistuji(soubory), "Operace provedena");
}

void HlavniOkno::ButLHP160KEV98Click() {
    const std::vector<std::string> soubory = VyberSouboryStareVety();
    if (soubory.empty()) return Neprovedeno("nebyl vybrán žádný soubor.");
    KonverzeStareVetyDoKev98(*Celek(), soubory);
    Dokonceno(vsechnyExistuji(soubory), "Operace z věty LHP 160 do kevu 98 provedena");
}

void HlavniOkno::Button17Click() {
    std::vector<std::unique_ptr<forest::TOwPopisText>> popisy = forest::NactiPopisyTLH(this);
    if (popisy.empty()) return Neprovedeno("nebyly načteny žádné popisy TLH.");
    // bloky only borrows the texts, in the order they were read; popisy owns them and must live
    // until the load has returned.
    std::vector<forest::TOwPopisText*> bloky;
    for (auto& p : popisy) bloky.push_back(p.get());
    Dokonceno(NactiPopisyTLHDoKev98(*Celek(), bloky), "Načtení popisů porostů z TLH textů provedeno");
}

// --- moves to a new division and the comparison ----------------------------------------------

void HlavniOkno::Button11Click() { PresunPoSkupinach("Z kevu do Kevu - Změna rozdělení ukončeno."); }

void HlavniOkno::BuNovRozdClick() {
    // Stays -1 unless one of the two sources answers. Both use the same numbers, 0 for stands and
    // 1 for stand groups; 2 or anything else leaves Edit1 as it was.
    int volba = -1;
    if (NabidkaRozdeleni)
        volba = NabidkaRozdeleni();
    else
        volba = ui::choose("Přesunutí starých skupin do nového rozdělení ", "",
                           {"Přesunovat po porostech", "Přesunovat po skupinách", "Storno"}, 2, 2);
    if (volba == 0)
        PresunPoPorostechClick();
    else if (volba == 1)
        PresunPoSkupinachClick();
}

void HlavniOkno::PresunPoPorostechClick() {
    const std::string tabulka = VyberSouborRozdeleni();
    if (tabulka.empty()) return Neprovedeno("nebyla vybrána tabulka rozdělení.");
    Dokonceno(tessaro::PresunPoPorostech(*Celek(), tabulka), "Z kevu do kevu přesouvání porostů ukončeno .");
}

void HlavniOkno::PresunPoSkupinachClick() { PresunPoSkupinach("Z kevu do kevu přesouvání skupin ukončeno ."); }

// Shared by Button11 and the second menu item of BuNovRozd, which differ only in the final text
// they pass.
void HlavniOkno::PresunPoSkupinach(const std::string& konecnyText) {
    const std::string tabulka = VyberSouborRozdeleni();
    if (tabulka.empty()) return Neprovedeno("nebyla vybrána tabulka rozdělení.");
    // The qualifier picks the free function; the member of the same name takes just a text and
    // would hide it.
    Dokonceno(tessaro::PresunPoSkupinach(*Celek(), tabulka), konecnyText);
}

void HlavniOkno::ButSrovDatClick() {
    // A comparison ended early is passed on as completed too, so that its own text appears instead
    // of the general one about an unfinished operation.
    if (SrovnaniDat(*Celek(), this))
        Dokonceno(true, "Kontrola rozdílů provedena");
    else
        Dokonceno(true, "Kontrola rozdílů předčasně ukončena");
}

// --- the cadastre conversion -------------------------------------------------------------------

void HlavniOkno::Butoprkatp0110Click() { Katastr(TabulkaKatastru::P0110); }

void HlavniOkno::But6kuDoTabClick() { Katastr(TabulkaKatastru::Libovolna); }

void HlavniOkno::Katastr(TabulkaKatastru druh) {
    const std::string tabulka = VyberTabulkuKatastru(druh);
    if (tabulka.empty()) return Neprovedeno("nebyla vybrána tabulka.");
    // A false result is reported as a missing cadastre field and not as an interrupted run, so it
    // goes to Neprovedeno. The kind druh must be the same for the chooser and the conversion.
    if (!PrevedKatastryNa6(tabulka, druh, this)) return Neprovedeno("v tabulce chybí pole pro katastr.");
    Dokonceno(true, "6-ti místné katastry do  \"" + tabulka + "\" doplněny.");
}

// --- the conditional edit's input check ------------------------------------------------------

void HlavniOkno::Button18Click() {
    if (!DialogPodminek) return NeniZatim("Z kevu2000 do Kevu2000 (úpravy podle podmínky)");
    // No value means that the dialog was cancelled, which is different from a dialog confirmed
    // with blank fields: those go on to the check below.
    const std::optional<PodminkyUpravy> p = DialogPodminek();
    if (!p) {
        stav_ = "Doplnění podmínek neproběhlo.";
        if (Stav) Stav(stav_);
        return;
    }
    const KontrolaPodminek k = ZkontrolujPodminky(*p);
    // UpravyDlePodminek is reached only with texts that passed this check. The refusal appears
    // both as a message and in Edit1, without the introduction of Neprovedeno.
    if (k != KontrolaPodminek::Spustit) {
        const std::string zprava = ZpravaKontrolyPodminek(k);
        ui::message(zprava);
        stav_ = zprava;
        if (Stav) Stav(stav_);
        return;
    }
    Dokonceno(UpravyDlePodminek(*p), "Z kevu98 do kevu98 podle podminek ukončeno.");
}

// --- the hidden tools --------------------------------------------------------------------------

void HlavniOkno::Button2Click() {
    // The world can have been taken away since the constructor ran. One made here is recorded in
    // svet_, so the destructor frees it.
    if (!World()) {
        svet_ = new TWorld();
        SetWorld(svet_);
    }
    // The model explorer, when the program registered it, on the unit.
    if (!FindElementClass("TExplorer")) return;
    std::unique_ptr<TTool> nastroj(dynamic_cast<TTool*>(CreateElementByClassName("TExplorer")));
    if (!nastroj) return;
    // Set before Execute because the tool is owned by this handler and destroyed when it returns,
    // so it must not be left open beyond that.
    nastroj->SetPropertyValue("Modal", "True");
    nastroj->SetInput(Celek());
    nastroj->Execute();
}

void HlavniOkno::ButZobrUHULClick() {
    forest::TFU_DTB_LES& viz = Celek()->DtbLes();
    if (ZobrazFormVIZ)
        ZobrazFormVIZ(viz);
    else
        viz.OtevriSeznamLHC();
    // This button only shows data, so no final text is written; the tables are still closed, as
    // after a conversion.
    viz.ZavriTabulky();
}

void HlavniOkno::ButSmazVseClick() {
    forest::TFU_DTB_LES& viz = Celek()->DtbLes();
    viz.VyprazdniTabulky();
    // Read after the emptying and before the closing, so it tells whether the emptying had a
    // connection to work with. Without one the run is reported as a refused login.
    const bool pripojeno = viz.LHP_DATABASE().Pripojena();
    viz.ZavriTabulky();
    if (!pripojeno) return Neprovedeno("přihlášení do databáze VIZ bylo odmítnuto.");
    Dokonceno(true, "Operace provedena");
}

}  // namespace tessaro
