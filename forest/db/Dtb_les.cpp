/*
 * Reads an old plan file, either text lines of 160 columns or a DBF table with fields D1 to D65,
 * and builds compartments from it. TUnivStareLHP is a forward cursor: D(n) gives a field of the
 * current record and Next moves on, fetching a description block when the sub-compartment changes.
 * The methods of Cteni nest over this one cursor, each working while the key fields of the record
 * still match its element, and leave the first foreign record for their caller. Records of one
 * compartment therefore have to follow one another.
 */
#include "forest/db/Dtb_les.h"

#include <cmath>
#include <filesystem>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/E_LesOddUpravy.h"
#include "framework/E_Class.h"
#include "platform/db/dbf.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace txt = platform::text;
namespace stdfs = std::filesystem;

namespace {

// Record and description bytes are Windows-1250; a byte the code page lacks
// is kept as the control character of its number, never refused.
std::string z1250(std::string_view bajty) {
    return txt::fromCodePage(bajty, txt::CodePage::Cp1250, txt::Unmapped::C1Control);
}

// Widths of D1 .. D65; together they cover columns 1 to 160.
constexpr std::array<int, 65> SirkyPoli{5, 1, 2, 2, 1, 2, 3, 1, 2, 3, 2, 2, 1, 1, 5, 3, 4, 3, 3, 5, 3, 2,
                                        3, 3, 4, 2, 2, 2, 1, 4, 3, 5, 2, 2, 2, 2, 1, 2, 4, 5, 3, 4, 2, 4,
                                        2, 1, 4, 2, 1, 4, 2, 1, 4, 2, 1, 4, 2, 2, 1, 2, 1, 1, 2, 2, 1};
constexpr int DelkaZaznamu = 160;

constexpr int soucetSirek() {
    int s = 0;
    for (int w : SirkyPoli) s += w;
    return s;
}
// Field positions are sums of the widths, so one wrong width would shift all the fields behind it;
// a total other than 160 stops the build.
static_assert(soucetSirek() == DelkaZaznamu);

std::vector<fw::PropInfo> tabulkaUnivStareLHP() {
    using Self = TUnivStareLHP;
    // The 65 properties share one getter and setter and are told apart by their index. They mirror
    // the current record, so they are marked as not stored.
    std::vector<fw::PropInfo> v;
    for (int n = 1; n <= 65; ++n)
        v.push_back(fw::prop<&Self::D, &Self::SetD>("D" + std::to_string(n)).withIndex(n).notStored());
    return v;
}

}  // namespace

FP_DEFINE_CLASS_TABLE(TUnivStareLHP, tabulkaUnivStareLHP)

void registerDtbLes() { RegisterElementClass(TUnivStareLHP::staticClass()); }

TUnivStareLHP::TUnivStareLHP() = default;

TUnivStareLHP::~TUnivStareLHP() { zavri(); }

void TUnivStareLHP::zavri() {
    if (text_) std::fclose(text_);
    if (popisSoubor_) std::fclose(popisSoubor_);
    // Clearing the pointers makes a second call harmless, as when Open closes the files and the
    // destructor comes later.
    text_ = popisSoubor_ = nullptr;
    tabulka_.reset();
}

// Gives the first column, counted from 1, and the width of field n. For D3 the widths 5 and 1 lie
// before it, so the result is column 7 and width 2; a number outside 1 to 65 gives {0, 0}.
std::pair<int, int> TUnivStareLHP::Sloupce(int n) {
    if (n < 1 || n > 65) return {0, 0};
    int od = 1;
    for (int i = 1; i < n; ++i) od += SirkyPoli[static_cast<std::size_t>(i - 1)];
    return {od, SirkyPoli[static_cast<std::size_t>(n - 1)]};
}

// The first two characters of the extension move into the name: "LES.DAT" gives "LESDA.tlh", and
// "LES" gives "LES.tlh". The search starts behind the last slash, so a dot in a directory name
// does not count.
std::string TUnivStareLHP::JmenoPopisu(std::string_view cesta) {
    const auto lomitko = cesta.find_last_of("\\/");
    const std::size_t zacatekJmena = lomitko == std::string_view::npos ? 0 : lomitko + 1;
    const auto tecka = cesta.find('.', zacatekJmena);
    if (tecka == std::string_view::npos) return std::string(cesta) + ".tlh";
    return std::string(cesta.substr(0, tecka)) + std::string(cesta.substr(tecka + 1, 2)) + ".tlh";
}

// A block is nine slots of 89 bytes, a length byte and room for 88 bytes of text, so 801 bytes
// must be readable at blok. A larger length is cut to 88 and cannot run into the next slot.
std::array<std::string, 9> TUnivStareLHP::TextyBloku(const unsigned char* blok) {
    std::array<std::string, 9> texty;
    for (std::size_t i = 0; i < 9; ++i) {
        const unsigned char* t = blok + i * 89;
        const std::size_t delka = std::min<std::size_t>(t[0], 88);
        texty[i] = z1250(std::string_view(reinterpret_cast<const char*>(t + 1), delka));
    }
    return texty;
}

std::string TUnivStareLHP::D(int n) const {
    if (n < 1 || n > 65) return {};
    if (tabulka_) {
        if (!tabulka_->active() || tabulka_->eof()) return {};
        const int i = tabulka_->fieldIndex("D" + std::to_string(n));
        if (i < 0) return {};
        return db::fieldText(tabulka_->value(i), tabulka_->fieldDefs()[static_cast<std::size_t>(i)].type);
    }
    const auto [od, sirka] = Sloupce(n);
    const auto zacatek = static_cast<std::size_t>(od - 1);
    // Lines may be shorter than 160 bytes: a field that begins behind the end is empty, and one
    // that crosses the end is cut short.
    if (zacatek >= zaznam_.size()) return {};
    return z1250(std::string_view(zaznam_).substr(zacatek, static_cast<std::size_t>(sirka)));
}

bool TUnivStareLHP::Eof() const {
    // A table that failed to open counts as being at its end, so loops over the records do not
    // start.
    if (tabulka_) return !tabulka_->active() || tabulka_->eof();
    return konec_;
}

void TUnivStareLHP::Open() {
    zavri();
    // The value -1 means no key yet. The key of a record with a compartment number of zero or more
    // differs from it, so the first record fetches the first description block.
    klic_ = -1;
    maPopis_ = false;
    popis_ = {};
    precteno_ = 0;
    // The end is assumed until Next has read a record; a file that cannot be opened then looks
    // like an empty one.
    konec_ = true;
    zaznam_.clear();
    if (txt::upper(JmenoSouboru).find(".DBF") != std::string::npos) {
        tabulka_ = std::make_unique<db::DbfFile>();
        try {
            tabulka_->open(JmenoSouboru, true);
            tabulka_->first();
            if (!tabulka_->eof()) ++precteno_;
        } catch (const std::exception& chyba) {
            ui::message("Nemohu otevřít soubor LHP160 \"" + JmenoSouboru + "\" " + chyba.what());
            // tabulka_ stays set though closed. Eof is then true, D gives empty texts and Next
            // does nothing, without falling into the branch for text files.
            tabulka_->close();
        }
        return;
    }
    jmenoPopisu_ = JmenoPopisu(JmenoSouboru);
    popisExistuje_ = false;
    try {
        popisExistuje_ = stdfs::is_regular_file(platform::fs::toNative(jmenoPopisu_));
    } catch (const std::exception&) {
        popisExistuje_ = false;
    }
    otevriText();
}

void TUnivStareLHP::otevriText() {
    // The description file has to be opened before the records, because the Next at the end of
    // this method may already read a block from it.
    if (popisExistuje_) {
        try {
            popisSoubor_ = std::fopen(platform::fs::toNative(jmenoPopisu_).c_str(), "rb");
        } catch (const std::exception&) {
            popisSoubor_ = nullptr;
        }
        if (!popisSoubor_) ui::message("Nemohu otevřít textový soubor \"" + jmenoPopisu_ + "\"");
    }
    try {
        text_ = std::fopen(platform::fs::toNative(JmenoSouboru).c_str(), "rb");
    } catch (const std::exception&) {
        text_ = nullptr;
    }
    if (!text_) {
        ui::message("Nemohu otevřít soubor LHP160 \"" + JmenoSouboru + "\"");
        konec_ = true;
        return;
    }
    Next();
}

void TUnivStareLHP::First() {
    if (tabulka_) {
        if (tabulka_->active()) {
            tabulka_->first();
            precteno_ = tabulka_->eof() ? 0 : 1;
        }
        return;
    }
    // Going back means reopening both files: the blocks are read in step with the records, so the
    // two must start again together, with the key reset as well.
    if (text_) std::fclose(text_);
    if (popisSoubor_) std::fclose(popisSoubor_);
    text_ = popisSoubor_ = nullptr;
    klic_ = -1;
    maPopis_ = false;
    popis_ = {};
    precteno_ = 0;
    konec_ = true;
    otevriText();
}

// The next line: its first 160 bytes are kept, the rest is skipped.  False
// at the end of the file.
bool TUnivStareLHP::ctiRadek() {
    // Just an end of file before the first byte ends the reading. An empty line is a record with
    // empty fields, and a last line without LF still counts.
    int c = std::fgetc(text_);
    if (c == EOF) return false;
    zaznam_.clear();
    std::size_t delka = 0;
    for (; c != EOF && c != '\n'; c = std::fgetc(text_)) {
        if (zaznam_.size() < DelkaZaznamu) zaznam_.push_back(static_cast<char>(c));
        ++delka;
    }
    // A CR before the LF belongs to the line end, not to the record.
    if (!zaznam_.empty() && delka == zaznam_.size() && zaznam_.back() == '\r') zaznam_.pop_back();
    return true;
}

void TUnivStareLHP::ctiPopis() {
    // Cleared before reading, so a failed read leaves no description instead of the one from the
    // previous sub-compartment.
    maPopis_ = false;
    popis_ = {};
    unsigned char blok[DelkaBloku];
    if (!popisSoubor_ || std::fread(blok, 1, DelkaBloku, popisSoubor_) != DelkaBloku) {
        ui::message("Nešel načíst popis file");
        return;
    }
    popis_ = TextyBloku(blok);
    maPopis_ = true;
}

void TUnivStareLHP::Next() {
    // Holds the last step reached, which the message shows when an exception comes.
    const char* znacka = "1";
    try {
        if (tabulka_) {
            znacka = "2";
            if (tabulka_->active() && !tabulka_->eof()) {
                tabulka_->next();
                if (!tabulka_->eof()) ++precteno_;
            }
            znacka = "3";
            return;
        }
        znacka = "4";
        if (!text_) {
            konec_ = true;
            return;
        }
        znacka = "7";
        if (!ctiRadek()) {
            znacka = "5";
            konec_ = true;
            // With an empty record D gives empty texts after the end, not the fields of the last
            // line.
            zaznam_.clear();
            return;
        }
        konec_ = false;
        ++precteno_;
        if (!popisExistuje_) return;
        znacka = "10";
        // D8 lies in column 17, index 16. Its raw byte is used, not the converted text, so the key
        // needs one number.
        const std::string d8 = zaznam_.size() >= 17 ? zaznam_.substr(16, 1) : std::string();
        // The key joins the compartment number and the letter: compartment 12 with "A", byte 65,
        // gives 1265.
        const std::int64_t klic = static_cast<std::int64_t>(CeleCisloZTextu(D(7))) * 100 +
                                  (d8.empty() ? 0 : static_cast<unsigned char>(d8[0]));
        // One block serves a run of records with the same key. The key is kept even when the block
        // could not be read, so the following records of the run do not take blocks that belong to
        // later ones.
        if (klic != klic_) {
            znacka = "11";
            ctiPopis();
            znacka = "12";
            klic_ = klic;
        }
    } catch (const std::exception&) {
        ui::message(std::string("chyba TUnivStareLHP.Next ") + znacka);
    }
}

// --- Old species numbers -------------------------------------------------------------------------

namespace {

struct StaryKod {
    int kod;
    const char* zkratka;
};

// The built-in species list in its order with each species' old number.
constexpr std::array<StaryKod, 82> StareKody{{
    {1, "SM "},  {2, "SMP"},  {3, "SMC"},  {4, "SMS"},  {5, "SMO"},  {6, "SME"},  {9, "SMX"},  {10, "JD "},
    {11, "JDO"}, {12, "JDJ"}, {13, "JDK"}, {14, "JDV"}, {16, "JDX"}, {18, "DG "}, {20, "BO "}, {21, "BOC"},
    {22, "BKS"}, {23, "VJ "}, {24, "LMB"}, {25, "BOP"}, {27, "BOX"}, {28, "KOS"}, {29, "BL "}, {30, "MD "},
    {31, "MDX"}, {33, "TS "}, {35, "JAL"}, {39, "JX "}, {40, "DB "}, {41, "DBS"}, {42, "DBZ"}, {43, "DBC"},
    {44, "DBP"}, {45, "DBB"}, {47, "DBX"}, {48, "CER"}, {50, "BK "}, {51, "HB "}, {52, "JV "}, {53, "KL "},
    {54, "BB "}, {55, "JVJ"}, {56, "JVX"}, {57, "JS "}, {58, "JSA"}, {59, "JSU"}, {60, "JL "}, {61, "JLH"},
    {62, "JLV"}, {63, "AK "}, {64, "BR "}, {65, "BRP"}, {66, "JR "}, {67, "BRK"}, {68, "MK "}, {70, "OR "},
    {71, "ORC"}, {72, "PL "}, {74, "TR "}, {75, "STR"}, {76, "HR "}, {77, "JB "}, {79, "LTX"}, {80, "LP "},
    {81, "LPV"}, {82, "LPS"}, {83, "OL "}, {84, "OLS"}, {85, "OLZ"}, {86, "OS "}, {87, "TP "}, {88, "TPC"},
    {89, "TPX"}, {90, "TPS"}, {91, "JIV"}, {92, "VR "}, {93, "KS "}, {94, "KJ "}, {95, "PJ "}, {97, "LMX"},
    {98, "KR "}, {99, "SOU"},
}};

}  // namespace

int StaryKodDreviny(int index) {
    return index >= 1 && index <= 82 ? StareKody[static_cast<std::size_t>(index - 1)].kod : 0;
}

// The result 83, one past the list, means an unknown number. Old number 9 is the seventh entry and
// gives 7.
int IndexStarehoKoduDreviny(int kod) {
    for (int i = 1; i <= 82; ++i)
        if (StaryKodDreviny(i) == kod) return i;
    return 83;
}

std::string ZkratkaDrevinyZeStarehoKodu(int kod) {
    // Number 0 and numbers missing from the list, such as 7, give three blanks, as wide as the
    // listed abbreviations.
    const int i = kod == 0 ? 83 : IndexStarehoKoduDreviny(kod);
    return i <= 82 ? StareKody[static_cast<std::size_t>(i - 1)].zkratka : "   ";
}

// --- The unit header -----------------------------------------------------------------------------

void NactiLHC_LHP160(TLHC& lhc, TUnivStareLHP& z) {
    const std::string kod = z.D(2) + z.D(3) + z.D(4) + z.D(5);
    // These values stand when the code list has no matching row or cannot be read: a plan starting
    // today, without an end, named by the joined code.
    lhc.LHC_KOD = CeleCisloZTextu(kod);
    lhc.LHC_NAZ = "Ze staré věty :" + kod + "  " + z.D(1);
    lhc.LHP_OD = txt::dateToText(txt::today());
    lhc.LHP_DO.clear();
    lhc.PUVOD_DAT = "LHP 160";
    try {
        const stdfs::path program = AdresarProgramu();
        stdfs::path ciselnik = platform::fs::findNoCase(program, "ciselnik");
        if (ciselnik.empty()) ciselnik = program / "ciselnik";
        db::Table t(ciselnik.string(), "SEZLHC00.DB");
        t.setExclusive(true);
        t.open();
        const std::string klic = std::to_string(lhc.LHC_KOD);
        // The row wanted has an empty second key part. It is looked up with an empty text first,
        // then by the first part alone, and that second find is accepted only when A is blank, so
        // a row with A filled in is not taken.
        bool nalezen = t.findKey({db::Value(klic), db::Value(std::string())});
        if (!nalezen && t.findKey({db::Value(klic)})) nalezen = BezMezer(t.field("A").asString()).empty();
        if (nalezen) {
            lhc.LHP_OD = t.field("LHP_OD").asString();
            lhc.LHP_DO = t.field("LHP_DO").asString();
            lhc.LHC_NAZ = t.field("LHC_NAZ").asString();
        }
        t.close();
    } catch (const std::exception&) {
        ui::message("Nebudou načteny položky LHP_OD,LHP_DO,LHC_NAZ z číselníku LHC");
    }
}

// --- Compartments --------------------------------------------------------------------------------

namespace {

// Fields of this kind hold hundredths without a decimal point: 125 gives 1.25.
double setiny(const std::string& pole) { return CeleCisloZTextu(pole) / 100.0; }

// The walk of one compartment over the records.
struct Cteni {
    TUnivStareLHP& z;
    TextovePole* pole;
    TOddeleni& odd;

    void prubeh(const std::string& text) { ZobrazPrubeh(text, pole); }
    int cislo(int n) const { return CeleCisloZTextu(z.D(n)); }
    // The record's owner: MAJ_KOD and MAJ_DRUH.
    std::int32_t majKod() const { return cislo(31) * 100 + cislo(10) % 100; }
    // D10 carries two values. With D31 = 45 and D10 = 203 the owner's MAJ_KOD is 45 * 100 + 3 =
    // 4503 and MAJ_DRUH is 2.
    std::int32_t majDruh() const { return cislo(10) / 100; }
    bool tohotoOddeleni() const { return cislo(7) == odd.GetODD(); }
    bool tohotoDilce(const TDilec& dil) const { return z.D(8) == dil.GetDIL(); }
    static std::string skupina(std::string_view text) { return BezMezer(NormalizujCastBezNuly(text)); }
    // The element holds the normalised designation and the record the raw one, so both go through
    // the same normalising before they are compared.
    bool teSkupiny(const TPorostniSkupina& s) const { return skupina(s.GetPSK()) == skupina(z.D(16)); }
    // Every pass of a loop consumes a record: a pass that did not is made to.
    void posun(std::int64_t pred) {
        // pred is the record count from the start of the pass. Without this step a pass broken off
        // by an exception before its Next would meet the same record again and the loop would not
        // end.
        if (!z.Eof() && z.PocetPrectenych() == pred) z.Next();
    }

    void Dilec();
    void Porost(TDilec& dil);
    TPorost* novyPorost(TDilec& dil);
    // The last stand of the sub-compartment whose owner is the record's.
    TPorost* porostVlastnika(TDilec& dil) const {
        TPorost* por = nullptr;
        for (TElement* e : dil.PorostMN()->Members())
            if (auto* p = JakoTrida<TPorost>(e); p && p->MAJ_KOD == majKod() && p->MAJ_DRUH == majDruh()) por = p;
        return por;
    }
    void EtazSkupina(TDilec& dil, TPorost& por);
    void DrevinaZalesneni(TDilec& dil, TPorostniSkupina& s, TEtaz& e);
    void Zalesneni(TEtaz& e);
    void Poskozeni(TDrevina& d);
    void znacky(TEtaz& e);
};

void Cteni::Zalesneni(TEtaz& e) {
    for (int skupina = 0; skupina < 3; ++skupina) {
        // The groups start at D48, D51 and D54, each with a species number, a kind and an area in
        // hundredths. An empty group is skipped, but the later ones are still looked at.
        const int dr = 48 + skupina * 3;
        const int kod = cislo(dr);
        if (kod == 0) continue;
        const std::string zkratka = ZkratkaDrevinyZeStarehoKodu(kod);
        e.ZalesneniMN()->NovyPrvekVzdy(zkratka);
        TZalesneni* z0 = e.ZalesneniMN()->Zalesneni();
        if (!z0) continue;
        z0->SetZAL_DR(zkratka);
        z0->ZAL_DRUH = z.D(dr + 1);
        z0->ZAL_P = setiny(z.D(dr + 2));
        z0->ZpZadZal = 2;
        prubeh("Z lhp načítám zalesnění  " + z0->CeleOznaceni());
    }
}

void Cteni::Poskozeni(TDrevina& d) {
    for (int skupina = 0; skupina < 2; ++skupina) {
        // The two damages are D33 with D34 and D35 with D36. The extent is stored in tens, so a
        // field value of 4 becomes 40.
        const int druh = 33 + skupina * 2;
        const int kod = cislo(druh);
        if (kod == 0) continue;
        d.PoskozeniMN()->NovyPrvekVzdy(z.D(druh));
        TPoskozeni* p = d.PoskozeniMN()->Poskozeni();
        if (!p) continue;
        p->SetPOSKOZ_D(kod);
        p->POSKOZ_ST = kod;
        p->POSKOZ_R = cislo(druh + 1) * 10;
        prubeh(std::string(skupina == 0 ? "Z lhp načítám 1.poskozeni  " : "Z lhp načítám 2.poskozeni  ") +
               p->CeleOznaceni());
    }
}

void Cteni::znacky(TEtaz& e) {
    auto navrh = [&](double plocha, fw::CompactString& nal, std::int32_t& pocet) {
        // Proposals without an area get no urgency. The areas add up over the records of a storey,
        // so this runs after each addition and the latest record's D46 stays.
        if (std::fabs(plocha) < 0.0005) return;
        nal = z.D(46);
        pocet = 1;
        // Urgency 3 is stored as urgency 1 carried out twice; other values keep a count of 1.
        if (BezMezer(nal) == "3") {
            nal = "1";
            pocet = 2;
        }
    };
    navrh(e.PRO_P, e.PRO_NAL, e.PRO_POC);
    navrh(e.TV_P, e.TV_NAL, e.TV_POC);
    // TO has no count to double, so D46 is taken over as it is, 3 included.
    if (std::fabs(e.TO_P) >= 0.0005) {
        e.TO_NAL = z.D(46);
        e.TO_DUVOD = "1";
    }
}

void Cteni::DrevinaZalesneni(TDilec& dil, TPorostniSkupina& s, TEtaz& e) {
    const char* znacka = "0";
    try {
        // VEK comes from the first record of the group. Without an age this call consumes the
        // whole group by itself; with an age it takes one record, and the loop in EtazSkupina
        // calls it again for the next species.
        if (e.VEK <= 0) {
            // A storey without age: area and afforestation fields only.
            while (!z.Eof() && tohotoOddeleni() && tohotoDilce(dil) && teSkupiny(s)) {
                znacka = "10";
                Zalesneni(e);
                e.PRO_P += setiny(z.D(47));
                znacky(e);
                znacka = "20";
                z.Next();
            }
            return;
        }
        znacka = "30";
        const std::string zkratka = BezMezer(z.D(23));
        e.DrevinaMN()->NovyPrvekVzdy(zkratka);
        TDrevina* d = e.DrevinaMN()->Drevina();
        // Without a species element its fields are left out, but the areas, the afforestation and
        // the move to the next record below still take place.
        if (d) {
            znacka = "40";
            d->SetDR_ZKR(zkratka);
            d->ZAST = cislo(24);
            d->TLOUSTKA = cislo(27);
            d->VYSKA = cislo(26);
            d->SetBON_A(cislo(28));
            d->GEN_KLAS = z.D(28);
            d->ZasTabHa = cislo(30);
            d->ZasCel = cislo(32);
            const int d17 = cislo(17);
            // D17 is the area in hundredths, so the factor 100 gives the stock for a whole unit:
            // 300 on 1.50 (D17 = 150) is 200. An area of 0 gives 0 instead of a division by zero.
            d->ZasHa = d17 == 0 ? 0
                                : static_cast<std::int32_t>(
                                      txt::roundHalfEvenToInt(static_cast<double>(d->ZasCel) / d17 * 100));
            d->POCET_KMENU = 0;
            d->VYCETNI_ZAKLADNA = 0;
            d->SetIMISE(z.D(61));
            d->DR_KVAL = z.D(45);
            d->PLOCHA_DREVINY = setiny(z.D(25));
            d->ZPZADZAS = "8";
            d->TV = cislo(44);
            d->N_ProcentoTV = cislo(43);
            // A share of 15 percent of a stock of 200 gives 30, with halves rounded to the even
            // number.
            d->ObjemHaTV = static_cast<std::int32_t>(
                txt::roundHalfEvenToInt(static_cast<double>(d->ZasHa) * d->N_ProcentoTV / 100));
            d->ZpZadTV = "3";
            d->TO = cislo(40);
            d->ZpZadTO = "1";
            prubeh("Z lhp načítám drevinu  " + d->CeleOznaceni());
        }
        znacka = "50";
        e.PRO_P += setiny(z.D(47));
        e.TV_P += setiny(z.D(42));
        e.TO_P += setiny(z.D(39));
        znacky(e);
        znacka = "55";
        Zalesneni(e);
        if (d) Poskozeni(*d);
        znacka = "60";
        z.Next();
    } catch (const std::exception&) {
        ui::message(std::string(" bacha NactiDrevinaZalesneni chyb=") + znacka);
    }
}

void Cteni::EtazSkupina(TDilec& dil, TPorost& por) {
    try {
        const std::string oznaceni = NormalizujCastBezNuly(z.D(16));
        por.PorostniSkupinaMN()->NovyPrvek(oznaceni);
        TPorostniSkupina* s = por.PorostniSkupinaMN()->PorostniSkupina();
        // The record is reported and passed over, so its species and areas do not enter the tree.
        if (!s) {
            ui::message(por.CeleOznaceni() + " vyskytuje se duplicitní označení porostní skupiny." + z.D(16));
            z.Next();
            return;
        }
        s->SetPSK(oznaceni);
        s->SetLT(z.D(21));
        s->SetSLT(txt::substr(s->LT, 0, 2));
        s->PRIB_VZD = cislo(60);
        s->TER_TYP = z.D(38);
        s->Terenni_skupina = z.D(13);
        const double plocha = setiny(z.D(17));
        s->SetPSK_P(plocha);
        s->Plocha0 = plocha;
        s->Vymera = plocha;
        prubeh("Z lhp načítám porSkup    " + s->CeleOznaceni());

        // The group gets one storey under the group's own designation, which is why the storey
        // also takes the whole area of the group.
        s->EtazMN()->NovyPrvek(oznaceni);
        TEtaz* e = s->EtazMN()->Etaz();
        if (!e) {
            z.Next();
            return;
        }
        e->SetETAZ(oznaceni);
        e->VEK = cislo(18);
        // D59 goes in front of the three digits of D19: 1 and 423 give 1423.
        e->HS = cislo(19) + cislo(59) * 1000;
        e->ETAZ_PP = plocha;
        e->ETAZ_PS = plocha;
        // D20 packs two numbers: 12030 gives a rotation of 120 and a regeneration period of 30.
        e->OBMYTI = cislo(20) / 100;
        e->OBN_DOBA = cislo(20) % 100;
        e->ZAKM = cislo(22);
        e->ZP_TEZ_ST = cislo(37);
        e->TER_TYP_ST = cislo(38);
        e->NALEH_ST = cislo(46);
        e->M_Z_ZASOBY = cislo(62);
        e->HOSP_TV = "V";
        prubeh("Z lhp načítám etáž      " + e->CeleOznaceni());

        // The cursor has not moved yet, so the record that gave the group its fields also gives
        // the first species.
        while (!z.Eof() && tohotoOddeleni() && tohotoDilce(dil) && teSkupiny(*s)) {
            const std::int64_t pred = z.PocetPrectenych();
            DrevinaZalesneni(dil, *s, *e);
            posun(pred);
        }
        // Runs after the loop, when the records of the group have added their afforestation rows.
        e->ZalesneniMN()->DopoctiZAL_DR_P();
    } catch (const std::exception&) {
        ui::message(" bacha NactiEtazSkupina");
    }
}

TPorost* Cteni::novyPorost(TDilec& dil) {
    TPorost* por = nullptr;
    std::string pismeno;
    try {
        // The letter is not taken from the record but chosen from the stands the sub-compartment
        // already has.
        pismeno = PrvniVolnePismeno(*dil.PorostMN());
        dil.PorostMN()->NovyPrvekVzdy(pismeno);
        por = dil.PorostMN()->Porost();
    } catch (const std::exception&) {
        ui::message(" bacha tvorba dilec NactiPorost_LHP");
    }
    // Covers an exception above as well as a missing element. Nothing has been consumed here, so
    // posun in Dilec moves past the record.
    if (!por) {
        ui::message(" bacha porost je nil");
        return nullptr;
    }
    try {
        por->SetPOR(pismeno);
        por->SetPropertyValue("PAS_OHR", z.D(14));
        por->KATEG_ST = z.D(9);
        por->DRUH_UZIV_ST = majDruh();
        por->MAJ_DRUH = majDruh();
        por->MAJ_KOD = majKod();
        por->TER_SK_POR_ST = z.D(13);
        por->DRUH_POZ = "10";
        por->SDR_POR = "N";
        TOrg_UrovenMN* urovne = por->Org_UrovenMN();
        for (int i = 0; i < 2; ++i) {
            // Level 0 comes from D6 and level 1 from D64; a level that exists already is left
            // alone.
            if (static_cast<int>(urovne->MemberCount()) > i) continue;
            const std::string kod = z.D(i == 0 ? 6 : 64);
            urovne->NovyPrvek(kod);
            if (TOrg_Uroven* u = urovne->Org_Uroven()) u->ORG_UROVEN = CeleCisloZTextu(kod);
        }
        por->Kategorie1MN()->NovyPrvek(z.D(9));
        if (TKategorie1* k = por->Kategorie1MN()->Kategorie1()) k->KATEGORIE = z.D(9);
    } catch (const std::exception&) {
        ui::message(" bacha plnění NactiPorost_LHP");
    }
    try {
        // The description belongs to the compartment and letter, so further stands of other owners
        // in the same run receive the same texts.
        if (z.MaPopis()) {
            static const std::array<const char*, 9> Popisky = {"", "Popis porostu: ", "", "", "Zdravotní stav: ",
                                                                "Plán hosp.opatření: ", "", "Perspektivní záměr: ",
                                                                ""};
            // Text 0 is left out. Texts without a label of their own are indented by 22 blanks,
            // which sets them apart from the labelled ones.
            for (std::size_t i = 1; i < 9; ++i) {
                const std::string pred = *Popisky[i] ? std::string(Popisky[i]) : std::string(22, ' ');
                por->POR_TEXT()->NextValue(pred + z.Popis()[i]);
            }
        }
    } catch (const std::exception&) {
        ui::message(" bacha plnění textu dle TLH.");
    }
    return por;
}

void Cteni::Porost(TDilec& dil) {
    // A sub-compartment that comes back gives its records to the stand of
    // their owner; otherwise the owner's records make a new stand.
    TPorost* por = porostVlastnika(dil);
    if (por) {
        dil.PorostMN()->SetAktualniPrvek(por);
    } else {
        por = novyPorost(dil);
        if (!por) return;
    }
    prubeh("Z lhp načítám porost   " + por->CeleOznaceni());

    try {
        while (!z.Eof() && tohotoOddeleni() && tohotoDilce(dil)) {
            if (majKod() != por->MAJ_KOD || majDruh() != por->MAJ_DRUH) {
                // Another owner: its stand of this sub-compartment, when it
                // has one, takes the records; otherwise a new stand does.
                TPorost* jiny = porostVlastnika(dil);
                // Leaves the record unread: Dilec calls Porost again, which then makes the new
                // stand. For owners A, B, A the second run of A returns to the first stand.
                if (!jiny) break;
                por = jiny;
                dil.PorostMN()->SetAktualniPrvek(por);
            }
            const std::int64_t pred = z.PocetPrectenych();
            EtazSkupina(dil, *por);
            posun(pred);
        }
    } catch (const std::exception&) {
        ui::message(" bacha cyklus NactiPorost_LHP");
    }
}

void Cteni::Dilec() {
    const std::string pismeno = z.D(8);
    TDilecMN* dilce = odd.DilecMN();
    dilce->NovyPrvek(pismeno);
    TDilec* dil = dilce->Dilec();
    if (!dil) {
        // A letter that comes back after other sub-compartments: its records
        // join the sub-compartment loaded before.
        dilce->SetJmenoAktualnihoPrvku(pismeno);
        dil = dilce->Dilec();
        if (!dil) {
            ui::message("nelze přidat stejný dílec");
            z.Next();
            return;
        }
    } else {
        dil->SetDIL(pismeno);
    }
    try {
        // One call of Porost may stop at a change of owner, so it is repeated until the letter or
        // the compartment changes.
        while (!z.Eof() && tohotoOddeleni() && tohotoDilce(*dil)) {
            const std::int64_t pred = z.PocetPrectenych();
            Porost(*dil);
            posun(pred);
        }
    } catch (const std::exception&) {
        ui::message(" Bacha Bacha");
    }
}

}  // namespace

std::unique_ptr<TOddeleni> NactiOddeleni_LHP160(TUnivStareLHP& z, TextovePole* prubeh) {
    // Null tells the caller that the file is used up, so compartments can be loaded in a loop
    // until it comes.
    if (z.Eof()) return nullptr;
    auto odd = std::make_unique<TOddeleniMoje>();
    // Has to be set before the loop, because tohotoOddeleni compares D7 of each record with it.
    odd->SetODD(CeleCisloZTextu(z.D(7)));
    odd->Puvodni_oznaceni = z.D(7);
    ZobrazPrubeh("Z lhp načítám oddělení " + z.D(7), prubeh);
    Cteni c{z, prubeh, *odd};
    // Stops on the first record of the next compartment, where the next call begins. A compartment
    // number that returns later in the file gives a separate object.
    while (!z.Eof() && c.tohotoOddeleni()) {
        const std::int64_t pred = z.PocetPrectenych();
        c.Dilec();
        c.posun(pred);
    }
    return odd;
}

}  // namespace forest
