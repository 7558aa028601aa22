/*
 * Writes the data of one forest unit as an XML document whose shape is dictated by a DTD.
 * ExportujDoXml copies the DTD of the chosen variant beside the output and lets ExportLHC_XML walk
 * it recursively: Next supplies the object behind a child's name, Hodnota the text of an
 * attribute. Next moves cursors through the plan tree, loading departments one after another, or
 * walks the map layers; some geometry it writes itself and then answers null. ZapisovacXml passes
 * the text through libxml2 to a temporary file, which gets its final name only after the document
 * was completed and closed without an error.
 */
#include "programs/quellan/XmlExport.h"

#include <libxml/xmlwriter.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "forest/base/LesCisVam.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/RutinyNacitani.h"
#include "framework/E_props.h"
#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/quellan/DTD.h"
#include "programs/quellan/T_VostSel.h"
#include "programs/quellan/T_Vosthie.h"
#include "programs/quellan/XmlPriprava.h"
#include "programs/quellan/e_LHCModel.h"

namespace quellan {

using namespace forest;

// Numerika leaves the switch for the last return, which also covers a value outside the
// enumeration, so there is a name in every case.
const char* DtdVarianty(VariantaXml varianta) {
    switch (varianta) {
    case VariantaXml::Mapa:
        return "Xml_Exp.dtd";
    case VariantaXml::MapaOstatniPozemky:
        return "Xml_Exp_SOST.dtd";
    case VariantaXml::Numerika:
        break;
    }
    return "XmlExpNU.dtd";
}

MapaExportu::~MapaExportu() = default;

// The group is read back from the searcher: when it is empty the answer is null, so a request
// without a group does not get a node of some higher level.
TElement* MapaZHierarchie::Uzel(const std::string& lhc, const std::string& oddeleni, const std::string& dilec,
                                const std::string& porost, const std::string& skupina) {
    TElement* hierarchie = DataMember("HIERARCHY");
    if (!hierarchie) return nullptr;
    TVostHier hledani;
    hledani.SetInput(hierarchie);
    hledani.SetLHC(lhc);
    hledani.SetOdd(oddeleni);
    hledani.SetDil(dilec);
    hledani.SetPor(porost);
    hledani.SetPSK(skupina);
    return hledani.GetPSK().empty() ? nullptr : hledani.Deepest();
}

TEntity* MapaZHierarchie::Vrstvy() { return ObjectModelEntity("LAYERS"); }

namespace {

// Only the pointer type changes. libxml2 takes its text as UTF-8, so that is what callers must
// pass, and the string has to live until the call returns.
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const xmlChar* X(const std::string& s) { return X(s.c_str()); }

std::string Velka(std::string_view s) {
    std::string out(s);
    // The step through unsigned char is needed because toupper is undefined for negative values,
    // which the bytes of accented letters can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Removes blanks only, other white space stays: "10 a" becomes "10a".
std::string BezMezer(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out.push_back(c);
    return out;
}

// The search goes on behind the inserted text, so a replacement that contains the sought text is
// not replaced again. The sought text must not be empty, or the loop would not end.
void Nahrad(std::string& s, std::string_view co, std::string_view cim) {
    for (std::size_t i = s.find(co); i != std::string::npos; i = s.find(co, i + cim.size())) s.replace(i, co.size(), cim);
}

// A number of a property text ("12,5" or "12.5"); 0 when it is none.
double Cislo(std::string text) {
    Nahrad(text, ",", ".");
    text = platform::text::trim(text);
    try {
        std::size_t konec = 0;
        // stod stops at the first character that does not belong to the number, so "12,5 m" gives
        // 12.5. Text without a number, or one out of range, throws and ends as 0.
        const double d = std::stod(text, &konec);
        return konec ? d : 0.0;
    } catch (const std::exception&) {
        return 0.0;
    }
}

std::string Format(const char* vzor, double d) {
    char buf[64];
    // snprintf follows the locale and may print a decimal comma, which is turned into a point
    // below. A text longer than 63 characters is cut.
    std::snprintf(buf, sizeof buf, vzor, d);
    std::string s = buf;
    Nahrad(s, ",", ".");
    return s;
}

// An angle in radians as the positive remainder of a turn, two decimals.
std::string TextUhlu(double a) {
    constexpr double kPlnyUhel = 2 * 3.14159265358979323846;
    double d = std::fmod(std::fabs(a), kPlnyUhel);
    // A negative angle is counted back from the full turn: -1.57 gives 6.283 - 1.57, written as
    // "4.71".
    if (a < 0) d = kPlnyUhel - d;
    return Format("%.2f", d);
}

// The output file: libxml2's line ends become CR LF on their way out.
class VystupCRLF {
public:
    // Opened in binary mode so that the line ends made in Zapis reach the file unchanged.
    explicit VystupCRLF(const std::filesystem::path& cesta) : f_(std::fopen(cesta.c_str(), "wb")) {
        if (!f_) throw std::runtime_error("Nelze vytvořit soubor \"" + cesta.string() + "\"");
    }
    // Closes the file when an exception kept Zavri from being called; after Zavri the pointer is
    // null and nothing is closed twice.
    ~VystupCRLF() {
        if (f_) std::fclose(f_);
    }
    VystupCRLF(const VystupCRLF&) = delete;
    VystupCRLF& operator=(const VystupCRLF&) = delete;

    // The write callback of libxml2. It must answer the number of bytes it was given, not the
    // number written: "a\nb" puts four bytes in the file and answers 3.
    static int Zapis(void* kontext, const char* data, int delka) {
        auto* v = static_cast<VystupCRLF*>(kontext);
        v->buf_.clear();
        for (int i = 0; i < delka; ++i) {
            if (data[i] == '\n') v->buf_.push_back('\r');
            v->buf_.push_back(data[i]);
        }
        if (std::fwrite(v->buf_.data(), 1, v->buf_.size(), v->f_) != v->buf_.size()) {
            // Remembered so that Zavri reports the failure even if no later call of libxml2 does.
            v->chyba_ = true;
            return -1;
        }
        return delka;
    }
    // Closes the file; false when anything failed to be written.
    bool Zavri() {
        const bool ok = !chyba_ && std::fflush(f_) == 0;
        // The file is closed even when the flush failed, and a failure of the closing counts too,
        // since the last data may be refused only then.
        const bool zavren = std::fclose(f_) == 0;
        f_ = nullptr;
        return ok && zavren;
    }

private:
    std::FILE* f_;
    std::string buf_;
    bool chyba_ = false;
};

// Text lines in Windows-1250 with CR LF (the log of missing properties).
class TextovySoubor {
public:
    void Otevri(const std::filesystem::path& cesta) {
        // An older log is cut to nothing; binary mode keeps the CR LF of Radek as written.
        f_.open(cesta, std::ios::binary | std::ios::trunc);
        if (!f_) throw std::runtime_error("Nelze vytvořit soubor \"" + cesta.string() + "\"");
    }
    bool Otevren() const { return f_.is_open(); }
    void Radek(const std::string& text) {
        f_ << platform::text::toCodePage(text, platform::text::CodePage::Cp1250, platform::text::Unmapped::C1Control)
           << "\r\n";
    }
    void Zavri() {
        if (f_.is_open()) f_.close();
    }

private:
    std::ofstream f_;
};

}  // namespace

// The writer over libxml2: Windows-1250, two blanks per depth.
class ZapisovacXml {
public:
    explicit ZapisovacXml(const std::filesystem::path& cesta) : vystup_(cesta) {
        // The encoder is set by the document's start (it names the encoding).
        xmlOutputBufferPtr buf = xmlOutputBufferCreateIO(&VystupCRLF::Zapis, nullptr, &vystup_, nullptr);
        if (!buf) throw std::runtime_error("Nelze vytvořit výstup XML");
        // On success the writer owns the buffer and frees it with itself. The buffer got no close
        // callback, because vystup_ closes the file.
        w_ = xmlNewTextWriter(buf);
        if (!w_) throw std::runtime_error("Nelze vytvořit výstup XML");
        xmlTextWriterSetIndent(w_, 1);
        xmlTextWriterSetIndentString(w_, X("  "));
    }
    ~ZapisovacXml() {
        if (w_) xmlFreeTextWriter(w_);
    }
    ZapisovacXml(const ZapisovacXml&) = delete;
    ZapisovacXml& operator=(const ZapisovacXml&) = delete;

    // The declaration, the ISLH instruction and the DOCTYPE on one line each.
    void Hlavicka(const std::string& instrukce, const std::string& dtd) {
        Over(xmlTextWriterStartDocument(w_, "1.0", "Windows-1250", nullptr));
        Over(xmlTextWriterWritePI(w_, X("ISLH"), X(instrukce)));
        // libxml2 would break the DOCTYPE before SYSTEM while indenting.
        xmlTextWriterSetIndent(w_, 0);
        Over(xmlTextWriterWriteDTD(w_, X("DATAISLH"), nullptr, X(dtd), nullptr));
        // With indenting off nothing ends the DOCTYPE line, so its line end is written by hand.
        Over(xmlTextWriterWriteRaw(w_, X("\n")));
        xmlTextWriterSetIndent(w_, 1);
    }
    void Zacni(const std::string& jmeno) {
        Over(xmlTextWriterStartElement(w_, X(jmeno)));
        // Counted after the call, so an element that could not be started does not enter the
        // depth.
        ++hloubka_;
    }
    // Allowed only between Zacni and the first content of the element; libxml2 refuses an
    // attribute later. The value is escaped there.
    void Atribut(const std::string& jmeno, const std::string& hodnota) {
        Over(xmlTextWriterWriteAttribute(w_, X(jmeno), X(hodnota)));
    }
    // "/>" without content.
    void Ukonci() {
        // Lowered before the call, so the depth falls even when the writing raises.
        --hloubka_;
        Over(xmlTextWriterEndElement(w_));
    }
    // Always an end tag.
    void UkonciPlne() {
        --hloubka_;
        Over(xmlTextWriterFullEndElement(w_));
    }
    int Hloubka() const { return hloubka_; }
    // Closes the elements opened above the depth (after a failed element).
    void UkonciDo(int hloubka) {
        while (hloubka_ > hloubka) Ukonci();
    }
    // A point line <B S="Y$X"/>.
    void Bod(double x, double y) {
        Zacni("B");
        // Y comes first and signs are dropped: x = -650000.5 and y = -1100000.25 give
        // "1100000.250000$650000.500000".
        Atribut("S", Format("%.6f", std::fabs(y)) + "$" + Format("%.6f", std::fabs(x)));
        Ukonci();
    }

    // Ends the document and closes the file; raises when anything failed.
    void Dokonci() {
        Over(xmlTextWriterEndDocument(w_));
        // Freeing the writer flushes what it still holds into vystup_, so this has to come before
        // Zavri; the null pointer then keeps the destructor from freeing it again.
        xmlFreeTextWriter(w_);
        w_ = nullptr;
        if (!vystup_.Zavri()) throw std::runtime_error("Chyba zápisu XML");
    }

private:
    // The writer functions of libxml2 answer a byte count or -1, so 0 is no error.
    static void Over(int rc) {
        if (rc < 0) throw std::runtime_error("Chyba zápisu XML");
    }
    // Members are destroyed after the destructor's body, so the file is still open when w_ is
    // freed there and flushes its rest.
    VystupCRLF vystup_;
    xmlTextWriterPtr w_ = nullptr;
    int hloubka_ = 0;
};

namespace {

// The deepest nesting of elements a DTD may give, and the most elements of
// its empty skeleton.
constexpr int kNejvetsiHloubka = 64;
// The depth limit alone does not bound the skeleton, since an element shared by several parents is
// repeated under each: 17 levels with two children everywhere make 131071 elements.
constexpr int kNejvetsiKostra = 100000;

// The values index substituce_, so their order must match the section names in NactiSubstituce.
enum class SekceDruhu { LIN, ARE, PNT, TXT };

// The DTD-driven writer of one export with its object iterator.
class ExportLHC_XML {
public:
    // Keeps references to the job, the writer and the unit, which must outlive this object;
    // zadani.celek must not be null. A DTD that cannot be opened raises DtdChyba.
    ExportLHC_XML(const ZadaniExportuXml& zadani, ZapisovacXml& z, const std::filesystem::path& dtd,
                  const std::filesystem::path& adresarProgramu, bool sbiratMZD)
        : zadani_(zadani), z_(z), celek_(*zadani.celek), mapa_(zadani.mapa), sbiratMZD_(sbiratMZD) {
        NactiSubstituce(adresarProgramu / "SubstituceDruhu.ini");
        if (!dtd_.Open(dtd.string())) throw DtdChyba("Nelze otevřít DTD \"" + dtd.string() + "\"");
    }

    // Has to be opened before Run, otherwise missing properties are not logged.
    TextovySoubor chyby;

    void Run() {
        TLHC* lhc = celek_.GetLHC();
        const std::string kod = std::to_string(lhc->LHC_KOD_XML());
        // The DTD is named without a folder, so a reader of the document looks for it beside the
        // XML.
        z_.Hlavicka(zadani_.typIshul + (lhc->LHO == "A" ? " LHO $ " : " LHP $ "), kod + ".dtd");
        (void)ProverDtd("DATAISLH");
        // The skeleton needs nothing but the DTD, so the unit is neither prepared nor walked.
        if (zadani_.prazdnaKostra) {
            Kostra("DATAISLH");
            return;
        }
        celek_.Priprav();
        // Blanks and case do not matter: "dle kevu" becomes "DLEKEVU" and, like an empty text,
        // leaves KU_DATUM of the unit unchanged.
        const std::string datum = Velka(BezMezer(zadani_.kuDatum));
        if (!datum.empty() && datum != "DLEKEVU") celek_.GetLHC()->KU_DATUM = zadani_.kuDatum;
        ResetCursors();
        // The root has no object behind it and therefore gets no attributes.
        WriteElement(nullptr, "DATAISLH");
    }

private:
    // --- the writer ------------------------------------------------------------------------------

    void Prubeh(const std::string& text) {
        // A text equal to the last one reported is not sent again.
        if (zadani_.prubeh && text != posledniPrubeh_) {
            posledniPrubeh_ = text;
            zadani_.prubeh(text);
        }
    }

    // Guards the nesting of the DTD's elements.
    struct Vnoreni {
        // Both checks come before the push: when the constructor throws, the destructor does not
        // run, and the path must be left as it was. With 64 names on the path a 65th is refused.
        Vnoreni(std::vector<std::string>& cesta, const std::string& jmeno) : cesta_(cesta) {
            for (const std::string& j : cesta)
                if (platform::text::equalAsciiNoCase(j, jmeno)) Odmitni(jmeno);
            if (static_cast<int>(cesta.size()) >= kNejvetsiHloubka) Odmitni(jmeno);
            cesta.push_back(jmeno);
        }
        ~Vnoreni() { cesta_.pop_back(); }
        // Raises DtdChyba, which WriteElement passes on instead of going on with the next element,
        // so the whole export ends.
        [[noreturn]] static void Odmitni(const std::string& jmeno) {
            const std::string zprava = "Element " + jmeno + " je v DTD vnořen sám do sebe nebo příliš hluboko.";
            platform::ui::message(zprava);
            throw DtdChyba(zprava);
        }
        std::vector<std::string>& cesta_;
    };

    // Takes off one trailing mark: "ODD*" gives "ODD" and true, "LHC" stays and gives false.
    static std::string BezZnacky(const std::string& dite, bool* opakovane = nullptr) {
        if (!dite.empty() && (dite.back() == '*' || dite.back() == '+')) {
            if (opakovane) *opakovane = true;
            return dite.substr(0, dite.size() - 1);
        }
        if (opakovane) *opakovane = false;
        return dite;
    }

    // Names whose Next answers on every call: asked once.
    static bool JednouVzdy(const std::string& jmeno) {
        // Next("LHC"), for one, never answers null, so a repeat mark in the DTD would keep the
        // loop of WriteElement running for ever.
        static const char* const kJmena[] = {"LHC",      "PSK_OBRAZ", "BZL_OBRAZ", "JP_OBRAZ", "OP_OBRAZ", "BOD_OBRAZ",
                                             "TXT_OBRAZ", "LIN_OBRAZ", "PLO_OBRAZ", "MP"};
        for (const char* j : kJmena)
            if (platform::text::equalAsciiNoCase(jmeno, j)) return true;
        return false;
    }

    // One element of the DTD as the writer uses it, read once per export.
    struct Dite {
        std::string jmeno;
        bool opakovane = false;
    };
    struct PrvekDtd {
        std::vector<std::string> atributy;
        std::vector<Dite> deti;
    };
    // What Read left in dtd_ is copied, because the next Read replaces it. The callers keep the
    // returned reference while they recurse and more elements are added, which a std::map allows.
    const PrvekDtd& Prvek(const std::string& jmeno) {
        const auto it = prvky_.find(jmeno);
        if (it != prvky_.end()) return it->second;
        dtd_.Read(jmeno);
        PrvekDtd prvek;
        prvek.atributy = dtd_.Attributes;
        for (const std::string& d : dtd_.Children) {
            Dite dite;
            dite.jmeno = BezZnacky(d, &dite.opakovane);
            if (JednouVzdy(dite.jmeno)) dite.opakovane = false;
            prvek.deti.push_back(std::move(dite));
        }
        return prvky_.emplace(jmeno, std::move(prvek)).first->second;
    }

    // Writes one element with its attributes, then asks Next for the objects of each child in the
    // order of the DTD and recurses. Next returns objects relative to the cursors, so a child must
    // be finished before its next sibling is fetched.
    void WriteElement(TElement* objekt, const std::string& jmeno) {
        // An object that is no polyline is passed over without output, and the caller's loop goes
        // on to the next one.
        if (jmeno == "KLO" && !JakoTrida<TPolyLineElement>(objekt)) return;
        Vnoreni vnoreni(cesta_, jmeno);
        const PrvekDtd& prvek = Prvek(jmeno);
        // The second attribute names the entry in the progress text, hence the test for two.
        if (jmeno == "MZD" && objekt && prvek.atributy.size() >= 2)
            Prubeh("MZD pro" + Hodnota(prvek.atributy[1], objekt, jmeno));
        z_.Zacni(jmeno);
        if (objekt)
            for (const std::string& a : prvek.atributy) z_.Atribut(a, Hodnota(a, objekt, jmeno));
        for (const Dite& d : prvek.deti) {
            const std::string& dite = d.jmeno;
            for (;;) {
                TElement* dalsi = nullptr;
                try {
                    dalsi = Next(dite);
                } catch (const DtdChyba&) {
                    throw;
                } catch (const std::exception&) {
                    // A fetch that failed would fail again without advancing:
                    // the loop ends as if nothing more came.
                    platform::ui::message("chyba v aAktObject.name=" + (objekt ? objekt->GetName() : std::string()) +
                                          " aElem=" + dite);
                    dalsi = nullptr;
                }
                if (!dalsi) {
                    // The departments have run out, so the combinations collected from them are
                    // developed now; MZD elements that the DTD names after ODD then find their
                    // list filled.
                    if (d.opakovane && dite == "ODD" && sbiratMZD_) {
                        try {
                            RozvinMZDHospSoub(*celek_.CiselVamir());
                        } catch (const std::exception&) {
                            platform::ui::message("chyba v RozvinMZDHospSoub");
                        }
                        // Cleared after a failure too, so the developing is tried once per export.
                        sbiratMZD_ = false;
                    }
                    break;
                }
                // A child that fails may leave elements open. Closing them down to this depth puts
                // the next sibling back at its right level; what was already written of the failed
                // child stays.
                const int hloubka = z_.Hloubka();
                try {
                    WriteElement(dalsi, dite);
                } catch (const DtdChyba&) {
                    throw;
                } catch (const std::exception&) {
                    z_.UkonciDo(hloubka);
                    platform::ui::message("chyba v aAktObject.name=" + dalsi->GetName() + " aElem=" + dite);
                }
                // A child without a repeat mark is written for one object at most.
                if (!d.opakovane) break;
            }
        }
        if (jmeno == "MP")
            z_.UkonciPlne();
        else
            z_.Ukonci();
    }

    // Refuses a DTD that nests an element in itself or too deep, before
    // anything of the document is written.  Each element's height is kept,
    // so a DTD sharing elements among many parents is walked once.
    int ProverDtd(const std::string& jmeno) {
        const auto it = vysky_.find(jmeno);
        if (it != vysky_.end()) {
            // The known height stands for a new walk: with 10 names on the path and a height of 55
            // the deepest element would be the 65th, so the DTD is refused.
            if (static_cast<int>(cesta_.size()) + it->second > kNejvetsiHloubka) Vnoreni::Odmitni(jmeno);
            return it->second;
        }
        Vnoreni vnoreni(cesta_, jmeno);
        // An element without children has the height 1, its parent at least 2.
        int vyska = 1;
        for (const Dite& d : Prvek(jmeno).deti) vyska = std::max(vyska, 1 + ProverDtd(d.jmeno));
        vysky_[jmeno] = vyska;
        return vyska;
    }

    // The empty skeleton: every element once, empty attribute values.
    void Kostra(const std::string& jmeno) {
        // Counts elements written, not names, so one shared by two parents counts twice.
        if (++elementuKostry_ > kNejvetsiKostra) {
            const std::string zprava = "Kostra DTD má víc než " + std::to_string(kNejvetsiKostra) + " elementů.";
            platform::ui::message(zprava);
            throw DtdChyba(zprava);
        }
        Vnoreni vnoreni(cesta_, jmeno);
        const PrvekDtd& prvek = Prvek(jmeno);
        z_.Zacni(jmeno);
        for (const std::string& a : prvek.atributy) z_.Atribut(a, "");
        for (const Dite& d : prvek.deti) Kostra(d.jmeno);
        z_.Ukonci();
    }

    // --- attribute values ------------------------------------------------------------------------

    void NactiSubstituce(const std::filesystem::path& soubor) {
        // The file is optional; without it the kinds are written unchanged.
        if (!std::filesystem::exists(soubor)) return;
        const auto ini = platform::ini::IniFile::atNativePath(soubor);
        const char* const sekce[] = {"LIN", "ARE", "PNT", "TXT"};
        for (int i = 0; i < 4; ++i) substituce_[i] = ini.values(sekce[i]);
    }

    // The first code equal to the value regardless of case decides. With "12" mapped to "112",
    // "12" gives "112" and "13" stays; an empty replacement also keeps the value.
    std::string Substituce(SekceDruhu sekce, const std::string& hodnota) const {
        for (const auto& [kod, nahrada] : substituce_[static_cast<int>(sekce)])
            if (platform::text::equalNoCase(kod, hodnota)) return nahrada.empty() ? hodnota : nahrada;
        return hodnota;
    }

    // The value of one attribute of the object (escaped by the writer).
    std::string Hodnota(const std::string& atribut, TElement* objekt, const std::string& element) {
        // Here X precedes Y and three decimals are written, unlike the point lines of Bod.
        if (atribut == "S")
            return Format("%.3f", std::fabs(Cislo(objekt->GetPropertyValue("X")))) + "$" +
                   Format("%.3f", std::fabs(Cislo(objekt->GetPropertyValue("Y"))));
        // The layer that DalsiObjektVrstev is standing on; empty outside a walk through the
        // layers.
        if (atribut == "L_") return vrstva_ ? vrstva_->GetName() : std::string();
        std::string vlastnost = atribut;
        // For map objects the attributes of points, lines, areas and texts lead to the same few
        // properties: BOD_BARVA and LIN_BARVA are both read from BARVA. Angles are formatted at
        // once and skip the steps below.
        if (JakoTrida<TSpaceEntity>(objekt)) {
            const std::string a = Velka(atribut);
            if (a == "BOD_DRUH" || a == "LIN_DRUH" || a == "PLO_DRUH" || a == "TXT_STYL") vlastnost = "DRUH";
            else if (a == "BOD_ZNACKA" || a == "LIN_ZNACKA" || a == "PLO_ZNACKA") vlastnost = "ZNACKA";
            else if (a == "BOD_BARVA" || a == "LIN_BARVA" || a == "PLO_BARVA") vlastnost = "BARVA";
            else if (a == "BOD_UHELZN") return TextUhlu(Cislo(objekt->GetPropertyValue("ANGLE")));
            else if (a == "TXT_UHEL") return TextUhlu(Cislo(objekt->GetPropertyValue("Direction")));
        }
        // The reference may point to jednorazova_, which the next call of NajdiVlastnost
        // overwrites, so it must not be kept.
        const Vlastnost& v = NajdiVlastnost(objekt, vlastnost);
        if (v.chybi && chyby.Otevren()) chyby.Radek(element + "->" + vlastnost + " ... missing property");
        // A published property is read by its index, others are asked for by name; a missing one
        // is logged above and still asked for.
        std::string hodnota = v.index >= 0 ? GetPropAsStringByIndex(objekt, v.index) : objekt->GetPropertyValue(v.jmeno);
        // The name of the property really read is tested, so a value taken from "DRUH_xml" is not
        // substituted.
        if (v.jmeno == "DRUH") {
            if (JakoTrida<TPolyLineElement>(objekt)) hodnota = Substituce(SekceDruhu::LIN, hodnota);
            else if (JakoTrida<TAreaElement>(objekt)) hodnota = Substituce(SekceDruhu::ARE, hodnota);
            else if (JakoTrida<TPointElement>(objekt)) hodnota = Substituce(SekceDruhu::PNT, hodnota);
            else if (JakoTrida<TTextElement>(objekt)) hodnota = Substituce(SekceDruhu::TXT, hodnota);
        }
        // UzelMapy also drops the blanks when it looks for the group in the map, so both use the
        // same form.
        if (atribut == "PSK") hodnota = BezMezer(hodnota);
        // The kind is known for published properties only; a value read by name is tkUnknown and
        // passes unchanged.
        switch (v.druh) {
        case tkFloat:
            Nahrad(hodnota, ",", ".");
            break;
        case tkString:
        case tkLString:
        case tkWString:
            // "A&B" is written as "A a B"; CISLO_TEL keeps the sign and leaves the escaping to the
            // writer.
            if (atribut != "CISLO_TEL") Nahrad(hodnota, "&", " a ");
            break;
        default:
            break;
        }
        return hodnota;
    }

    // The property an attribute is read from: its "_xml" form when the
    // object has one, else the name itself; its index and kind when it is a
    // published property.
    struct Vlastnost {
        std::string jmeno;
        // Stays -1 for a property that is not published; Hodnota then reads the value by name.
        int index = -1;
        TTypeKind druh = tkUnknown;
        bool chybi = false;
    };
    Vlastnost UrciVlastnost(TElement* objekt, const std::string& vlastnost) {
        Vlastnost v;
        v.jmeno = vlastnost;
        // The "_xml" form goes first: an object that has both "X1" and "X1_xml" is read from
        // "X1_xml".
        if (objekt->HasProperty(vlastnost + "_xml"))
            v.jmeno = vlastnost + "_xml";
        else if (!objekt->HasProperty(vlastnost))
            v.chybi = true;
        v.index = IndexOfProp(objekt, v.jmeno);
        if (v.index >= 0) v.druh = GetPropKindByIndex(objekt, v.index);
        return v;
    }
    // The elements of the plan tree and the code lists answer by their class
    // alone; their answers are kept per class for the export.
    const Vlastnost& NajdiVlastnost(TElement* objekt, const std::string& vlastnost) {
        // Other objects may differ in their properties within one class, so they are examined anew
        // each time; the answer is valid until the next call.
        if (!JakoTrida<TObecnyLesniPrvek>(objekt)) {
            jednorazova_ = UrciVlastnost(objekt, vlastnost);
            return jednorazova_;
        }
        const auto klic = std::make_pair(&objekt->classInfo(), vlastnost);
        const auto it = vlastnosti_.find(klic);
        if (it != vlastnosti_.end()) return it->second;
        return vlastnosti_.emplace(klic, UrciVlastnost(objekt, vlastnost)).first->second;
    }

    // --- the object iterator ---------------------------------------------------------------------

    struct Kurzory {
        // Each cursor is the index of the current member in its set; -1 means before the first.
        int HS = -1, SCHU = -1, OU1 = -1, OU2 = -1, OLH = -1, MZD = -1;
        int DIL = -1, POR = -1, KAT = -1, PSK = -1, BZL = -1, JP = -1, OP = -1;
        int ETZ = -1, CPP = -1, CPB = -1, CPJ = -1, DRV = -1, ZAL = -1, POS = -1;
    };

    void ResetCursors() {
        k_ = Kurzory{};
        prvniOddeleni_ = true;
    }

    // The member a cursor stands on; null for -1, for an index past the end and for a set of
    // another type.
    static TElement* Clen(TEntity* mnozina, int i) {
        auto* m = dynamic_cast<TLesniMnozina*>(mnozina);
        return m && i >= 0 && static_cast<std::size_t>(i) < m->MemberCount() ? m->Member(static_cast<std::size_t>(i))
                                                                             : nullptr;
    }
    // The next member by the cursor; at the end the cursor is kept or reset.
    static TElement* Dalsi(TEntity* mnozina, int& kurzor, bool naKonciReset) {
        auto* m = dynamic_cast<TLesniMnozina*>(mnozina);
        if (m && kurzor + 1 < static_cast<int>(m->MemberCount())) return m->Member(static_cast<std::size_t>(++kurzor));
        if (naKonciReset) kurzor = -1;
        return nullptr;
    }

    // Held weakly, so this and all the levels below answer null once the department is gone.
    TOddeleni* Odd() { return odd_.get(); }
    // This and the methods below find the current object again from the department by the cursors.
    // Nothing is stored, so moving or resetting a cursor takes effect at once; a missing level
    // makes those under it null.
    TDilec* Dil() { return Odd() ? JakoTrida<TDilec>(Clen(Odd()->DilecMN(), k_.DIL)) : nullptr; }
    TPorost* Por() {
        TDilec* d = Dil();
        return d ? JakoTrida<TPorost>(Clen(d->PorostMN(), k_.POR)) : nullptr;
    }
    TPorostniSkupina* Psk() {
        TPorost* p = Por();
        return p ? JakoTrida<TPorostniSkupina>(Clen(p->PorostniSkupinaMN(), k_.PSK)) : nullptr;
    }
    TBezlesi* Bzl() {
        TPorost* p = Por();
        return p ? JakoTrida<TBezlesi>(Clen(p->BezlesiMN(), k_.BZL)) : nullptr;
    }
    TJinyPozemek* Jp() {
        TPorost* p = Por();
        return p ? JakoTrida<TJinyPozemek>(Clen(p->JinyPozemekMN(), k_.JP)) : nullptr;
    }
    TOstatni* Op() {
        TPorost* p = Por();
        return p ? JakoTrida<TOstatni>(Clen(p->OstatniMN(), k_.OP)) : nullptr;
    }
    TEtaz* Etz() {
        TPorostniSkupina* s = Psk();
        return s ? JakoTrida<TEtaz>(Clen(s->EtazMN(), k_.ETZ)) : nullptr;
    }
    TDrevina* Drv() {
        TEtaz* e = Etz();
        return e ? JakoTrida<TDrevina>(Clen(e->DrevinaMN(), k_.DRV)) : nullptr;
    }

    // Moves one step in the set that belongs to the name, below the objects the other cursors
    // stand on, and answers null at its end. Moving a parent puts the cursors of its children back
    // to -1, so that they start with its own members. Names not handled here go to NextMapa.
    TElement* Next(const std::string& jmeno) {
        const std::string n = Velka(jmeno);
        TCiselVamir* cis = celek_.CiselVamir();
        if (n == "LHC") return celek_.GetLHC();
        if (n == "HS") return Dalsi(cis->CisHsMN(), k_.HS, false);
        if (n == "SCHU") return Dalsi(cis->CisSCHUMN(), k_.SCHU, false);
        if (n == "OU1") return Dalsi(cis->OrgUrMN(1), k_.OU1, false);
        if (n == "OU2") return Dalsi(cis->OrgUrMN(2), k_.OU2, false);
        if (n == "OLH") return Dalsi(cis->SeznamOLH(), k_.OLH, false);
        if (n == "MZD") return Dalsi(cis->MZDHospSoubMN(), k_.MZD, false);
        if (n == "ODD") return DalsiOddeleni();
        if (n == "DIL") {
            TElement* e = Odd() ? Dalsi(Odd()->DilecMN(), k_.DIL, false) : nullptr;
            // Resetting POR is what lets the stands of the new object be walked; moving POR then
            // resets the levels below it.
            if (e) k_.POR = k_.PSK = k_.KAT = k_.ETZ = -1;
            return e;
        }
        if (n == "POR") {
            TElement* e = Dil() ? Dalsi(Dil()->PorostMN(), k_.POR, false) : nullptr;
            // BZL and PSK keep their cursors at the end of their sets, so without this reset the
            // next stand would seem to have none.
            if (e) k_.PSK = k_.KAT = k_.ETZ = k_.BZL = k_.JP = k_.OP = -1;
            return e;
        }
        if (n == "KAT") return Por() ? Dalsi(Por()->Kategorie1MN(), k_.KAT, false) : nullptr;
        if (n == "PSK") {
            TElement* e = Por() ? Dalsi(Por()->PorostniSkupinaMN(), k_.PSK, false) : nullptr;
            if (e) k_.ETZ = k_.CPP = -1;
            return e;
        }
        if (n == "BZL") {
            TElement* e = Por() ? Dalsi(Por()->BezlesiMN(), k_.BZL, false) : nullptr;
            if (e) k_.ETZ = k_.CPB = -1;
            return e;
        }
        if (n == "JP") {
            // At its end this cursor returns to -1, so Jp() is null again once the last one was
            // written.
            TElement* e = Por() ? Dalsi(Por()->JinyPozemekMN(), k_.JP, true) : nullptr;
            if (e) k_.ETZ = k_.CPJ = -1;
            return e;
        }
        if (n == "OP") {
            TElement* e = Por() ? Dalsi(Por()->OstatniMN(), k_.OP, true) : nullptr;
            if (e) k_.ETZ = k_.CPJ = -1;
            return e;
        }
        if (n == "ETZ") {
            TElement* e = Psk() ? Dalsi(Psk()->EtazMN(), k_.ETZ, true) : nullptr;
            if (e) k_.DRV = k_.ZAL = -1;
            return e;
        }
        if (n == "CPP") return Psk() ? Dalsi(Psk()->CastParcelyMN(), k_.CPP, true) : nullptr;
        if (n == "CPB") return Bzl() ? Dalsi(Bzl()->CastParcelyMN(), k_.CPB, true) : nullptr;
        if (n == "CPJ") return Jp() ? Dalsi(Jp()->CastParcelyMN(), k_.CPJ, true) : nullptr;
        if (n == "DRV") {
            TElement* e = Etz() ? Dalsi(Etz()->DrevinaMN(), k_.DRV, true) : nullptr;
            // The next DRV begins with its own POS members.
            if (e) k_.POS = -1;
            return e;
        }
        if (n == "ZAL") return Etz() ? Dalsi(Etz()->ZalesneniMN(), k_.ZAL, true) : nullptr;
        if (n == "POS") return Drv() ? Dalsi(Drv()->PoskozeniMN(), k_.POS, true) : nullptr;
        return NextMapa(n);
    }

    // Reworks a loaded department before anything of it is written, because the cursors are plain
    // indexes and would not survive the removal of members. DalsiOddeleni counts the members after
    // this call.
    void Priprav(TOddeleni& odd) {
        ZajistiCastiParcel(odd);
        SlucStejnePlochy(odd);
        DoplnVychoziKategorii(odd);
        SmazPrazdneZalesneni(odd);
        if (zadani_.smazatZruseneStatuty) SmazVybraneZvlSt(odd);
        if (!celek_.GetLHC()->ExportProKPV) SmazPrazdnePorosty(odd);
    }

    TElement* DalsiOddeleni() {
        // The first call passes even when the unit is already at its end, so a department loaded
        // beforehand is still written.
        if (celek_.JeKonec() && !prvniOddeleni_) return nullptr;
        TOddeleni* odd = nullptr;
        for (;;) {
            if (!prvniOddeleni_) {
                // Names the department just written; it is asked before the next is loaded, since
                // afterwards the weak pointer may be empty.
                if (TOddeleni* psane = odd_.get()) Prubeh("exportuji oddělění " + std::to_string(psane->GetODD()));
                celek_.NactiDalsiOddeleni(true);
            }
            // The first round takes the department the unit already holds; later rounds load the
            // next one.
            prvniOddeleni_ = false;
            odd = celek_.GetLHC()->Oddeleni();
            if (!odd) return nullptr;
            Priprav(*odd);
            // A department left without members is skipped, except at the end of the unit, where
            // none follows and it is answered as it is.
            if (odd->DilecMN()->MemberCount() > 0 || celek_.JeKonec()) break;
        }
        if (sbiratMZD_) PridejKombinaceHSaLT(*odd, *celek_.CiselVamir());
        odd_ = odd;
        // The new department is walked from its first member; the remaining cursors are reset when
        // DIL and POR move.
        k_.DIL = k_.POR = k_.PSK = k_.KAT = k_.ETZ = -1;
        return odd;
    }

    // --- map objects and geometry ----------------------------------------------------------------

    // The text of a number without blanks.
    TElement* NeexistujiciPlocha(const std::string& jmeno) {
        // Next hands out plain pointers, so the element is kept in neexistujici_ for the rest of
        // the export. The vector owns it through a pointer and may grow without moving it.
        auto e = std::make_unique<TNameElement>();
        e->SetName(jmeno);
        neexistujici_.push_back(std::move(e));
        return neexistujici_.back().get();
    }

    // Finds the map node of the current stand and group. When there is none, an element with the
    // given name takes its place, so the picture element is still written, and the MP under it
    // finds no areas in mapElement_.
    TElement* UzelMapy(const std::string& skupina, const char* chybi) {
        mapElement_ = nullptr;
        TElement* uzel = nullptr;
        if (mapa_ && Odd() && Dil() && Por())
            uzel = mapa_->Uzel(std::to_string(celek_.GetLHC()->LHC_KOD), std::to_string(Odd()->GetODD()),
                               Dil()->GetDIL(), Por()->GetPOR(), skupina);
        mapElement_ = uzel;
        if (JakoTrida<e_LHCModel::TPorostniSkupina>(uzel)) return uzel;
        return NeexistujiciPlocha(chybi);
    }

    TElement* NextMapa(const std::string& n) {
        if (n == "PSK_OBRAZ") return UzelMapy(Psk() ? BezMezer(Psk()->GetPSK()) : std::string(), "plocha_neexistuje_PSK");
        if (n == "BZL_OBRAZ")
            return UzelMapy(Bzl() ? std::to_string(Bzl()->GetBZL()) : std::string(), "plocha_neexistuje_BZL");
        if (n == "JP_OBRAZ") return UzelMapy(Jp() ? std::to_string(Jp()->GetJP()) : std::string(), "plocha_neexistuje_JP");
        if (n == "OP_OBRAZ") return UzelMapy(Op() ? std::to_string(Op()->GetOST()) : std::string(), "plocha_neexistuje_OST");
        if (n == "MP") {
            // Uses the node the last UzelMapy left behind, so MP has to be asked for after its
            // picture element. The areas found wait in plochy_ for the P that follows.
            auto* skupina = JakoTrida<e_LHCModel::TPorostniSkupina>(mapElement_);
            plochy_ = skupina ? JakoTrida<TAreaString>(skupina->FindByClass(TAreaString::staticClass())) : nullptr;
            return plochy_ ? skupina : nullptr;
        }
        if (n == "P") {
            // The polygons are written here, inside the open MP, and null ends the writer's loop.
            // Clearing plochy_ keeps a second call from writing them again.
            if (plochy_) {
                for (int i = 0; i < plochy_->GetCount(); ++i) {
                    auto* plocha = JakoTrida<TPolyLineAreaElement>(plochy_->GetItem(i));
                    // The first item that is not such an area ends the list.
                    if (!plocha) break;
                    Polygon(*plocha);
                }
                plochy_ = nullptr;
            }
            return nullptr;
        }
        if (n == "KBO" || n == "KLO" || n == "KPO" || n == "KTO") return DalsiObjektVrstev(n);
        if (n == "BOD_OBRAZ") {
            // objektMapy_ is the object the layer walk handed out last, whose element is now open.
            // Its whole picture is written here, so the answer is null and WriteElement adds
            // nothing.
            if (auto* bod = JakoTrida<TPointElement>(objektMapy_)) {
                z_.Zacni("BOD_OBRAZ");
                z_.Zacni("MB");
                z_.Bod(bod->GetX(), bod->GetY());
                z_.Ukonci();
                z_.Ukonci();
            }
            return nullptr;
        }
        if (n == "TXT_OBRAZ") {
            if (auto* text = JakoTrida<TTextElement>(objektMapy_)) {
                z_.Zacni("TXT_OBRAZ");
                z_.Bod(text->GetX(), text->GetY());
                z_.Ukonci();
            }
            return nullptr;
        }
        if (n == "LIN_OBRAZ") {
            if (auto* linie = JakoTrida<TPolyLineElement>(objektMapy_)) {
                z_.Zacni("LIN_OBRAZ");
                z_.Zacni("ML");
                z_.Zacni("L");
                // An open line: unlike a ring, it does not repeat its first point.
                for (int i = 0; i < linie->CoordsCount(); ++i) z_.Bod(linie->CoordX(i), linie->CoordY(i));
                z_.Ukonci();
                z_.Ukonci();
                z_.Ukonci();
            }
            return nullptr;
        }
        if (n == "PLO_OBRAZ") {
            if (auto* plocha = JakoTrida<TPolyLineAreaElement>(objektMapy_)) {
                z_.Zacni("PLO_OBRAZ");
                z_.Zacni("MP");
                Polygon(*plocha);
                // MP gets a separate end tag here as it does in WriteElement.
                z_.UkonciPlne();
                z_.Ukonci();
            }
            return nullptr;
        }
        return nullptr;
    }

    // A ring closed by its first point again.
    void Prstenec(TPolyElement& prstenec) {
        z_.Zacni("L");
        const int n = prstenec.CoordsCount();
        for (int i = 0; i < n; ++i) z_.Bod(prstenec.CoordX(i), prstenec.CoordY(i));
        // A ring of three points gives four point lines; an empty one gives an empty L.
        if (n > 0) z_.Bod(prstenec.CoordX(0), prstenec.CoordY(0));
        z_.Ukonci();
    }

    void Polygon(TAreaElement& plocha) {
        z_.Zacni("P");
        // The outer ring comes first and each hole follows as a further L in the same P.
        Prstenec(plocha);
        if (THolesEntity* diry = plocha.Holes())
            for (int i = 0; i < diry->GetCount(); ++i)
                if (auto* dira = JakoTrida<TPolyElement>(diry->GetItem(i))) Prstenec(*dira);
        z_.Ukonci();
    }

    // The next object of the layers for KBO, KLO, KPO or KTO.
    TElement* DalsiObjektVrstev(const std::string& n) {
        TEntity* vrstvy = mapa_ ? mapa_->Vrstvy() : nullptr;
        if (!vrstvy) return nullptr;
        // The first call after a finished walk starts again at the first layer, so KBO, KLO, KPO
        // and KTO each go through all the layers.
        if (!prochazeni_) {
            prochazeni_ = true;
            indexVrstvy_ = 0;
            indexObjektu_ = 0;
        }
        for (;;) {
            if (indexVrstvy_ >= vrstvy->GetCount()) {
                prochazeni_ = false;
                indexObjektu_ = 0;
                vrstva_ = nullptr;
                return nullptr;
            }
            // Kept as a member because Hodnota reads the name for "L_" from it while the object is
            // written.
            vrstva_ = dynamic_cast<TEntity*>(vrstvy->GetItem(indexVrstvy_));
            if (vrstva_) Prubeh(n + " " + vrstva_->GetName() + " " + std::to_string(indexObjektu_));
            TElement* objekt = vrstva_ ? DalsiObjektVrstvy(*vrstva_, n) : nullptr;
            if (!objekt) {
                // indexObjektu_ is 0 here: a layer that was walked through resets it at its end,
                // and a skipped one does not touch it.
                ++indexVrstvy_;
                continue;
            }
            // A polyline met by KBO is written at once as a point, or left out, and the search
            // goes on; the caller does not see it.
            if (n == "KBO" && JakoTrida<TPolyLineElement>(objekt)) {
                ZnackovyBod(*static_cast<TPolyLineElement*>(objekt));
                continue;
            }
            return objekt;
        }
    }

    TElement* DalsiObjektVrstvy(TEntity& vrstva, const std::string& n) {
        static const char* const kDruhy[] = {"PNT", "LIN", "ARE", "TXT"};
        // The second letter of the name picks the layer prefix: KBO takes "PNT", KLO "LIN", KPO
        // "ARE" and KTO "TXT".
        const char druh = n.size() > 1 ? n[1] : ' ';
        const char* predpona = druh == 'B' ? kDruhy[0] : druh == 'L' ? kDruhy[1] : druh == 'P' ? kDruhy[2] : kDruhy[3];
        const std::string jmeno = vrstva.GetName();
        // KBO also visits the layer "LIN_SLU", whose polylines ZnackovyBod may turn into points.
        if (jmeno.rfind(predpona, 0) != 0 && !(n == "KBO" && jmeno == "LIN_SLU")) return nullptr;
        // One index runs over all the collections of the layer. With collections of 3 and 5
        // objects, index 4 passes the first, leaves 1 and takes the second object of the second.
        int zbyva = indexObjektu_;
        for (int i = 0; i < vrstva.GetCount(); ++i) {
            auto* kolekce = dynamic_cast<TEntity*>(vrstva.GetItem(i));
            if (!kolekce) continue;
            const int pocet = kolekce->GetCount();
            if (zbyva < pocet) {
                objektMapy_ = kolekce->GetItem(zbyva);
                ++indexObjektu_;
                return objektMapy_;
            }
            zbyva -= pocet;
        }
        // Everything of this layer was handed out, so the next layer starts from 0.
        indexObjektu_ = 0;
        return nullptr;
    }

    // A polyline of symbol 1000 or more met by KBO: written as a point.
    void ZnackovyBod(TPolyLineElement& linie) {
        auto* vlastnosti = dynamic_cast<TFerumLineProps*>(linie.GetProperties());
        if (!vlastnosti || vlastnosti->Symbol < 1000) return;
        constexpr double kPlnyUhel = 2 * 3.14159265358979323846;
        // A quarter turn is added and whole turns are dropped: 0 gives "1.57", and 4.8 gives 6.371
        // - 6.283, written as "0.09".
        const double uhel = std::fmod(linie.Angle + kPlnyUhel / 4, kPlnyUhel);
        z_.Zacni("KBO");
        // The attributes are fixed texts and do not pass through Hodnota, so no substitution
        // applies to them.
        z_.Atribut("BOD_DRUH", "530");
        z_.Atribut("BOD_ZNACKA", "1001");
        z_.Atribut("BOD_UHELZN", Format("%.2f", uhel));
        z_.Atribut("BOD_BARVA", "13");
        z_.Zacni("BOD_OBRAZ");
        z_.Zacni("MB");
        z_.Bod(linie.GetX(), linie.GetY());
        z_.Ukonci();
        z_.Ukonci();
        z_.Ukonci();
    }

    const ZadaniExportuXml& zadani_;
    ZapisovacXml& z_;
    TLesniCelek& celek_;
    MapaExportu* mapa_;
    bool sbiratMZD_;
    TDTDelement dtd_;
    std::map<std::string, PrvekDtd> prvky_;
    std::map<std::string, int> vysky_;
    int elementuKostry_ = 0;
    std::map<std::pair<const fw::ClassInfo*, std::string>, Vlastnost> vlastnosti_;
    Vlastnost jednorazova_;
    // The names of the elements from the root to the current one. Vnoreni takes off what it added,
    // so the path is empty again after ProverDtd and serves the writing too.
    std::vector<std::string> cesta_;
    std::string posledniPrubeh_;
    std::vector<std::pair<std::string, std::string>> substituce_[4];

    Kurzory k_;
    bool prvniOddeleni_ = true;
    fw::Weak<TOddeleni> odd_;

    // Set by UzelMapy for the MP that follows; not owned, as are plochy_, vrstva_ and objektMapy_
    // below.
    TElement* mapElement_ = nullptr;
    TAreaString* plochy_ = nullptr;
    std::vector<std::unique_ptr<TNameElement>> neexistujici_;
    bool prochazeni_ = false;
    int indexVrstvy_ = 0;
    int indexObjektu_ = 0;
    TEntity* vrstva_ = nullptr;
    TElement* objektMapy_ = nullptr;
};

// "ISHULXML" appended unless the path ends with it (any case).
std::filesystem::path AdresarIshulXml(const std::filesystem::path& zvoleny) {
    std::filesystem::path p = zvoleny;
    // A path ending in a separator has an empty file name: "data/ISHULXML/" is first shortened to
    // "data/ISHULXML" and then recognised, while "data/out" becomes "data/out/ISHULXML".
    if (!p.empty() && !p.has_filename()) p = p.parent_path();
    return Velka(p.filename().string()) == "ISHULXML" ? p : p / "ISHULXML";
}

// Removes the temporary file unless it was handed over.
struct DocasnySoubor {
    std::filesystem::path cesta;
    // Also runs when an exception leaves the export, so no half-written file remains; the error
    // code keeps the removal from throwing in a destructor.
    ~DocasnySoubor() {
        if (cesta.empty()) return;
        std::error_code ec;
        std::filesystem::remove(cesta, ec);
    }
};

}  // namespace

// Prepares the folder and the DTD, writes the document to a temporary file and renames it.
// Obstacles found during the preparation are shown as a message and answered by an early return;
// failures of the writing itself leave as exceptions. provedeno is set only after the rename.
VysledekExportuXml ExportujDoXml(const ZadaniExportuXml& zadani) {
    if (!zadani.celek) throw std::invalid_argument("ExportujDoXml: chybí lesní celek");
    VysledekExportuXml vysledek;
    const std::filesystem::path adresar = AdresarIshulXml(zadani.adresar);
    std::error_code chyba;
    // The error is not looked at, because the test below decides: what counts is that the folder
    // is there.
    std::filesystem::create_directories(adresar, chyba);
    if (!std::filesystem::is_directory(adresar)) {
        platform::ui::message("Nelze vytořit adresář \"" + adresar.string() + "\".");
        return vysledek;
    }
    TLHC* lhc = zadani.celek->GetLHC();
    // Must be set before the writer runs, since Priprav decides by it whether SmazPrazdnePorosty
    // is called.
    lhc->ExportProKPV = zadani.proKPV;
    if (zadani.varianta == VariantaXml::MapaOstatniPozemky && lhc->LHO == "A") {
        platform::ui::message("Ostatní pozemky na osnovách nemají být.");
        return vysledek;
    }
    const std::string kod = std::to_string(lhc->LHC_KOD_XML());
    vysledek.xml = adresar / (kod + ".xml");
    vysledek.dtd = adresar / (kod + ".dtd");
    vysledek.chyby = adresar / "error.txt";

    const std::filesystem::path programu =
        zadani.adresarProgramu.empty() ? platform::fs::programDir() : zadani.adresarProgramu;
    const std::filesystem::path zdrojDtd = programu / DtdVarianty(zadani.varianta);
    // The writer then reads this copy, so the document follows exactly the DTD that lies beside
    // it.
    const int kopie = forest::KopirujSoubor(zdrojDtd.string(), vysledek.dtd.string());
    if (kopie != forest::KopieOK) {
        platform::ui::message("Nelze vytvořit soubor \"" + vysledek.dtd.string() + "\". Chyba " +
                              std::to_string(kopie));
        return vysledek;
    }
    lhc->VypMzdDlePlosek1 = zadani.mzdPod80let;
    TMZDHospSoubMN* mzd = zadani.celek->CiselVamir()->MZDHospSoubMN();
    // Combinations are collected from the departments only when the unit has no MZD list yet; an
    // existing list is written as it stands.
    const bool sbiratMZD = !mzd || mzd->MemberCount() == 0;

    // In the same folder as the result, so the rename stays within one file system.
    DocasnySoubor docasny{adresar / (kod + ".xml.tmp")};
    {
        // The block ends the writer and its file before the rename. The XML writer is declared
        // first because ExportLHC_XML keeps a reference to it.
        ZapisovacXml z(docasny.cesta);
        ExportLHC_XML writer(zadani, z, vysledek.dtd, programu, sbiratMZD);
        writer.chyby.Otevri(vysledek.chyby);
        writer.Run();
        writer.chyby.Zavri();
        // Reached only when Run raised nothing; it also reports write errors that show up at the
        // closing.
        z.Dokonci();
    }
    std::filesystem::rename(docasny.cesta, vysledek.xml);
    // An empty path tells DocasnySoubor that the file was handed over; if the rename throws, the
    // path is still set and the temporary file is removed.
    docasny.cesta.clear();
    vysledek.provedeno = true;
    platform::ui::message("Konec exportu do XML");
    return vysledek;
}

}  // namespace quellan
