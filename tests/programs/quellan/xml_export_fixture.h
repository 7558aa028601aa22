/*
 * Supplies the XML export tests with an in-memory unit, a substitute map and a reader for the
 * result. Tests queue builder callbacks through Oddeleni; the loader registered for kDruh runs
 * them one by one when the unit is read, and the Pridej helpers called from them fill in the lower
 * levels. Zadani packs the unit, program folder and output folder into the export's request;
 * PlatneXml and PrectenyXml then check the file that Vystup names. Because the callbacks run late,
 * whatever they capture by reference must still be alive during the export.
 */
#pragma once
// A forest unit built in memory and handed to the export compartment by
// compartment, the program folder with the shipped DTDs, and reading the
// written files back.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forest/base/LesCisVam.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "framework/Framework.h"
#include "programs/quellan/XmlExport.h"
#include "tests/forest/db/gen98_fixture.h"

namespace fptest {

// Builds one compartment of a test unit.
using StavbaOddeleni = std::function<void(forest::TOddeleni&)>;

// The compartments of the test unit, read in order.
class PametovyNacitac : public forest::NacitacZdroje {
public:
    // Keeps a reference to the fixture's vector, not a copy, so the vector must outlive the
    // loader.
    explicit PametovyNacitac(const std::vector<std::pair<int, StavbaOddeleni>>& stavby) : stavby_(stavby) {}
    // Restarting resets the index, so a second walk runs every builder again and yields new
    // compartment objects.
    forest::TOddeleni* NactiPrvni(forest::TLesniCelek&) override {
        i_ = 0;
        return Dalsi();
    }
    forest::TOddeleni* NactiDalsi(forest::TLesniCelek&, bool) override { return Dalsi(); }
    // Becomes true as soon as the last compartment has been handed out: with two builders, i_ is 2
    // after the second call, before a third is attempted.
    bool JeKonec(forest::TLesniCelek&) override { return i_ >= stavby_.size(); }

private:
    forest::TOddeleni* Dalsi() {
        if (i_ >= stavby_.size()) return nullptr;
        auto odd = std::make_unique<forest::TOddeleniMoje>();
        odd->SetPropertyValue("ODD", std::to_string(stavby_[i_].first));
        // The index advances before the builder runs, hence the i_ - 1 below; after a builder
        // throws, the next call goes on with the following one.
        ++i_;
        stavby_[i_ - 1].second(*odd);
        // Adding elements moves the current selection, which the Pridej helpers rely on, so it is
        // wound back once the builder is done.
        odd->NastavAktualniNaPrvni();
        // Up to here the unique_ptr frees the compartment if a builder throws; from here the
        // loader keeps no hold on it.
        return odd.release();
    }
    const std::vector<std::pair<int, StavbaOddeleni>>& stavby_;
    std::size_t i_ = 0;
};

// Levels added through their sets and property names, as a loader adds them.
inline forest::TPorost* PridejPorost(forest::TOddeleni& odd, const std::string& dil, const std::string& por) {
    odd.DilecMN()->NovyNeboAktualniPrvek(dil);
    // The new element is fetched as the parent's current one, here and in the helpers below, so
    // the fetch has to follow the insertion directly.
    forest::TDilec* d = odd.Dilec();
    d->SetPropertyValue("DIL", dil);
    d->PorostMN()->NovyPrvek(por);
    forest::TPorost* p = d->Porost();
    p->SetPropertyValue("POR", por);
    return p;
}
inline forest::TPorostniSkupina* PridejSkupinu(forest::TPorost& por, const std::string& psk, const std::string& lt,
                                               double plocha) {
    por.PorostniSkupinaMN()->NovyPrvek(psk);
    forest::TPorostniSkupina* s = por.PorostniSkupina();
    s->SetPropertyValue("PSK", psk);
    s->SetPropertyValue("LT", lt);
    s->SetPlocha(plocha);
    return s;
}
inline forest::TEtaz* PridejEtaz(forest::TPorostniSkupina& psk, const std::string& etaz, int hs) {
    psk.EtazMN()->NovyPrvek(etaz);
    forest::TEtaz* e = psk.Etaz();
    e->SetPropertyValue("ETAZ", etaz);
    e->HS = hs;
    return e;
}
inline void PridejDrevinu(forest::TEtaz& etaz, const std::string& zkratka, int zast) {
    etaz.DrevinaMN()->NovyPrvekVzdy(zkratka);
    forest::TDrevina* d = etaz.Drevina();
    d->SetPropertyValue("DR_ZKR", zkratka);
    d->SetPropertyValue("ZAST", std::to_string(zast));
}

// Validates the file against the DTD its DOCTYPE names.
inline bool PlatneXml(const std::filesystem::path& xml) {
    // The quotes keep a path with blanks in one argument, and the output is dropped because only
    // the exit status counts. A missing file or a missing xmllint also gives a non-zero status and
    // therefore false.
    const std::string prikaz = "xmllint --noout --valid '" + xml.string() + "' >/dev/null 2>&1";
    return std::system(prikaz.c_str()) == 0;
}

// The written file parsed back (entities decoded).
class PrectenyXml {
public:
    // A file that cannot be parsed leaves doc_ null. No validation is requested here; that is left
    // to PlatneXml.
    explicit PrectenyXml(const std::filesystem::path& soubor)
        : doc_(xmlReadFile(soubor.c_str(), nullptr, XML_PARSE_NONET), xmlFreeDoc) {}
    bool Precten() const { return doc_ != nullptr; }
    // The elements of the name in document order.
    std::vector<xmlNode*> Elementy(const std::string& jmeno) const {
        std::vector<xmlNode*> out;
        // Without a document the list stays empty, so Pocet gives 0 and Atribut "<chybí>"; test
        // Precten first to tell this from an absent element. The nodes belong to doc_ and must not
        // be used after the reader is gone.
        if (doc_) Sbirej(xmlDocGetRootElement(doc_.get()), jmeno, out);
        return out;
    }
    std::size_t Pocet(const std::string& jmeno) const { return Elementy(jmeno).size(); }
    // The attribute of the n-th element of the name; "<chybí>" without it.
    std::string Atribut(const std::string& element, const std::string& atribut, std::size_t n = 0) const {
        const auto e = Elementy(element);
        if (n >= e.size()) return "<chybí>";
        // xmlGetProp returns an allocated copy that has to go back through xmlFree. An attribute
        // that is present but empty yields "", not "<chybí>".
        xmlChar* v = xmlGetProp(e[n], reinterpret_cast<const xmlChar*>(atribut.c_str()));
        if (!v) return "<chybí>";
        std::string s = reinterpret_cast<const char*>(v);
        xmlFree(v);
        return s;
    }

private:
    static void Sbirej(xmlNode* n, const std::string& jmeno, std::vector<xmlNode*>& out) {
        // Siblings are walked by the loop and children by recursion; a node is added before its
        // children, which gives document order.
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            if (jmeno == reinterpret_cast<const char*>(n->name)) out.push_back(n);
            Sbirej(n->children, jmeno, out);
        }
    }
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc_;
};

inline TPolyLineElement* Linie(std::initializer_list<TWorldPoint> body) {
    auto* l = new TPolyLineElement();
    for (const TWorldPoint& b : body) l->AddAndExtend(new T2DCoordinate(b.x, b.y));
    return l;
}
// No closing point is added, so a test lists the ring's points exactly as they are to be stored.
inline TAreaElement* Prstenec(std::initializer_list<TWorldPoint> body) {
    auto* a = new TAreaElement();
    for (const TWorldPoint& b : body) a->AddAndExtend(new T2DCoordinate(b.x, b.y));
    return a;
}

// The map of the test: hierarchy nodes by their five designations and the
// layer list.
class TestovaMapa : public quellan::MapaExportu {
public:
    TElement* Uzel(const std::string& lhc, const std::string& odd, const std::string& dil, const std::string& por,
                   const std::string& skupina) override {
        // Empty designations keep their separators: unit 12345 alone is looked up as "12345||||",
        // its compartment 1 as "12345|1|||". Keys put into uzly need the same form.
        const auto it = uzly.find(lhc + "|" + odd + "|" + dil + "|" + por + "|" + skupina);
        return it == uzly.end() ? nullptr : it->second.get();
    }
    TEntity* Vrstvy() override { return vrstvy.get(); }

    // Filled directly by the tests; the map owns the nodes and Uzel only lends them out.
    std::map<std::string, std::unique_ptr<TElement>> uzly;
    std::unique_ptr<TRectEntity> vrstvy = std::make_unique<TRectEntity>("LAYERS");

    // A layer "<type>_<block>" holding one collection of the objects.
    void Vrstva(const std::string& jmeno, std::initializer_list<TSpaceEntity*> objekty) {
        auto* vrstva = new TRectEntity(jmeno);
        auto* kolekce = new TSpaceEntityString();
        for (TSpaceEntity* o : objekty) kolekce->AddElement(o);
        vrstva->AddElement(kolekce);
        vrstvy->AddElement(vrstva);
    }
};

// The property type is named explicitly and the object type deduced. The same pointer comes back,
// so a call can stand directly in the list given to Vrstva. Both numbers are narrowed to 16 bits
// and must fit.
template <class Vlastnosti, class Objekt>
Objekt* SVlastnostmi(Objekt* o, int druh, int symbol = 0) {
    auto* v = new Vlastnosti();
    v->Druh = static_cast<std::int16_t>(druh);
    v->Symbol = static_cast<std::int16_t>(symbol);
    o->SetProperties(v);
    return o;
}

// A unit of compartments built in memory, the program folder holding the
// shipped DTDs and SubstituceDruhu.ini, the export's request.
class XmlExportFixture : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::registerForestUnit();
        forest::VychoziStavModelu();
        for (const char* f : {"XmlExpNU.dtd", "Xml_Exp.dtd", "Xml_Exp_SOST.dtd", "SubstituceDruhu.ini"})
            std::filesystem::copy_file(std::filesystem::path(FP_BIN_DIR) / f, program() / f,
                                       std::filesystem::copy_options::overwrite_existing);
        // The registration outlives the fixture object unless undone, and the lambda captures
        // this; TearDown therefore has to remove it.
        forest::RegistrujNacitac(kDruh, [this] { return std::make_unique<PametovyNacitac>(stavby_); });
        celek_ = std::make_unique<forest::TLesniCelek>();
        // Has to be the kind registered above, otherwise the unit would not read from stavby_.
        celek_->NastavDruhZdroje(kDruh);
        // The code is also the name of the output file, which Vystup expects as 12345.xml.
        celek_->GetLHC()->LHC_KOD = 12345;
        celek_->GetLHC()->LHC_NAZ = "Zkušební les";
    }
    void TearDown() override {
        // The unit goes first, while the loader registration and the builders it may refer to
        // still exist.
        celek_.reset();
        forest::RegistrujNacitac(kDruh, nullptr);
        forest::VychoziStavModelu();
        Gen98Fixture::TearDown();
    }

    // Only queues the builder; nothing is built until the unit is read.
    void Oddeleni(int cislo, StavbaOddeleni stavba) { stavby_.emplace_back(cislo, std::move(stavba)); }

    quellan::ZadaniExportuXml Zadani(quellan::VariantaXml varianta = quellan::VariantaXml::Numerika) {
        quellan::ZadaniExportuXml z;
        z.celek = celek_.get();
        z.adresar = dir_.path() / "vystup";
        z.varianta = varianta;
        z.adresarProgramu = program();
        // Progress messages are collected in order in prubeh_, so the request must not be used
        // after the fixture is gone.
        z.prubeh = [this](const std::string& t) { prubeh_.push_back(t); };
        return z;
    }
    std::filesystem::path Vystup() const { return dir_.path() / "vystup" / "ISHULXML" / "12345.xml"; }
    std::filesystem::path Chyby() const { return dir_.path() / "vystup" / "ISHULXML" / "error.txt"; }

    static constexpr std::uint8_t kDruh = forest::ZdrojIS2000;
    std::vector<std::pair<int, StavbaOddeleni>> stavby_;
    std::unique_ptr<forest::TLesniCelek> celek_;
    std::vector<std::string> prubeh_;
};

}  // namespace fptest
