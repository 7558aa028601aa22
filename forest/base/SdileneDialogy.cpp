/*
 * Shows the shared dialogs through one replaceable implementation. The free functions forward to
 * the object returned by Dialogy(), which NastavDialogy swaps, and the base class here turns each
 * request into platform::ui calls. Two function-local statics hold the default and the current
 * implementation. They are plain shared state without locking of their own, so installing an
 * implementation belongs before the dialogs are used.
 */
#include "forest/base/SdileneDialogy.h"

#include "platform/db/table.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <span>
#include <vector>

namespace forest {

namespace ui = platform::ui;

namespace {

// The lines as one text; blank lines inside are kept, blank lines at the end dropped.
std::string spojRadky(std::span<const std::string> radky) {
    std::size_t pocet = radky.size();
    while (pocet > 0 && radky[pocet - 1].empty()) --pocet;
    std::string text;
    for (std::size_t i = 0; i < pocet; ++i) {
        if (i > 0) text += '\n';
        text += radky[i];
    }
    return text;
}

// The default lives in its own static so that it survives while another implementation is
// installed and can be restored later.
std::shared_ptr<SdileneDialogy>& vychozi() {
    static std::shared_ptr<SdileneDialogy> dialogy = std::make_shared<SdileneDialogy>();
    return dialogy;
}

std::shared_ptr<SdileneDialogy>& aktualni() {
    static std::shared_ptr<SdileneDialogy> dialogy = vychozi();
    return dialogy;
}

}  // namespace

SdileneDialogy::~SdileneDialogy() = default;

OdpovedF1 SdileneDialogy::dotazF1(const DotazF1& dotaz) {
    struct Tlacitko {
        std::string text;
        OdpovedF1 odpoved;
    };
    std::vector<Tlacitko> tlacitka;
    // These are positions in tlacitka, not fixed numbers, because hidden buttons are left out; -1
    // marks a hidden one.
    int ano = -1, ne = -1;
    if (dotaz.zobrazAno) {
        ano = static_cast<int>(tlacitka.size());
        tlacitka.push_back({dotaz.textAno, {true, false}});
    }
    if (dotaz.zobrazNe) {
        ne = static_cast<int>(tlacitka.size());
        tlacitka.push_back({dotaz.textNe, {false, false}});
    }
    if (dotaz.zobrazAnoVsem) tlacitka.push_back({dotaz.textAnoVsem, {true, true}});
    if (dotaz.zobrazNeVsem) tlacitka.push_back({dotaz.textNeVsem, {false, true}});
    if (tlacitka.empty()) return {};  // nothing to press: as if closed
    // If the wanted button is hidden, the other of the two becomes active, and with both hidden
    // the first button shown. Example: "Ano" wanted but hidden gives ano = -1 and ne = 0, so
    // aktivni goes from -1 to 0.
    int aktivni = dotaz.aktivniAno ? ano : ne;
    if (aktivni < 0) aktivni = std::max(ano, ne) >= 0 ? std::max(ano, ne) : 0;

    std::vector<std::string> texty;
    for (const auto& t : tlacitka) texty.push_back(t.text);
    const int stisknuto = ui::choose(dotaz.titulek, spojRadky(dotaz.radky), texty, aktivni, -1,
                                     ui::Kind::Plain);
    // An index outside the list, such as the -1 passed above as the cancel result, becomes the
    // default answer: no, and not for all.
    if (stisknuto < 0 || stisknuto >= static_cast<int>(tlacitka.size())) return {};
    return tlacitka[static_cast<std::size_t>(stisknuto)].odpoved;
}

bool SdileneDialogy::dotazZad(DotazZad& dotaz) {
    const std::string vyzva = spojRadky(dotaz.radky);
    // Entries are gathered in a copy and moved to the caller's object only at the end, so
    // cancelling the second input also discards the first.
    DotazZad vysledek = dotaz;
    if (dotaz.zobrazEdit1) {
        auto text = ui::inputText(dotaz.titulek, vyzva, dotaz.edit1);
        if (!text) return false;
        vysledek.edit1 = *text;
    }
    if (dotaz.zobrazEdit2) {
        auto text = ui::inputText(dotaz.titulek, vyzva, dotaz.edit2);
        if (!text) return false;
        vysledek.edit2 = *text;
    }
    if (dotaz.zobrazZaskrtnuti) {
        const auto odpoved =
            ui::ask(dotaz.textZaskrtnuti, ui::YesNo | ui::Cancel, dotaz.zaskrtnuto ? ui::Yes : ui::No,
                    ui::Kind::Confirmation, dotaz.titulek);
        // "No" is a valid entry here, meaning unchecked; an answer other than Yes or No cancels
        // the whole entry.
        if (odpoved != ui::Yes && odpoved != ui::No) return false;
        vysledek.zaskrtnuto = odpoved == ui::Yes;
    }
    if (!dotaz.zobrazEdit1 && !dotaz.zobrazEdit2 && !dotaz.zobrazZaskrtnuti &&
        ui::choose(dotaz.titulek, vyzva, {"Aplikuj", "Storno"}, 0, 1, ui::Kind::Plain) != 0)
        return false;
    dotaz = std::move(vysledek);
    return true;
}

void SdileneDialogy::zobrazTabulku(platform::db::Table&, const PopisTabulky& popis) {
    ui::message(popis.labelTab + "\n" + popis.label1 + "\n" + popis.label2, ui::Kind::Plain,
                "Tabulka rozdílů");
}

void ZobrazTabulku(platform::db::Table& tabulka, std::string_view zdroj1, std::string_view zdroj2) {
    // True when this call has to open the table, not when it was open already; it decides whether
    // the table is closed again below.
    const bool otevrena = !tabulka.active();
    if (otevrena) tabulka.open();
    const PopisTabulky popis{"Tabulka uložena v :\"" + tabulka.tableName() + "\"",
                             "Zdroj1 :\"" + std::string(zdroj1) + "\"",
                             "Zdroj2 :\"" + std::string(zdroj2) + "\""};
    try {
        // An exception from the dialog must not leave a table opened here open, so it is closed
        // before the exception goes on.
        Dialogy().zobrazTabulku(tabulka, popis);
    } catch (...) {
        if (otevrena) tabulka.close();
        throw;
    }
    if (otevrena) tabulka.close();
}

void SdileneDialogy::zadejTabulku(platform::db::Table&, std::string_view popis) {
    ui::message(popis, ui::Kind::Plain, "Tabulka");
}

void ZadejTabulku(platform::db::Table& tabulka, std::string_view popis) {
    Dialogy().zadejTabulku(tabulka, popis);
}

// The reference does not keep the implementation alive, so fetch it for each use rather than
// storing it across a NastavDialogy call.
SdileneDialogy& Dialogy() { return *aktualni(); }

std::shared_ptr<SdileneDialogy> NastavDialogy(std::shared_ptr<SdileneDialogy> dialogy) {
    // The copy keeps the replaced implementation alive, so the caller can pass it back later to
    // reinstall it.
    auto predchozi = aktualni();
    aktualni() = dialogy ? std::move(dialogy) : vychozi();
    return predchozi;
}

OdpovedF1 ZeptejSe(const DotazF1& dotaz) { return Dialogy().dotazF1(dotaz); }

bool ZeptejSe(DotazZad& dotaz) { return Dialogy().dotazZad(dotaz); }

bool ZeptejSe(const DotazF1& dotaz, PametOdpovedi& pamet) {
    // Once vsem is set, no question is shown until the caller clears it, so each series of
    // questions needs its own memory object.
    if (pamet.vsem) return pamet.odpoved;
    const OdpovedF1 odpoved = ZeptejSe(dotaz);
    pamet.odpoved = odpoved.ano;
    pamet.vsem = odpoved.vsem;
    return odpoved.ano;
}

}  // namespace forest
