#pragma once
// The DTD element reader: for one element name, the child list and the
// attribute names that a DTD file declares for it.  The XML writer makes one
// reader per element it writes, opens the export's DTD with it, asks for the
// element and uses the two lists.
//
// The file is parsed by libxml2's DTD parser, once per file (while its size
// and time stay the same), and every reader answers from that parse.  Names
// are matched without regard to ASCII case and the first declaration wins.
// The children are the names of a flat sequence in declaration order with
// their occurrence marks ("ODD*", "HS+", "ETZ?"); EMPTY and (#PCDATA) give
// none.  A choice, a nested group, a repeated group or ANY cannot be written
// and give "Chybný element <name>".  The attributes are the attribute
// declarations that follow the element's declaration, in file order, up to the
// first attribute declaration of another element.
//
// The parser reads nothing but the file: no network, no external entities;
// files above LimitVelikostiDTD bytes are refused.  Its diagnostics are
// collected, never printed; a file it refuses is reported with its line.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quellan {

// The largest DTD file read.
inline constexpr std::uintmax_t LimitVelikostiDTD = 1 << 20;

// Read without an opened DTD (the export ends with it).
class DtdChyba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct NactenaDTD;

class TDTDelement {
public:
    TDTDelement();
    ~TDTDelement();
    TDTDelement(const TDTDelement&) = delete;
    TDTDelement& operator=(const TDTDelement&) = delete;

    // Binds the DTD (a Windows or native path).  A file that cannot be read
    // shows "Soubor <file> neexistuje !"; a file the parser refuses or one too
    // large shows what and where.  Either way the reader stays unopened.
    bool Open(const std::string& soubor);
    bool Otevren() const { return dtd_ != nullptr; }

    // Fills Children and Attributes (both cleared first).  An undeclared
    // element shows "Nenalezen element <name>" and leaves both empty.  Raises
    // DtdChyba when no DTD is open.
    void Read(const std::string& jmeno);

    std::vector<std::string> Children;
    std::vector<std::string> Attributes;

private:
    std::string soubor_;
    std::shared_ptr<const NactenaDTD> dtd_;
};

// Forgets every parsed file (tests).
void ZapomenNacteneDTD();

}  // namespace quellan
