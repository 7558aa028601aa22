/*
 * Writes the management-set tables as the reports MRV.POM and MRV.TXT and as the table TAB_HS,
 * checks them, and reads an old MRV.POM back. One builder makes both reports, with a flag choosing
 * between frame characters and tabs. The reader finds its way by the frame lines and stop bytes
 * that the builder writes, so a changed width or frame must be changed on both sides. KontrolujMrv
 * also normalises the cells, which is why it belongs before the final writing. An import parses
 * the file and reads TAB_HS completely before it empties a set, so a failed read leaves the sets
 * as they were.
 */
#include "programs/morvik/UMrv.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "forest/base/LesCisVam.h"
#include "forest/base/Lescisel.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/unit/E_lesCel.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace morvik {

using forest::TCiselVamir;
using forest::TCisHs;
using forest::TDrKtgMrv;
using forest::THospSoubMrv;
using forest::TLesniMnozina;
using forest::TLesTypMrv;
using forest::TSpecPodHSMrv;
namespace txt = platform::text;
namespace db = platform::db;
namespace ui = platform::ui;
namespace stdfs = std::filesystem;

namespace {

constexpr int kSloupcu = forest::PocetSloupcuMrv;

// The members of a set of the class, in set order; none for a missing set.
template <class T>
std::vector<T*> clenove(TLesniMnozina* mnozina) {
    // The pointers are borrowed from the set and hold only as long as its members are not freed.
    std::vector<T*> v;
    if (!mnozina) return v;
    for (TElement* clen : mnozina->Members())
        if (auto* prvek = dynamic_cast<T*>(clen)) v.push_back(prvek);
    return v;
}

// --- Building the lines -----------------------------------------------------------------

// Frame characters of code page 852.
constexpr char kLH = '\xDA', kVod = '\xC4', kHT = '\xC2', kPH = '\xBF', kSvis = '\xB3',
               kLT = '\xC3', kKriz = '\xC5', kPT = '\xB4', kLD = '\xC0', kDT = '\xC1', kPD = '\xD9';
constexpr char kTab = '\t';
constexpr std::string_view kKonec = "\r\n";

// The count must not be negative, as the cast would turn it into an enormous length.
std::string vodorovne(int n) { return std::string(static_cast<std::size_t>(n), kVod); }

// A data text as the file's bytes (Windows-1250; a control character of the
// C1 range goes back as its byte).
std::string bajty(std::string_view text) {
    // This has to happen before padding: widths are counted in bytes, and a letter such as "ž"
    // takes two bytes in UTF-8 but one here.
    return txt::toCodePage(text, txt::CodePage::Cp1250, txt::Unmapped::C1Control);
}

// Right- and left-aligned in w bytes: padded with blanks, never cut.
std::string vpravo(std::string_view b, std::size_t w) {
    // The number 45 in width 5 becomes three blanks and "45". A text longer than its width pushes
    // the rest of the line to the right.
    return b.size() >= w ? std::string(b) : std::string(w - b.size(), ' ') + std::string(b);
}
std::string vlevo(std::string_view b, std::size_t w) {
    return b.size() >= w ? std::string(b) : std::string(b) + std::string(w - b.size(), ' ');
}
std::string vpravo(std::int32_t n, std::size_t w) { return vpravo(std::to_string(n), w); }

// The file being built: lines with │ written as the frame byte (MRV.POM) or
// a TAB (MRV.TXT); frame lines only in MRV.POM.
class Sestava {
public:
    explicit Sestava(bool ramecky) : ramecky_(ramecky) {}
    bool ramecky() const { return ramecky_; }
    char svisla() const { return ramecky_ ? kSvis : kTab; }
    void radek(std::string_view text = {}) {
        obsah_ += text;
        obsah_ += kKonec;
    }
    void ramecek(const std::string& text) {
        if (ramecky_) radek(text);
    }
    // Cells, each preceded by │ and the last followed by one.
    std::string bunky(const std::vector<std::string>& b) const {
        // Two cells "a" and "b" give │a│b│ in the framed form; in the other form the line both
        // starts and ends with a TAB.
        std::string s;
        for (const std::string& x : b) s += svisla() + x;
        return s + svisla();
    }
    // The text is moved out and the builder is spent, hence the call on std::move(s).
    std::string obsah() && { return std::move(obsah_); }

private:
    bool ramecky_;
    std::string obsah_;
};

constexpr std::string_view kTitulek1 =
    "           Pestebni a tezebni zasahy na jednotlivych hospodarskych souborech";
constexpr std::string_view kTitulek2 = "                            Prehled hospodarskych souboru";
constexpr std::string_view kTitulek3 =
    "       Dreviny  a  kategorie  pro jednotlive kolonky  prehledu hosp. souboru";

// Two of these columns of 4 characters and the line between them fill the 9 characters of one
// numbered heading column.
constexpr int kVeku = 42;

void castZasahu(Sestava& s, TCiselVamir& kontejner) {
    s.radek(kTitulek1);
    s.radek();
    if (!s.ramecky()) s.radek();
    // The top frame follows the wide numbered columns, while the frames inside and below the table
    // follow the narrow ones.
    std::string horni = std::string(1, kLH) + vodorovne(5) + kHT + vodorovne(7);
    for (int i = 0; i < kSloupcu; ++i) horni += kHT + vodorovne(9);
    s.ramecek(horni + kPH);

    std::vector<std::string> hlavicka{"hosp.", " forma "};
    for (int k = 1; k <= kSloupcu; ++k) {
        const std::string n = std::to_string(k);
        // Each label is 9 characters wide whichever branch builds it: 4 + 1 + 4 for one digit, 4 +
        // 2 + 3 or 3 + 2 + 4 for two. Only the place of the digits differs.
        if (k <= 9)
            hlavicka.push_back("    " + n + "    ");
        else if (k <= 13 || k == 18)
            hlavicka.push_back("    " + n + "   ");
        else
            hlavicka.push_back("   " + n + "    ");
    }
    s.radek(s.bunky(hlavicka));
    std::vector<std::string> hlavicka2{"soub.", "hosp.zp"};
    for (int j = 0; j < kVeku; ++j) hlavicka2.emplace_back("    ");
    s.radek(s.bunky(hlavicka2));

    std::string mezi = std::string(1, kLT) + vodorovne(5) + kKriz + vodorovne(7);
    std::string dolni = std::string(1, kLD) + vodorovne(5) + kDT + vodorovne(7);
    for (int j = 0; j < kVeku; ++j) {
        mezi += kKriz + vodorovne(4);
        dolni += kDT + vodorovne(4);
    }
    for (TCisHs* radek : clenove<TCisHs>(kontejner.CisHsMN())) {
        // The separator goes above each row, so the first one also divides the heading from the
        // data.
        s.ramecek(mezi + kPT);
        std::string r = s.svisla() + vpravo(radek->CISLO_HS, 5) + s.svisla() +
                        vpravo(radek->HOSP_ZP, 4) + "   ";
        // The ages run in steps of five from 3 (j = 1) over 8 to 208 (j = 42), the middle years of
        // 1 to 5, 6 to 10 and so on up to 206 to 210.
        for (int j = 1; j <= kVeku; ++j)
            r += s.svisla() + vpravo(bajty(ZasahRadku(kontejner, *radek, 5 * j - 2)), 4);
        s.radek(r + s.svisla());
    }
    s.ramecek(dolni + kPD);
    s.radek();
}

void castPrehledu(Sestava& s, TCiselVamir& kontejner) {
    if (!s.ramecky()) s.radek();
    s.radek(kTitulek2);
    if (!s.ramecky()) s.radek();
    std::string horni = std::string(1, kLH) + vodorovne(11);
    // Each width spans a group of 4-character columns and the lines between them: two columns take
    // 9, three take 14 and four take 19.
    for (int w : {9, 19, 19, 19, 14, 9, 9}) horni += kHT + vodorovne(w);
    s.ramecek(horni + kPH);
    s.radek(s.bunky({"Stanovistni", "extremni ", "    exponovana     ", "      kysela       ",
                     "       zivna       ", "   oglejena   ", "podmacena", "  luzni  "}));
    s.radek(s.bunky({"   rada    ", " J,X,Y,Z ", "    C/W/,N,A,F     ", "      M,K,I        ",
                     "       S,B,H,D     ", "    V,O,P,Q   ", "  T,G,R  ", "   L,U   "}));
    // RozeberMrvPom searches for exactly this line to find the start of the rows, and
    // podHlavickouPrehledu builds it again there. Both must stay identical byte for byte.
    if (s.ramecky()) {
        std::string pod = std::string(1, kLT) + vodorovne(11);
        // The first column of a group meets a line coming from the heading above and gets a cross;
        // the others begin here and get a downward branch.
        for (int skupina : {2, 4, 4, 4, 3, 2, 2})
            for (int i = 0; i < skupina; ++i) pod += (i == 0 ? kKriz : kHT) + vodorovne(4);
        s.radek(pod + kPT);
    } else {
        s.radek();
    }
    for (TLesTypMrv* radek : clenove<TLesTypMrv>(kontejner.LesTypMrvMN())) {
        // The label column is left blank for forest types; the reader skips it.
        std::string r = s.svisla() + std::string(11, ' ');
        for (int c = 0; c < kSloupcu; ++c) r += s.svisla() + vpravo(bajty(radek->SlLesTyp(c)), 4);
        s.radek(r + s.svisla());
    }
    std::string mezi = std::string(1, kLT) + vodorovne(11);
    std::string dolni = std::string(1, kLD) + vodorovne(11);
    for (int c = 0; c < kSloupcu; ++c) {
        mezi += kKriz + vodorovne(4);
        dolni += kDT + vodorovne(4);
    }
    for (THospSoubMrv* radek : clenove<THospSoubMrv>(kontejner.HospSoubMrvMN())) {
        // A separator stands above each decision row, the first included. The reader takes that
        // first ├ as the end of the forest types and the start of the decision rows.
        if (s.ramecky())
            s.radek(mezi + kPT);
        else
            s.radek();
        // The number's 6 characters and 5 blanks fill the label column of 11.
        std::string r = s.svisla() + vpravo(radek->CisRad1, 6) + std::string(5, ' ');
        for (int c = 0; c < kSloupcu; ++c) r += s.svisla() + vpravo(bajty(radek->SlHospSoub(c)), 4);
        s.radek(r + s.svisla());
    }
    s.ramecek(dolni + kPD);
    s.radek();
}

// Splits the text at width w: at the last comma among the first w bytes (the
// comma dropped), else after w - 1 bytes.
std::pair<std::string, std::string> rozdel(const std::string& text, std::size_t w) {
    // A comma in first place gives an empty piece but still shortens the rest, so repeated
    // splitting comes to an end. Without a comma w - 1 bytes are taken, so w must be at least 2.
    const std::size_t carka = text.substr(0, w).rfind(',');
    if (carka != std::string::npos) return {text.substr(0, carka), text.substr(carka + 1)};
    return {text.substr(0, w - 1), text.substr(w - 1)};
}

void castDrevin(Sestava& s, TCiselVamir& kontejner) {
    if (!s.ramecky()) s.radek();
    s.radek(kTitulek3);
    if (!s.ramecky()) s.radek();
    s.ramecek(std::string(1, kLH) + vodorovne(2) + kHT + vodorovne(29) + kHT + vodorovne(134) +
              kPH);
    const std::string mezi =
        std::string(1, kLT) + vodorovne(2) + kKriz + vodorovne(29) + kKriz + vodorovne(134) + kPT;
    const auto radky = clenove<TDrKtgMrv>(kontejner.DrKtgMrvMN());
    for (std::size_t i = 0; i < radky.size(); ++i) {
        std::string c = bajty(radky[i]->Ktg_ZvlSt);
        std::string z = bajty(radky[i]->ZkrDrev);
        bool prvni = true;
        bool vejdouSe = false;
        // One member may need several lines. Each round takes a piece of both texts, and the loop
        // ends when both remainders fit; the text that runs out first gives blank cells. A
        // category list of 40 bytes whose last comma within the first 29 is at index 24 gives a
        // line of 24 bytes and one of 15.
        while (!vejdouSe) {
            vejdouSe = true;
            std::string kusC, kusZ;
            if (c.size() < 30) {
                kusC = std::exchange(c, {});
            } else {
                std::tie(kusC, c) = rozdel(c, 29);
                vejdouSe = false;
            }
            if (z.size() < 135) {
                kusZ = std::exchange(z, {});
            } else {
                std::tie(kusZ, z) = rozdel(z, 134);
                vejdouSe = false;
            }
            // The row number stands on the first line only. The reader takes a blank number cell
            // as the continuation of the row above.
            const std::string c1 = prvni ? vpravo(radky[i]->CisRadku, 2) : std::string("  ");
            s.radek(s.bunky({c1, vpravo(kusC, 29), vlevo(kusZ, 134)}));
            prvni = false;
        }
        // Separators stand only between members, so the reader can tell a new row from a
        // continuation line, which follows without one.
        if (i + 1 < radky.size()) s.ramecek(mezi);
    }
    s.ramecek(std::string(1, kLD) + vodorovne(2) + kDT + vodorovne(29) + kDT + vodorovne(134) +
              kPD);
    if (!s.ramecky()) s.radek();
}

// The reader moves only forwards and looks for the overview before the species, so the order of
// these parts is fixed.
std::string sestav(TCiselVamir& kontejner, bool ramecky) {
    Sestava s(ramecky);
    castZasahu(s, kontejner);
    castPrehledu(s, kontejner);
    castDrevin(s, kontejner);
    return std::move(s).obsah();
}

// Holds the one hook that zapisSoubor calls between its two writes. It starts empty, and then
// nothing is called.
std::function<void(const stdfs::path&)>& poPrvnimRadku() {
    static std::function<void(const stdfs::path&)> funkce;
    return funkce;
}

void zapisSoubor(std::string_view slozka, const char* jmeno, const std::string& obsah) {
    stdfs::path soubor;
    std::optional<platform::fs::ReplacementFile> novy;
    // Only a failure to prepare the file is handled here: the user is told and the caller carries
    // on with its next step. Errors from the writes and the commit below go up to the caller.
    try {
        soubor = platform::fs::toNative(std::string(slozka) + "\\" + jmeno);
        novy.emplace(soubor);
    } catch (const std::exception&) {
        ui::message(std::string(" ") + jmeno + " ponechán původní.");
        return;
    }
    // The content is cut after its first line so that the hook runs with the file partly written.
    // A text without a line end goes out whole in the first write, and the second is empty.
    const std::size_t konecRadku = obsah.find(kKonec);
    const std::size_t prvni =
        konecRadku == std::string::npos ? obsah.size() : konecRadku + kKonec.size();
    novy->write(std::string_view(obsah).substr(0, prvni));
    if (poPrvnimRadku()) poPrvnimRadku()(soubor);
    novy->write(std::string_view(obsah).substr(prvni));
    // This is reached only when both writes have returned, so an error on the way leaves without a
    // commit.
    novy->commit();
}

}  // namespace

namespace detail {
void NastavPoPrvnimRadku(std::function<void(const stdfs::path&)> funkce) {
    // An empty function switches the hook off again.
    poPrvnimRadku() = std::move(funkce);
}
}  // namespace detail

std::string ZasahRadku(TCiselVamir& kontejner, TCisHs& radek, std::int32_t vek) {
    TLesniMnozina* kody = kontejner.CisHsMN();
    TElement* predtim = kody ? kody->AktualniPrvek() : nullptr;
    // DoporucenyZasah receives only a number and an age, so the row is made the set's current
    // member for the call. The previous one is put back afterwards, because the reports must not
    // move the user's position.
    if (kody) kody->SetAktualniPrvek(&radek);
    std::string zasah = kontejner.DoporucenyZasah(radek.CISLO_HS, vek);
    if (kody) kody->SetAktualniPrvek(predtim);
    return zasah;
}

std::string ObsahMrvPom(TCiselVamir& kontejner) { return sestav(kontejner, true); }
std::string ObsahMrvTxt(TCiselVamir& kontejner) { return sestav(kontejner, false); }

void ZapisMrvPom(forest::TLesniCelek& celek, std::string_view slozka) {
    // The text is built completely before the file is opened, so an error while building it does
    // not touch the file.
    zapisSoubor(slozka, "MRV.POM", ObsahMrvPom(*celek.CiselVamir()));
}

void ZapisMrvTxt(forest::TLesniCelek& celek, std::string_view slozka) {
    zapisSoubor(slozka, "MRV.TXT", ObsahMrvTxt(*celek.CiselVamir()));
}

// --- TAB_HS ------------------------------------------------------------------------------------

namespace {

// Closes the open cursors on TAB_HS of this program while the table is
// rewritten, and opens them again afterwards.
class ZavreneKurzory {
public:
    void zavri(db::Table* t) {
        // Only tables found open are noted, so the destructor does not open one that was closed
        // before.
        if (t && t->active()) {
            t->close();
            zavrene_.push_back(t);
        }
    }
    // This runs on an exception too, so the cursors come back even after a failed rewrite. A
    // destructor must not throw, hence the handler for each table.
    ~ZavreneKurzory() {
        for (db::Table* t : zavrene_) {
            try {
                t->open();
            } catch (const std::exception&) {
                // The program goes on without that cursor; its next use reports it.
            }
        }
    }

private:
    std::vector<db::Table*> zavrene_;
};

}  // namespace

void ZapisTabulkuHS(forest::TLesniCelek& celek) {
    const std::string slozka = celek.MRVNazev();
    if (slozka.empty()) throw std::runtime_error("Není známa složka hospodářských souborů.");
    // Declared before the database and the table below, this object is destroyed after them: the
    // cursors are reopened only when the exclusive table has been released.
    ZavreneKurzory kurzory;
    if (forest::tciselnik* hub = celek.Ciselnik())
        kurzory.zavri(hub->NastavenaTabulka(forest::TabulkaCiselniku::Tb_HS).get());
    if (celek.MaOvr98()) {
        kurzory.zavri(&celek.Ovr98().TB_HS);
        kurzory.zavri(&celek.Ovr98().Table2);
    }
    if (celek.MaOvr()) {
        kurzory.zavri(&celek.Ovr().TB_HS);
        kurzory.zavri(&celek.Ovr().Table2);
    }

    auto databaze = db::Database::open(slozka);
    std::vector<db::FieldDef> chybi;
    const db::TableDef def = databaze->tableDef("TAB_HS");
    // Both fields are written below without a test, so a table lacking them gets them first.
    // ODVOZ_TEZ is not added; it is written only where the table has it.
    for (const char* pole : {"POC_PROR", "POC_MYTKLID"})
        if (!def.field(pole)) chybi.push_back(db::FieldDef{pole, db::FieldType::Integer});
    if (!chybi.empty()) databaze->addFields("TAB_HS", chybi);

    db::Table tabulka(slozka, "TAB_HS.DB");
    // Exclusive use fails while another cursor has the table open, which is why the program's own
    // cursors were closed above.
    tabulka.setExclusive(true);
    tabulka.open();
    const auto kody = clenove<TCisHs>(celek.CiselVamir()->CisHsMN());
    // Emptying and refilling must stay inside the same atomic step, since the table has no rows
    // between them.
    databaze->atomically([&] {
        databaze->emptyTable("TAB_HS");
        // The cursor was opened before the rows were removed through the database, so it is
        // refreshed before it appends.
        tabulka.refresh();
        for (TCisHs* k : kody) {
            tabulka.append();
            tabulka.field("CISLO_HS").setInteger(k->CISLO_HS);
            tabulka.field("NAZEV_HS").setString(k->NAZEV_HS);
            tabulka.field("OBMYTI").setInteger(k->OBMYTI);
            tabulka.field("OBN_DOBA").setInteger(k->OBN_DOBA);
            tabulka.field("POC_OBNOVY").setInteger(k->POC_OBNOVY());
            tabulka.field("POC_PROR").setInteger(k->POC_PROR);
            tabulka.field("POC_MYTKLID").setInteger(k->POC_MYTKLID);
            // MZD is kept under the name POD_MEL_DR, and ctiTabHS reads it from there. HOSP_ZP and
            // POC_PROB are not stored; an import fills them in by rule.
            tabulka.field("POD_MEL_DR").setInteger(k->MZD);
            if (tabulka.hasField("ODVOZ_TEZ")) tabulka.field("ODVOZ_TEZ").setString(k->ODVOZ_TEZ);
            tabulka.post();
        }
    });
    tabulka.close();
}

// --- The consistency check ----------------------------------------------------------------------

namespace {

std::string bezMezer(std::string_view text) {
    std::string s;
    // Only the blank itself is removed, inside the text as well; a TAB stays.
    for (char c : text)
        if (c != ' ') s += c;
    return s;
}

std::string bezKoncoveCarky(std::string text) {
    // One comma at most is dropped: "a,b," becomes "a,b", but "a,," becomes "a,".
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

// A whole number as the integer conversion reads it: an optional sign and
// digits, within 32 bits.
std::optional<std::int64_t> celeCislo(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return std::nullopt;
    std::int64_t n = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
        n = n * 10 + (text[j] - '0');
        // The limit is tested at each digit, so a long text cannot overflow 64 bits. It allows one
        // more than the largest positive value because -2147483648 is valid; the unsigned form of
        // that number is refused at the end.
        if (n > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) return std::nullopt;
    }
    if (text[0] == '-') n = -n;
    if (n > std::numeric_limits<std::int32_t>::max() ||
        n < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return n;
}

// The integer of a text's digits (0 when it has none; a very long run of
// digits stays above every management-set number).
std::int64_t cisloZCislic(std::string_view text) {
    std::int64_t n = 0;
    // Other characters are skipped rather than ending the number, so "12a3" reads as 123.
    for (char c : text)
        if (c >= '0' && c <= '9')
            n = std::min<std::int64_t>(n * 10 + (c - '0'), std::int64_t{1} << 40);
    return n;
}

// The pieces of a comma-separated list; an empty text has none.
std::vector<std::string> kusy(const std::string& text) {
    std::vector<std::string> v;
    if (text.empty()) return v;
    std::size_t od = 0;
    // Empty pieces are kept: "a,,b" gives "a", "" and "b". A comma at the end would add an empty
    // piece, so callers strip it first.
    for (;;) {
        const std::size_t carka = text.find(',', od);
        v.push_back(text.substr(od, carka == std::string::npos ? std::string::npos : carka - od));
        if (carka == std::string::npos) break;
        od = carka + 1;
    }
    return v;
}

// A digit and a capital letter are required, then a digit in third and a D in fourth place where
// present: "3K", "3K5" and "3K5D" pass, "K3" and "3k" do not. Callers therefore convert to
// capitals first.
bool jeLesniTyp(const std::string& t) {
    auto cislice = [](char c) { return c >= '0' && c <= '9'; };
    if (t.size() < 2 || !cislice(t[0]) || t[1] < 'A' || t[1] > 'Z') return false;
    if (t.size() >= 3 && !cislice(t[2])) return false;
    if (t.size() >= 4 && t[3] != 'D') return false;
    return true;
}

bool jeDrevina(forest::tciselnik& ciselnik, const std::string& zkratka) {
    try {
        const std::string nkod =
            forest::HodnotaZCiselniku(ciselnik.tb_DrevCis(), "CKOD", zkratka, "NKOD");
        // The abbreviation counts as known only if the number found for it is a whole number; an
        // empty or textual NKOD is the same as no entry.
        return celeCislo(txt::trim(nkod)).has_value();
    } catch (const std::exception&) {
        return false;  // a list that cannot be opened holds nothing
    }
}

bool jeVCiselniku(const forest::TTabulka& tabulka, const std::string& kod) {
    try {
        return forest::JeHodnotaVTabulce(tabulka, "KOD", kod, true, false);
    } catch (const std::exception&) {
        // A list that cannot be read is treated as not holding the code, so the user gets a
        // message and the check goes on.
        return false;
    }
}

}  // namespace

void SetridKodyHS(TCiselVamir& kontejner) {
    if (TLesniMnozina* kody = kontejner.CisHsMN())
        kody->SetridPodleCiselneProperty("CISLO_HS", true);
}

void KontrolujMrv(forest::TLesniCelek& celek) {
    KontrolujMrv(*celek.CiselVamir(), *celek.Ciselnik());
}

// The check both reports and repairs: blanks, letter case and trailing commas are corrected in the
// members, and the code rows end up sorted. Findings are only shown as messages and nothing is
// returned, so Uloz saves whatever they say.
void KontrolujMrv(TCiselVamir& kontejner, forest::tciselnik& ciselnik) {
    const auto rozhodnuti = clenove<THospSoubMrv>(kontejner.HospSoubMrvMN());
    const auto drevinyKtg = clenove<TDrKtgMrv>(kontejner.DrKtgMrvMN());

    // 1. Decision cells: blanks out, integers that name a code row.
    for (std::size_t r = 0; r < rozhodnuti.size(); ++r) {
        for (int c = 0; c < kSloupcu; ++c) {
            const std::string text = bezMezer(rozhodnuti[r]->SlHospSoub(c));
            rozhodnuti[r]->SetSlHospSoub(c, text);
            if (text.empty()) continue;
            // Rows are counted from 1 but columns from 0, matching the captions hs0, hs1 and so
            // on.
            const std::string zacatek = "V tabulce HS na řádku " + std::to_string(r + 1) +
                                        " ve sloupečku " + std::to_string(c) + " hodnota " + text;
            if (!celeCislo(text))
                ui::message(zacatek + " není čislo.");
            else if (!kontejner.CisHsMN() ||
                     !forest::JePrvekSHodnotouProperty(kontejner.CisHsMN(), "CISLO_HS", text))
                ui::message(zacatek + " není obsažena v tabulce zásahy v hosp.souborech");
        }
    }

    // 2. One species and category row per decision row.
    if (rozhodnuti.size() != drevinyKtg.size())
        ui::message("V tabulce HS je jiný počet řádků než v tabulce dřeviny a ktg. pro HS.");

    // 3. Species and categories.
    for (std::size_t r = 0; r < drevinyKtg.size(); ++r) {
        TDrKtgMrv& d = *drevinyKtg[r];
        const std::string zacatek =
            "V tabulce kateg. a dřeviny pro HS na řádku " + std::to_string(r + 1);
        // Both lists are rewritten in place before their pieces are looked up: "sm, bk," becomes
        // "SM,BK".
        for (std::string* seznam : {&d.ZkrDrev, &d.DrevPodpur}) {
            *seznam = bezKoncoveCarky(bezMezer(txt::upper(*seznam)));
            for (const std::string& kus : kusy(*seznam))
                if (!jeDrevina(ciselnik, kus))
                    ui::message(zacatek + " dřevina \"" + kus + "\" není v číselníku dřevin.");
        }
        d.Ktg_ZvlSt = bezKoncoveCarky(bezMezer(txt::lower(d.Ktg_ZvlSt)));
        for (const std::string& kus : kusy(d.Ktg_ZvlSt)) {
            // A piece is a category, optionally followed by a colon and a statute: "a:b" gives "a"
            // and "b". Without a colon the whole piece is the category and no statute is looked
            // up.
            const std::size_t dvojtecka = kus.find(':');
            const std::string kategorie = kus.substr(0, dvojtecka);
            const std::string statut =
                dvojtecka == std::string::npos ? std::string() : kus.substr(dvojtecka + 1);
            if (!jeVCiselniku(ciselnik.Tb_Ktg(), kategorie))
                ui::message(zacatek + " kategorie \"" + kategorie +
                            "\" není v číselníku kategorií.");
            if (!statut.empty() && !jeVCiselniku(ciselnik.tb_ZVL_Stat(), statut))
                ui::message(zacatek + " zvláštní statut \"" + statut +
                            "\" není v číselníku zvl.st.");
        }
    }

    // 4. Special conditions.
    for (TSpecPodHSMrv* s : clenove<TSpecPodHSMrv>(kontejner.SpecPodHSMrvMN())) {
        s->MinZastoupHS = bezMezer(s->MinZastoupHS);
        // The percentage is optional, so an empty one is accepted without a message.
        if (s->MinZastoupHS.empty()) continue;
        const auto n = celeCislo(s->MinZastoupHS);
        if (!n)
            ui::message("Min % HS musí být číslo nebo prázdný znak. A je \"" + s->MinZastoupHS +
                        "\".");
        else if (*n > 100)
            ui::message("Min % HS nesmí být větší než 100. A je \"" + s->MinZastoupHS + "\"");
    }

    // 5. Forest types.
    const auto typy = clenove<TLesTypMrv>(kontejner.LesTypMrvMN());
    for (std::size_t r = 0; r < typy.size(); ++r) {
        for (int c = 0; c < kSloupcu; ++c) {
            // The cleaned text is stored back even if it is then reported: "3k 5" becomes "3K5".
            const std::string text = txt::upper(bezMezer(typy[r]->SlLesTyp(c)));
            typy[r]->SetSlLesTyp(c, text);
            if (!text.empty() && !jeLesniTyp(text))
                ui::message("V tabulce Lesni typy na řádku " + std::to_string(r + 1) +
                            " ve sloupečku " + std::to_string(c) + " hodnota " + text +
                            " není lesní typ.");
        }
    }

    // 6. Code rows that no decision row uses.
    for (TCisHs* k : clenove<TCisHs>(kontejner.CisHsMN())) {
        // Cells are compared by their digits alone, so a cell reported above for a stray letter
        // still counts as a use of its code.
        bool pouzit = false;
        for (THospSoubMrv* r : rozhodnuti)
            for (int c = 0; c < kSloupcu && !pouzit; ++c)
                pouzit = cisloZCislic(r->SlHospSoub(c)) == k->CISLO_HS;
        if (!pouzit)
            ui::message("Není chyba jen upozornění. V tabulce zásahy v HS je uveden HS " +
                        std::to_string(k->CISLO_HS) + ", který není použit v tabulce HS dle typů");
    }

    // 7., 8. Sorted, then neighbours with the same number.
    SetridKodyHS(kontejner);
    // The members are fetched again after the sorting, since comparing neighbours finds repeats
    // only in sorted order. A number present three times gives two messages.
    const auto kody = clenove<TCisHs>(kontejner.CisHsMN());
    for (std::size_t i = 1; i < kody.size(); ++i)
        if (kody[i]->CISLO_HS == kody[i - 1]->CISLO_HS)
            ui::message("Pozor soubor " + std::to_string(kody[i]->CISLO_HS) + " se opakuje 2x.");

    ui::message("kontrola provedena");
}

// --- Reading an old MRV.POM --------------------------------------------------------------------

ChybaMrvPom::ChybaMrvPom(std::size_t pozice, const std::string& duvod)
    : std::runtime_error(duvod + " (bajt " + std::to_string(pozice) + ")"),
      pozice_(pozice),
      duvod_(duvod) {}

namespace {

constexpr std::size_t kNejdelsiPrvniBunka = 200;

// A cursor over the file's bytes; every read is checked against the end.
class Ctenar {
public:
    // The reader keeps only a view, so the file's bytes must outlive it.
    explicit Ctenar(std::string_view b) : b_(b) {}
    std::size_t pozice() const { return i_; }
    bool naKonci() const { return i_ >= b_.size(); }

    [[noreturn]] void konci(std::string_view hledane) const {
        throw ChybaMrvPom(i_, "Soubor končí dříve, než se našlo " + std::string(hledane));
    }
    char znak(std::string_view hledane) {
        if (naKonci()) konci(hledane);
        return b_[i_++];
    }
    // The bytes up to the next of the stop bytes (consumed); the stop byte found.
    char doZnaku(std::string_view zarazky, std::string& text, std::string_view hledane) {
        text.clear();
        for (;;) {
            const char c = znak(hledane);
            if (zarazky.find(c) != std::string_view::npos) return c;
            text += c;
        }
    }
    // The rest of the line, its end included.
    void zbytekRadku(std::string_view hledane) {
        while (znak(hledane) != '\n') {
        }
    }
    // Lines are skipped up to and including the line equal to the text (its
    // CR LF or LF not counted).
    void zaRadek(std::string_view radek, std::string_view hledane) {
        for (;;) {
            // A last line without a line end is still compared. The match is exact, blanks
            // included, and reading continues after the matching line.
            if (naKonci()) konci(hledane);
            std::size_t konec = b_.find('\n', i_);
            const std::size_t dalsi = konec == std::string_view::npos ? b_.size() : konec + 1;
            std::string_view r =
                b_.substr(i_, (konec == std::string_view::npos ? b_.size() : konec) - i_);
            if (!r.empty() && r.back() == '\r') r.remove_suffix(1);
            i_ = dalsi;
            if (r == radek) return;
        }
    }
    // At the end this gives a byte that is no frame character, so the caller goes on to a read
    // that reports the early end.
    char nahled() const { return naKonci() ? '\0' : b_[i_]; }

private:
    std::string_view b_;
    std::size_t i_ = 0;
};

std::string dekoduj(std::string_view b) {
    return txt::fromCodePage(b, txt::CodePage::Cp1250, txt::Unmapped::C1Control);
}

std::string jenCislice(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c >= '0' && c <= '9') s += c;
    return s;
}

std::int32_t cisloRadku(const std::string& text, std::size_t pozice) {
    // A blank number cell is allowed and means 0; an error names the position passed in, not the
    // reader's own.
    if (text.empty()) return 0;
    const auto n = celeCislo(text);
    if (!n) throw ChybaMrvPom(pozice, "Číslo řádku \"" + dekoduj(text) + "\" není číslo");
    return static_cast<std::int32_t>(*n);
}

std::string podHlavickouPrehledu() {
    // This must give the same bytes as the line castPrehledu writes below the heading, as zaRadek
    // accepts only an exact match.
    std::string s = std::string(1, kLT) + vodorovne(11);
    for (int skupina : {2, 4, 4, 4, 3, 2, 2})
        for (int i = 0; i < skupina; ++i) s += (i == 0 ? kKriz : kHT) + vodorovne(4);
    return s + kPT;
}

}  // namespace

// Moves once forwards through the file and returns plain values without touching the container.
// The table of operations at the top is passed over, because an import takes the code rows from
// TAB_HS. A file that ends too early or breaks the layout raises ChybaMrvPom with the byte
// position.
ObsahMrv RozeberMrvPom(std::string_view bajtySouboru) {
    ObsahMrv obsah;
    Ctenar c(bajtySouboru);
    const std::string svisla(1, kSvis);
    std::string bunka;

    // Forest-type rows below the header of the overview.
    c.zaRadek(podHlavickouPrehledu(), "záhlaví přehledu hospodářských souborů");
    // A table without forest-type rows goes on with a separator or the
    // bottom frame at once.
    bool rozhodnutiNasleduji = true;
    // The byte below the heading decides: ├ means no forest types, └ means neither forest types
    // nor decision rows, and otherwise a forest-type row begins.
    if (c.nahled() == kLT) {
        c.zbytekRadku("řádky HS");
    } else if (c.nahled() == kLD) {
        rozhodnutiNasleduji = false;
    } else {
        // Takes the left frame byte of the first row. For later rows the cell loop below has
        // already consumed it.
        c.doZnaku(svisla, bunka, "řádky lesních typů");
        for (bool dalsi = true; dalsi;) {
            std::array<std::string, kSloupcu> radek{};
            c.doZnaku(svisla, bunka, "řádky lesních typů");
            for (int n = 0;; ++n) {
                const char konec =
                    c.doZnaku(std::string{kSvis, kLT, kLD}, bunka, "konec řádku lesních typů");
                // The bottom frame right after a row means the table has no decision rows. The row
                // just read is still kept, since only the inner loop is left.
                if (konec == kLD) {
                    rozhodnutiNasleduji = false;
                    dalsi = false;
                    break;
                }
                // After a row's last │ the next cell consists of the line end, and the byte that
                // stops it is the first of the following line: │ for another forest-type row, ├
                // for the separator before the decision rows.
                if (!bunka.empty() && bunka[0] == '\r') {
                    if (konec == kLT) {
                        c.zbytekRadku("řádky HS");
                        dalsi = false;
                    }
                    break;
                }
                // A separator byte before the line end means the row lost its closing │. The stop
                // byte is already consumed, so its position is one back.
                if (konec == kLT)
                    throw ChybaMrvPom(c.pozice() - 1, "Řádek lesních typů nekončí svislou čarou");
                // Cells beyond the known columns are read but dropped, while missing ones stay
                // empty.
                if (n < kSloupcu) {
                    std::string t;
                    for (char z : bunka)
                        if (z != ' ')
                            t += (z >= 'a' && z <= 'z') ? static_cast<char>(z - 'a' + 'A') : z;
                    radek[static_cast<std::size_t>(n)] = dekoduj(t);
                }
            }
            obsah.lesniTypy.push_back(std::move(radek));
        }
    }

    // Decision rows.
    if (rozhodnutiNasleduji) {
        // The cursor stands at the start of the first decision row, whose left frame byte is taken
        // here.
        c.znak("řádky HS");
        for (bool dalsi = true; dalsi;) {
            ObsahMrv::Rozhodnuti radek;
            c.doZnaku(svisla, bunka, "číslo řádku HS");
            radek.cisRad1 = cisloRadku(jenCislice(bunka), c.pozice());
            for (int n = 0;;) {
                // Unlike forest types, each decision row is followed by a frame line, so ├ or └
                // alone ends it and the line end needs no test.
                const char konec = c.doZnaku(std::string{kSvis, kLT, kLD}, bunka, "konec řádku HS");
                if (konec == kSvis) {
                    // Only digits are kept, so a cell padded as two blanks and "45" is stored as
                    // "45".
                    if (n < kSloupcu)
                        radek.sloupce[static_cast<std::size_t>(n)] = jenCislice(bunka);
                    ++n;
                    continue;
                }
                if (konec == kLT) {
                    // Skips the rest of the separator and then the left │ of the next row, so the
                    // loop starts again at the number cell.
                    c.zbytekRadku("další řádek HS");
                    c.znak("další řádek HS");
                } else {
                    dalsi = false;
                }
                break;
            }
            obsah.rozhodnuti.push_back(std::move(radek));
        }
    }

    // Species and category rows.
    c.zaRadek(std::string(1, kLH) + vodorovne(2) + kHT + vodorovne(29) + kHT + vodorovne(134) + kPH,
              "horní rámeček dřevin a kategorií");
    // A bottom frame directly below the top one means there are no species rows, which is a valid
    // file.
    if (c.nahled() == kLD) return obsah;
    for (bool dalsi = true; dalsi;) {
        // Takes the left │ of a row. On a continuation line that byte is already consumed, and
        // this takes one of the two blanks of its empty number cell instead, which does no harm.
        c.znak("řádek dřevin a kategorií");
        std::string prvni;
        for (;;) {
            const char z = c.znak("konec prvního sloupce");
            if (z == kSvis) break;
            if (z == ' ') continue;
            prvni += (z >= 'a' && z <= 'z') ? static_cast<char>(z - 'a' + 'A') : z;
            // The limit stops the reading early when the closing │ is missing, instead of
            // gathering the rest of the file into the cell.
            if (prvni.size() > kNejdelsiPrvniBunka)
                throw ChybaMrvPom(c.pozice() - 1, "První sloupec je delší než 200 znaků");
        }
        const std::size_t poziceCisla = c.pozice();
        c.doZnaku(svisla, bunka, "konec sloupce kategorií");
        const std::string ktg = dekoduj(bezMezer(bunka));
        c.doZnaku(svisla, bunka, "konec sloupce dřevin");
        const std::string zkr = dekoduj(bezMezer(bunka));
        // A number opens a new row; a blank cell continues the last one, so the first line must
        // have a number.
        if (!prvni.empty()) {
            ObsahMrv::DrevinyKategorie r;
            r.cisRadku = cisloRadku(prvni, poziceCisla);
            obsah.drevinyKategorie.push_back(std::move(r));
        } else if (obsah.drevinyKategorie.empty()) {
            throw ChybaMrvPom(poziceCisla, "Pokračovací řádek bez čísla řádku");
        }
        ObsahMrv::DrevinyKategorie& r = obsah.drevinyKategorie.back();
        // The writer drops the comma where it breaks a list, so it is put back here: "a,b"
        // continued by "c" gives "a,b,c". A blank piece adds nothing, not even a comma.
        for (auto [cil, kus] : {std::pair{&r.ktgZvlSt, &ktg}, std::pair{&r.zkrDrev, &zkr}}) {
            if (kus->empty()) continue;
            if (!cil->empty()) *cil += ',';
            *cil += *kus;
        }
        const char konec =
            c.doZnaku(std::string{kSvis, kLT, kLD}, bunka, "konec řádku dřevin a kategorií");
        // A │ here already belongs to a continuation line. After ├ or └ the rest of the frame line
        // is skipped, and └ also ends the table.
        if (konec != kSvis) {
            c.zbytekRadku("konec čáry pod řádkem dřevin a kategorií");
            if (konec == kLD) dalsi = false;
        }
    }
    return obsah;
}

namespace {

// A row of TAB_HS as a code row takes it.
struct RadekTabHS {
    // HOSP_ZP starts at 2 because TAB_HS is not read for it.
    std::int32_t CISLO_HS = 0, HOSP_ZP = 2, OBMYTI = 0, OBN_DOBA = 0, MZD = 0, POC_PROR = 0,
                 POC_PROB = 0, POC_MYTKLID = 0;
    std::string NAZEV_HS, ODVOZ_TEZ;
};

std::vector<RadekTabHS> ctiTabHS(const stdfs::path& slozka) {
    db::Table t(slozka.string(), "TAB_HS.DB");
    t.setReadOnly(true);
    t.open();
    // A field the table does not have reads as 0, so tables without the later columns can still be
    // imported.
    auto cele = [&](const char* pole) {
        return t.hasField(pole) ? static_cast<std::int32_t>(t.field(pole).asInteger())
                                : std::int32_t{0};
    };
    std::vector<RadekTabHS> radky;
    for (t.first(); !t.eof(); t.next()) {
        RadekTabHS& k = radky.emplace_back();
        k.CISLO_HS = cele("CISLO_HS");
        k.NAZEV_HS = t.field("NAZEV_HS").asString();
        k.HOSP_ZP = 2;
        k.OBMYTI = cele("OBMYTI");
        k.OBN_DOBA = cele("OBN_DOBA");
        k.MZD = cele("POD_MEL_DR");
        k.POC_PROR = cele("POC_PROR");
        // The value is derived, not read: 10 in POC_PROR gives 25, and a missing POC_PROR gives
        // 15.
        k.POC_PROB = k.POC_PROR + 15;
        k.POC_MYTKLID = cele("POC_MYTKLID");
        k.ODVOZ_TEZ = t.hasField("ODVOZ_TEZ") ? t.field("ODVOZ_TEZ").asString() : std::string();
    }
    return radky;
}

template <class T>
T* novyClen(TLesniMnozina& mnozina) {
    // The new member is picked up as the set's current one, so nothing may change the current
    // member between these two lines. A member of another class gives null, and the callers then
    // leave it unfilled.
    mnozina.NovyPrvekVzdy(std::to_string(mnozina.MemberCount()));
    return dynamic_cast<T*>(mnozina.AktualniPrvek());
}

}  // namespace

bool NactiMrvPom(TCiselVamir& kontejner, const stdfs::path& soubor,
                 const stdfs::path& slozkaTabHS) {
    ObsahMrv obsah;
    std::vector<RadekTabHS> kody;
    try {
        std::ifstream vstup(soubor, std::ios::binary);
        if (!vstup) {
            ui::message("Soubor \"" + soubor.string() + "\" nelze otevřít.");
            return false;
        }
        // The extra parentheses keep the compiler from taking this line for a function
        // declaration.
        const std::string bajtySouboru((std::istreambuf_iterator<char>(vstup)),
                                       std::istreambuf_iterator<char>());
        obsah = RozeberMrvPom(bajtySouboru);
    } catch (const ChybaMrvPom& e) {
        ui::message("Soubor \"" + soubor.string() + "\" nelze načíst: " + e.duvod() + " na bajtu " +
                    std::to_string(e.pozice()) + ". Hospodářské soubory zůstaly beze změny.");
        return false;
    }
    // TAB_HS is read before the first set is emptied, so a table that cannot be opened leaves the
    // old content complete.
    try {
        kody = ctiTabHS(slozkaTabHS);
    } catch (const std::exception& e) {
        ui::message("Soubor \"" + soubor.string() +
                    "\" nebyl načten, tabulku TAB_HS nelze číst: " + e.what());
        return false;
    }

    // From here on the old members are replaced, set by set; a missing set is skipped. The special
    // conditions are not in the file, so their set keeps its members.
    if (TLesniMnozina* mn = kontejner.LesTypMrvMN()) {
        mn->UvolniPrvky();
        for (const auto& radek : obsah.lesniTypy)
            if (auto* t = novyClen<TLesTypMrv>(*mn))
                for (int c = 0; c < kSloupcu; ++c)
                    t->SetSlLesTyp(c, radek[static_cast<std::size_t>(c)]);
    }
    if (TLesniMnozina* mn = kontejner.HospSoubMrvMN()) {
        mn->UvolniPrvky();
        for (const auto& radek : obsah.rozhodnuti)
            if (auto* h = novyClen<THospSoubMrv>(*mn)) {
                h->CisRad1 = radek.cisRad1;
                for (int c = 0; c < kSloupcu; ++c)
                    h->SetSlHospSoub(c, radek.sloupce[static_cast<std::size_t>(c)]);
            }
    }
    if (TLesniMnozina* mn = kontejner.DrKtgMrvMN()) {
        mn->UvolniPrvky();
        for (const auto& radek : obsah.drevinyKategorie)
            if (auto* d = novyClen<TDrKtgMrv>(*mn)) {
                d->CisRadku = radek.cisRadku;
                d->Ktg_ZvlSt = radek.ktgZvlSt;
                // The file has no column for DrevPodpur, so that field keeps whatever a new member
                // starts with.
                d->ZkrDrev = radek.zkrDrev;
            }
    }
    if (TLesniMnozina* mn = kontejner.CisHsMN()) {
        mn->UvolniPrvky();
        for (const RadekTabHS& radek : kody) {
            // Code rows are named by their number, not by their position as in novyClen.
            mn->NovyPrvekVzdy(std::to_string(radek.CISLO_HS));
            if (auto* k = dynamic_cast<TCisHs*>(mn->AktualniPrvek())) {
                k->CISLO_HS = radek.CISLO_HS;
                k->NAZEV_HS = radek.NAZEV_HS;
                k->HOSP_ZP = radek.HOSP_ZP;
                k->OBMYTI = radek.OBMYTI;
                k->OBN_DOBA = radek.OBN_DOBA;
                k->MZD = radek.MZD;
                k->POC_PROR = radek.POC_PROR;
                k->POC_PROB = radek.POC_PROB;
                k->POC_MYTKLID = radek.POC_MYTKLID;
                k->ODVOZ_TEZ = radek.ODVOZ_TEZ;
            }
        }
    }
    return true;
}

bool NactiMrvPom(forest::TLesniCelek& celek) {
    const std::string slozka = celek.MRVNazev();
    if (slozka.empty()) {
        ui::message("Není známa složka hospodářských souborů.");
        return false;
    }
    stdfs::path soubor, nativni;
    try {
        // The same folder supplies both sources, MRV.POM and TAB_HS. A path that cannot be
        // converted is reported and ends the import before a set is touched.
        nativni = platform::fs::toNative(slozka);
        soubor = platform::fs::toNative(slozka + "\\MRV.POM");
    } catch (const std::exception& e) {
        ui::message(e.what());
        return false;
    }
    return NactiMrvPom(*celek.CiselVamir(), soubor, nativni);
}

}  // namespace morvik
