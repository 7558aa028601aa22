/*
 * Reads an XML file into the forest plan tree and, given a data set, stores it one compartment at
 * a time. Zkontroluj loads the bytes, repairs bare ampersands and parses the whole text once with
 * an empty callback; projdi is the shared walk, and Stavitel turns the start tags it reports into
 * tree objects. The place in the tree lives in the unit's current objects, so parents must be
 * reported before their children. A compartment is stored when the next ODD arrives, so whoever
 * runs the loader must store the last one, as ImportujXml does.
 */
#include "programs/quellan/XmlImport.h"

#include <libxml/xmlreader.h>

#include <cctype>
#include <cmath>
#include <algorithm>
#include <climits>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/RutinyNacitani.h"
#include "framework/E_Class.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "programs/quellan/XmlProstredi.h"

namespace quellan {

using namespace forest;
using Atributy = std::vector<std::pair<std::string, std::string>>;

namespace {

// An entity or character reference starts at data[i] ("&").
bool zacinaEntitu(std::string_view data, std::size_t i) {
    // Tests the spelling, not whether the entity is defined: "&amp;", "&#65;" and "&#x41;" pass,
    // while "& ", "&#;" and "&abc" without a semicolon fail. An unknown but well-spelled "&abc;"
    // is left for the parser to judge.
    std::size_t j = i + 1;
    if (j < data.size() && data[j] == '#') {
        ++j;
        const bool hex = j < data.size() && (data[j] == 'x' || data[j] == 'X');
        if (hex) ++j;
        const std::size_t zacatek = j;
        while (j < data.size() && (hex ? std::isxdigit(static_cast<unsigned char>(data[j]))
                                       : std::isdigit(static_cast<unsigned char>(data[j]))))
            ++j;
        return j > zacatek && j < data.size() && data[j] == ';';
    }
    // Bytes from 0x80 up count as name characters, so multi-byte UTF-8 letters pass without
    // decoding; digits, "." and "-" may not come first.
    auto jmenny = [](unsigned char c, bool prvni) {
        return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80 || (!prvni && (std::isdigit(c) || c == '.' || c == '-'));
    };
    const std::size_t zacatek = j;
    while (j < data.size() && jmenny(static_cast<unsigned char>(data[j]), j == zacatek)) ++j;
    return j > zacatek && j < data.size() && data[j] == ';';
}

std::string nactiSoubor(const std::filesystem::path& soubor) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation before the
    // parser sees them.
    std::ifstream f(soubor, std::ios::binary);
    if (!f) throw XmlChyba("Soubor \"" + soubor.string() + "\" nelze otevřít.");
    std::ostringstream obsah;
    obsah << f.rdbuf();
    if (f.bad()) throw XmlChyba("Soubor \"" + soubor.string() + "\" nelze přečíst.");
    return std::move(obsah).str();
}

// Owns the libxml2 reader for one walk and frees it also when the callback throws. Copying is
// deleted because two owners would free the same reader twice. If creation fails the constructor
// throws, so the destructor never runs with a null reader.
struct Ctenar {
    xmlTextReaderPtr r;
    explicit Ctenar(const XmlVstup& vstup, const std::string& jmeno)
        : r(xmlReaderForMemory(vstup.data.data(), static_cast<int>(vstup.data.size()), jmeno.c_str(), nullptr,
                               XML_PARSE_NONET)) {
        if (!r) throw XmlChyba("Soubor \"" + jmeno + "\" nelze číst.");
    }
    ~Ctenar() { xmlFreeTextReader(r); }
    Ctenar(const Ctenar&) = delete;
    Ctenar& operator=(const Ctenar&) = delete;
};

// Line and column are added only when positive, so a fault without a position still reads as a
// sentence.
[[noreturn]] void odmitni(const std::string& soubor, const Chyba& chyba) {
    std::string text = "Soubor \"" + soubor + "\" není v pořádku";
    if (chyba.radek > 0) text += ", řádek " + std::to_string(chyba.radek);
    if (chyba.sloupec > 0) text += ", sloupec " + std::to_string(chyba.sloupec);
    throw XmlChyba(text + ": " + (chyba.zprava.empty() ? std::string("chybný zápis XML") : chyba.zprava));
}

// Walks every node; `naElement` gets each start tag's name and attributes.
// Raises XmlChyba at the first fault.
template <class F>
void projdi(const XmlVstup& vstup, const std::string& soubor, F&& naElement) {
    // libxml2 takes the length as an int; without this test the cast in Ctenar would distort a
    // larger size.
    if (vstup.data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw XmlChyba("Soubor \"" + soubor + "\" je příliš velký.");
    xmlInitParser();
    Chyba chyba;
    // Declared before the reader and so destroyed after it: the reader is freed while this object
    // still exists.
    ProstrediParseru prostredi(chyba);
    Ctenar c(vstup, soubor);
    int stav;
    Atributy atributy;
    // A recorded fault ends the walk even if the reader still returns 1; 0 is the normal end, a
    // negative value a failure. Callbacks have already run for the elements before a fault, so a
    // caller that changes data needs a walk without effects first.
    while ((stav = xmlTextReaderRead(c.r)) == 1 && !chyba.je) {
        if (xmlTextReaderNodeType(c.r) != XML_READER_TYPE_ELEMENT) continue;
        // Copied now, because the attribute loop below moves the reader away from the element.
        const std::string jmeno = reinterpret_cast<const char*>(xmlTextReaderConstName(c.r));
        atributy.clear();
        for (int a = xmlTextReaderMoveToFirstAttribute(c.r); a == 1; a = xmlTextReaderMoveToNextAttribute(c.r)) {
            const xmlChar* hodnota = xmlTextReaderConstValue(c.r);
            atributy.emplace_back(reinterpret_cast<const char*>(xmlTextReaderConstName(c.r)),
                                  hodnota ? reinterpret_cast<const char*>(hodnota) : "");
        }
        // The attribute loop leaves the reader on the last attribute; this puts it back on the
        // element before the callback and the next read.
        xmlTextReaderMoveToElement(c.r);
        naElement(jmeno, atributy, xmlTextReaderByteConsumed(c.r));
    }
    if (stav < 0 || chyba.je) odmitni(soubor, chyba);
}

// Names compare without regard to ASCII case, so asking for "Por" also finds "POR"; the first
// match wins. A missing attribute and an empty one both give an empty text, so a caller that must
// tell them apart needs maAtribut.
std::string hodnota(const Atributy& atributy, std::string_view jmeno) {
    for (const auto& [n, v] : atributy)
        if (platform::text::equalAsciiNoCase(n, jmeno)) return v;
    return {};
}

bool maAtribut(const Atributy& atributy, std::string_view jmeno) {
    for (const auto& a : atributy)
        if (platform::text::equalAsciiNoCase(a.first, jmeno)) return true;
    return false;
}

// A new member of the set, named, made current and given its attributes.
template <class Mnozina>
TElement* pridej(Mnozina* mnozina, const std::string& jmeno, const Atributy& atributy) {
    mnozina->NovyPrvekVzdy(jmeno);
    TElement* prvek = mnozina->AktualniPrvek();
    if (prvek) NastavVlastnostiZAtributu(prvek, atributy);
    return prvek;
}

}  // namespace

XmlVstup Zkontroluj(const std::filesystem::path& soubor) {
    XmlVstup vstup;
    const std::string surovy = nactiSoubor(soubor);
    vstup.data.reserve(surovy.size());
    // Lines are counted in the raw text; a replacement adds no line break, so the parser's line
    // numbers agree with those in the warnings.
    int radek = 1;
    for (std::size_t i = 0; i < surovy.size(); ++i) {
        const char z = surovy[i];
        if (z == '\n') ++radek;
        // "A & B" becomes "A &amp; B", which the parser decodes back to "A & B"; a reference
        // already written as "&amp;" is copied unchanged and not escaped twice.
        if (z == '&' && !zacinaEntitu(surovy, i)) {
            vstup.data += "&amp;";
            vstup.varovani.push_back("Soubor \"" + soubor.filename().string() + "\", řádek " + std::to_string(radek) +
                                     ": znak \"&\" nezačíná entitu, načten jako \"&\".");
            continue;
        }
        vstup.data += z;
    }
    // The callback does nothing: this walk is made for the exceptions it raises.
    projdi(vstup, soubor.string(), [](const std::string&, const Atributy&, long) {});
    return vstup;
}

// --- The builders ------------------------------------------------------------------------

void DopoctiZTabulek(TDrevina& d) {
    // The three values are assigned one after another, so an exception midway keeps those already
    // set.
    try {
        TEtaz* etaz = d.OwnerEtaz();
        // Stocking counts in tenths and the row's share in percent: a table value of 30 with ZAKM
        // 8 and ZAST 50 gives 30 * 0.8 * 0.5 = 12. A row without a storey has stocking 0 and so
        // basal area 0.
        const double zakm = etaz ? etaz->ZAKM : 0;
        d.POCET_KMENU = POCET_KMENUVypocteny(d);
        // Halves go to the even number (the default rounding mode).
        d.VYCETNI_ZAKLADNA =
            static_cast<std::int32_t>(std::nearbyint(VYCETNI_ZAKLADNATabul(d) * (zakm / 10.0) * (d.ZAST / 100.0)));
        d.ZasTabHa = d.VypoctenaTabulkovaZasoba();
    } catch (const std::exception&) {
        ChybovaZprava("U dreviny \"" + d.CeleOznaceni() +
                      "\" nemohu dopočítat tab. zásobu, poč.kmenů a kruhovou základnu.");
    }
}

namespace {

// Borrows the unit and the data set, which must outlive it. It keeps no stack of open elements and
// is not told of end tags.
class Stavitel {
public:
    // Without a data set nothing is stored.
    Stavitel(TLesniCelek& celek, TOvr98* modul) : celek_(celek), modul_(modul) {}

    // Element names must match exactly, including case, unlike attribute names.
    void element(const std::string& jmeno, const Atributy& a) {
        TLHC* lhc = celek_.GetLHC();
        if (jmeno == "LHC") {
            NastavVlastnostiZAtributu(lhc, a);
            // Set after the attributes, so the file cannot override it.
            lhc->RId = 1;
            if (modul_) UlozLHC_DB98(*lhc, *modul_);
        } else if (jmeno == "ODD") {
            // Must come before the new compartment is added: ulozOddeleni ends by freeing the
            // whole set and would take the new one with it.
            ulozOddeleni();
            pridej(lhc->OddeleniMN(), hodnota(a, "ODD"), a);
        } else if (jmeno == "DIL") {
            pridej(lhc->AktualniOddeleniVzdy()->DilecMN(), hodnota(a, "DIL"), a);
        } else if (jmeno == "POR") {
            pridej(lhc->AktualniDilecVzdy()->PorostMN(), hodnota(a, "Por"), a);
        } else if (jmeno == "KAT") {
            pridej(lhc->AktualniPorostVzdy()->Kategorie1MN(), hodnota(a, "KATEGORIE"), a);
        } else if (jmeno == "PSK") {
            pridej(lhc->AktualniPorostVzdy()->PorostniSkupinaMN(), hodnota(a, "PSK"), a);
        } else if (jmeno == "ETZ") {
            pridej(lhc->AktualniPorostniSkupinaVzdy()->EtazMN(), hodnota(a, "ETAZ"), a);
        } else if (jmeno == "DRV") {
            // The table values need this row's ZAST and its storey's ZAKM, so they are computed
            // after pridej has set the attributes.
            if (auto* d = dynamic_cast<TDrevina*>(pridej(lhc->AktualniEtazVzdy()->DrevinaMN(), hodnota(a, "DR_ZKR"), a)))
                DopoctiZTabulek(*d);
        } else if (jmeno == "POS") {
            pridej(lhc->AktualniDrevinaVzdy()->PoskozeniMN(), hodnota(a, "DR_ZKR"), a);
        } else if (jmeno == "ZAL") {
            TEtaz* etaz = lhc->AktualniEtazVzdy();
            if (auto* z = dynamic_cast<TZalesneni*>(pridej(etaz->ZalesneniMN(), hodnota(a, "DR_ZAL"), a))) {
                // A value below 0.0001 counts as not given and is derived from the storey by
                // share: 0.50 with ZAL_DR_P 40 gives 0.20.
                if (z->ZAL_P < 0.0001) z->ZAL_P = etaz->ZAL_P_KEV() * z->ZAL_DR_P / 100.0;
                // The storey's value replaces whatever the row's own attributes set.
                z->ZAL_DRUH = etaz->ZAL_DRUH;
            }
        } else if (jmeno == "BZL") {
            pridej(lhc->AktualniPorostVzdy()->BezlesiMN(), hodnota(a, "BZL"), a);
        } else if (jmeno == "JP") {
            pridej(lhc->AktualniPorostVzdy()->JinyPozemekMN(), hodnota(a, "JP"), a);
        } else if (jmeno == "OP") {
            // OST names the row whenever that attribute is present, even if empty.
            pridej(lhc->AktualniPorostVzdy()->OstatniMN(), hodnota(a, maAtribut(a, "OST") ? "OST" : "OP"), a);
        }
        // Every other element (map geometry, code lists, HS, OU1 …) builds nothing.
    }

    // Stores the compartment read so far and releases it.
    void ulozOddeleni() {
        // Before the first compartment the set is empty and nothing happens. A refused store
        // throws before FreeAll; compartments stored earlier stay in the data set, as nothing here
        // takes them back.
        TOddeleniMN* mn = celek_.GetLHC()->OddeleniMN();
        if (mn->MemberCount() == 0) return;
        if (TOddeleni* odd = mn->Oddeleni(); odd && modul_ && !UlozOddeleni_DB98(*odd, *modul_, true))
            throw XmlChyba("Oddělení " + odd->GetName() + " nelze uložit, načítání je ukončeno.");
        mn->FreeAll();
    }

private:
    TLesniCelek& celek_;
    TOvr98* modul_;
};

}  // namespace

void PostavStrom(const XmlVstup& vstup, const std::string& soubor, TLesniCelek& celek) {
    // With no data set the builder skips its stores; the last compartment stays in the unit for
    // the caller.
    Stavitel stavitel(celek, nullptr);
    projdi(vstup, soubor, [&](const std::string& jmeno, const Atributy& a, long) { stavitel.element(jmeno, a); });
}

void TLHC_XMLLoader::DoExecute() {
    TTool::DoExecute();
    if (!Celek || !Modul) throw XmlChyba("Import XML nemá lesní celek nebo cílová data.");
    const std::filesystem::path soubor = platform::fs::toNative(FileName);
    // Reset first, so a refused file leaves the size at 0.
    velikost_ = 0;
    XmlVstup vstup = Zkontroluj(soubor);
    varovani_ = vstup.varovani;
    for (const std::string& v : varovani_) ChybovaZprava(v);
    velikost_ = static_cast<std::int64_t>(std::filesystem::file_size(soubor));

    const std::string nazev = soubor.filename().string();
    const auto celkem = static_cast<std::int32_t>(std::min<std::int64_t>(velikost_, INT32_MAX));
    BeginProgress("Načítání modelu ze souboru " + nazev, 0, celkem);
    Stavitel stavitel(*Celek, Modul);
    long hlaseno = 0;
    try {
        projdi(vstup, soubor.string(), [&](const std::string& jmeno, const Atributy& a, long pozice) {
            stavitel.element(jmeno, a);
            // The reader advances by whole buffers: report each new one.
            if (pozice >= hlaseno + 4096) {
                hlaseno = pozice;
                // Positions refer to the repaired text, four bytes longer for each replaced "&",
                // so they can pass the file size and are held to the total.
                ReportProgress(static_cast<std::int32_t>(std::min<long>(pozice, celkem)));
                ReportProgressText(std::to_string(pozice) + " bytů z celkových " + std::to_string(velikost_));
            }
        });
    } catch (...) {
        // Closes the progress before passing the exception on; the call after the block is not
        // reached in that case.
        EndProgress();
        throw;
    }
    EndProgress();
}

void NactiNazvyKatastru(TCiselVamir& kontejner, const std::filesystem::path& ciselnik) {
    TKodPopisMN* katastry = kontejner.KatastryMN();
    // With no rows to name, the table is not opened at all.
    if (!katastry || katastry->MemberCount() == 0) return;
    const std::filesystem::path slozka = ciselnik.empty() ? platform::fs::programDir() / "ciselnik" : ciselnik;
    platform::db::Table tabulka(slozka.string(), "KatasCel.DB");
    tabulka.open();
    for (int i = 0; i < katastry->MemberCount(); ++i) {
        auto* k = dynamic_cast<TKodPopis*>(katastry->Member(i));
        if (!k) continue;
        // A code that is not a number gives no key and ends with the same text as an unknown one.
        // findKey has to succeed before field is read, since it selects the row.
        const auto kod = platform::text::textToInt(platform::text::trim(k->Kod));
        k->Popis = kod && tabulka.findKey({platform::db::Value(static_cast<long long>(*kod))})
                       ? platform::text::trimRight(tabulka.field("POPIS").asString())
                       : "Není v seznamu.";
    }
    tabulka.close();
}

bool ImportujXml(TLesniCelek& celek, TOvr98& modul, const std::filesystem::path& soubor,
                 const std::function<bool()>& vyprazdni, const std::filesystem::path& ciselnik) {
    // Called for its exceptions, before FreeAll, so a refused file leaves the unit as it was. The
    // loader checks again because it needs the repaired text.
    Zkontroluj(soubor);
    TLHC* lhc = celek.GetLHC();
    lhc->OddeleniMN()->FreeAll();
    if (vyprazdni && !vyprazdni()) return false;
    TLHC_XMLLoader nacitac;
    nacitac.Celek = &celek;
    nacitac.Modul = &modul;
    nacitac.FileName = soubor.string();
    nacitac.Execute();
    // The last compartment had no following ODD to trigger its store, so it is still in the tree
    // here.
    if (TOddeleni* odd = lhc->OddeleniMN()->Oddeleni(); odd && !UlozOddeleni_DB98(*odd, modul, true))
        throw XmlChyba("Oddělení " + odd->GetName() + " nelze uložit.");
    TCiselVamir* kontejner = celek.CiselVamir();
    // Names come before the write below; otherwise the data set would receive the old
    // descriptions.
    NactiNazvyKatastru(*kontejner, ciselnik);
    UlozCiselniky_DB98(*kontejner, modul);
    return true;
}

FP_DEFINE_CLASS(TLHC_XMLLoader,
    fw::ro<&Self::GetXMLSize>("XMLSize").notStored(),
    fw::wo<&Self::SetAreaEntity>("AreaEntity").notStored())

void registerXmlImport() { RegisterElementClass(TLHC_XMLLoader::staticClass()); }

}  // namespace quellan
