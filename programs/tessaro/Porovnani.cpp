// First: the function PopisTabulky of the code-list header would hide the
// dialog texts' struct of the same name.
#include "forest/base/SdileneDialogy.h"
#include "programs/tessaro/Porovnani.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "exchange/LesFerum.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "framework/E_Class.h"
#include "framework/Worlds.h"
#include "platform/db/database.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/Spolecne.h"

namespace tessaro {

namespace ui = platform::ui;
namespace db = platform::db;
using forest::JakoTrida;

namespace {

// Holds the replaceable dialog. It is empty until NastavDialogPorovnani sets one, and
// VyberPorovnavanychProperty then falls back to a plain question.
DialogPorovnani& dialogPorovnani() {
    static DialogPorovnani dialog;
    return dialog;
}

// The properties that are no data of an element's own.
const std::set<std::string> kVynechane = {"Name",         "RId",          "Vazba",  "KontrolaP0110",
                                          "PouzivatPlochuJakoVymeru",    "PlochaDleP0110", "VymeraDleP0110",
                                          "Plocha0",      "Vymera",       "Plocha"};

// The groups in the order of the dialog's columns.
enum Skupina {
    // The values are also the indexes into the vector from SkupinyPorovnani, so they must keep the
    // order of its table of classes. A member inserted in one place alone would compare elements
    // by the property list of another class.
    sLHC, sOddeleni, sDilec, sPorost, sKategorie, sZvlSt, sPorostniSkupina, sEtaz, sDrevina, sPoskozeni,
    sZalesneni, sBezlesi, sJinyPozemek, sOstatni
};

// Where a finding belongs: the designation columns of Rozdily.DB.
struct Oznaceni {
    // Zero and empty texts mean "not known at this level" and leave the column blank. Each level
    // of the walk copies the designation and adds its own column, so siblings do not inherit from
    // one another.
    int Odd = 0;
    std::string Dil, Por, Ktg, ZvlSt, Skup, Etaz, drev, Posk, Zales, Bzl, Jine, Ost;
};

// The first `n` characters of a UTF-8 text.
std::string nejvyse(const std::string& s, std::size_t n) {
    // Counts characters by their lead bytes, so the cut does not fall inside a character of valid
    // UTF-8. For "Dílec" and n = 2 the D takes 1 byte and the í 2, so the first 3 bytes, "Dí", are
    // returned. A text of at most n characters comes back whole.
    std::size_t znaku = 0, i = 0;
    while (i < s.size()) {
        if (znaku == n) return s.substr(0, i);
        const auto c = static_cast<unsigned char>(s[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++znaku;
    }
    return s;
}

// A row of the difference table; each text cut to its field's width.
void zapis(db::Table& t, const Oznaceni& o, const std::string& poznamka, const std::string& vlastnost = {},
           const std::string& h1 = {}, const std::string& h2 = {}) {
    // One call makes one complete row, from append to post, so the table must be open. The field
    // names here have to match those that ZalozTabulkuRozdilu creates.
    t.append();
    auto text = [&](const char* pole, const std::string& hodnota) {
        // An empty text leaves its field untouched in the new row. In a row about differing
        // values, an empty Hodnota1 or Hodnota2 therefore means that this source gave an empty
        // value.
        if (hodnota.empty()) return;
        db::Field f = t.field(pole);
        // At least one character is kept, even where the field reports a size below 1.
        f.setString(nejvyse(hodnota, static_cast<std::size_t>(std::max(f.size(), 1))));
    };
    text("Poznamka", poznamka);
    // Number 0 stands for findings without a compartment, such as those about the structure of the
    // tables.
    if (o.Odd != 0) t.field("Odd").setInteger(o.Odd);
    text("Dil", o.Dil);
    text("Por", o.Por);
    text("Ktg", o.Ktg);
    text("ZvlSt", o.ZvlSt);
    text("Skup", o.Skup);
    text("Etaz", o.Etaz);
    text("drev", o.drev);
    text("Posk", o.Posk);
    text("Zales", o.Zales);
    text("Bzl", o.Bzl);
    text("Jine", o.Jine);
    text("Ost", o.Ost);
    text("Vlastnost", vlastnost);
    text("Hodnota1", h1);
    text("Hodnota2", h2);
    t.post();
}

// The walk over two compartments.
class Porovnani {
public:
    // Takes the name of source 2 before that of source 1, the reverse of the order of the elements
    // in the methods. Both are strings, so a mix-up compiles and names the wrong folder in the
    // rows about missing elements. The property groups and the table are kept by reference and
    // must outlive the object.
    Porovnani(const std::vector<TPorovnavanaPropertaMN>& skupiny, db::Table& t, std::string zdroj2,
              std::string zdroj1)
        : skupiny_(skupiny), t_(t), zdroj2_(std::move(zdroj2)), zdroj1_(std::move(zdroj1)) {}

    // Starts the walk for two compartments that the caller has matched already. From here each
    // level compares its own properties first and then hands its member sets to Mnoziny, which
    // calls the next level for the matched pairs.
    void Oddeleni(forest::TOddeleni& o1, forest::TOddeleni& o2) {
        Oznaceni z;
        z.Odd = o1.GetODD();
        Property(o1, o2, sOddeleni, z);
        Mnoziny<forest::TDilec>(
            *o1.DilecMN(), *o2.DilecMN(), z,
            [](forest::TDilec& d, Oznaceni& o) {
                // The first callback does two things: it fills the column of this level and
                // returns the designation for the text of a "missing" row. Mnoziny needs just the
                // column when both elements exist.
                o.Dil = d.GetDIL();
                return "Dílec " + d.CeleOznaceni();
            },
            [&](forest::TDilec& d1, forest::TDilec& d2, const Oznaceni& o) { Dilec(d1, d2, o); });
    }

private:
    void Dilec(forest::TDilec& d1, forest::TDilec& d2, const Oznaceni& z) {
        Property(d1, d2, sDilec, z);
        Mnoziny<forest::TPorost>(
            *d1.PorostMN(), *d2.PorostMN(), z,
            [](forest::TPorost& p, Oznaceni& o) {
                o.Por = p.GetPOR();
                return p.CeleOznaceni();
            },
            [&](forest::TPorost& p1, forest::TPorost& p2, const Oznaceni& o) { Porost(p1, p2, o); });
    }

    void Porost(forest::TPorost& p1, forest::TPorost& p2, const Oznaceni& z) {
        Property(p1, p2, sPorost, z);
        Mnoziny<forest::TKategorie1>(
            *p1.Kategorie1MN(), *p2.Kategorie1MN(), z,
            [](forest::TKategorie1& k, Oznaceni& o) {
                // For categories, and likewise for the four kinds of elements after them, a
                // missing element is entered under Skup. Its own column is filled only when two
                // elements are compared.
                o.Skup = k.KATEGORIE;
                return k.CeleOznaceni();
            },
            [&](forest::TKategorie1& k1, forest::TKategorie1& k2, Oznaceni o) {
                // The designation comes by value so that the column can be added here. A category
                // "31" found in both sources gives rows with Ktg = "31" and an empty Skup; if it
                // is missing in one, the row has Skup = "31" and an empty Ktg.
                o.Ktg = k1.KATEGORIE;
                Property(k1, k2, sKategorie, o);
            });
        Mnoziny<forest::TZvlSt>(
            *p1.ZvlStMN(), *p2.ZvlStMN(), z,
            [](forest::TZvlSt& s, Oznaceni& o) {
                o.Skup = s.GetZVL_STATUT();
                return s.CeleOznaceni();
            },
            [&](forest::TZvlSt& s1, forest::TZvlSt& s2, Oznaceni o) {
                o.ZvlSt = s1.GetZVL_STATUT();
                Property(s1, s2, sZvlSt, o);
            });
        Mnoziny<forest::TBezlesi>(
            *p1.BezlesiMN(), *p2.BezlesiMN(), z,
            [](forest::TBezlesi& b, Oznaceni& o) {
                o.Skup = std::to_string(b.GetBZL());
                return b.CeleOznaceni();
            },
            [&](forest::TBezlesi& b1, forest::TBezlesi& b2, Oznaceni o) {
                o.Bzl = std::to_string(b1.GetBZL());
                Property(b1, b2, sBezlesi, o);
            });
        Mnoziny<forest::TJinyPozemek>(
            *p1.JinyPozemekMN(), *p2.JinyPozemekMN(), z,
            [](forest::TJinyPozemek& j, Oznaceni& o) {
                o.Skup = std::to_string(j.GetJP());
                return j.CeleOznaceni();
            },
            [&](forest::TJinyPozemek& j1, forest::TJinyPozemek& j2, Oznaceni o) {
                o.Jine = std::to_string(j1.GetJP());
                Property(j1, j2, sJinyPozemek, o);
            });
        Mnoziny<forest::TOstatni>(
            *p1.OstatniMN(), *p2.OstatniMN(), z,
            [](forest::TOstatni& s, Oznaceni& o) {
                o.Skup = std::to_string(s.GetOST());
                return s.CeleOznaceni();
            },
            [&](forest::TOstatni& s1, forest::TOstatni& s2, Oznaceni o) {
                o.Ost = std::to_string(s1.GetOST());
                Property(s1, s2, sOstatni, o);
            });
        Mnoziny<forest::TPorostniSkupina>(
            *p1.PorostniSkupinaMN(), *p2.PorostniSkupinaMN(), z,
            [](forest::TPorostniSkupina& s, Oznaceni& o) {
                // For stand groups Skup is the proper column, and it travels down with the
                // designation to storeys, species, damages and plantings.
                o.Skup = s.GetPSK();
                return s.CeleOznaceni();
            },
            [&](forest::TPorostniSkupina& s1, forest::TPorostniSkupina& s2, const Oznaceni& o) {
                Skupina(s1, s2, o);
            });
    }

    void Skupina(forest::TPorostniSkupina& s1, forest::TPorostniSkupina& s2, const Oznaceni& z) {
        Property(s1, s2, sPorostniSkupina, z);
        Mnoziny<forest::TEtaz>(
            *s1.EtazMN(), *s2.EtazMN(), z,
            [](forest::TEtaz& e, Oznaceni& o) {
                o.Etaz = e.GetETAZ();
                return e.CeleOznaceni();
            },
            [&](forest::TEtaz& e1, forest::TEtaz& e2, const Oznaceni& o) { Etaz(e1, e2, o); });
    }

    void Etaz(forest::TEtaz& e1, forest::TEtaz& e2, const Oznaceni& z) {
        Property(e1, e2, sEtaz, z);
        Mnoziny<forest::TDrevina>(
            *e1.DrevinaMN(), *e2.DrevinaMN(), z,
            [](forest::TDrevina& d, Oznaceni& o) {
                o.drev = d.GetDR_ZKR();
                return d.CeleOznaceni();
            },
            [&](forest::TDrevina& d1, forest::TDrevina& d2, const Oznaceni& o) {
                // A species has a level of its own below it, so its properties are compared and
                // then its damages are matched with the species' designation. A damage row thus
                // shows the species it belongs to.
                Property(d1, d2, sDrevina, o);
                Mnoziny<forest::TPoskozeni>(
                    *d1.PoskozeniMN(), *d2.PoskozeniMN(), o,
                    [](forest::TPoskozeni& p, Oznaceni& x) {
                        x.Posk = std::to_string(p.GetPOSKOZ_D());
                        return p.CeleOznaceni();
                    },
                    [&](forest::TPoskozeni& p1, forest::TPoskozeni& p2, const Oznaceni& x) {
                        Property(p1, p2, sPoskozeni, x);
                    });
            });
        // Plantings hang on the storey beside the species, not below them, so they start from the
        // storey's designation and leave the column drev blank.
        Mnoziny<forest::TZalesneni>(
            *e1.ZalesneniMN(), *e2.ZalesneniMN(), z,
            [](forest::TZalesneni& a, Oznaceni& o) {
                o.Zales = a.GetZAL_DR();
                return a.CeleOznaceni();
            },
            [&](forest::TZalesneni& a1, forest::TZalesneni& a2, const Oznaceni& o) {
                Property(a1, a2, sZalesneni, o);
            });
    }

    // The members of a level, matched by name: those of source 2 that source
    // 1 lacks first, then each of source 1 compared or reported as lacking
    // in source 2.  `oznac` fills the element's designation column and
    // answers its full designation.
    template <class T, class Oznac, class Porovnej>
    void Mnoziny(forest::TLesniMnozina& m1, forest::TLesniMnozina& m2, const Oznaceni& z, Oznac oznac,
                 Porovnej porovnej) {
        // Searches the members in order and answers the first of class T with exactly this name,
        // otherwise null. Members of other classes are passed over.
        auto najdi = [](forest::TLesniMnozina& m, const std::string& jmeno) -> T* {
            for (TElement* e : m.Members())
                if (auto* x = JakoTrida<T>(e); x && x->GetName() == jmeno) return x;
            return nullptr;
        };
        // This pass looks from source 2 into source 1 and only reports what is lacking. Matched
        // pairs are left to the second loop, otherwise each difference would be written twice.
        for (TElement* e : m2.Members())
            if (auto* x = JakoTrida<T>(e); x && !najdi(m1, x->GetName())) Chybi(*x, z, oznac, zdroj1_);
        for (TElement* e : m1.Members()) {
            auto* x = JakoTrida<T>(e);
            if (!x) continue;
            if (T* y = najdi(m2, x->GetName())) {
                // A fresh copy for each member, so the column filled for one does not remain for
                // the next.
                Oznaceni o = z;
                oznac(*x, o);
                // A group compares under its own column, not under Skup.
                if constexpr (!std::is_same_v<T, forest::TPorostniSkupina>) {
                    // Takes back the Skup that the callback set for the "missing" text. On the
                    // levels below a group, Skup equals the inherited value and nothing changes.
                    // Without the exception for groups, the rows of a group and of all below it
                    // would lose their Skup.
                    if (!o.Skup.empty() && o.Skup != z.Skup) o.Skup = z.Skup;
                }
                porovnej(*x, *y, o);
            } else {
                // One row stands for the whole missing element; the walk does not descend, so its
                // members are not listed one by one.
                Chybi(*x, z, oznac, zdroj2_);
            }
        }
    }

    template <class T, class Oznac>
    void Chybi(T& prvek, const Oznaceni& z, Oznac& oznac, const std::string& zdroj) {
        // Works on a copy, since the callback writes into the designation and z is still needed
        // for the next members. The folder passed in is the one that lacks the element.
        Oznaceni o = z;
        const std::string cele = oznac(prvek, o);
        zapis(t_, o, cele + " ve zdroji " + zdroj + " chybí.");
    }

    void Property(TElement& e1, TElement& e2, int skupina, const Oznaceni& o) {
        for (const TPorovnavanaProperta& p : skupiny_[static_cast<std::size_t>(skupina)].Property) {
            // Unticked properties are left out before their values are read.
            if (!p.Porovnavat) continue;
            const std::string h1 = e1.GetPropertyValue(p.PorProperta);
            const std::string h2 = e2.GetPropertyValue(p.PorProperta);
            // The values are compared as the texts GetPropertyValue returns, with no tolerance for
            // numbers: a difference that shows in the text makes a row. The note stays empty, so
            // these rows are recognised by their filled Vlastnost.
            if (h1 != h2) zapis(t_, o, {}, p.PorProperta, h1, h2);
        }
    }

    const std::vector<TPorovnavanaPropertaMN>& skupiny_;
    db::Table& t_;
    const std::string zdroj2_, zdroj1_;
};

// The width of a text column of the data sets' template.
int sirkaSablony(const std::string& tabulka, const std::string& pole) {
    // A failure here must not stop the comparison. If the template folder or the table cannot be
    // read, or the column is not there, the width 5 is used.
    try {
        auto sablona = db::Database::openFolder(forest::AdresarProgramu() / "PRAZDDATA" / "ZDROJ", true);
        const db::TableDef def = sablona->tableDef(tabulka);
        if (const db::FieldDef* f = def.field(pole)) return f->size;
    } catch (const std::exception&) {
    }
    return 5;
}

std::string nazevTabulky(const std::string& t) { return t + ".DB"; }

}  // namespace

// The pointer leads into the vector and becomes invalid once Property grows. The name must match
// exactly; null means that the group has no such property.
TPorovnavanaProperta* TPorovnavanaPropertaMN::Najdi(const std::string& jmeno) {
    for (TPorovnavanaProperta& p : Property)
        if (p.PorProperta == jmeno) return &p;
    return nullptr;
}

std::vector<std::string> PorovnatelneProperty(const std::string& trida) {
    std::vector<std::string> jmena;
    const fw::ClassInfo* c = FindElementClass(trida);
    // An unknown class gives an empty list and no message; SkupinyPorovnani tests for the class
    // itself and reports it.
    if (!c) return jmena;
    const auto props = c->props();
    // The areas are stored under the generic names Plocha, Plocha0 and
    // Vymera, which are left out; the class offers them under its own
    // names (PSK_P0, BZL_P ...), aliases with the same accessors that are
    // not stored themselves.  Those stand for the stored values.  The
    // group's area PSK_P reads the same area through an accessor of its own.
    auto aliasPlochy = [&](const fw::PropInfo& p) {
        if (p.name == "PSK_P") return true;
        if (!p.readable() || !p.writable()) return false;
        // An alias is recognised by its accessors and not by its name: there must be a stored
        // property among the left-out ones with the same float getter, order getter, text getter
        // and float setter. Properties that cannot be both read and written are ruled out before.
        for (const fw::PropInfo* q : props)
            if (q != &p && !q->neverStored() && kVynechane.contains(q->name) && q->getFloat == p.getFloat &&
                q->getOrd == p.getOrd && q->getStr == p.getStr && q->setFloat == p.setFloat)
                return true;
        return false;
    };
    // The first property is dropped by position whatever its name, so this relies on the class
    // listing the ID first.
    bool prvni = true;
    for (const fw::PropInfo* p : props) {
        if (prvni) {  // the element's ID
            prvni = false;
            continue;
        }
        // The generic names are removed before the test for aliases. Thus a stored Plocha falls
        // out here by name, while a never-stored property sharing its accessors passes the next
        // line and stands for the same value once.
        if (kVynechane.contains(p->name)) continue;
        if (p->neverStored() && !aliasPlochy(*p)) continue;
        jmena.push_back(p->name);
    }
    return jmena;
}

std::vector<TPorovnavanaPropertaMN> SkupinyPorovnani() {
    struct Popis {
        const char* trida;
        const char* sekce;
        const char* popisek;
        const char* predpona;
        int sloupec;
        bool pod;
        int sirka;
        const char* chybi;
    };
    // The order of the rows is that of the enum Skupina above, which Property uses as an index.
    // Change both together.
    static const Popis popisy[] = {
        {"TLHCMoje", "LHC", "LHC", "LHC ", 10, false, 125, "Nenalezen typ TLHCMoje"},
        {"TOddeleniMoje", "Oddeleni", "Oddělení", "ODD ", 140, false, 151, "Nenalezen typ TOddeleniMoje."},
        {"TDilecMoje", "Dilec", "Dílec", "DIL ", 140, true, 151, "Nenalezen typ TDilecMoje."},
        {"TPorostMoje", "Porost", "Porost", "POR ", 140, true, 151, "Nenalezen typ TPorostMoje."},
        {"TKategorie1", "Kategorie", "Kategorie", "Ktg ", 140, true, 151, "Nenalezen typ  TKategorie1."},
        {"TZvlSt", "ZvlSt", "Zvl.stat.", "ZvlSt ", 140, true, 151, "Nenalezen typ  TZvlSt ."},
        {"TPorostniSkupinaMoje", "PorostniSkupina", "Por.skupina", "PSK ", 260, false, 125,
         "Nenalezen typ TPorostniSkupinaMoje."},
        {"TEtazMoje", "Etaz", "Etáž", "ETAZ ", 370, false, 125, "Nenalezen typ TEtazMoje."},
        {"TDrevina", "Drevina", "Dřevina", "DR ", 500, false, 171, "Nenalezen typ TDrevina."},
        {"TPoskozeni", "Poskozeni", "Poškození", "POSK ", 680, false, 151, "Nenalezen typ TPoskozeni."},
        {"TZalesneni", "Zalesneni", "Zalesnění", "ZAL ", 680, true, 151, "Nenalezen typ  TZalesneni."},
        {"TBezlesi", "Bezlesi", "Bezlesí", "BZL ", 680, true, 125, "Nenalezen typ TBezlesi ."},
        {"TJinyPozemek", "JinyPozemek", "Jiný pozemek", "JP ", 810, false, 151, "Nenalezen typ TJinyPozemek ."},
        {"TOstatni", "Ostatni", "Ostatní", "OST ", 810, true, 151, "Nenalezen typ TOstatni ."},
    };
    std::vector<TPorovnavanaPropertaMN> skupiny;
    for (const Popis& p : popisy) {
        TPorovnavanaPropertaMN s;
        s.Trida = p.trida;
        s.NazevProIni = p.sekce;
        s.Popisek = p.popisek;
        s.Predpona = p.predpona;
        s.Sloupec = p.sloupec;
        s.Pod = p.pod;
        s.Sirka = p.sirka;
        // A class that is not found is reported, but its group is still added with an empty
        // property list. Leaving it out would shift the indexes of all groups after it.
        if (!FindElementClass(p.trida))
            ui::message(p.chybi);
        else
            for (const std::string& j : PorovnatelneProperty(p.trida)) s.Property.push_back({j, true});
        skupiny.push_back(std::move(s));
    }
    return skupiny;
}

std::string SouborPorovnavat() { return (forest::AdresarProgramu() / "Porovnavat.ini").string(); }

// A property without an entry counts as "ANO", so one that is new to a class is compared until
// someone switches it off. Upper and lower case do not matter, but a value other than "ANO" means
// not compared.
void NactiPorovnavat(std::vector<TPorovnavanaPropertaMN>& skupiny, const std::string& ini) {
    const platform::ini::IniFile f(ini);
    for (TPorovnavanaPropertaMN& s : skupiny)
        for (TPorovnavanaProperta& p : s.Property)
            p.Porovnavat = platform::text::upper(f.readString(s.NazevProIni, p.PorProperta, "ANO")) == "ANO";
}

// Writes every property and not just the changed ones, so after one pass the file holds an entry
// for each that can be set by hand.
void UlozPorovnavat(const std::vector<TPorovnavanaPropertaMN>& skupiny, const std::string& ini) {
    platform::ini::IniFile f(ini);
    for (const TPorovnavanaPropertaMN& s : skupiny)
        for (const TPorovnavanaProperta& p : s.Property)
            f.writeString(s.NazevProIni, p.PorProperta, p.Porovnavat ? "ANO" : "NE");
}

void NastavDialogPorovnani(DialogPorovnani dialog) { dialogPorovnani() = std::move(dialog); }

bool VyberPorovnavanychProperty(std::vector<TPorovnavanaPropertaMN>& skupiny) {
    // A dialog that has been set takes over completely: neither reading nor saving Porovnavat.ini
    // happens here, and its answer is final.
    if (dialogPorovnani()) return dialogPorovnani()(skupiny);
    NactiPorovnavat(skupiny, SouborPorovnavat());
    const int volba = ui::choose("FPorovnOdd", "Porovnat vlastnosti zaškrtnuté v Porovnavat.ini?",
                                 {"Porovnej", "Nic neprováděj a ukonči "}, 0, 1);
    // Saved whatever the answer was. On a first run without the file all entries are thus written
    // as "ANO", and the user can decline, edit the file and start again.
    UlozPorovnavat(skupiny, SouborPorovnavat());
    return volba == 0;
}

void ZalozTabulkuRozdilu(db::Table& tabulka) {
    // The table object may still hold Rozdily.DB from an earlier use; it has to let go before the
    // file is created anew.
    tabulka.close();
    auto databaze = db::Database::openFolder(forest::AdresarProgramu());
    db::TableDef def;
    auto text = [&](const char* jmeno, int sirka) { def.fields.push_back({jmeno, db::FieldType::Alpha, sirka}); };
    text("Poznamka", 250);
    def.fields.push_back({"Odd", db::FieldType::Integer});
    // Sub-compartment and stand get the width of the data template, since zapis cuts each text to
    // its field and a narrower column would shorten the designations.
    text("Dil", sirkaSablony("DILEC", "DIL"));
    text("Por", sirkaSablony("POROST", "POR"));
    text("Ktg", 3);
    text("ZvlSt", 3);
    text("Skup", 16);
    for (const char* p : {"Etaz", "drev", "Posk", "Zales", "Bzl", "Jine", "Ost"}) text(p, 3);
    // Property names beyond 20 characters are cut in the rows, values and notes beyond 250.
    text("Vlastnost", 20);
    text("Hodnota1", 250);
    text("Hodnota2", 250);
    databaze->createTable("Rozdily", def, true);
    tabulka.setDatabaseName(forest::AdresarProgramu().string());
    tabulka.setTableName("Rozdily.DB");
    tabulka.setExclusive(false);
    tabulka.open();
}

void PorovnejStrukturuTabulek(const std::string& adresar1, const std::string& adresar2, db::Table& tabulka) {
    auto d1 = db::Database::openFolder(db::nativePath(adresar1), true);
    auto d2 = db::Database::openFolder(db::nativePath(adresar2), true);
    const std::vector<std::string> t1 = d1->tableNames(), t2 = d2->tableNames();
    // Table names are matched with sameName instead of a plain string comparison, so the rule for
    // equal names stays that of the database layer.
    auto ma = [](const std::vector<std::string>& t, const std::string& jmeno) {
        return std::any_of(t.begin(), t.end(), [&](const std::string& x) { return db::sameName(x, jmeno); });
    };
    auto cesta = [](const std::string& adresar, const std::string& t) {
        return (db::nativePath(adresar) / nazevTabulky(t)).string();
    };
    // An empty designation: rows about the structure fill the note and nothing else.
    const Oznaceni nic;
    for (const std::string& t : t1) {
        // A table missing in folder 2 gives one row. Its fields are then skipped, as there is no
        // definition in folder 2 to compare them with.
        if (!ma(t2, t)) {
            zapis(tabulka, nic, "Tabulka " + VUvozovkach(nazevTabulky(t)) + " chybí v adresáři " + adresar2);
            continue;
        }
        // Fields are checked by name in both directions. Differences in type or width are not
        // reported.
        const db::TableDef def1 = d1->tableDef(t), def2 = d2->tableDef(t);
        for (const db::FieldDef& f : def1.fields)
            if (!def2.field(f.name)) zapis(tabulka, nic, "V tabulce " + cesta(adresar2, t) + " chybí pole " + f.name);
        for (const db::FieldDef& f : def2.fields)
            if (!def1.field(f.name)) zapis(tabulka, nic, "V tabulce " + cesta(adresar1, t) + " chybí pole " + f.name);
    }
    // Common tables were dealt with in the first loop, so this one just reports tables that folder
    // 1 lacks.
    for (const std::string& t : t2)
        if (!ma(t1, t)) zapis(tabulka, nic, "Tabulka " + VUvozovkach(nazevTabulky(t)) + " chybí v adresáři " + adresar1);
}

void PorovnejOddeleni(forest::TOddeleni& odd1, forest::TOddeleni& odd2,
                      const std::vector<TPorovnavanaPropertaMN>& skupiny, db::Table& tabulka, const std::string& zdroj2,
                      const std::string& zdroj1) {
    // The folder names go on in the order source 2, source 1, as the constructor expects them.
    Porovnani(skupiny, tabulka, zdroj2, zdroj1).Oddeleni(odd1, odd2);
}

bool PorovnejZdroje(forest::TLesniCelek& celek1, forest::TLesniCelek& celek2,
                    const std::vector<TPorovnavanaPropertaMN>& skupiny, db::Table& tabulka, std::string& adresar1,
                    std::string& adresar2) {
    forest::NactiMezeTerFerum();
    TBehPrevodu beh(celek1);
    beh.OtevriZdroj(OtevreniZdroje::OtevriKev98);
    adresar1 = beh.AdresarZdroje();
    celek2.NastavOvr98(NovyModul98(false, false, true, true));
    forest::TOvr98& m2 = celek2.Ovr98();
    adresar2 = m2.AdresarDat();
    // Tested before anything is written to the table. The module just given to the second unit is
    // taken away again, and the run on source 1 is ended as failed.
    if (JeStejnyAdresar(adresar1, adresar2)) {
        celek2.NastavOvr98(nullptr);
        ui::message("Zdrojový adresář musí být různý od adresáře se kterým se porovnává.");
        beh.Ukonci(false);
        return false;
    }
    PorovnejStrukturuTabulek(adresar1, adresar2, tabulka);
    // Both modules stay in use side by side during the merge, so the three databases of source 2
    // are redirected before its compartment table is opened below.
    m2.PresmerujDatabazi(forest::TOvr98::Databaze::Data, "Bp_kvV");
    m2.PresmerujDatabazi(forest::TOvr98::Databaze::Ciselnik, "Bp_CisV");
    m2.PresmerujDatabazi(forest::TOvr98::Databaze::MRV, "Bp_MRVV");

    forest::TOvr98& m1 = beh.Zdroj();
    for (forest::TOvr98* m : {&m1, &m2}) {
        if (!m->TB_ODD.active()) m->TB_ODD.open();
        // nacti reads from the current row, so both tables must stand on their first row even if
        // they were open before.
        m->TB_ODD.first();
    }
    // Loads the next compartment of one source, or answers null at the end. The loop below relies
    // on NactiOddeleni_DB98 moving the table on to the following compartment.
    auto nacti = [](forest::TLesniCelek& celek, forest::TOvr98& m, bool ukazat) -> forest::TOddeleni* {
        if (m.TB_ODD.eof()) return nullptr;
        std::unique_ptr<forest::TOddeleni> odd = forest::NactiOddeleni_DB98(m, celek.PreskocitBarvy);
        if (!odd) return nullptr;
        if (ukazat) forest::ZobrazPrubeh("Z kevu 98 načteno oddělení " + std::to_string(odd->GetODD()), celek.PolePrubehu);
        // Ownership passes from the unique_ptr to the unit's set of compartments; the raw pointer
        // returned is just for use in the loop and must not be deleted there.
        forest::TOddeleni* o = odd.release();
        celek.GetLHC()->OddeleniMN()->AddElement(o);
        return o;
    };
    forest::TOddeleni* o1 = nacti(celek1, m1, true);
    forest::TOddeleni* o2 = nacti(celek2, m2, true);
    Porovnani porovnani(skupiny, tabulka, adresar2, adresar1);
    // A merge of two ascending lists, so both tables must deliver the compartments by rising
    // number. With 1, 2, 4 in source 1 and 2, 3, 4 in source 2, 1 is reported missing in source 2,
    // 2 is compared, 3 is reported missing in source 1 and 4 is compared.
    while (o1 || o2) {
        if (o1 && o2 && o1->GetODD() == o2->GetODD()) {
            porovnani.Oddeleni(*o1, *o2);
            o1 = nacti(celek1, m1, true);
            o2 = nacti(celek2, m2, true);
        } else if (o1 && (!o2 || o1->GetODD() < o2->GetODD())) {
            Oznaceni o;
            o.Odd = o1->GetODD();
            zapis(tabulka, o, "Oddělení " + std::to_string(o.Odd) + " ve zdroji " + adresar2 + " zcela chybí.");
            // Only the source whose compartment was reported moves on; the other keeps its own for
            // the next comparison. This branch also uses up the rest of source 1 after source 2
            // has ended.
            o1 = nacti(celek1, m1, false);
        } else {
            // o2 cannot be null here: the loop needs at least one of the two, and a lone o1 was
            // taken by the branch before.
            Oznaceni o;
            o.Odd = o2->GetODD();
            zapis(tabulka, o, "Oddělení " + std::to_string(o.Odd) + " ve zdroji " + adresar1 + " zcela chybí.");
            o2 = nacti(celek2, m2, false);
        }
    }
    // Closes the table of differences, so the caller gets it back with its rows posted but not
    // open.
    tabulka.close();
    celek2.NastavOvr98(nullptr);
    beh.Ukonci(true);
    return true;
}

bool SrovnaniDat(forest::TLesniCelek& celek, forest::TextovePole* prubeh) {
    // Source 2: a unit of its own with the window's progress line.
    fw::Weak<forest::TLesniCelek> druhy = new forest::TLesniCelek();
    druhy->PolePrubehu = prubeh;
    TWorld* svet = World();
    if (svet) svet->GetObjectModel()->AddElement(druhy.get());
    // Used on both ways out. The weak pointer is asked again, since the unit may be gone by then,
    // and the data module is taken off before the unit itself is released.
    auto uvolni = [&] {
        if (forest::TLesniCelek* c = druhy.get()) c->NastavOvr98(nullptr);
        UvolniCelek(druhy.get());
    };
    bool porovnano = false;
    try {
        db::Table tabulka;
        // Comes before the user's choice, so declining the comparison leaves a new, empty table of
        // differences.
        ZalozTabulkuRozdilu(tabulka);
        std::vector<TPorovnavanaPropertaMN> skupiny = SkupinyPorovnani();
        if (VyberPorovnavanychProperty(skupiny)) {
            std::string a1, a2;
            porovnano = PorovnejZdroje(celek, *druhy.get(), skupiny, tabulka, a1, a2);
            // The two folders were filled in by PorovnejZdroje and label the sources in the view.
            // After a refusal because of equal folders nothing is shown.
            if (porovnano) forest::ZobrazTabulku(tabulka, a1, a2);
        }
    } catch (...) {
        // The second unit was created with new and has to be released even when the comparison
        // fails; the error then goes on to the caller unchanged. The local table is already
        // destroyed at this point.
        uvolni();
        throw;
    }
    uvolni();
    return porovnano;
}

}  // namespace tessaro
