// The DTD element reader: any file either opens or is refused with a
// message, and every element it names reads the same twice.
#include "programs/quellan/DTD.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

namespace {
// The names following "<!ELEMENT " in the bytes, and a few fixed ones.
std::vector<std::string> jmenaElementu(std::string_view bytes) {
    std::vector<std::string> jmena = {"LHC", "ODD", "a"};
    const std::string_view klic = "<!ELEMENT ";
    for (std::size_t i = bytes.find(klic); i != std::string_view::npos && jmena.size() < 40;
         i = bytes.find(klic, i + 1)) {
        std::size_t k = i + klic.size();
        std::size_t konec = k;
        while (konec < bytes.size() && konec - k < 64 && bytes[konec] != ' ' && bytes[konec] != '\n' &&
               bytes[konec] != '>' && bytes[konec] != '(')
            ++konec;
        jmena.emplace_back(bytes.substr(k, konec - k));
    }
    return jmena;
}
}  // namespace

void runDtd(std::string_view bytes) {
    // Every input is parsed afresh: two inputs may share size and file time.
    quellan::ZapomenNacteneDTD();
    const std::filesystem::path soubor = scratch() / "vstup.dtd";
    writeFile(soubor, bytes);
    quellan::TDTDelement reader;
    if (!reader.Open(soubor.string())) return;  // refused with a message, as promised
    for (const std::string& jmeno : jmenaElementu(bytes)) {
        reader.Read(jmeno);
        const auto deti = reader.Children;
        const auto atributy = reader.Attributes;
        reader.Read(jmeno);
        if (reader.Children != deti || reader.Attributes != atributy) fail("element " + jmeno + " read differently");
    }
}

void seedsDtd(const std::filesystem::path& folder) {
    writeSeed(folder, "dtd-1",
              "<!ELEMENT LHC (HS*, ODD+, MZD*)>\n<!ATTLIST LHC LHC_KOD CDATA #REQUIRED>\n"
              "<!ELEMENT ETZ EMPTY>\n<!ATTLIST ETZ ETAZ CDATA #REQUIRED>\n<!ATTLIST ETZ PS CDATA #IMPLIED>\n"
              "<!ELEMENT A (#PCDATA)>\n<!ELEMENT B (X | Y)>\n<!ELEMENT C (X, (Y, Z)*)>\n<!ELEMENT D ANY>\n");
    writeSeed(folder, "dtd-2",
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<!-- \xe8\xe1st -->\n"
              "<!ENTITY % spol \"ID CDATA #IMPLIED\">\n<!ELEMENT ODD (DIL*)>\n<!ATTLIST ODD %spol;>\n"
              "<!ENTITY % ven SYSTEM \"jina.dtd\">\n%ven;\n");
}

}  // namespace fuzz
