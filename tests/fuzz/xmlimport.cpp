// The XML import's reader and builders: any file is either refused with
// XmlChyba or builds a plan tree; nothing else escapes.
#include <filesystem>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "programs/quellan/XmlImport.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

bool initXmlImport(const std::vector<std::filesystem::path>& writable) {
    initFramework(writable);
    forest::registerELesObec();
    forest::registerLesCisVam();
    forest::registerForestModel();
    forest::registerForestUnit();
    quietDialogs();
    return true;
}

// The bytes go through a scratch file because the reader takes a path. XmlChyba is the one
// accepted refusal; any other exception leaves this function. The tree is local to the try block,
// so it is destroyed before the queue is emptied below.
void runXmlImport(std::string_view bytes) {
    const std::filesystem::path soubor = scratch() / "vstup.xml";
    writeFile(soubor, bytes);
    try {
        const quellan::XmlVstup vstup = quellan::Zkontroluj(soubor);
        forest::TLesniCelek celek;
        quellan::PostavStrom(vstup, soubor.string(), celek);
    } catch (const quellan::XmlChyba&) {
    }
    // Reached after a refusal as well as after a built tree, so messages posted by one input do
    // not pile up into the next.
    dropPostedMessages();
}

void seedsXmlImport(const std::filesystem::path& folder) {
    // A nested plan with deliberate oddities: a bare ampersand, single quotes among double ones, a
    // decimal comma, the non-numeric ODD "x", and byte E8, which is a Czech letter in the declared
    // windows-1250 but not valid UTF-8 here.
    writeSeed(folder, "unit",
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<?ISLH verze=\"1.0\" ?>\r\n"
              "<!DOCTYPE ISLH SYSTEM \"XmlExpNU.dtd\">\r\n<ISLH><LHC LHC_KOD=\"901\" CISLO_TEL=\"1 & 2\">"
              "<ODD ODD=\"5\"><DIL DIL=\"a\"><POR POR=\"1\"><KAT KATEGORIE=\"10\"/><PSK PSK=\"1\" PSK_P=\"2,5\">"
              "<ETZ ETAZ='1' VEK=\"60\" ZAKM=\"8\"><DRV DR_ZKR=\"SM\" ZAST=\"100\"><POS DR_ZKR=\"SM\" POSKOZ_D=\"3\"/>"
              "</DRV><ZAL DR_ZAL=\"BK\" ZAL_DR_P=\"100\"/></ETZ></PSK><BZL BZL=\"1\"/><JP JP=\"2\"/><OP OST=\"3\"/>"
              "</POR></DIL></ODD><ODD ODD=\"x\"><DRV DR_ZKR=\"\xe8\"/></ODD></LHC></ISLH>\r\n");
    // Nested entities: x holds y three times, so ODD would expand to 3 * 8 = 24 letters.
    writeSeed(folder, "entities",
              "<!DOCTYPE a [<!ENTITY x \"&y;&y;&y;\"><!ENTITY y \"zzzzzzzz\">]><ISLH><ODD ODD=\"&x;\"/></ISLH>");
}

}  // namespace fuzz
