#pragma once
// The surroundings of every libxml2 parse of this program: diagnostics caught
// instead of printed, nothing outside the file loaded.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>

namespace quellan {

// The first error libxml2 reported (warnings and validity notes pass).
struct Chyba {
    bool je = false;
    int radek = 0;
    int sloupec = 0;
    std::string zprava;
};

// Routes libxml2's diagnostics into `chyba` and refuses external entities
// and subsets while it lives; restores the previous handlers afterwards.
class ProstrediParseru {
public:
    explicit ProstrediParseru(Chyba& chyba);
    ~ProstrediParseru();
    ProstrediParseru(const ProstrediParseru&) = delete;
    ProstrediParseru& operator=(const ProstrediParseru&) = delete;

private:
    xmlStructuredErrorFunc strukturovana_;
    void* strukturovanaKontext_;
    xmlGenericErrorFunc obecna_;
    void* obecnaKontext_;
    xmlExternalEntityLoader nacitac_;
};

}  // namespace quellan
