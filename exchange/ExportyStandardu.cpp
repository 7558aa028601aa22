/*
 * Writes the data files and code lists of the exchange standards as text with "@" between values.
 * Tables of columns, grouped into pieces, fix a file's column order and the position of a column
 * in the selection flags. A recursor walks the data set: ShouldGoInside steers it by class, and
 * Zpracuj writes the header at the unit, keeps the pieces of owners and writes rows for the
 * elements the file is about. Owners must be met before what they own, since a row takes the
 * pieces last kept. A failure during the walk is stored, stops it and is thrown again by
 * DoExecute.
 */
#include "exchange/ExportyStandardu.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "exchange/fst/I_lhcstd.h"
#include "forest/base/E_dclass.h"
#include "forest/base/LesniSeznamy.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/OperaceStandardu.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/E_type.h"
#include "graphics/TextDevices.h"
#include "platform/text/regional.h"

// PocetRadkuHlavicky is read by Hlavicka: a negative value means the rows are counted there, any
// other value is written into the header as it is. The exporters derived from this class publish
// no fields of their own, as they differ just in the file their constructor names.
FP_DEFINE_CLASS(forest::TExportStandardPP_FST, fw::field<&Self::PocetRadkuHlavicky>("PocetRadkuHlavicky"))
FP_DEFINE_CLASS(forest::TExportStandardLHC_FST)
FP_DEFINE_CLASS(forest::TExportStandardBZL_FST)
FP_DEFINE_CLASS(forest::TExportStandardJP_FST)
FP_DEFINE_CLASS(forest::TExportStandardOST_FST)
FP_DEFINE_CLASS(forest::TExportStandardCPP_FST)
FP_DEFINE_CLASS(forest::TExportStandardCPB_FST)
FP_DEFINE_CLASS(forest::TExportStandardCPJ_FST)
FP_DEFINE_CLASS(forest::TExportStandardCis_FST, fw::field<&Self::KodLHC>("KodLHC"),
                fw::field<&Self::JmenoCiselniku>("JmenoCiselniku"))

namespace forest {

namespace txt = platform::text;

namespace {

// --- Columns ---------------------------------------------------------------------------

enum class F : std::uint8_t {
    // The formats up to BezMezer turn one property of the element into text in pripoj. From OrgUr
    // on a value comes from a set the element owns, so these go through slozenaHodnota, which
    // gives an empty value for an element of another class.
    Cele,      // decimal integer
    Realne,    // two decimals, precision 6
    Realne8,   // two decimals, precision 8
    Text,      // as stored
    T852,      // code page 852, separators blanked
    BezMezer,  // as stored, without blanks
    OrgUr,     // joined over the stand's organisation levels
    Kateg,     // joined over the stand's categories
    ZalDruh,   // the storey's afforestation rows ...
    ZalP,
    ZalDr,
    ZalDrP,
    PoskD,  // the species' damage rows
    PoskR,
};

// One column: the name it has in the file and in the column lists, the property it is read from,
// and how the value is written. The two names can differ: column PSK_P reads the property
// "Plocha", and POSKOZ_R reads "POSKOZ_R10".
struct Sloupec {
    const char* jmeno;
    const char* vlastnost;
    F format;
};

// The pieces a row is assembled of.
enum Kus : int { kLHC, kODD, kDIL, kPOR, kPORTEXT, kPSK, kPSKTEXT, kETAZ, kDR, kBZL, kJP, kJPX, kOST, kCP, PocetKusu };

// The inner lists stand in the order of the enum Kus, because the piece number is the index; a new
// piece needs its list at the same position. The order inside a list is the column order in the
// file, which the check of the column lists enforces.
const std::vector<Sloupec>& sloupceKusu(Kus k) {
    static const std::array<std::vector<Sloupec>, PocetKusu> kusy = {{
        {{"LHC_KOD", "LHC_KOD", F::Cele},       {"LHC_NAZ", "LHC_NAZ", F::T852},      {"LHP_OD", "LHP_OD", F::Text},
         {"LHP_DO", "LHP_DO", F::Text},         {"ETAT_TV", "ETAT_TV", F::Cele},      {"ETAT_TO", "ETAT_TO", F::Cele},
         {"ETAT", "ETAT", F::Cele},             {"ETAT_TVYB", "ETAT_TVYB", F::Cele},  {"LHP_Z_OD", "LHP_Z_OD", F::Text},
         {"LHP_Z_DO", "LHP_Z_DO", F::Text},     {"LHP_Z_KEV", "LHP_Z_KEV", F::T852},  {"LHP_KEV", "LHP_KEV", F::T852},
         {"TEZ_PROC", "TEZ_PROC", F::Cele},     {"NOR_PAS", "NOR_PAS", F::Cele},      {"LHC_PN_PRO", "LHC_PN_PRO", F::Cele},
         {"LHC_IND", "LHC_IND", F::Cele},       {"LHC_MAX", "LHC_MAX", F::Cele},      {"LHP_LIC", "LHP_LIC", F::Text},
         {"LHP_Z_LIC", "LHP_Z_LIC", F::Text},   {"MVYCH_DO40", "MVYCH_DO40", F::Realne8}},
        {{"ODD", "ODD", F::Cele}},
        {{"DIL", "DIL", F::Text}},
        {{"POR", "POR", F::Text},               {"SDR_POR", "SDR_POR", F::Text},      {"MAJ_KOD", "MAJ_KOD", F::Cele},
         {"MAJ_NAZ", "MAJ_NAZ", F::T852},       {"MAJ_DRUH", "MAJ_DRUH", F::Cele},    {"ORG_UROVEN", "ORG_UROVEN", F::OrgUr},
         {"KATEGORIE", "KATEGORIE", F::Kateg},  {"KAT_SPEC", "KAT_SPEC", F::Cele},    {"PAS_OHR", "PAS_OHR", F::Text},
         {"LES_OBL", "LES_OBL", F::BezMezer},   {"ZVL_STATUT", "ZVL_STATUT", F::Text}, {"OLH_LIC", "OLH_LIC", F::Text},
         {"OLH", "OLH", F::Text}},
        {{"POR_TEXT", "POR_TEXT_Vse_BezZavin", F::T852}},
        {{"PSK", "PSK", F::BezMezer},           {"PSK_P0", "PSK_P0", F::Realne},      {"PSK_V", "PSK_V", F::Realne},
         {"PSK_P", "Plocha", F::Realne},        {"KVAL_P", "KVAL_P", F::Cele},        {"KAT_PAR_KOD", "KAT_PAR_KOD", F::Cele},
         {"KU_KOD", "KU_KOD", F::Cele},         {"KU_NAZ", "KU_NAZ", F::T852},        {"LES_URAD", "LES_URAD", F::Cele},
         {"SLT", "SLT", F::Text},               {"LT", "LT", F::Text},                {"TER_TYP", "TER_TYP", F::Text},
         {"PRIB_VZD", "PRIB_VZD", F::Cele},     {"HOSP_ZP", "HOSP_ZP", F::Cele},      {"DAN", "DAN", F::Text}},
        {{"PSK_TEXT", "PSK_TEXT", F::T852}},
        {{"ETAZ", "ETAZ", F::Text},             {"ETAZ_PS", "ETAZ_PS", F::Realne},    {"ETAZ_PP", "ETAZ_PP", F::Realne},
         {"HS", "HS", F::Cele},                 {"OBMYTI", "OBMYTI", F::Cele},        {"OBN_DOBA", "OBN_DOBA", F::Cele},
         {"POC_OBNOVY", "POC_OBNOVY", F::Cele}, {"PROC_HS", "PROC_HS", F::Cele},      {"MZD", "MZDs", F::Text},
         {"VEK", "VEK", F::Cele},               {"ZAKM", "ZAKM", F::Cele},            {"M_TEZ_PROC", "M_TEZ_PROC", F::Cele},
         {"ODVOZ_TEZ", "ODVOZ_TEZ", F::Text},   {"M_Z_ZASOBY", "M_Z_ZASOBY", F::Cele}, {"HOSP_TV", "HOSP_TV", F::Text},
         {"PRO_P", "PRO_P", F::Realne},         {"PRO_NAL", "PRO_NAL", F::Text},      {"PRO_POC", "PRO_POC", F::Cele},
         {"TV_P", "TV_P", F::Realne},           {"TV_NAL", "TV_NAL", F::Text},        {"TV_POC", "TV_POC", F::Cele},
         {"TO_P", "TO_P", F::Realne},           {"TO_NAL", "TO_NAL", F::Text},        {"TO_DUVOD", "TO_DUVOD", F::Text},
         {"TO_ZPUSOB", "TO_ZPUSOB", F::Text},   {"TVYB_P", "TVYB_P", F::Realne},      {"TVYB_NAL", "TVYB_NAL", F::Text},
         {"ZAL_DRUH", "ZAL_DRUH", F::ZalDruh},  {"ZAL_P", "ZAL_P", F::ZalP},          {"ZAL_DR", "ZAL_DR", F::ZalDr},
         {"ZAL_DR_P", "ZAL_DR_P", F::ZalDrP}},
        {{"DR_ZKR", "DR_ZKR", F::Text},         {"DR_KOD", "DR_KOD", F::Cele},        {"DR_PUVOD", "DR_PUVOD", F::Text},
         {"ZAST", "ZAST", F::Cele},             {"VYSKA", "VYSKA", F::Cele},          {"TLOUSTKA", "TLOUSTKA", F::Cele},
         {"BON_A", "BON_A", F::Cele},           {"BON_R", "BON_R", F::Cele},          {"GEN_KLAS", "GEN_KLAS", F::Text},
         {"VYB_STR", "VYB_STR", F::Text},       {"DR_ZAS_TAB", "ZAS_TAB_HA", F::Cele}, {"DR_ZAS_HA", "DR_ZAS_HA", F::Cele},
         {"DR_ZAS_CEL", "DR_ZAS_CEL", F::Cele}, {"DR_KVAL", "DR_KVAL", F::Text},      {"IMISE", "IMISE", F::Text},
         {"HMOT", "HMOT", F::Realne},           {"DR_TV", "DR_TV", F::Cele},          {"DR_TO", "DR_TO", F::Cele},
         {"DR_TVYB", "DR_TVYB", F::Cele},       {"POSKOZ_D", "POSKOZ_D", F::PoskD},   {"POSKOZ_R", "POSKOZ_R10", F::PoskR},
         {"PROC_SOUS", "PROC_SOUS", F::Cele}},
        {{"BZL", "BZL", F::Cele},               {"KU_KOD", "KU_KOD", F::Cele},        {"KU_NAZ", "KU_NAZ", F::T852},
         {"LES_URAD", "LES_URAD", F::Cele},     {"BZL_P0", "BZL_P0", F::Realne},      {"BZL_V", "BZL_V", F::Realne},
         {"BZL_P", "Plocha", F::Realne},        {"KVAL_P", "KVAL_P", F::Cele},        {"KAT_PAR_KOD", "KAT_PAR_KOD", F::Cele},
         {"BZL_VYUZ", "BZL_VYUZ", F::T852},     {"BZL_DRUH", "BZL_DRUH", F::T852}},
        {{"JP", "JP", F::Cele},                 {"JP_PUPFL", "JP_PUPFL", F::Text},    {"KU_KOD", "KU_KOD", F::Cele},
         {"KU_NAZ", "KU_NAZ", F::T852},         {"LES_URAD", "LES_URAD", F::Cele},    {"JP_P0", "JP_P0", F::Realne},
         {"JP_V", "JP_V", F::Realne},           {"JP_P", "Plocha", F::Realne},        {"KVAL_P", "KVAL_P", F::Cele},
         {"KAT_PAR_KOD", "KAT_PAR_KOD", F::Cele}},
        {{"DRUH_POZ", "DRUH_POZ", F::Text},     {"JP_VYUZ", "JP_VYUZ", F::T852},      {"JP_DRUH", "JP_DRUH", F::T852}},
        {{"OST", "OST", F::Cele},               {"KU_KOD", "KU_KOD", F::Cele},        {"KU_NAZ", "KU_NAZ", F::T852},
         {"LES_URAD", "LES_URAD", F::Cele},     {"OST_P0", "OST_P0", F::Realne},      {"OST_V", "OST_V", F::Realne},
         {"OST_P", "Plocha", F::Realne},        {"KVAL_P", "KVAL_P", F::Cele},        {"KAT_PAR_KOD", "KAT_PAR_KOD", F::Cele},
         {"DRUH_POZ", "DRUH_POZ", F::Text},     {"OST_VYUZ", "OST_VYUZ", F::T852}},
        {{"PAR_SKU_KN", "PAR_SKU_KN", F::T852}, {"PAR_CIS", "PAR_CIS", F::T852},      {"PAR_POD", "PAR_POD", F::T852},
         {"PAR_DIL", "PAR_DIL", F::T852},       {"CP_P0", "CP_P0", F::Cele},          {"CP_CAST", "CP_CAST", F::T852},
         {"PAR_P0", "PAR_P0", F::Cele},         {"PAR_V", "PAR_V", F::Cele},          {"DRUH_POZ", "DRUH_POZ", F::T852}},
    }};
    return kusy[static_cast<std::size_t>(k)];
}

// A file is the head pieces (unit, compartment, sub-compartment, stand and its text) followed by
// its own pieces; the LHC file has the unit's piece alone. kLHC comes first in each file, and
// KusLHC relies on that when it reads the flags from index 0.
const std::vector<Kus>& kusySouboru(SouborStandardu s) {
    static const std::vector<Kus> hlava = {kLHC, kODD, kDIL, kPOR, kPORTEXT};
    static const std::array<std::vector<Kus>, 8> souboru = [] {
        auto s = [](std::initializer_list<Kus> vlastni) {
            std::vector<Kus> v = hlava;
            v.insert(v.end(), vlastni);
            return v;
        };
        // The entries follow the order of SouborStandardu: PP, LHC, BZL, JP, OST, CPP, CPB, CPJ.
        // CPJ takes kJP without kJPX because kCP brings its own DRUH_POZ column; with kJPX that
        // name would stand twice in the file and a lookup by name would be ambiguous.
        return std::array<std::vector<Kus>, 8>{s({kPSK, kPSKTEXT, kETAZ, kDR}), std::vector<Kus>{kLHC}, s({kBZL}),
                                               s({kJP, kJPX}), s({kOST}), s({kPSK, kPSKTEXT, kCP}), s({kBZL, kCP}),
                                               s({kJP, kCP})};
    }();
    return souboru[static_cast<std::size_t>(s)];
}

// Changes the letters a to z and leaves other bytes as they are, so UTF-8 text stays valid. It is
// meant for comparing column and table names, which the tables here spell in ASCII capitals.
std::string velka(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A value with the separators of the file and line breaks blanked.
std::string bezOddelovacu(std::string s) {
    // An "@" or a line break inside a value would split a field or a row, so each becomes one
    // blank and the length stays the same.
    for (char& c : s)
        if (c == '@' || c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string bezMezer(std::string s) {
    std::erase(s, ' ');
    return s;
}

using Vlastnost = VlastnostPruchodu;

std::string text(TElement& e, Vlastnost& v) { return v.Text(e); }

bool jeAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Appends a value in the file's bytes, as stored (code page 1250) or in code
// page 852, with the separators of the file and line breaks blanked.  Plain
// ASCII, most of the values, has the same bytes in both pages.
void pripojText(std::string& out, std::string_view utf8, bool cp852) {
    // Blanking starts here and not at the front of the buffer, since `out` may already hold
    // finished fields whose "@" must stay. With "1@" in the buffer and the value "a@b" the result
    // is "1@a b".
    const std::size_t od = out.size();
    if (jeAscii(utf8))
        out.append(utf8);
    else
        out += cp852 ? DoStandardu852(utf8) : DoStandardu(utf8);
    for (std::size_t i = od; i < out.size(); ++i) {
        const char c = out[i];
        // The "&" is blanked just for values in code page 852; in values written as stored it
        // remains.
        if (c == '@' || c == '\r' || c == '\n' || (cp852 && c == '&')) out[i] = ' ';
    }
}

template <class Cislo>
void pripojCislo(std::string& out, Cislo n) {
    // A 64-bit integer takes at most 20 characters with its sign, so 24 bytes suffice.
    // std::to_chars writes no terminating zero and ignores the locale; the end pointer it returns
    // bounds the append.
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// Ordinal properties are written directly, reals are rounded to the nearest integer with halves
// away from zero (2.5 gives 3, -2.5 gives -3). A property that offers neither reader is written as
// its text, which may then be empty or not a number.
void pripojCele(std::string& out, TElement& e, Vlastnost& v) {
    const fw::PropInfo* p = v.Info(e);
    if (p && p->getOrd)
        pripojCislo(out, p->getOrd(e, *p));
    else if (p && p->getFloat)
        pripojCislo(out, static_cast<long long>(std::llround(p->getFloat(e, *p))));
    else
        pripojText(out, text(e, v), false);
}

// The typed readers are tried first. Otherwise the text is parsed, with a comma taken as the
// decimal point, so "12,5" gives 12.5. Empty text and text that does not begin with a number give
// 0 instead of stopping the export.
double realne(TElement& e, Vlastnost& v) {
    const fw::PropInfo* p = v.Info(e);
    if (p && p->getFloat) return p->getFloat(e, *p);
    if (p && p->getOrd) return static_cast<double>(p->getOrd(e, *p));
    std::string t = text(e, v);
    for (char& c : t)
        if (c == ',') c = '.';
    try {
        return t.empty() ? 0.0 : std::stod(t);
    } catch (const std::exception&) {
        return 0.0;
    }
}

// The rows of a set that hold data.
template <class T, class Funkce>
void radky(TLesniMnozina* mnozina, Funkce f) {
    // A missing set counts as one without rows, so callers may pass null. Members of another class
    // and phantom members are passed over.
    if (!mnozina || JeSmazanaDvojce(mnozina)) return;
    for (TElement* clen : mnozina->Members()) {
        T* prvek = JakoTrida<T>(clen);
        if (prvek && !prvek->JeFantom()) f(*prvek);
    }
}

// The column's property `v` read from every row of the set (the rows publish
// it under the column's name).
template <class T>
std::string spojene(TLesniMnozina* mnozina, Vlastnost& v) {
    std::vector<std::string> hodnoty;
    radky<T>(mnozina, [&](T& r) {
        // The separators are blanked in each row's value before joining, so whatever
        // SpojHodnotyStandardu puts between the values cannot be confused with text from the data.
        std::string h;
        pripojText(h, text(r, v), false);
        hodnoty.push_back(std::move(h));
    });
    return SpojHodnotyStandardu(hodnoty);
}

// Uses the same filter as radky, so a set holding nothing but phantom members counts as empty.
// Zpracuj relies on this to decide whether a storey needs a substitute species row.
bool maRadky(TLesniMnozina* mnozina) {
    bool ma = false;
    radky<TLesniPrvek>(mnozina, [&](TLesniPrvek&) { ma = true; });
    return ma;
}

// A value joined over the rows of a set the element owns.
std::string slozenaHodnota(TElement& e, const Sloupec& s, Vlastnost& v) {
    // The element is tested for the class that owns the set. The property in `v` is read from the
    // rows of that set, not from the element itself.
    switch (s.format) {
        case F::OrgUr:
            if (auto* p = JakoTrida<TPorost>(&e)) return spojene<TOrg_Uroven>(p->Org_UrovenMN(), v);
            return {};
        case F::Kateg:
            if (auto* p = JakoTrida<TPorost>(&e)) return spojene<TKategorie1>(p->Kategorie1MN(), v);
            return {};
        case F::ZalDruh:
        case F::ZalP:
        case F::ZalDr:
        case F::ZalDrP: {
            auto* etaz = JakoTrida<TEtaz>(&e);
            if (!etaz) return {};
            TZalesneniMN* zal = etaz->ZalesneniMN();
            // Without this test an area with no rows would be written as a formatted zero, since
            // the sum below starts at 0. An empty set leaves the column empty instead.
            if (!maRadky(zal)) return {};
            if (s.format == F::ZalDruh) {
                TZalesneni* r = zal->Zalesneni();
                std::string h;
                if (r) pripojText(h, r->GetPropertyValue("ZAL_DRUH"), false);
                return h;
            }
            // The areas are added up into one number, while the other afforestation columns
            // handled below this are joined row by row. Rows of 0.25 and 0.50 thus give 0.75 in a
            // single value.
            if (s.format == F::ZalP) {
                double suma = 0;
                radky<TZalesneni>(zal, [&](TZalesneni& r) { suma += r.ZAL_P; });
                return RealDoStandardu(suma, 6);
            }
            return spojene<TZalesneni>(zal, v);
        }
        case F::PoskD:
        case F::PoskR: {
            auto* dr = JakoTrida<TDrevina>(&e);
            if (!dr || !maRadky(dr->PoskozeniMNKdyzJe())) return {};
            return spojene<TPoskozeni>(dr->PoskozeniMNKdyzJe(), v);
        }
        default: return {};
    }
}

// Appends the column's value of the element in the file's bytes.
void pripoj(std::string& out, TElement& e, const Sloupec& s, Vlastnost& v) {
    // Appends the bare value; the "@" after it is the caller's task. The joined values go in as
    // slozenaHodnota returns them, because their parts have been converted and blanked there.
    switch (s.format) {
        case F::Cele: pripojCele(out, e, v); return;
        case F::Realne: out += RealDoStandardu(realne(e, v), 6); return;
        case F::Realne8: out += RealDoStandardu(realne(e, v), 8); return;
        case F::Text: pripojText(out, text(e, v), false); return;
        case F::T852: pripojText(out, text(e, v), true); return;
        case F::BezMezer: pripojText(out, bezMezer(text(e, v)), false); return;
        default: out += slozenaHodnota(e, s, v); return;
    }
}

std::string hodnota(TElement& e, const Sloupec& s) {
    std::string out;
    Vlastnost v(s.vlastnost);
    pripoj(out, e, s, v);
    return out;
}

}  // namespace

// The order of the texts matches SouborStandardu. The same text forms the file name in messages
// and the name of the section in the ini file, so "CPP" stands for CPP.FST and
// PolozkyStandarduCPP_FST.
std::string_view ZkratkaSouboru(SouborStandardu soubor) {
    static constexpr std::array<std::string_view, 8> zkratky = {"PP", "LHC", "BZL", "JP", "OST", "CPP", "CPB", "CPJ"};
    return zkratky[static_cast<std::size_t>(soubor)];
}

// Lists the columns in the order of pieces that the exporter's constructor uses for its offsets.
// An index into this list is therefore also an index into vybrane_; building either of them in
// another order would select the wrong columns. The lists are built on first use and kept.
const std::vector<std::string>& SloupceSouboruStandardu(SouborStandardu soubor) {
    static const std::array<std::vector<std::string>, 8> sloupce = [] {
        std::array<std::vector<std::string>, 8> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (Kus k : kusySouboru(static_cast<SouborStandardu>(i)))
                for (const Sloupec& s : sloupceKusu(k)) out[i].emplace_back(s.jmeno);
        return out;
    }();
    return sloupce[static_cast<std::size_t>(soubor)];
}

// Throws ChybaExportuStandardu when the list is missing or empty, names a column the file does not
// have, or is out of order. PripravSloupce calls this before it reads the list, as it uses the
// pointer without a further test.
void ZkontrolujSeznamSloupcu(SouborStandardu soubor, TStringListElement* seznam, const std::string& ini) {
    const std::string sekce = "PolozkyStandardu" + std::string(ZkratkaSouboru(soubor)) + "_FST";
    if (!seznam || seznam->GetCount() == 0)
        throw ChybaExportuStandardu("Chybí soubor \"" + ini + "\" nebo v něm sekce \"" + sekce + "\".");
    const std::vector<std::string>& sloupce = SloupceSouboruStandardu(soubor);
    // The positions must rise strictly, but gaps are allowed. For LHC the list LHC_KOD, LHP_OD
    // gives 0 and 2 and passes; a following LHC_NAZ has position 1, which is not above 2, and
    // fails. A repeated name gives the same position again and fails in the same way. Starting at
    // -1 lets position 0 come first.
    int predchozi = -1;
    for (int i = 0; i < seznam->GetCount(); ++i) {
        const std::string jmeno = seznam->GetNameAt(i);
        const std::string hledane = velka(jmeno);
        int index = -1;
        for (std::size_t j = 0; j < sloupce.size(); ++j)
            if (sloupce[j] == hledane) index = static_cast<int>(j);
        const std::string kde = "Soubor \"" + ini + "\", sekce \"" + sekce + "\": sloupec \"" + jmeno + "\" ";
        if (index < 0)
            throw ChybaExportuStandardu(kde + "soubor " + std::string(ZkratkaSouboru(soubor)) + ".FST nezná.");
        if (index <= predchozi)
            throw ChybaExportuStandardu(kde + "je uveden dvakrát nebo mimo pořadí sloupců souboru " +
                                        std::string(ZkratkaSouboru(soubor)) + ".FST.");
        predchozi = index;
    }
}

// Reads the flags from index 0, which fits because the unit's columns open each file. Each chosen
// value is followed by "@", the last one too, so more columns can be appended; Hlavicka removes
// that final "@" when the piece is a whole row.
std::string KusLHC(TLHC& lhc, const std::vector<bool>& vybrane) {
    std::string kus;
    const std::vector<Sloupec>& sloupce = sloupceKusu(kLHC);
    for (std::size_t i = 0; i < sloupce.size() && i < vybrane.size(); ++i)
        if (vybrane[i]) kus += hodnota(lhc, sloupce[i]) + "@";
    return kus;
}

// --- TExportStandardPP_FST -----------------------------------------------------------------

namespace {

// A column of a piece as the run reads it.
struct SloupecBehu {
    const Sloupec* s;
    Vlastnost v;
    // Names and codes from the code lists are kept for the run by the values
    // they are looked up by (the code lists do not change while a file is
    // written): the properties of those values, and what was looked up.
    std::vector<Vlastnost> klice;
    // Maps the joined key values to the finished field text, already in the file's bytes, so a hit
    // needs no formatting either. It is of use only if the key covers everything the value depends
    // on.
    std::unordered_map<std::string, std::string> pamet;
    // The licence falls back on the stand's own value when the manager has
    // none in the code list.
    bool olhLic = false;
    // The tree volume is computed from the species' numeric code, which is
    // kept for the run by the species abbreviation (the first key).
    bool hmot = false;

    // The keys are chosen by column name. The owner's name depends on code and kind together, so
    // MAJ_NAZ has two keys. A column without keys is read afresh for each element.
    explicit SloupecBehu(const Sloupec& sl) : s(&sl), v(sl.vlastnost) {
        const std::string_view j = sl.jmeno;
        auto klic = [&](std::initializer_list<const char*> jmena) {
            for (const char* k : jmena) klice.emplace_back(k);
        };
        if (j == "MAJ_NAZ") klic({"MAJ_KOD", "MAJ_DRUH"});
        if (j == "KU_NAZ") klic({"KU_KOD"});
        if (j == "DR_KOD" || j == "HMOT") klic({"DR_ZKR"});
        if (j == "OLH_LIC") klic({"OLH_98"});
        olhLic = j == "OLH_LIC";
        hmot = j == "HMOT";
    }
};

}  // namespace

struct TExportStandardPP_FST::Kusy {
    // With the head pieces in the file, kLHC begins at 0 and has 20 columns, kODD stands at 20,
    // kDIL at 21, kPOR at 22 with 13 columns, kPORTEXT at 35, and the file's own pieces begin at
    // 36.
    std::array<int, PocetKusu> posun{};  // offset of each piece in the file's columns; -1: not in the file
    std::array<std::vector<SloupecBehu>, PocetKusu> sloupce;
    // The finished text of kept pieces, with an "@" after each value. Some entries hold more than
    // their name says: kODD begins with the unit's values, kPSK ends with those of kPSKTEXT, and
    // kETAZ begins with a copy of kPSK.
    std::array<std::string, PocetKusu> text;
    // The compartment, sub-compartment and stand whose pieces (ODD with the
    // unit's, DIL, POR with POR_TEXT) are kept for the rows below them but
    // not built yet: a piece is built when the first row below its element
    // is written, since most stands have no rows in BZL.FST, JP.FST and
    // OST.FST.  The elements live for the run that met them.
    std::array<TElement*, PocetKusu> nepostavene{};
    std::vector<std::string> hlavicka;  // the chosen names as the list spells them
    std::string klic;
    std::string radek;
    // The numeric species codes by abbreviation.
    std::unordered_map<std::string, std::int32_t> kodyDrevin;
    // Rows for a text file, written in blocks: the file device writes
    // through at every call.
    std::string vystup;
    // Set by DoExecute from the type of the device. When it is true, text waits in `vystup` and
    // reaches the device through Vyprazdni, so a run is not complete before the final call of it.
    bool doBloku = false;
    // Whether the walk goes into elements of a class (before the element's
    // own tests).
    std::unordered_map<const fw::ClassInfo*, bool> dovnitr;

    Kusy() {
        for (int k = 0; k < PocetKusu; ++k)
            for (const Sloupec& s : sloupceKusu(static_cast<Kus>(k)))
                sloupce[static_cast<std::size_t>(k)].emplace_back(s);
    }

    // Appends the piece's chosen values, each followed by "@".
    void sestav(TElement& e, Kus k, const std::vector<bool>& vybrane, std::string& out) {
        const int p = posun[static_cast<std::size_t>(k)];
        // A piece that is not part of the file adds nothing, so callers need not ask whether the
        // file has it.
        if (p < 0) return;
        std::vector<SloupecBehu>& behu = sloupce[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < behu.size(); ++i) {
            // The flag of column i of a piece is at the piece's offset plus i; in BZL.FST the
            // third column of kPOR has the flag 22 + 2 = 24. Columns not chosen leave no empty
            // field behind.
            if (!vybrane[static_cast<std::size_t>(p) + i]) continue;
            SloupecBehu& b = behu[i];
            auto* dr = b.hmot ? JakoTrida<TDrevina>(&e) : nullptr;
            // HMOT has a key but does not use the text cache, because the volume also depends on
            // thickness and height. A cache by species alone would give one tree's volume to
            // others of the same species.
            if (dr) {
                out += realny(hmota(*dr, b), 6);
            } else if (!b.klice.empty()) {
                klic.clear();
                for (Vlastnost& v : b.klice) {
                    klic += forest::text(e, v);
                    // The separator keeps different keys apart: the codes "1" and "23" would
                    // otherwise give the same key as "12" and "3", and one owner's name would be
                    // written for the other.
                    klic += '\x1f';
                }
                // Since the licence may come from the stand, the stand's own value belongs in the
                // key. Without it the first stand's licence would be reused for other stands with
                // the same manager.
                if (b.olhLic)
                    if (auto* por = JakoTrida<TPorost>(&e)) klic += por->OLH_LIC;
                auto it = b.pamet.find(klic);
                if (it == b.pamet.end()) {
                    std::string h;
                    pripoj(h, e, *b.s, b.v);
                    it = b.pamet.emplace(klic, std::move(h)).first;
                }
                out += it->second;
            } else if (b.s->format == F::Realne || b.s->format == F::Realne8) {
                out += realny(realne(e, b.v), b.s->format == F::Realne ? 6 : 8);
            } else {
                pripoj(out, e, *b.s, b.v);
            }
            out += '@';
        }
    }

    // Builds the kept pieces still waiting for their first row.
    void postavNepostavene(const std::vector<bool>& vybrane, TLesniCelek* celek) {
        // The pointer is cleared as it is taken, so a piece is built once however many rows
        // follow. The unit is the compartment's owner or, failing that, the one of the unit being
        // exported; with neither, the unit's values are left out.
        if (TElement* e = std::exchange(nepostavene[kODD], nullptr)) {
            auto& odd = static_cast<TOddeleni&>(*e);
            TLHC* lhc = odd.OwnerLHC();
            if (!lhc && celek) lhc = celek->GetLHC();
            text[kODD] = lhc ? KusLHC(*lhc, vybrane) : std::string();
            sestav(odd, kODD, vybrane, text[kODD]);
        }
        auto postav = [&](TElement& e, Kus k) {
            text[k].clear();
            sestav(e, k, vybrane, text[k]);
        };
        if (TElement* e = std::exchange(nepostavene[kDIL], nullptr)) postav(*e, kDIL);
        if (TElement* e = std::exchange(nepostavene[kPOR], nullptr)) {
            postav(*e, kPOR);
            postav(*e, kPORTEXT);
        }
    }

    // A real in the file's text (RealDoStandardu), kept by its bits and
    // precision while the exporter lives: the files repeat few reals (most
    // are zero) and formatting one is dear.  One entry per distinct value.
    std::array<std::unordered_map<std::uint64_t, std::string>, 2> realy;
    // The returned reference stays valid while further entries are added, because
    // std::unordered_map does not move its elements on rehashing. Comparing bits rather than
    // values keeps 0.0 and -0.0 as separate entries and lets a NaN find its own entry. The two
    // precisions have separate maps since they may give different text for one number.
    const std::string& realny(double x, int presnost) {
        auto& pamet = realy[presnost == 8 ? 1 : 0];
        const auto bity = std::bit_cast<std::uint64_t>(x);
        auto it = pamet.find(bity);
        if (it == pamet.end()) it = pamet.emplace(bity, RealDoStandardu(x, presnost)).first;
        return it->second;
    }

    // The species' HMOT.
    double hmota(TDrevina& dr, SloupecBehu& b) {
        std::int32_t kod = 0;
        // Below 7 in thickness or height the code stays 0 and the species is not looked up. A tree
        // of thickness 6 and height 12 is therefore computed with code 0, while 7 and 7 takes the
        // real code.
        if (dr.TLOUSTKA >= 7 && dr.VYSKA >= 7) {
            const std::string zkratka = forest::text(dr, b.klice.front());
            auto it = kodyDrevin.find(zkratka);
            if (it == kodyDrevin.end()) it = kodyDrevin.emplace(zkratka, dr.DR_KOD()).first;
            kod = it->second;
        }
        return txt::roundHalfEven(HmotaStromuDleKodu(kod, dr.TLOUSTKA, dr.VYSKA), 2);
    }
};

TExportStandardPP_FST::TExportStandardPP_FST() : TExportStandardPP_FST(SouborStandardu::PP) {}

// Lays out the offsets by adding up the column counts of the file's pieces. Pieces outside the
// file keep -1, which sestav takes as "not here". The flags start as false, so nothing is selected
// until PripravSloupce has run. The exporter owns `kusy_` and deletes it in the destructor.
TExportStandardPP_FST::TExportStandardPP_FST(SouborStandardu soubor) : soubor_(soubor), kusy_(new Kusy) {
    kusy_->posun.fill(-1);
    int p = 0;
    for (Kus k : kusySouboru(soubor)) {
        kusy_->posun[static_cast<std::size_t>(k)] = p;
        p += static_cast<int>(sloupceKusu(k).size());
    }
    vybrane_.assign(static_cast<std::size_t>(p), false);
}

TExportStandardPP_FST::~TExportStandardPP_FST() { delete kusy_; }

// The exporters made here share all behaviour with the base and pass on just the file. Its value
// then selects the columns, the row count, the classes entered and the elements that give rows.
#define FP_EXPORTER_STANDARDU(Trida, Soubor) \
    Trida::Trida() : TExportStandardPP_FST(SouborStandardu::Soubor) {}
FP_EXPORTER_STANDARDU(TExportStandardLHC_FST, LHC)
FP_EXPORTER_STANDARDU(TExportStandardBZL_FST, BZL)
FP_EXPORTER_STANDARDU(TExportStandardJP_FST, JP)
FP_EXPORTER_STANDARDU(TExportStandardOST_FST, OST)
FP_EXPORTER_STANDARDU(TExportStandardCPP_FST, CPP)
FP_EXPORTER_STANDARDU(TExportStandardCPB_FST, CPB)
FP_EXPORTER_STANDARDU(TExportStandardCPJ_FST, CPJ)
#undef FP_EXPORTER_STANDARDU

TStringListElement* SeznamSloupcuSouboru(TLesniCelek& celek, SouborStandardu s) {
    TLesniStringListElement* l = nullptr;
    switch (s) {
        case SouborStandardu::PP: l = celek.SeznamStandardPP_FST(); break;
        case SouborStandardu::LHC: l = celek.SeznamStandardLHC_FST(); break;
        case SouborStandardu::BZL: l = celek.SeznamStandardBZL_FST(); break;
        case SouborStandardu::JP: l = celek.SeznamStandardJP_FST(); break;
        case SouborStandardu::OST: l = celek.SeznamStandardOST_FST(); break;
        case SouborStandardu::CPP: l = celek.SeznamStandardCPP_FST(); break;
        case SouborStandardu::CPB: l = celek.SeznamStandardCPB_FST(); break;
        case SouborStandardu::CPJ: l = celek.SeznamStandardCPJ_FST(); break;
    }
    // Null means that the unit has no list for this file; ZkontrolujSeznamSloupcu turns that into
    // a message naming the ini file and the section.
    return l ? l->GetStringListElement() : nullptr;
}

// A column is written when it stands both in the file's list and in the unit's list of exported
// columns. The header names and the flags come from the same two conditions, and the file's list
// has been checked for order and duplicates, so the number and order of names in the header agree
// with the fields of a row.
void TExportStandardPP_FST::PripravSloupce(TLesniCelek& celek) {
    celek_ = &celek;
    TStringListElement* seznam = SeznamSloupcuSouboru(celek, soubor_);
    ZkontrolujSeznamSloupcu(soubor_, seznam, celek.AdrStandardIniFile);
    TLesniStringListElement* exportni = celek.SeznamExportStandard();
    TStringListElement* exp = exportni ? exportni->GetStringListElement() : nullptr;
    if (!exp) throw ChybaExportuStandardu("Nevím jak byl načten lesní celek.");
    std::vector<std::string> exportovane;
    for (int i = 0; i < exp->GetCount(); ++i) exportovane.push_back(velka(exp->GetNameAt(i)));
    auto jeV = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    std::vector<std::string> vSouboru;
    kusy_->hlavicka.clear();
    for (int i = 0; i < seznam->GetCount(); ++i) {
        const std::string jmeno = seznam->GetNameAt(i);
        vSouboru.push_back(velka(jmeno));
        if (jeV(exportovane, vSouboru.back())) kusy_->hlavicka.push_back(jmeno);
    }
    const std::vector<std::string>& sloupce = SloupceSouboruStandardu(soubor_);
    for (std::size_t i = 0; i < sloupce.size(); ++i)
        vybrane_[i] = jeV(vSouboru, sloupce[i]) && jeV(exportovane, sloupce[i]);
    // Writes back into the unit's list which columns belong to this file, "ANO" or "NE". The
    // entries are overwritten each time, so after several exporters have prepared themselves they
    // describe the last one.
    for (int i = 0; i < exp->GetCount(); ++i)
        exp->SetValueAt(i, jeV(vSouboru, exportovane[static_cast<std::size_t>(i)]) ? "ANO" : "NE");
    pripraveno_ = true;
}

// Compares without regard to the case of ASCII letters. A column the file does not know gives
// false, and so does any column before PripravSloupce has run.
bool TExportStandardPP_FST::JeVybran(std::string_view sloupec) const {
    const std::vector<std::string>& sloupce = SloupceSouboruStandardu(soubor_);
    const std::string hledane = velka(sloupec);
    for (std::size_t i = 0; i < sloupce.size(); ++i)
        if (sloupce[i] == hledane) return vybrane_[i];
    return false;
}

// Without a device the text is dropped. In block mode the line end is added here, and the buffer
// is passed on once it holds at least 65536 bytes, so a block can exceed that size by part of the
// last text.
void TExportStandardPP_FST::Zapis(const std::string& text, bool konecRadku) {
    TDevice* device = GetDevice();
    if (!device) return;
    if (kusy_->doBloku) {
        std::string& v = kusy_->vystup;
        v += text;
        if (konecRadku) v += "\r\n";
        if (v.size() >= 1 << 16) Vyprazdni();
    } else if (konecRadku) {
        device->WriteLine(text);
    } else {
        device->Write(text);
    }
}

void TExportStandardPP_FST::Vyprazdni() {
    std::string& v = kusy_->vystup;
    if (v.empty()) return;
    if (TDevice* device = GetDevice()) device->Write(v);
    v.clear();
}

// The header is a line "@", a line "&", the number of columns, their names one to a line, and the
// number of rows. Two columns and five rows give "@", "&", "2", the two names and "5". The count
// precedes the rows, so a change to which elements get a row in Zpracuj needs the same change in
// the matching PocetRadku function.
void TExportStandardPP_FST::Hlavicka(TLesniCelek& celek) {
    if (!pripraveno_ || celek_ != &celek) PripravSloupce(celek);
    std::int32_t pocet = PocetRadkuHlavicky;
    if (pocet < 0) {
        switch (soubor_) {
            case SouborStandardu::PP: pocet = PocetRadkuPP(celek); break;
            case SouborStandardu::LHC: pocet = 1; break;
            case SouborStandardu::BZL: pocet = PocetRadkuBZL(celek); break;
            case SouborStandardu::JP: pocet = PocetRadkuJP(celek); break;
            case SouborStandardu::OST: pocet = PocetRadkuOST(celek); break;
            case SouborStandardu::CPP: pocet = PocetRadkuCPP(celek); break;
            case SouborStandardu::CPB: pocet = PocetRadkuCPB(celek); break;
            case SouborStandardu::CPJ: pocet = PocetRadkuCPJ(celek); break;
        }
    }
    std::string hlava = "@\r\n&\r\n" + std::to_string(kusy_->hlavicka.size()) + "\r\n";
    for (const std::string& jmeno : kusy_->hlavicka) hlava += DoStandardu(jmeno) + "\r\n";
    hlava += std::to_string(pocet);
    if (soubor_ == SouborStandardu::LHC) {
        // The LHC file has one row, and it is written along with the header because the walk goes
        // into nothing for this file. The row does not pass through DokonciRadek, so zapsano_ does
        // not count it.
        std::string radek = KusLHC(*celek.GetLHC(), vybrane_);
        if (!radek.empty()) radek.pop_back();
        hlava += "\r\n" + radek;
    }
    Zapis(hlava, true);
}

// Builds waiting pieces first, as the texts joined below may otherwise still belong to an earlier
// compartment or stand. `predtim` may point into the kept texts, because the entries it is used
// for are not among those rebuilt here. The returned buffer is reused by the next row.
std::string& TExportStandardPP_FST::ZacniRadek(const std::string* predtim) {
    kusy_->postavNepostavene(vybrane_, celek_);
    const auto& t = kusy_->text;
    std::string& radek = kusy_->radek;
    radek.clear();
    radek += t[kODD];
    radek += t[kDIL];
    radek += t[kPOR];
    radek += t[kPORTEXT];
    if (predtim) radek += *predtim;
    return radek;
}

void TExportStandardPP_FST::DokonciRadek(std::size_t zacatekPosledniho) {
    // The start position tells whether the element's own pieces added anything. With "1@A@" from
    // the owners and "5@7@" from the element, the row becomes "1@A@5@7"; if the element adds
    // nothing, the row is left unchanged.
    std::string& radek = kusy_->radek;
    // The last piece ends without its "@".
    if (radek.size() > zacatekPosledniho) radek.pop_back();
    Zapis(radek, true);
    ++zapsano_;
}

bool TExportStandardPP_FST::ShouldGoInside(TElement* e) {
    if (!e) return false;
    const fw::ClassInfo& c = e->classInfo();
    // The answer for a class depends on the class and on soubor_, which is fixed by the
    // constructor, so it can be kept. Deletion and phantom state belong to the single element and
    // are tested anew on each call.
    auto [trida, nova] = kusy_->dovnitr.try_emplace(&c, false);
    if (nova) trida->second = TridaDovnitr(c);
    if (!trida->second || JeSmazanaDvojce(e)) return false;
    auto* lesni = JakoTrida<TLesniPrvek>(e);
    return !(lesni && lesni->JeFantom());
}

// The walk goes down to the set whose members give the rows and no deeper: BZL enters TBezlesiMN
// but not TBezlesi, whereas CPB enters both to reach the parcel parts. Skipping a class on this
// path loses the rows below it. The unit itself is not entered; meeting it just leads to the
// header.
bool TExportStandardPP_FST::TridaDovnitr(const fw::ClassInfo& c) const {
    if (!c.inheritsFrom(TEntity::staticClass())) return false;
    if (soubor_ == SouborStandardu::LHC || c.inheritsFrom(TLesniCelek::staticClass())) return false;
    auto je = [&](const fw::ClassInfo& t) { return c.inheritsFrom(t); };
    if (je(TLHC::staticClass()) || je(TOddeleniMN::staticClass()) || je(TOddeleni::staticClass()) ||
        je(TDilecMN::staticClass()) || je(TDilec::staticClass()) || je(TPorostMN::staticClass()) ||
        je(TPorost::staticClass()))
        return true;
    switch (soubor_) {
        case SouborStandardu::PP:
            return je(TPorostniSkupinaMN::staticClass()) || je(TPorostniSkupina::staticClass()) ||
                   je(TEtazMN::staticClass()) || je(TEtaz::staticClass()) || je(TDrevinaMN::staticClass());
        case SouborStandardu::BZL: return je(TBezlesiMN::staticClass());
        case SouborStandardu::JP: return je(TJinyPozemekMN::staticClass());
        case SouborStandardu::OST: return je(TOstatniMN::staticClass());
        case SouborStandardu::CPP:
            return je(TPorostniSkupinaMN::staticClass()) || je(TPorostniSkupina::staticClass()) ||
                   je(TCastParcelyMN::staticClass());
        case SouborStandardu::CPB:
            return je(TBezlesiMN::staticClass()) || je(TBezlesi::staticClass()) || je(TCastParcelyMN::staticClass());
        case SouborStandardu::CPJ:
            return je(TJinyPozemekMN::staticClass()) || je(TJinyPozemek::staticClass()) ||
                   je(TCastParcelyMN::staticClass());
        case SouborStandardu::LHC: return false;
    }
    return false;
}

void TExportStandardPP_FST::Zpracuj(TElement* e) {
    // The unit gives the header, owners are kept for later, and the elements the file is about
    // give rows. Sets and phantom elements are passed over, as they have no values of their own to
    // write.
    if (!e) return;
    if (auto* celek = JakoTrida<TLesniCelek>(e)) {
        Hlavicka(*celek);
        return;
    }
    auto* prvek = JakoTrida<TLesniPrvek>(e);
    if (!prvek || JakoTrida<TLesniMnozina>(e) || prvek->JeFantom()) return;
    // Reached when the columns were not prepared through the header, for instance when the walk
    // starts below the unit. The unit is then looked for among the element's owners, because it
    // holds the column lists.
    if (!pripraveno_) {
        TLesniCelek* celek = celek_;
        if (!celek) celek = JakoTrida<TLesniCelek>(e->SelfOrOwnerOfClass(TLesniCelek::staticClass()));
        if (!celek) throw ChybaExportuStandardu("Exportér standardu nemá lesní celek se seznamem sloupců.");
        PripravSloupce(*celek);
    }
    auto& k = *kusy_;
    auto& t = k.text;
    const auto& v = vybrane_;
    const bool pp = soubor_ == SouborStandardu::PP;
    // A piece kept for the rows below the element.
    auto kus = [&](Kus kus, TElement& prvek) -> std::string& {
        std::string& out = t[kus];
        out.clear();
        k.sestav(prvek, kus, v, out);
        return out;
    };
    // A row of the element: the owners' pieces, `predtim`, then its own
    // pieces.
    auto radek = [&](TElement& prvek, std::initializer_list<Kus> vlastni, const std::string* predtim = nullptr) {
        std::string& r = ZacniRadek(predtim);
        // Marks where the element's own pieces begin, before any of them is appended; DokonciRadek
        // needs this position to drop the right "@".
        const std::size_t od = r.size();
        for (Kus kus : vlastni) k.sestav(prvek, kus, v, r);
        DokonciRadek(od);
    };
    if (JakoTrida<TOddeleni>(e)) {
        // Storing the pointer is enough here. If the next compartment comes before any row, it
        // replaces this one and no text is built for it.
        k.nepostavene[kODD] = e;
    } else if (JakoTrida<TDilec>(e)) {
        k.nepostavene[kDIL] = e;
    } else if (JakoTrida<TPorost>(e)) {
        k.nepostavene[kPOR] = e;
    } else if (JakoTrida<TPorostniSkupina>(e)) {
        // The inner call empties and fills the group's text, and the outer one appends the group's
        // description to the same string. Storeys and parcel parts can then take both as one
        // piece.
        if (pp || soubor_ == SouborStandardu::CPP) k.sestav(*e, kPSKTEXT, v, kus(kPSK, *e));
    } else if (auto* etaz = JakoTrida<TEtaz>(e)) {
        if (!pp) return;
        // Both calls come before the storey's columns are read and before the test for species
        // rows, so those see the sets as the calls leave them.
        if (TDrevinaMN* d = etaz->DrevinaMNKdyzJe()) d->OdstranNuloveZastoupeni();
        etaz->ZalesneniMN()->OdstranNuloveZastoupeni();
        t[kETAZ] = t[kPSK];
        k.sestav(*e, kETAZ, v, t[kETAZ]);
        // A storey without species still gets a row, so that its own values reach the file. A
        // blank species joins the storey's set while the row is built and is taken out afterwards,
        // also when building fails; left there, it would remain in the loaded data.
        if (!maRadky(etaz->DrevinaMNKdyzJe())) {
            TDrevinaMN* mn = etaz->DrevinaMN();
            auto* prazdna = new TDrevina;
            mn->AddElement(prazdna);
            try {
                radek(*prazdna, {kDR}, &t[kETAZ]);
            } catch (...) {
                mn->FreeElement(prazdna);
                throw;
            }
            mn->FreeElement(prazdna);
        }
    } else if (JakoTrida<TDrevina>(e)) {
        if (pp) radek(*e, {kDR}, &t[kETAZ]);
    } else if (JakoTrida<TBezlesi>(e)) {
        if (soubor_ == SouborStandardu::BZL) radek(*e, {kBZL});
        if (soubor_ == SouborStandardu::CPB) kus(kBZL, *e);
    } else if (JakoTrida<TJinyPozemek>(e)) {
        if (soubor_ == SouborStandardu::JP) radek(*e, {kJP, kJPX});
        if (soubor_ == SouborStandardu::CPJ) kus(kJP, *e);
    } else if (JakoTrida<TOstatni>(e)) {
        if (soubor_ == SouborStandardu::OST) radek(*e, {kOST});
    } else if (JakoTrida<TCastParcely>(e)) {
        // Parcel parts follow the text of their direct owner: the stand group in CPP, kBZL in CPB
        // and kJP in CPJ. In the other files the pointer stays null and no row is written.
        const std::string* predtim = soubor_ == SouborStandardu::CPP   ? &t[kPSK]
                                     : soubor_ == SouborStandardu::CPB ? &t[kBZL]
                                     : soubor_ == SouborStandardu::CPJ ? &t[kJP]
                                                                       : nullptr;
        if (predtim) radek(*e, {kCP}, predtim);
    }
}

void TExportStandardPP_FST::ProcessElement(TElement* e) {
    try {
        // EAbortWalk passes through unchanged, because it is the walk's own way to stop. Any other
        // exception is stored with its type and message, and EBreakInterpret ends the walk in its
        // place.
        Zpracuj(e);
    } catch (const fw::EAbortWalk&) {
        throw;
    } catch (...) {
        chyba_ = std::current_exception();
        throw EBreakInterpret();
    }
}

void TExportStandardPP_FST::DoExecute() {
    // The stored failure, buffered text and waiting elements of an earlier run are dropped. The
    // element pointers matter most: they could refer to elements that no longer exist.
    chyba_ = nullptr;
    kusy_->vystup.clear();
    kusy_->nepostavene.fill(nullptr);
    kusy_->doBloku = dynamic_cast<TTextFileDevice*>(GetDevice()) != nullptr;
    try {
        TRecursor::DoExecute();
    } catch (const fw::EAbortWalk&) {
        // An abort while chyba_ is set comes from a failure stored by ProcessElement and is
        // replaced by that failure below. One without it was raised elsewhere and goes on to the
        // caller.
        if (!chyba_) throw;
    }
    if (chyba_) {
        std::exception_ptr chyba = chyba_;
        chyba_ = nullptr;
        // The rows still waiting are discarded, so nothing more is written to the device after a
        // failure. Blocks passed on earlier have already gone out.
        kusy_->vystup.clear();
        std::rethrow_exception(chyba);
    }
    // Writes the last block, which as a rule has not reached the size at which Zapis passes it on.
    // Without this call the end of the file would be missing.
    Vyprazdni();
}

// --- TExportStandardCis_FST ----------------------------------------------------------------

TExportStandardCis_FST::TExportStandardCis_FST() = default;

// Creates the list on first use and adds it to this element. In an entry the name is the field in
// the table and the value is the heading written to the file, as DoExecute reads them.
TStringListElement* TExportStandardCis_FST::Sloupce() {
    if (TStringListElement* s = sloupce_.get()) return s;
    auto* s = new TStringListElement;
    s->SetName("Sloupce");
    AddElement(s);
    sloupce_ = s;
    return s;
}

// Nothing is walked for a code list: DoExecute reads the input table directly, and the two methods
// of the recursor stay without effect.
bool TExportStandardCis_FST::ShouldGoInside(TElement*) { return false; }

void TExportStandardCis_FST::ProcessElement(TElement*) {}

namespace {
// Takes the bare table name from the data source by cutting the extension and then the folders,
// with either kind of slash: "data\Majetky.dbf" gives "Majetky".
std::string jmenoTabulky(TDatabaseClass& tabulka) {
    std::string jmeno = tabulka.DataSource;
    if (const auto tecka = jmeno.rfind('.'); tecka != std::string::npos) jmeno.erase(tecka);
    if (const auto lomitko = jmeno.find_last_of("\\/"); lomitko != std::string::npos) jmeno.erase(0, lomitko + 1);
    return jmeno;
}
}  // namespace

// Writes the list's name, the number of columns, their headings, "@", the number of records and
// then the records. The table MAJETKY, known by its data source or its name, begins with "@" and
// "&" in place of the list's name and has no "@" line after the headings. Without an input table
// or a device nothing is written.
void TExportStandardCis_FST::DoExecute() {
    auto* tabulka = dynamic_cast<TDatabaseClass*>(GetInput());
    TDevice* device = GetDevice();
    if (!tabulka || !device) return;
    TStringListElement* sloupce = Sloupce();
    const bool majetky = velka(jmenoTabulky(*tabulka)) == "MAJETKY" || velka(tabulka->GetName()) == "MAJETKY";
    const bool lesObl = velka(bezMezer(JmenoCiselniku)) == "LES_OBL";
    std::vector<std::string> pole;
    std::vector<std::string> popisky;
    // Fields the table lacks are left out together with their headings, so `pole` and `popisky`
    // stay in step and the number of columns below counts what is really written.
    for (int i = 0; i < sloupce->GetCount(); ++i)
        if (tabulka->MaPole(sloupce->GetNameAt(i))) {
            pole.push_back(sloupce->GetNameAt(i));
            popisky.push_back(sloupce->GetValueAt(i));
        }
    std::string hlava = majetky ? "@\r\n&" : DoStandardu852(JmenoCiselniku);
    // A set KodLHC adds a leading LHC_KOD column with the same value in each row, hence the one
    // added to the count. With three fields found the header says 4.
    hlava += "\r\n" + std::to_string(pole.size() + (KodLHC.empty() ? 0 : 1)) + "\r\n";
    if (!KodLHC.empty()) hlava += "LHC_KOD\r\n";
    for (const std::string& p : popisky) hlava += bezOddelovacu(DoStandardu852(p)) + "\r\n";
    if (!majetky) hlava += "@\r\n";
    const int pocet = tabulka->GetCount();
    hlava += std::to_string(pocet);
    device->WriteLine(hlava);
    for (int r = 0; r < pocet; ++r) {
        TElement* zaznam = tabulka->GetItem(r);
        if (!zaznam) continue;
        std::string radek;
        if (!KodLHC.empty()) radek += bezOddelovacu(DoStandardu(KodLHC)) + "@";
        for (const std::string& p : pole) {
            std::string h = zaznam->GetPropertyValue(p);
            // The codes of LES_OBL lose their blanks here as they do in the stand's LES_OBL column
            // (F::BezMezer), so that a code in the data files can be found in this list.
            if (lesObl && velka(p) == "KOD") h = bezMezer(h);
            radek += bezOddelovacu(DoStandardu852(h)) + "@";
        }
        // Each field was followed by "@", so the final one is removed. The test guards the case
        // without any column, where the row is empty and pop_back would be undefined.
        if (!radek.empty()) radek.pop_back();
        device->WriteLine(radek);
    }
}

// Makes the exporter classes known to the framework. A further exporter needs its FP_DEFINE_CLASS
// entry above as well as a line here.
void registerExportyStandardu() {
    RegisterElementClass(TExportStandardPP_FST::staticClass());
    RegisterElementClass(TExportStandardLHC_FST::staticClass());
    RegisterElementClass(TExportStandardBZL_FST::staticClass());
    RegisterElementClass(TExportStandardJP_FST::staticClass());
    RegisterElementClass(TExportStandardOST_FST::staticClass());
    RegisterElementClass(TExportStandardCPP_FST::staticClass());
    RegisterElementClass(TExportStandardCPB_FST::staticClass());
    RegisterElementClass(TExportStandardCPJ_FST::staticClass());
    RegisterElementClass(TExportStandardCis_FST::staticClass());
}

}  // namespace forest
