/*
 * Asks the user for logins, unit codes and decisions, and brings a database connection up with the
 * answers. PripojDatabazi goes straight to the dialog loop, while PripojDatabaziBezDotazu first
 * tries the login it was given; both leave the attempt and its messages to zkusPripojit. The
 * questions go through DialogyServeru, which reads one process-wide pointer, so an installed
 * implementation takes effect from the next call.
 */
#include "forest/db/UVybBase.h"

#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace ui = platform::ui;

PrihlaseniOra::~PrihlaseniOra() {
    // The volatile pointer keeps the compiler from dropping these writes as dead stores just
    // before the string is freed.
    volatile char* p = heslo.data();
    for (std::size_t i = 0; i < heslo.size(); ++i) p[i] = 0;
}

bool JeCeleCisloOra(std::string_view text) {
    return platform::text::textToInt(platform::text::trim(text)).has_value();
}

DialogyOra::~DialogyOra() = default;

bool DialogyOra::VybBase(PrihlaseniOra& prihlaseni) {
    auto uzivatel = ui::inputText(kTitulekVybBase, "USER NAME :", prihlaseni.uzivatel);
    if (!uzivatel) return false;
    auto heslo = ui::inputPassword(kTitulekVybBase, "PASSWORD :");
    if (!heslo) return false;
    auto alias = ui::inputText(kTitulekVybBase, "ALIAS :", prihlaseni.alias);
    if (!alias) return false;
    // Stored only after all three answers are in, so a cancel at any question leaves the caller's
    // login as it was.
    prihlaseni.uzivatel = std::move(*uzivatel);
    prihlaseni.heslo = std::move(*heslo);
    prihlaseni.alias = std::move(*alias);
    return true;
}

bool DialogyOra::VybLHCID(std::string& lhcKod, std::string& lhcKodId) {
    // Works on copies: after a refused entry the next round offers the trimmed texts just typed,
    // and a cancel leaves the caller's strings unchanged.
    std::string kod = lhcKod, id = lhcKodId;
    while (true) {
        auto k = ui::inputText(kTitulekVybLHCID, "LHC_KOD :", kod);
        if (!k) return false;
        auto i = ui::inputText(kTitulekVybLHCID, "LHC_KOD_ID :", id);
        if (!i) return false;
        kod = platform::text::trim(*k);
        id = platform::text::trim(*i);
        if (JeCeleCisloOra(kod) && JeCeleCisloOra(id)) break;
        ui::message(kZadaniNeniVPoradku, ui::Kind::Warning);
    }
    lhcKod = kod;
    lhcKodId = id;
    return true;
}

bool DialogyOra::UkonTrans() {
    const std::vector<std::string> tlacitka = {"ANO - provést definitivně změny",
                                               "NE - žádná ze změn nebude provedena"};
    return ui::choose(kTitulekUkonTrans, kTitulekUkonTrans, tlacitka, 0, 1) == 0;
}

std::string DialogyOra::VyODDID(std::string_view odd, const std::vector<std::string>& idcka) {
    std::string text = "Byla nalezena oddělění : " + std::string(odd) + " s níže uvedenými  ID:";
    for (const auto& id : idcka) text += "\n" + id;
    text += "\nNové nahrávat s ODD_ID:";
    // With no IDs the offer starts empty, and an empty text is no whole number, so the loop goes
    // on until one is typed.
    std::string nove = idcka.empty() ? std::string() : idcka.front();
    while (true) {
        // The dialog has no cancel: closing it keeps what it shows.
        if (auto zadane = ui::inputText(kTitulekVyODDID, text, nove)) nove = platform::text::trim(*zadane);
        if (JeCeleCisloOra(nove)) return nove;
        ui::message(kZadaniNeniVPoradku, ui::Kind::Warning);
    }
}

namespace {

std::shared_ptr<DialogyOra>& nainstalovane() {
    static std::shared_ptr<DialogyOra> dialogy;
    return dialogy;
}

// One attempt with the login of the dialog; reports a failure.
bool zkusPripojit(TDatabazeOra& databaze, const PrihlaseniOra& p) {
    databaze.NastavPrihlaseni(p.alias, p.uzivatel, p.heslo);
    try {
        databaze.Pripoj();
    } catch (const platform::db::DbError& e) {
        // Falls through to the connection check below, so a server error is followed by the
        // general message as well.
        ui::message(e.what(), ui::Kind::Error);
    }
    if (databaze.Pripojena()) return true;
    ui::message(kDatabaziNelzePripojit, ui::Kind::Warning);
    return false;
}

bool pripojSDialogem(TDatabazeOra& databaze, PrihlaseniOra& p) {
    while (!databaze.Pripojena()) {
        if (!DialogyServeru().VybBase(p)) break;
        // The result is not needed because the loop condition reads the connection itself. The
        // typed user name and alias stay in p and are offered again in the next round.
        zkusPripojit(databaze, p);
    }
    return databaze.Pripojena();
}

}  // namespace

DialogyOra& DialogyServeru() {
    static DialogyOra vychozi;
    return nainstalovane() ? *nainstalovane() : vychozi;
}

std::shared_ptr<DialogyOra> NastavDialogyServeru(std::shared_ptr<DialogyOra> dialogy) {
    auto predchozi = std::move(nainstalovane());
    // The old implementation lives on only through the returned pointer or other owners; once they
    // let go, references taken earlier from DialogyServeru dangle.
    nainstalovane() = std::move(dialogy);
    return predchozi;
}

bool PripojDatabazi(TDatabazeOra& databaze, std::string_view uzivatel, std::string_view alias) {
    if (databaze.Pripojena()) return true;
    PrihlaseniOra p;
    p.uzivatel = std::string(uzivatel);
    p.alias = std::string(alias);
    return pripojSDialogem(databaze, p);
}

bool PripojDatabaziBezDotazu(TDatabazeOra& databaze, const PrihlaseniOra& prihlaseni) {
    if (databaze.Pripojena()) return true;
    PrihlaseniOra p;
    p.uzivatel = prihlaseni.uzivatel;
    p.heslo = prihlaseni.heslo;
    p.alias = prihlaseni.alias;
    if (zkusPripojit(databaze, p)) return true;
    return pripojSDialogem(databaze, p);
}

}  // namespace forest
