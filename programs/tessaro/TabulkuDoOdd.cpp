/*
 * Fills one compartment (LOdd) from the rows of a table (TabHodnot) by rules kept in an ini file.
 * Two sections pair the properties that tie an element to a row with their columns; two more pair
 * the properties to fill with the origin of their values. NactiNastaveni loads them,
 * KontrolaDruhuNaplneni splits the value rules and KontrolaNastaveni then checks names against
 * elements and columns; filling relies on that order. Napln walks the element tree for the current
 * row, in mode 1 to reset and in mode 0 to fill, while DoplnBzlJineOst first adds land elements
 * the compartment lacks.
 */
#include "programs/tessaro/TabulkuDoOdd.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "exchange/LesFerum.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOddUpravy.h"
#include "framework/E_Class.h"
#include "platform/ini/ini.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace tessaro {

namespace txt = platform::text;
using namespace forest;

FP_DEFINE_CLASS(TTabulkuDoOdd,
    fw::field<&Self::cestaNaIniFile>("cestaNaIniFile").notStored(),
    fw::field<&Self::cestaNaTabulku>("cestaNaTabulku").notStored(),
    fw::field<&Self::PolozkyVyberuSection>("PolozkyVyberuSection").notStored(),
    fw::field<&Self::podminkypolozekVyberuSection>("podminkypolozekVyberuSection").notStored(),
    fw::field<&Self::plnenePolozkyVObjektechSection>("plnenePolozkyVObjektechSection").notStored(),
    fw::field<&Self::naplneniPolozekSection>("naplneniPolozekSection").notStored())

void registerTabulkuDoOdd() { RegisterElementClass(TTabulkuDoOdd::staticClass()); }

namespace {

// The names are upper case because level names from the ini file go through normal() before they
// are compared with these.
constexpr std::string_view ODDELENI = "ODDELENI", DILEC = "DILEC", POROST = "POROST",
                           POROSTNISKUPINA = "POROSTNISKUPINA", BEZLESI = "BEZLESI", JINYPOZEMEK = "JINYPOZEMEK",
                           OSTATNI = "OSTATNI", ETAZ = "ETAZ", DREVINA = "DREVINA", POSKOZENI = "POSKOZENI";
// Serves only the error text of kontrolaSekci. A level added to prvekUrovne has to be added here
// as well, or the message will not offer it.
constexpr std::string_view SeznamUrovni =
    "ODDELENI,DILEC,POROST,POROSTNISKUPINA,BEZLESI,JINYPOZEMEK,OSTATNI,ETAZ,ZALESNENI,DREVINA,POSKOZENI";

// Upper-cased without blanks.
std::string normal(std::string_view s) { return txt::upper(BezMezer(s)); }
std::string uvoz(const std::string& s) { return "\"" + s + "\""; }

// A new element of the level's class; null for an unknown level.
std::unique_ptr<TElement> prvekUrovne(std::string_view uroven) {
    // The comparison is exact, so the caller passes the name through normal() first; "dilec" as it
    // stands would give null.
    if (uroven == "ODDELENI") return std::make_unique<TOddeleni>();
    if (uroven == "DILEC") return std::make_unique<TDilec>();
    if (uroven == "POROST") return std::make_unique<TPorost>();
    if (uroven == "POROSTNISKUPINA") return std::make_unique<TPorostniSkupina>();
    if (uroven == "BEZLESI") return std::make_unique<TBezlesi>();
    if (uroven == "JINYPOZEMEK") return std::make_unique<TJinyPozemek>();
    if (uroven == "OSTATNI") return std::make_unique<TOstatni>();
    if (uroven == "ETAZ") return std::make_unique<TEtaz>();
    if (uroven == "ZALESNENI") return std::make_unique<TZalesneni>();
    if (uroven == "DREVINA") return std::make_unique<TDrevina>();
    if (uroven == "POSKOZENI") return std::make_unique<TPoskozeni>();
    return nullptr;
}

// The pieces of a ","-separated list.
std::vector<std::string> castiSeznamu(const std::string& seznam) {
    std::vector<std::string> v;
    // Empty pieces are kept: "A,B" gives "A" and "B", "A," gives "A" and an empty piece, and an
    // empty list gives one empty piece.
    std::size_t od = 0;
    while (od <= seznam.size()) {
        const auto carka = seznam.find(',', od);
        v.push_back(seznam.substr(od, carka == std::string::npos ? std::string::npos : carka - od));
        if (carka == std::string::npos) break;
        od = carka + 1;
    }
    return v;
}


}  // namespace

// --- Settings ----------------------------------------------------------------------------

TTabulkuDoOdd::Seznam TTabulkuDoOdd::nactiSekci(const std::string& sekce) const {
    // Reads one section into rows of a left and a right side. A missing file, an empty section and
    // a read error all end the same way, with a message and no list, and the later steps test for
    // that.
    std::vector<std::pair<std::string, std::string>> hodnoty;
    try {
        platform::ini::IniFile ini(cestaNaIniFile);
        std::error_code ec;
        if (std::filesystem::is_regular_file(ini.path(), ec)) hodnoty = ini.values(sekce);
    } catch (const std::exception&) {
        hodnoty.clear();
    }
    if (hodnoty.empty()) {
        platform::ui::message("Chybí soubor " + uvoz(cestaNaIniFile) + " nebo v něm sekce " + uvoz(sekce) + ".");
        return std::nullopt;
    }
    std::vector<Radek> radky;
    for (const auto& [klic, hodnota] : hodnoty) {
        // The value itself is split at its first "=": "DILEC = DIL" gives the left side "DILEC"
        // and the right side "DIL". Without "=" the whole text is the left side and the right side
        // stays empty.
        const auto rovno = hodnota.find('=');
        Radek r;
        r.leva = txt::trim(hodnota.substr(0, rovno));
        if (rovno != std::string::npos) r.prava = txt::trim(hodnota.substr(rovno + 1));
        radky.push_back(std::move(r));
    }
    return radky;
}

void TTabulkuDoOdd::NactiNastaveni() {
    // Copying of groups stays off unless the ini file exists and says yes, so a setting from an
    // earlier load does not survive.
    kopirovat_ = false;
    try {
        platform::ini::IniFile ini(cestaNaIniFile);
        std::error_code ec;
        if (std::filesystem::is_regular_file(ini.path(), ec))
            kopirovat_ = JeAno(ini.readString("KopirovatSkupinyPodleTabulky", "KopirovatSkupiny", "NE"));
    } catch (const std::exception&) {
        kopirovat_ = false;
    }
    polozkyVyberu_ = nactiSekci(PolozkyVyberuSection);
    podminkyVyberu_ = nactiSekci(podminkypolozekVyberuSection);
    plnenePolozky_ = nactiSekci(plnenePolozkyVObjektechSection);
    naplneniPolozek_ = nactiSekci(naplneniPolozekSection);
    // The split rules belong to the sections just replaced. Until KontrolaDruhuNaplneni fills them
    // again, KontrolaNastaveni refuses any non-empty fill section.
    druhyNaplneni_.clear();
    zdrojeNaplneni_.clear();
}

bool TTabulkuDoOdd::KontrolaDruhuNaplneni() {
    // Builds two lists parallel to plnenePolozky_, the kind and the source of each value. Starting
    // from empty lists makes a repeated call safe from doubled entries.
    druhyNaplneni_.clear();
    zdrojeNaplneni_.clear();
    if (!plnenePolozky_ || !naplneniPolozek_) return false;
    bool vPoradku = true;
    for (std::size_t i = 0; i < plnenePolozky_->size(); ++i) {
        Radek& plnena = (*plnenePolozky_)[i];
        // The level name is stored back in its normal form because NaplnPrvek compares it
        // directly, without normal().
        plnena.leva = normal(plnena.leva);
        std::string stopa = "I=" + std::to_string(i) + "Names=" + plnena.leva;
        // Line i of one section belongs to line i of the other. A shorter rule section stops here
        // with the lists incomplete, and KontrolaNastaveni then fails on their size.
        if (i >= naplneniPolozek_->size()) {
            platform::ui::message("Chyba v P0110nac.ini " + stopa);
            return false;
        }
        const Radek& pravidlo = (*naplneniPolozek_)[i];
        const std::string s = normal(pravidlo.prava);
        // "sum: plocha" becomes "SUM:PLOCHA" and splits into the kind SUM and the source PLOCHA;
        // "plocha" alone is a TAB_FIELD with that column. Constants pass through normal() too, so
        // they lose their blanks and lower case.
        const auto dvojtecka = s.find(':');
        std::string druh = dvojtecka == std::string::npos ? "TAB_FIELD" : s.substr(0, dvojtecka);
        std::string zdroj = dvojtecka == std::string::npos ? s : s.substr(dvojtecka + 1);
        // A wrong kind is stored as well, which keeps the indexes in step and lets one pass report
        // every wrong row.
        druhyNaplneni_.push_back(druh);
        zdrojeNaplneni_.push_back(zdroj);
        if (druh != "TAB_FIELD" && druh != "CONST" && druh != "SUM") {
            platform::ui::message("V souboru " + cestaNaIniFile + ", na pravé straně sekce " + naplneniPolozekSection +
                                  " je u položky " + uvoz(pravidlo.leva) + " před dvojtečkou nesmyslný údaj " +
                                  uvoz(druh) + ". Může být jen TAB_FIELD,CONST,SUM.");
            vPoradku = false;
        }
    }
    return vPoradku;
}

std::pair<bool, bool> TTabulkuDoOdd::UrovenMaVlastnost(std::string_view vlastnost, std::string_view uroven) const {
    // A throwaway element is made just to ask its class for the property. The first answer says
    // whether the level is known, the second whether it has the property; an unknown level gives
    // false for both.
    auto prvek = prvekUrovne(normal(uroven));
    if (!prvek) return {false, false};
    return {true, prvek->HasProperty(vlastnost)};
}

bool TTabulkuDoOdd::kontrolaSekci(const Seznam& polozky, const Seznam& pole, const std::string& sekcePolozek,
                                  const std::string& sekcePoli, bool vyberove) {
    const std::string ini = cestaNaIniFile;
    // Stops at the first bad row, so one call shows at most one message. Here the left side of a
    // row is the level and the right side the property.
    for (std::size_t i = 0; i < polozky->size(); ++i) {
        const Radek& r = (*polozky)[i];
        const auto [uroven, vlastnost] = UrovenMaVlastnost(r.prava, r.leva);
        if (!uroven) {
            platform::ui::message("V souboru " + ini + " sekci " + sekcePolozek + " je na řádku " + std::to_string(i + 1) +
                                  " chybně levá strana " + uvoz(r.leva) + ". Může být jen " + std::string(SeznamUrovni) +
                                  ".");
            return false;
        }
        if (!vlastnost) {
            platform::ui::message("V souboru " + ini + ", na pravé straně sekce " + sekcePolozek + " je polozka " +
                                  uvoz(r.prava) + ", která není žádnou lesnicku vlastostí prvku " + r.leva + ".");
            return false;
        }
        // The two sections are tied by position and each repeats the property name. This finds a
        // row missing or moved in one of them before values go into the wrong property, and it
        // also proves that `pole` is long enough for the index.
        if (i >= pole->size() || normal((*pole)[i].leva) != normal(r.prava)) {
            platform::ui::message("V souboru " + ini + " na řádku " + std::to_string(i + 1) + " není levá strana sekce " +
                                  sekcePoli + " rovna pravé straně sekce " + sekcePolozek);
            return false;
        }
        std::string jmenoPole;
        if (vyberove) {
            jmenoPole = (*pole)[i].prava;
        } else {
            // The source of a constant is the value itself, so there is no column to look for.
            if (druhyNaplneni_[i] == "CONST") continue;
            jmenoPole = zdrojeNaplneni_[i];
        }
        // Without a table no column can be confirmed, so the check fails even when the names are
        // right.
        if (!TabHodnot || !TabHodnot->hasField(txt::trim(jmenoPole))) {
            platform::ui::message("V souboru " + ini + ", na pravé straně sekce " + sekcePoli + " je polozka " +
                                  jmenoPole + ", která není v tabulce " + cestaNaTabulku + ".");
            return false;
        }
    }
    return true;
}

bool TTabulkuDoOdd::KontrolaNastaveni() {
    if (!polozkyVyberu_ || !podminkyVyberu_ || !plnenePolozky_ || !naplneniPolozek_) return false;
    // Fails when KontrolaDruhuNaplneni has not run since the last load or broke off early;
    // kontrolaSekci indexes both rule lists without a test of its own.
    if (druhyNaplneni_.size() != plnenePolozky_->size()) return false;
    return kontrolaSekci(polozkyVyberu_, podminkyVyberu_, PolozkyVyberuSection, podminkypolozekVyberuSection, true) &&
           kontrolaSekci(plnenePolozky_, naplneniPolozek_, plnenePolozkyVObjektechSection, naplneniPolozekSection,
                         false);
}

bool TTabulkuDoOdd::PlniVlastnost(std::string_view vlastnost) const {
    if (!plnenePolozky_) return false;
    // The name is compared as written in the ini file, so case matters.
    return std::any_of(plnenePolozky_->begin(), plnenePolozky_->end(),
                       [&](const Radek& r) { return r.prava == vlastnost; });
}

std::string TTabulkuDoOdd::PoleVyberu(std::string_view uroven) const {
    std::string s;
    if (!polozkyVyberu_ || !podminkyVyberu_) return s;
    // Collects the columns in ini order: two rows of one level with the columns A and B give
    // "A,B". An empty text means the level takes no part in the selection. `uroven` must be in
    // upper case.
    for (std::size_t i = 0; i < polozkyVyberu_->size() && i < podminkyVyberu_->size(); ++i) {
        if (normal((*polozkyVyberu_)[i].leva) != uroven) continue;
        if (!s.empty()) s += ",";
        s += txt::trim((*podminkyVyberu_)[i].prava);
    }
    return s;
}

// --- Mapping -------------------------------------------------------------------------------

std::string TTabulkuDoOdd::textPole(std::string_view pole) { return TabHodnot->field(txt::trim(pole)).asString(); }

bool TTabulkuDoOdd::RadekOdpovidaPrvku(int rezim, TElement* prvek, std::string_view uroven) {
    // Mode 1 resets values regardless of the row, so every element matches and no column is read.
    if (rezim == 1) return true;
    for (std::size_t i = 0; i < polozkyVyberu_->size(); ++i) {
        const Radek& r = (*polozkyVyberu_)[i];
        // All rows of the level must agree. A level with no selection row matches everything, so
        // its elements are filled from each table row that reaches them.
        if (normal(r.leva) != uroven) continue;
        // Both texts are compared without blanks and case, so "12 a" in the element matches "12A"
        // in the table.
        if (normal(prvek->GetPropertyValue(r.prava)) != normal(textPole((*podminkyVyberu_)[i].prava))) return false;
    }
    return true;
}

void TTabulkuDoOdd::NaplnPrvek(int rezim, TElement* prvek, std::string_view uroven) {
    // Mode 2 labels a new element: it gets the values it is selected by, so the same table row
    // finds it again later.
    if (rezim == 2) {
        for (std::size_t i = 0; i < polozkyVyberu_->size(); ++i) {
            const Radek& r = (*polozkyVyberu_)[i];
            if (normal(r.leva) == uroven) prvek->SetPropertyValue(r.prava, textPole((*podminkyVyberu_)[i].prava));
        }
        return;
    }
    for (std::size_t j = 0; j < plnenePolozky_->size(); ++j) {
        const Radek& r = (*plnenePolozky_)[j];
        // Relies on the upper-case level name KontrolaDruhuNaplneni stored.
        if (r.leva != uroven) continue;
        const std::string& vlastnost = r.prava;
        const std::string& druh = druhyNaplneni_[j];
        const std::string& zdroj = zdrojeNaplneni_[j];
        const bool cislaTel = vlastnost == "PridejCislo_TEL";
        if (rezim == 0) {
            // Constants are left out in mode 0, because mode 1 sets them once and not again for
            // each row.
            if (druh == "TAB_FIELD") {
                prvek->SetPropertyValue(vlastnost, textPole(zdroj));
            } else if (druh == "SUM") {
                // This property takes each row's text by itself instead of a number to add up, so
                // the text goes in unchanged.
                if (cislaTel) {
                    prvek->SetPropertyValue(vlastnost, textPole(zdroj));
                } else {
                    // The running total is kept in the element: from 0, rows with 2 and 3 leave 2
                    // and then 5.
                    const double soucet = CisloZTextu(prvek->GetPropertyValue(vlastnost)) + CisloZTextu(textPole(zdroj));
                    prvek->SetPropertyValue(vlastnost, txt::floatToText(soucet));
                }
            }
        } else {
            if (druh == "CONST") prvek->SetPropertyValue(vlastnost, zdroj);
            // Mode 1 has to come before the mode 0 rows, or the sums would continue from the old
            // values. Properties of the kind TAB_FIELD keep their value here.
            if (druh == "SUM") prvek->SetPropertyValue(vlastnost, cislaTel ? "VymazVse" : "0");
        }
    }
}

void TTabulkuDoOdd::Napln(int rezim, std::uint8_t uroven, const std::string& dil, const std::string& por,
                          const std::string& psk) {
    // `uroven` narrows the walk: 1 keeps only the sub-compartment `dil`, 2 also only the stand
    // `por`, 3 also only the group `psk`, and any other value visits everything. The land elements
    // of a visited stand are not narrowed by `psk`.
    if (!LOdd || !TabHodnot || !polozkyVyberu_ || !podminkyVyberu_ || !plnenePolozky_) return;
    if (kopirovat_) {
        bool maPole = false;
        for (const Radek& r : *podminkyVyberu_)
            if (normal(r.leva) == "PSK") maPole = TabHodnot->hasField(txt::trim(r.prava));
        // A new group gets its label from the column paired with PSK. If the table has no such
        // column, copying is switched off for the following rows too, and NaplnVse then skips
        // VymazTake.
        if (!maPole) kopirovat_ = false;
    }
    // A row for another compartment ends here. Lower down, an element that does not match is
    // skipped together with everything below it.
    if (!RadekOdpovidaPrvku(rezim, LOdd, ODDELENI)) return;
    NaplnPrvek(rezim, LOdd, ODDELENI);
    for (TDilec* d : RadkyTridy<TDilec>(LOdd->DilecMN())) {
        if (uroven >= 1 && uroven <= 3 && d->GetDIL() != dil) continue;
        if (!RadekOdpovidaPrvku(rezim, d, DILEC)) continue;
        NaplnPrvek(rezim, d, DILEC);
        for (TPorost* p : RadkyTridy<TPorost>(d->PorostMN())) {
            if (uroven >= 2 && uroven <= 3 && p->GetPOR() != por) continue;
            if (!RadekOdpovidaPrvku(rezim, p, POROST)) continue;
            NaplnPrvek(rezim, p, POROST);
            // Reads the groups afresh at each call, so the fill loop further down also sees a
            // group that the copying step has just added.
            auto skupiny = [&] {
                auto v = RadkyTridy<TPorostniSkupina>(p->PorostniSkupinaMN());
                if (uroven == 3)
                    std::erase_if(v, [&](TPorostniSkupina* s) { return s->GetPSK() != psk; });
                return v;
            };
            if (kopirovat_ && rezim == 0) {
                // A row counts as known when it matches a group or any of the three land classes;
                // only a row with no home in this stand leads to a copy.
                bool nalezeno = false;
                for (TPorostniSkupina* s : skupiny()) nalezeno = nalezeno || RadekOdpovidaPrvku(0, s, POROSTNISKUPINA);
                for (TBezlesi* b : RadkyTridy<TBezlesi>(p->BezlesiMN())) nalezeno = nalezeno || RadekOdpovidaPrvku(0, b, BEZLESI);
                for (TJinyPozemek* j : RadkyTridy<TJinyPozemek>(p->JinyPozemekMN()))
                    nalezeno = nalezeno || RadekOdpovidaPrvku(0, j, JINYPOZEMEK);
                for (TOstatni* o : RadkyTridy<TOstatni>(p->OstatniMN())) nalezeno = nalezeno || RadekOdpovidaPrvku(0, o, OSTATNI);
                if (!nalezeno) {
                    std::string pole;
                    for (const Radek& r : *podminkyVyberu_)
                        if (normal(r.leva) == "PSK") pole = r.prava;
                    const std::string stitek = BezMezer(textPole(pole));
                    // The pattern is looked for among all stands of the sub-compartment, not just
                    // this one. If none is found, nothing is added and the row fills no group
                    // here.
                    const NalezenaSkupina vzor = NajdiSkupinuDleTake(*d->PorostMN(), stitek);
                    if (vzor.skupina) {
                        TPorostniSkupina* kopie = KopieSEtazemi(*vzor.skupina);
                        // The copy must carry the label of the row before the fill loop, which
                        // would otherwise not recognise it as the row's group.
                        kopie->SetName(stitek);
                        kopie->SetPSK(stitek);
                        p->PorostniSkupinaMN()->AddElement(kopie);
                    }
                }
            }
            for (TPorostniSkupina* s : skupiny()) {
                if (!RadekOdpovidaPrvku(rezim, s, POROSTNISKUPINA)) continue;
                NaplnPrvek(rezim, s, POROSTNISKUPINA);
                for (TEtaz* e : RadkyTridy<TEtaz>(s->EtazMN())) {
                    if (!RadekOdpovidaPrvku(rezim, e, ETAZ)) continue;
                    NaplnPrvek(rezim, e, ETAZ);
                    for (TDrevina* dr : RadkyTridy<TDrevina>(e->DrevinaMN())) {
                        if (!RadekOdpovidaPrvku(rezim, dr, DREVINA)) continue;
                        NaplnPrvek(rezim, dr, DREVINA);
                        for (TPoskozeni* po : RadkyTridy<TPoskozeni>(dr->PoskozeniMN()))
                            if (RadekOdpovidaPrvku(rezim, po, POSKOZENI)) NaplnPrvek(rezim, po, POSKOZENI);
                    }
                }
            }
            for (TBezlesi* b : RadkyTridy<TBezlesi>(p->BezlesiMN()))
                if (RadekOdpovidaPrvku(rezim, b, BEZLESI)) NaplnPrvek(rezim, b, BEZLESI);
            for (TJinyPozemek* j : RadkyTridy<TJinyPozemek>(p->JinyPozemekMN()))
                if (RadekOdpovidaPrvku(rezim, j, JINYPOZEMEK)) NaplnPrvek(rezim, j, JINYPOZEMEK);
            for (TOstatni* o : RadkyTridy<TOstatni>(p->OstatniMN()))
                if (RadekOdpovidaPrvku(rezim, o, OSTATNI)) NaplnPrvek(rezim, o, OSTATNI);
        }
    }
}

void TTabulkuDoOdd::NaplnVse() {
    if (!TabHodnot || !TabHodnot->active()) return;
    // Moves the table's own cursor and leaves it at the end. Each row fills whatever it matches,
    // so for TAB_FIELD the last matching row wins, while SUM adds up all of them.
    for (TabHodnot->first(); !TabHodnot->eof(); TabHodnot->next()) Napln(0);
    // Tested after the loop because Napln may have switched copying off on the way.
    if (kopirovat_) VymazTake();
}

void TTabulkuDoOdd::VymazTake() {
    if (!LOdd) return;
    for (TDilec* d : RadkyTridy<TDilec>(LOdd->DilecMN()))
        for (TPorost* p : RadkyTridy<TPorost>(d->PorostMN()))
            for (TPorostniSkupina* s : RadkyTridy<TPorostniSkupina>(p->PorostniSkupinaMN())) {
                // Only ASCII letters are lowered, one byte for one byte, so a position found in
                // this copy is valid in the original text as well.
                std::string male = s->PSK_TEXT;
                for (char& c : male)
                    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                auto zacatek = male.find("také::");
                if (zacatek == std::string::npos) zacatek = male.find("take::");
                if (zacatek == std::string::npos) continue;
                const auto strednik = male.find(';', zacatek);
                // A mark without a closing semicolon is left alone, because its end is not known.
                if (strednik == std::string::npos) continue;
                std::string text = s->PSK_TEXT;
                // The semicolon goes too: "Smrk; také::12;buk" becomes "Smrk; buk". One mark is
                // removed from each group per call.
                text.erase(zacatek, strednik - zacatek + 1);
                s->PSK_TEXT = text;
            }
}

// --- Missing land rows ---------------------------------------------------------------------

template <class T>
T* TTabulkuDoOdd::NajdiPrvekRadku(TLesniMnozina* mnozina, std::string_view uroven) {
    // The search does not stop at a hit, so the last of several matching elements is returned;
    // null means the row has no element yet.
    T* nalezeny = nullptr;
    for (T* prvek : RadkyTridy<T>(mnozina))
        if (RadekOdpovidaPrvku(0, prvek, uroven)) nalezeny = prvek;
    return nalezeny;
}

void TTabulkuDoOdd::ZalozChybejici(int kod) {
    // Works down from the sub-compartment through the stand to the land element and makes what is
    // missing on the way. The row is read through TabHodnot, which DoplnBzlJineOst has pointed at
    // its query.
    if (!RadekOdpovidaPrvku(0, LOdd, ODDELENI)) return;
    auto stitek = [&](std::string_view uroven) {
        const std::string pole = PoleVyberu(uroven);
        const std::string prvni = TextPredZnakem(pole, U',');
        // The first selection column of the level supplies the label. A level without one, or a
        // column not in the data, gives "-".
        return !prvni.empty() && TabHodnot->hasField(prvni) ? textPole(prvni) : std::string("-");
    };
    TDilecMN* dilce = LOdd->DilecMN();
    TDilec* dil = NajdiPrvekRadku<TDilec>(dilce, DILEC);
    if (dil) {
        dilce->SetAktualniPrvek(dil);
    } else {
        const std::string s = stitek(DILEC);
        // The new element becomes the current one of its set and is fetched from there, so nothing
        // may change the current element between these two calls.
        dilce->NovyPrvekVzdy(s);
        dil = dilce->Dilec();
        dil->SetDIL(s);
        // Writing the selection values makes the next row with the same labels find this element
        // instead of adding a second one.
        NaplnPrvek(2, dil, DILEC);
    }
    TPorostMN* porosty = dil->PorostMN();
    TPorost* por = NajdiPrvekRadku<TPorost>(porosty, POROST);
    if (por) {
        porosty->SetAktualniPrvek(por);
    } else {
        // Same steps as for the sub-compartment; a sub-compartment made just above has its stand
        // made here in turn.
        const std::string s = stitek(POROST);
        porosty->NovyPrvekVzdy(s);
        por = porosty->Porost();
        por->SetPOR(s);
        NaplnPrvek(2, por, POROST);
    }
    // `typ` only carries the element class into the lambda and is never dereferenced, so the calls
    // pass null pointers.
    auto zaloz = [&](TLesniMnozina* mnozina, std::string_view uroven, auto* typ) {
        using T = std::remove_pointer_t<decltype(typ)>;
        if (T* radek = NajdiPrvekRadku<T>(mnozina, uroven)) {
            mnozina->SetAktualniPrvek(radek);
            return;
        }
        mnozina->NovyPrvekVzdy(stitek(uroven));
        if (TElement* novy = mnozina->AktualniPrvek()) NaplnPrvek(2, novy, uroven);
    };
    // The codes must agree with those in the table of DoplnBzlJineOst; any other code makes no
    // land element.
    if (kod == 12) zaloz(por->BezlesiMN(), BEZLESI, static_cast<TBezlesi*>(nullptr));
    if (kod == 10) zaloz(por->JinyPozemekMN(), JINYPOZEMEK, static_cast<TJinyPozemek*>(nullptr));
    if (kod == 11) zaloz(por->OstatniMN(), OSTATNI, static_cast<TOstatni*>(nullptr));
}

void TTabulkuDoOdd::DoplnBzlJineOst(platform::db::Query& dotaz) {
    // Run this before the filling: apart from copied groups, Napln fills only elements that
    // already exist, and here they get no more than their labels.
    if (!LOdd || !polozkyVyberu_ || !podminkyVyberu_) return;
    struct Trida {
        std::string_view uroven;
        bool (*patri)(std::string_view);
        int kod;
    };
    const std::array<Trida, 3> tridy = {Trida{BEZLESI, &JeCisloBezlesi, 12}, Trida{JINYPOZEMEK, &JeCisloJinehoPozemku, 10},
                                        Trida{OSTATNI, &JeCisloOstatni, 11}};
    platform::db::Dataset* tabulka = TabHodnot;
    // textPole and RadekOdpovidaPrvku read through TabHodnot, so the query takes its place during
    // the search and the table is put back at the end.
    TabHodnot = &dotaz;
    for (const Trida& t : tridy) {
        // Without selection columns the new elements could not be told apart, so the class is left
        // out silently.
        if (PoleVyberu(t.uroven).empty()) continue;
        try {
            auto seznam = [&](std::string_view uroven) {
                if (PoleVyberu(uroven).empty())
                    throw std::runtime_error("úroveň " + std::string(uroven) + " nemá položky výběru.");
                std::string s;
                for (const std::string& pole : castiSeznamu(PoleVyberu(uroven)))
                    s += (s.empty() ? "" : ",") + JmenoPoleSql(pole);
                return s;
            };
            const TabulkaFerumuSql sql = TabulkaFerumuProSql(cestaNaTabulku);
            const std::string oddeleni = TextPredZnakem(PoleVyberu(ODDELENI), U',');
            dotaz.close();
            dotaz.clearParams();
            dotaz.setDatabaseName(sql.databaze);
            // DISTINCT brings each combination of labels once, however many rows of the table
            // share it. The select list holds only selection columns, so SKUPINA, read below, has
            // to be one of them.
            dotaz.setSql("SELECT DISTINCT " + seznam(ODDELENI) + "," + seznam(DILEC) + "," + seznam(POROST) + "," +
                         seznam(t.uroven) + " FROM " + sql.tabulka);
            // Only the first compartment column narrows the query; ZalozChybejici compares any
            // others row by row.
            dotaz.addLine("where " + JmenoPoleSql(oddeleni) + "=:odd");
            dotaz.setParam("odd", platform::db::Value(LOdd->GetODD()));
            dotaz.open();
            for (dotaz.first(); !dotaz.eof(); dotaz.next())
                if (t.patri(dotaz.field("SKUPINA").asString())) ZalozChybejici(t.kod);
            dotaz.close();
        } catch (const std::exception& e) {
            // Closed here too, so the next class starts with a closed query. An error in one class
            // does not keep the others from being tried.
            dotaz.close();
            // The flag belongs to the object, so repeated calls for many compartments show the
            // message once and not for each.
            if (!chybaDoplneniHlasena_) {
                chybaDoplneniHlasena_ = true;
                platform::ui::message("Řádky " + std::string(t.uroven) + " z tabulky " + cestaNaTabulku +
                                      " nelze doplnit: " + e.what());
            }
        }
    }
    // Errors derived from std::exception are caught inside the loop, so they still reach this
    // line; otherwise TabHodnot would go on pointing at the caller's query.
    TabHodnot = tabulka;
}

}  // namespace tessaro
