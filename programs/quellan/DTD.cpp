/*
 * Parses a DTD with libxml2 into a plain list of declarations and answers from it what children
 * and attributes an element has. Open checks the file, takes the parse from the cache of
 * nacteneSoubory or has rozeber make a new one, and Read then searches that list. The parse is
 * constant and held by shared pointers, so several readers and the cache can use the same one.
 * Open has to succeed before Read, which throws otherwise.
 */
#include "programs/quellan/DTD.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <fstream>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/fs/fs.h"
#include "programs/quellan/XmlProstredi.h"
#include "platform/ui/ui.h"

namespace quellan {

// One declaration of the file, in file order.
struct Deklarace {
    bool element = false;     // else an attribute declaration
    std::string jmeno;        // the element declared, or the element of the attribute
    std::string atribut;      // the attribute's name
    // Such an element stays in the list, so that Read can tell it from one that is not declared at
    // all.
    bool chybny = false;      // an element whose content the writer cannot follow
    std::vector<std::string> deti;
};

// The indexes in prvni point into deklarace, so the order of the list must not change after it is
// built.
struct NactenaDTD {
    std::vector<Deklarace> deklarace;
    // Upper-cased element name -> index of its first declaration.
    std::unordered_map<std::string, std::size_t> prvni;
};

namespace {

// Only a to z are changed. The bytes of accented UTF-8 letters stay as they are, so names
// differing in the case of such a letter do not match.
std::string velkaAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

// libxml2 splits a qualified name at the colon; joining the halves gives back the name as the DTD
// has it.
std::string plneJmeno(const xmlChar* prefix, const xmlChar* jmeno) {
    return prefix ? text(prefix) + ":" + text(jmeno) : text(jmeno);
}

std::string znacka(xmlElementContentOccur o) {
    switch (o) {
    case XML_ELEMENT_CONTENT_OPT: return "?";
    case XML_ELEMENT_CONTENT_MULT: return "*";
    case XML_ELEMENT_CONTENT_PLUS: return "+";
    default: return {};
    }
}

// The mark is part of the child's text: ODD that may repeat or be absent gives "ODD*", ODD exactly
// once gives "ODD".
std::string dite(const xmlElementContent* c) { return plneJmeno(c->prefix, c->name) + znacka(c->ocur); }

// The children of a flat sequence; nothing when the content is a choice, a
// nested or repeated group.  The parser keeps "(A, B, C)" as a chain
// SEQ(A, SEQ(B, C)); a group closing the sequence without a mark of its own,
// "(A, (B, C))", has the same chain and the same meaning and is taken as flat.
std::optional<std::vector<std::string>> plochaPosloupnost(const xmlElementContent* c) {
    std::vector<std::string> deti;
    if (!c) return deti;
    if (c->type == XML_ELEMENT_CONTENT_SEQ && c->ocur != XML_ELEMENT_CONTENT_ONCE) return std::nullopt;
    // For "(A, B*, C)" the first pass takes A and moves to SEQ(B*, C), the second takes "B*" and
    // moves to C. C is no sequence, so the loop ends and C is added below. A single "(A)" skips
    // the loop.
    while (c->type == XML_ELEMENT_CONTENT_SEQ) {
        // The left member must be an element: "((A, B), C)" has a group there and is refused.
        if (c->ocur != XML_ELEMENT_CONTENT_ONCE || !c->c1 || !c->c2 || c->c1->type != XML_ELEMENT_CONTENT_ELEMENT)
            return std::nullopt;
        deti.push_back(dite(c->c1));
        c = c->c2;
    }
    // What closes the chain may still be a choice, as in "(A, (B | C))" or a plain "(A | B)"; both
    // are refused here.
    if (c->type != XML_ELEMENT_CONTENT_ELEMENT) return std::nullopt;
    deti.push_back(dite(c));
    return deti;
}

Deklarace deklaraceElementu(const xmlElement* e) {
    Deklarace d;
    d.element = true;
    d.jmeno = plneJmeno(e->prefix, e->name);
    switch (e->etype) {
    // No children and no fault: Read gives an empty child list without a message.
    case XML_ELEMENT_TYPE_EMPTY:
        break;
    case XML_ELEMENT_TYPE_MIXED:
        // (#PCDATA) alone has no children; with names it is a choice.
        d.chybny = e->content && e->content->type != XML_ELEMENT_CONTENT_PCDATA;
        break;
    case XML_ELEMENT_TYPE_ELEMENT:
        if (auto deti = plochaPosloupnost(e->content))
            d.deti = std::move(*deti);
        else
            d.chybny = true;
        break;
    default:  // ANY, undefined
        d.chybny = true;
        break;
    }
    return d;
}


// The declarations of the DTD text, or the parser's first error.
std::shared_ptr<const NactenaDTD> rozeber(const std::string& obsah, Chyba& chyba) {
    xmlInitParser();
    ProstrediParseru prostredi(chyba);
    // The size fits an int because Open refuses files above LimitVelikostiDTD first.
    xmlParserInputBufferPtr vstup =
        xmlParserInputBufferCreateMem(obsah.data(), static_cast<int>(obsah.size()), XML_CHAR_ENCODING_NONE);
    if (!vstup) {
        chyba = {true, 0, 0, "nedostatek paměti"};
        return nullptr;
    }
    xmlDtdPtr dtd = xmlIOParseDTD(nullptr, vstup, XML_CHAR_ENCODING_NONE);  // frees `vstup`
    if (!dtd) {
        // An error already collected from the parser says more and is kept; this text serves when
        // there is none.
        if (!chyba.je) chyba = {true, 0, 0, "DTD nelze přečíst"};
        return nullptr;
    }
    auto vysledek = std::make_shared<NactenaDTD>();
    // The children of the DTD node come in file order, which Read relies on for the attributes.
    // Entities, comments and other nodes are passed over.
    for (xmlNodePtr n = dtd->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_DECL) {
            vysledek->deklarace.push_back(deklaraceElementu(reinterpret_cast<const xmlElement*>(n)));
            // emplace leaves an existing key alone, and so the first of two declarations equal but
            // for case stays in the index.
            vysledek->prvni.emplace(velkaAscii(vysledek->deklarace.back().jmeno), vysledek->deklarace.size() - 1);
        } else if (n->type == XML_ATTRIBUTE_DECL) {
            const auto* a = reinterpret_cast<const xmlAttribute*>(n);
            Deklarace d;
            d.jmeno = text(a->elem);
            d.atribut = plneJmeno(a->prefix, a->name);
            vysledek->deklarace.push_back(std::move(d));
        }
    }
    // The names were copied into strings, so nothing in the result points into the tree.
    xmlFreeDtd(dtd);
    return vysledek;
}

// --- Parsed files ----------------------------------------------------------------------

struct ZaznamSouboru {
    // Size and time of the file as they were just before it was read; a difference in either makes
    // Open parse again.
    std::uintmax_t velikost = 0;
    std::filesystem::file_time_type cas;
    std::shared_ptr<const NactenaDTD> dtd;
};

std::map<std::string, ZaznamSouboru>& nacteneSoubory() {
    static std::map<std::string, ZaznamSouboru> soubory;
    return soubory;
}

}  // namespace

TDTDelement::TDTDelement() = default;
TDTDelement::~TDTDelement() = default;

bool TDTDelement::Open(const std::string& soubor) {
    soubor_ = soubor;
    // Dropped first, so that a failure at any later step leaves the reader unopened rather than
    // bound to the previous file.
    dtd_.reset();
    const auto neexistuje = [&] {
        platform::ui::message("Soubor " + soubor + " neexistuje !");
        return false;
    };
    std::filesystem::path cesta;
    try {
        cesta = platform::fs::toNative(soubor);
    } catch (const std::exception&) {
        return neexistuje();
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cesta, ec)) return neexistuje();
    const std::uintmax_t velikost = std::filesystem::file_size(cesta, ec);
    if (ec) return neexistuje();
    const auto cas = std::filesystem::last_write_time(cesta, ec);
    if (ec) return neexistuje();
    if (velikost > LimitVelikostiDTD) {
        platform::ui::message("Soubor " + soubor + " je jako DTD příliš velký (" + std::to_string(velikost) +
                              " bajtů, nejvýše " + std::to_string(LimitVelikostiDTD) + ").");
        return false;
    }

    // A path not seen before gets an empty record here; its null dtd means there is no parse to
    // reuse. The map keeps the reference valid until the record is erased.
    ZaznamSouboru& zaznam = nacteneSoubory()[cesta.string()];
    if (zaznam.dtd && zaznam.velikost == velikost && zaznam.cas == cas) {
        dtd_ = zaznam.dtd;
        return true;
    }
    std::ifstream in(cesta, std::ios::binary);
    if (!in) return neexistuje();
    std::string obsah(static_cast<std::size_t>(velikost), '\0');
    in.read(obsah.data(), static_cast<std::streamsize>(obsah.size()));
    // If the file became shorter after its size was taken, only the bytes really read go to the
    // parser.
    obsah.resize(static_cast<std::size_t>(in.gcount()));

    Chyba chyba;
    auto dtd = rozeber(obsah, chyba);
    if (!dtd) {
        // The record goes with any parse of the file's earlier content. The reference zaznam is no
        // longer valid from here on.
        nacteneSoubory().erase(cesta.string());
        platform::ui::message("Chyba v DTD " + soubor + (chyba.radek > 0 ? " na řádku " + std::to_string(chyba.radek) : "") +
                              ": " + chyba.zprava);
        return false;
    }
    // The size and time come from before the reading, so a file changed meanwhile differs from its
    // record at the next Open.
    zaznam = {velikost, cas, dtd};
    dtd_ = std::move(dtd);
    return true;
}

void TDTDelement::Read(const std::string& jmeno) {
    Children.clear();
    Attributes.clear();
    if (!dtd_) throw DtdChyba("DTD " + soubor_ + " není otevřena, element " + jmeno + " nelze přečíst.");
    const auto& deklarace = dtd_->deklarace;
    const auto nalezeny = dtd_->prvni.find(velkaAscii(jmeno));
    if (nalezeny == dtd_->prvni.end()) {
        platform::ui::message("Nenalezen element " + jmeno);
        return;
    }
    const Deklarace& element = deklarace[nalezeny->second];
    if (element.chybny) {
        platform::ui::message("Chybný element " + jmeno);
        return;
    }
    Children = element.deti;
    const std::string klic = velkaAscii(element.jmeno);
    // With ODD declared, then attribute a of ODD, element DIL, attribute b of ODD and attribute c
    // of DIL, ODD gets a and b: elements in between are skipped and c ends the search. Attributes
    // declared before the element are not found.
    for (std::size_t i = nalezeny->second + 1; i < deklarace.size(); ++i) {
        if (deklarace[i].element) continue;
        if (velkaAscii(deklarace[i].jmeno) != klic) break;
        Attributes.push_back(deklarace[i].atribut);
    }
}

// Readers already open keep their parse through their own pointer; the next Open of a file parses
// it again.
void ZapomenNacteneDTD() { nacteneSoubory().clear(); }

}  // namespace quellan
