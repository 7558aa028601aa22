/*
 * Swaps libxml2's error handlers and entity loader for its own while an object lives, then puts
 * the saved ones back. The first error goes into the caller's Chyba, which must therefore outlive
 * the object; later ones are dropped.
 */
#include "programs/quellan/XmlProstredi.h"

#include <libxml/parserInternals.h>
#include <libxml/xmlversion.h>

namespace quellan {

namespace {

#if LIBXML_VERSION >= 21200
void zachytChybu(void* kontext, const xmlError* e)
#else
void zachytChybu(void* kontext, xmlErrorPtr e)
#endif
{
    auto* chyba = static_cast<Chyba*>(kontext);
    if (chyba->je || !e || e->level < XML_ERR_ERROR || e->domain == XML_FROM_VALID) return;
    chyba->je = true;
    chyba->radek = e->line;
    // For parser errors libxml2 keeps the column in int2.
    chyba->sloupec = e->int2;
    chyba->zprava = e->message ? e->message : "";
    // libxml2 ends its messages with a newline, so "text\n" is kept as "text".
    while (!chyba->zprava.empty() && (chyba->zprava.back() == '\n' || chyba->zprava.back() == ' '))
        chyba->zprava.pop_back();
}

void mlc(void*, const char*, ...) {}

xmlParserInputPtr zadnaEntita(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

}  // namespace

ProstrediParseru::ProstrediParseru(Chyba& chyba)
    : strukturovana_(xmlStructuredError),
      strukturovanaKontext_(xmlStructuredErrorContext),
      obecna_(xmlGenericError),
      obecnaKontext_(xmlGenericErrorContext),
      nacitac_(xmlGetExternalEntityLoader()) {
    xmlSetStructuredErrorFunc(&chyba, zachytChybu);
    xmlSetGenericErrorFunc(nullptr, mlc);
    xmlSetExternalEntityLoader(zadnaEntita);
}

// Nested objects must end in reverse order, or an outer handler is put back too early.
ProstrediParseru::~ProstrediParseru() {
    xmlSetExternalEntityLoader(nacitac_);
    xmlSetGenericErrorFunc(obecnaKontext_, obecna_);
    xmlSetStructuredErrorFunc(strukturovanaKontext_, strukturovana_);
}

}  // namespace quellan
