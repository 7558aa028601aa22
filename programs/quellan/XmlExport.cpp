#include "programs/quellan/XmlExport.h"

#include <libxml/xmlwriter.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/RutinyNacitani.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"

namespace quellan {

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

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const xmlChar* X(const std::string& s) { return X(s.c_str()); }

// The output file: libxml2's line ends become CR LF on their way out.
class VystupCRLF {
public:
    explicit VystupCRLF(const std::filesystem::path& cesta) : f_(std::fopen(cesta.c_str(), "wb")) {
        if (!f_) throw std::runtime_error("Nelze vytvořit soubor \"" + cesta.string() + "\"");
    }
    ~VystupCRLF() {
        if (f_) std::fclose(f_);
    }
    VystupCRLF(const VystupCRLF&) = delete;
    VystupCRLF& operator=(const VystupCRLF&) = delete;

    static int Zapis(void* kontext, const char* data, int delka) {
        auto* v = static_cast<VystupCRLF*>(kontext);
        v->buf_.clear();
        for (int i = 0; i < delka; ++i) {
            if (data[i] == '\n') v->buf_.push_back('\r');
            v->buf_.push_back(data[i]);
        }
        if (std::fwrite(v->buf_.data(), 1, v->buf_.size(), v->f_) != v->buf_.size()) {
            v->chyba_ = true;
            return -1;
        }
        return delka;
    }
    // Closes the file; false when anything failed to be written.
    bool Zavri() {
        const bool ok = !chyba_ && std::fflush(f_) == 0 && std::fclose(f_) == 0;
        f_ = nullptr;
        return ok;
    }

private:
    std::FILE* f_;
    std::string buf_;
    bool chyba_ = false;
};

}  // namespace

// The writer over libxml2: Windows-1250, two blanks per depth.
class ZapisovacXml {
public:
    explicit ZapisovacXml(const std::filesystem::path& cesta) : vystup_(cesta) {
        // The encoder is set by the document's start (it names the encoding).
        xmlOutputBufferPtr buf = xmlOutputBufferCreateIO(&VystupCRLF::Zapis, nullptr, &vystup_, nullptr);
        if (!buf) throw std::runtime_error("Nelze vytvořit výstup XML");
        w_ = xmlNewTextWriter(buf);
        if (!w_) {
            xmlOutputBufferClose(buf);
            throw std::runtime_error("Nelze vytvořit výstup XML");
        }
        xmlTextWriterSetIndent(w_, 1);
        xmlTextWriterSetIndentString(w_, X("  "));
    }
    ~ZapisovacXml() {
        if (w_) xmlFreeTextWriter(w_);
    }
    ZapisovacXml(const ZapisovacXml&) = delete;
    ZapisovacXml& operator=(const ZapisovacXml&) = delete;

    xmlTextWriterPtr w() const { return w_; }
    void Over(int rc, const char* co) {
        if (rc < 0) throw std::runtime_error(std::string("Chyba zápisu XML: ") + co);
    }

    // The declaration, the ISLH instruction and the DOCTYPE on one line each.
    void Hlavicka(const std::string& instrukce, const std::string& dtd) {
        Over(xmlTextWriterStartDocument(w_, "1.0", "Windows-1250", nullptr), "hlavička");
        Over(xmlTextWriterWritePI(w_, X("ISLH"), X(instrukce)), "ISLH");
        // libxml2 would break the DOCTYPE before SYSTEM while indenting.
        xmlTextWriterSetIndent(w_, 0);
        Over(xmlTextWriterWriteDTD(w_, X("DATAISLH"), nullptr, X(dtd), nullptr), "DOCTYPE");
        Over(xmlTextWriterWriteRaw(w_, X("\n")), "DOCTYPE");
        xmlTextWriterSetIndent(w_, 1);
    }
    void Zacni(const std::string& jmeno) { Over(xmlTextWriterStartElement(w_, X(jmeno)), jmeno.c_str()); }
    void Atribut(const std::string& jmeno, const std::string& hodnota) {
        Over(xmlTextWriterWriteAttribute(w_, X(jmeno), X(hodnota)), jmeno.c_str());
    }
    void Ukonci() { Over(xmlTextWriterEndElement(w_), "konec elementu"); }
    void UkonciPlne() { Over(xmlTextWriterFullEndElement(w_), "konec elementu"); }

    // Ends the document and closes the file; raises when anything failed.
    void Dokonci() {
        Over(xmlTextWriterEndDocument(w_), "konec dokumentu");
        xmlFreeTextWriter(w_);
        w_ = nullptr;
        if (!vystup_.Zavri()) throw std::runtime_error("Chyba zápisu XML");
    }

private:
    VystupCRLF vystup_;
    xmlTextWriterPtr w_ = nullptr;
};

namespace {

// "ISHULXML" appended unless the path ends with it (any case).
std::filesystem::path AdresarIshulXml(const std::filesystem::path& zvoleny) {
    std::filesystem::path p = zvoleny;
    if (!p.empty() && !p.has_filename()) p = p.parent_path();
    std::string posledni = p.filename().string();
    for (char& c : posledni) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return posledni == "ISHULXML" ? p : p / "ISHULXML";
}

// Removes the temporary file unless it was handed over.
struct DocasnySoubor {
    std::filesystem::path cesta;
    ~DocasnySoubor() {
        if (cesta.empty()) return;
        std::error_code ec;
        std::filesystem::remove(cesta, ec);
    }
};

}  // namespace

VysledekExportuXml ExportujDoXml(const ZadaniExportuXml& zadani) {
    if (!zadani.celek) throw std::invalid_argument("ExportujDoXml: chybí lesní celek");
    VysledekExportuXml vysledek;
    const std::filesystem::path adresar = AdresarIshulXml(zadani.adresar);
    std::error_code chyba;
    std::filesystem::create_directories(adresar, chyba);
    if (!std::filesystem::is_directory(adresar)) {
        platform::ui::message("Nelze vytořit adresář \"" + adresar.string() + "\".");
        return vysledek;
    }
    forest::TLHC* lhc = zadani.celek->GetLHC();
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
    const int kopie = forest::KopirujSoubor(zdrojDtd.string(), vysledek.dtd.string());
    if (kopie != forest::KopieOK) {
        platform::ui::message("Nelze vytvořit soubor \"" + vysledek.dtd.string() + "\". Chyba " +
                              std::to_string(kopie));
        return vysledek;
    }

    DocasnySoubor docasny{adresar / (kod + ".xml.tmp")};
    {
        ZapisovacXml z(docasny.cesta);
        z.Hlavicka(zadani.typIshul + (lhc->LHO == "A" ? " LHO $ " : " LHP $ "),
                   kod + ".dtd");
        z.Zacni("DATAISLH");
        z.Ukonci();
        z.Dokonci();
    }
    std::filesystem::rename(docasny.cesta, vysledek.xml);
    docasny.cesta.clear();
    vysledek.provedeno = true;
    platform::ui::message("Konec exportu do XML");
    return vysledek;
}

}  // namespace quellan
