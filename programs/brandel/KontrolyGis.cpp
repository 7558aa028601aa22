// The comparison of a compartment with the GIS area table P0110 and the GIS
// harvest table P0135: the compartment passes that walk the table rows,
// compare the stand, group and land row each row names and leave marks and
// summed areas in the plan tree, and the element checks that read them.
#include <cmath>
#include <optional>

#include "exchange/LesFerum.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOddUpravy.h"
#include "platform/db/query.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "programs/brandel/KontrolyKatalogu.h"

namespace brandel {

namespace db = platform::db;
namespace txt = platform::text;
using namespace forest;

namespace {

// The current row of a GIS table.  A field the table lacks is not compared;
// texts are trimmed; the integer of a text field is the number of its
// digits.  Values from the file are never trusted to convert.
class RadekGis {
public:
    // The object keeps a reference to the query, not a copy of a row, so one RadekGis built before
    // the loop reads whatever row q stands on after next(). The query must outlive it.
    explicit RadekGis(db::Query& q) : q_(q) {}
    bool Ma(std::string_view pole) const { return q_.hasField(pole); }
    // A missing field gives the same empty text as a blank one. Callers for whom the difference
    // matters ask Ma first, because a table without the column must raise no finding.
    std::string Text(std::string_view pole) const { return Ma(pole) ? txt::trim(q_.field(pole).asString()) : ""; }
    // A missing or null field gives 0, so 0 alone does not tell an absent value from a real zero.
    std::int64_t Cele(std::string_view pole) const {
        if (!Ma(pole)) return 0;
        db::Field f = q_.field(pole);
        if (f.isNull()) return 0;
        if (db::isTextType(f.type())) return CeleCisloZTextu(f.asString());
        const double v = f.asFloat();
        // The cast drops the fraction, so 12.7 gives 12. Converting NaN, an infinity or a number
        // beyond the 64-bit range would be undefined, hence the test first; 9e18 lies just under
        // that limit, and what fails gives 0.
        return std::isfinite(v) && std::abs(v) < 9e18 ? static_cast<std::int64_t>(v) : 0;
    }
    double Realne(std::string_view pole) const {
        if (!Ma(pole)) return 0;
        db::Field f = q_.field(pole);
        if (f.isNull()) return 0;
        const double v = db::isTextType(f.type()) ? CisloZTextu(f.asString()) : f.asFloat();
        return std::isfinite(v) ? v : 0;
    }
    std::string Cislo() const { return Text("CISLO"); }

private:
    db::Query& q_;
};

// A whole number of the text, blanks removed; nothing when it is none.
std::optional<std::int64_t> CeleCislo(std::string_view text) {
    // Blanks go first, so "12 345" is read as 12345. The result must also fit 32 bits: a
    // nine-digit cadastre number does, 4000000000 does not and counts as no number.
    const auto n = txt::textToInt(BezMezer(text));
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return n;
}

std::string Cislo(std::int64_t n) { return std::to_string(n); }

// " Čís.pl. v P0110 je <CISLO>" closing most messages of the pass.
std::string CisPl(const RadekGis& r) { return "Čís.pl. v P0110 je " + r.Cislo(); }

// The member of the set named by the label (the set's own normalising
// look-up), made current; null when none.
template <class T, class M>
T* Jmenem(M* mnozina, const std::string& stitek) {
    if (!mnozina) return nullptr;
    // The look-up works by moving the set's current member, so a search has a side effect: code
    // that relies on the current member must set it again afterwards.
    mnozina->SetJmenoAktualnihoPrvku(stitek);
    return JakoTrida<T>(mnozina->AktualniPrvek());
}

// This mark is what PrvekNeniVP0110 reads later; an element whose KontrolaP0110 is not 1 is
// reported there as absent from the table.
void Oznac(TLesniPrvek* prvek) { prvek->KontrolaP0110 = 1; }

// --- The stand ------------------------------------------------------------------------------------

void PorovnejPorost(Kontext& k, TPorost& p, const RadekGis& r) {
    // The columns present decide which layout of the owner data is compared. MAJ_KOD ends the
    // comparison, then DR_MAJ with a separate VLASTNIK does, and only a table with neither has
    // VLASTNIK split into kind and number. The order matters: a plain owner number must not reach
    // the splitting at the end.
    const std::string druh = Cislo(p.MAJ_DRUH), kod = Cislo(p.MAJ_KOD);
    if (r.Ma("MAJ_DRUH") && k.Ma(73) && r.Cele("MAJ_DRUH") != p.MAJ_DRUH)
        k.Zapis(73, 2,
                Sablona("Pole MAJ_DRUH v P0110 \"{}\" je různá od druhu majetku v zápisníku \"{}\". {}",
                        {r.Text("MAJ_DRUH"), druh, CisPl(r)}));
    if (r.Ma("MAJ_KOD")) {
        if (k.Ma(74) && r.Cele("MAJ_KOD") != p.MAJ_KOD)
            k.Zapis(74, 2,
                    Sablona("Pole MAJ_KOD v P0110 \"{}\" je různá od kódu majetku v zápisníku \"{}\". {}",
                            {r.Text("MAJ_KOD"), kod, CisPl(r)}));
        return;
    }
    const std::string vlastnik = r.Text("VLASTNIK");
    const auto cisloVlastnika = CeleCislo(vlastnik);
    if (r.Ma("DR_MAJ")) {
        if (k.Ma(73) && r.Cele("DR_MAJ") != p.MAJ_DRUH)
            k.Zapis(73, 2,
                    Sablona("Druh majetku v P0110 \"{}\" je různá od druhu majetku v zápisníku \"{}\". {}",
                            {r.Text("DR_MAJ"), druh, CisPl(r)}));
        // An optional without a value never equals one that holds a number, so an owner text that
        // is not a whole number is reported as a mismatch and not skipped.
        if (r.Ma("VLASTNIK") && k.Ma(74) && cisloVlastnika != std::optional<std::int64_t>(p.MAJ_KOD))
            k.Zapis(74, 2,
                    Sablona("Číslo majitele v P0110 \"{}\" je různé od čísla majitele v zápisníku \"{}\". {}",
                            {vlastnik, kod, CisPl(r)}));
        return;
    }
    if (!r.Ma("VLASTNIK")) return;
    // A six-digit owner number, its first digit the kind of ownership.  A
    // number that is none, or whose parts are none, does not match.
    if (k.Ma(75) && (!cisloVlastnika || *cisloVlastnika / 100000 == 0))
        k.Zapis(75, 2,
                Sablona("Číslo majitele v P0110 \"{}\" by mělo být šestimístné. ( na 1.pozici druh vlastnictví ",
                        {vlastnik}));
    // One character or none leaves nothing behind the kind digit, so the comparisons below would
    // have no owner number to work on.
    if (txt::length(vlastnik) <= 1) return;
    // The text is split by position and not by arithmetic: "312345" gives owner 12345 here and
    // kind 3 below. A part that is not a number stays empty and so counts as a mismatch.
    const auto majitel = CeleCislo(txt::substr(vlastnik, 1));
    if (k.Ma(74) && majitel != std::optional<std::int64_t>(p.MAJ_KOD))
        k.Zapis(74, 2,
                Sablona("Číslo majitele v P0110 \"{}\" neodpovídá číslu majitele v zápisníku \"{}\". {}",
                        {vlastnik, kod, CisPl(r)}));
    const auto prvni = CeleCislo(txt::substr(vlastnik, 0, 1));
    if (k.Ma(73) && prvni != std::optional<std::int64_t>(p.MAJ_DRUH))
        k.Zapis(73, 2,
                Sablona("Číslo vlastníka v P0110 \"{}\" neodpovídá druhu majetku v zápisníku \"{}\". {}",
                        {vlastnik, druh, CisPl(r)}));
}

// --- Cadastre and the other fields of an areal element -----------------------------------------------

// The messages of one kind of element; "{}" stand for the row's value, the
// element's value and the closing text, a land row's number first where its
// message names it.
struct ZpravyKatastru {
    // The tables below fill these fields by position and they are all of one type, so a swapped or
    // omitted text still compiles and shows up only as a wrong message. A new field needs its
    // place in each table.
    const char* kuNeniCislo;
    const char* kuRuzny;
    const char* ku9Mist;      // 77 for a text of nine characters
    const char* kuJinaDelka;  // 77 for another length; null: none
    const char* katuzeNeniCislo;
    const char* katuzeRuzny;
    const char* katuze9Mist;  // null: no 77 for KATUZE_KOD
    const char* katuzeJinaDelka;
    const char* skupinaParcel;
    const char* potVlastnik;  // POT_VLAST
    const char* potVlastnikKatPar;
    const char* kvalita;
    const char* poznamka;  // null: not compared
    const char* druh;
    const char* vyuzitiPole;  // the property compared with POZNAMKA
    const char* druhPole;     // the property compared with DRUH_BZL
};

// The null poznamka is more than an absent message: Porovnani::Vse takes it as the sign of a stand
// group and returns before it uses the property names, which are null here too.
const ZpravyKatastru kSkupina{
    "Katastr \"{}\" není celé číslo. {}",
    "K.ú. v P0110 \"{}\" různý od Kevu \"{}\".{}",
    " První 4 číslice k.ú. v P0110 \"{}\" jsou různé od les.úř. v Kevu \"{}. {}",
    " K.ú. v P0110 \"{}\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v Kevu \"{}. {}",
    "Katastr \"{}\" není celé číslo. {}",
    "KATUZE_KOD v P0110 \"{}\" různý od Kevu \"{}\".{}",
    " První 4 číslice k.ú. v P0110 \"{}\" jsou různé od les.úř. v Kevu \"{}. {}",
    " KATUZE_KOD v P0110 \"{}\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v Kevu \"{}. {}",
    "Skupina parcel v P0110 \"{}\" je různý od skupiny parcel v zápisníku \"{}\". {}",
    "POT_VLAST v P0110 \"{}\" je různý od KEVU \"{}\". {}",
    "Pot. vlastník v P0110 \"{}\" je různý od pot.vlastníka v zápisníku \"{}\". {}",
    "Kvalita plochy v P0110 \"{}\" je různá od kvality plochy v zápisníku \"{}\". {}",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Several of these texts have one place more than the values passed with them. Porovnani::Zapis
// counts the places and puts the land row's number into the first one, so adding or removing "{}"
// changes which value lands where.
const ZpravyKatastru kBezlesi{
    "Bezlesi {} Katastr \"{}\" není celé číslo. {}",
    "Katastr v P0110 \"{}\" je různý od katastru v zápisníku \"{}\". {}",
    " První 4 číslice katastru v P0110 \"{}\" jsou různé od čísla lesního úřadu v zápisníku \"{}. {}",
    "Bezlesi {} K.ú. v P0110 \"{}\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v Kevu \"{}. {}",
    "Bezlesi {} KATUZE_KOD \"{}\" není celé číslo. {}",
    "KATUZE_KOD v P0110 \"{}\" je různý od katastru v zápisníku \"{}\". {}",
    nullptr,
    nullptr,
    "Bezlesi {}. Skupina parcel v P0110 \"{}\" je různá od skupiny parcel v zápisníku \"{}\". {}",
    "Bezlesi {}. Pot. vlastník v P0110 \"{}\" je různý od pot.vlastníka v zápisníku \"{}\". {}",
    "Bezlesi {}. Pot. vlastník v P0110 \"{}\" je různý od pot.vlastníka v zápisníku \"{}\". {}",
    "Bezlesi {}. Kvalita plochy v P0110 \"{}\" je různá od kvality plochy v zápisníku \"{}\". {}",
    "Bezlesi {}. Poznámka v P0110 \"{}\" je různý od způsobu využití v zápisníku \"{}\". {}",
    "Bezlesi {}. DRUH_BZL v P0110 \"{}\" je různý od  BZL_DRUH v zápisníku \"{}\". {}",
    "BZL_VYUZ",
    "BZL_DRUH",
};

const ZpravyKatastru kJinyPozemek{
    "Katastr \"{}\" není celé číslo. {}",
    "Katastr v P0110 \"{}\" je různý od katastru v zápisníku \"{}\". {}",
    " První 4 číslice katastru v P0110 \"{}\" jsou různé od čísla lesního úřadu v zápisníku \"{}. {}",
    "Jin.poz {} K.ú. v P0110 \"{}\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v Kevu \"{}. {}",
    "Katastr \"{}\" není celé číslo. {}",
    "KATUZE_KOD v P0110 \"{}\" je různý od katastru v zápisníku \"{}\". {}",
    nullptr,
    nullptr,
    "Skupina parcel v P0110 \"{}\" je různá od skupiny parcel v zápisníku \"{}\". {}",
    "Pot. vlastník v P0110 \"{}\" je různý od pot.vlastníka v zápisníku \"{}\". {}",
    "Pot. vlastník v P0110 \"{}\" je různý od pot.vlastníka v zápisníku \"{}\". {}",
    "Kvalita plochy v P0110 \"{}\" je různá od kvality plochy v zápisníku \"{}\". {}",
    "Poznámka v P0110 \"{}\" je různý od způsobu využití v zápisníku \"{}\". {}",
    "Jiný pozemek {}. DRUH_BZL v P0110 \"{}\" je různý od JP_DRUH v zápisníku \"{}\". {}",
    "JP_VYUZ",
    "JP_DRUH",
};

// With kuJinaDelka null, a matching cadastre that is not nine characters long raises no 77 for
// these rows, even when its leading digits differ from the office.
const ZpravyKatastru kOstatni{
    "Katastr \"{}\" není celé číslo. {}",
    "Katastr v P0110 \"{}\" je různý od katastru v zápisníku \"{}\". {}",
    " První 4 číslice katastru v P0110 \"{}\" jsou různé od čísla lesního úřadu v zápisníku \"{}. {}",
    nullptr,
    "KATUZE_KOD \"{}\" není celé číslo. {}",
    "KATUZE_KOD v P0110 \"{}\" je různý od katastru v zápisníku \"{}\". {}",
    nullptr,
    nullptr,
    "Skupina parcel v P0110 \"{}\" je různá od skupiny parcel v zápisníku \"{}\". {}",
    "Pot. vlastník v P0110 \"{}\" je různý od pot.vlastníka v zápisníku \"{}\". {}",
    "Pot. vlastník v P0110 \"{}\" je různý od pot.vlastníka v zápisníku \"{}\". {}",
    "Kvalita plochy v P0110 \"{}\" je různá od kvality plochy v zápisníku \"{}\". {}",
    "Poznámka v P0110 \"{}\" je různý od způsobu využití v zápisníku \"{}\". {}",
    "Ostatní pozemek {}. DRUH_BZL v P0110 \"{}\" je různý od OP_DRUH v zápisníku \"{}\". {}",
    "OP_VYUZ",
    "OP_DRUH",
};

// The land row's number where the message names it ("{}" more than the
// values), else nothing.
std::string CisloPozemku(TLesniPrvek* prvek) {
    // A stand group falls through to the empty text. The group messages have no place for a land
    // row's number, so Porovnani never inserts it there.
    if (auto* b = JakoTrida<TBezlesi>(prvek)) return Cislo(b->GetBZL());
    if (auto* j = JakoTrida<TJinyPozemek>(prvek)) return Cislo(j->GetJP());
    if (auto* o = JakoTrida<TOstatni>(prvek)) return Cislo(o->GetOST());
    return {};
}

// Compares one areal element with the row and writes at the depth; the
// numbers 76 and 115 gate their whole cadastre step for a stand group.
class Porovnani {
public:
    // The object keeps references to its arguments and is meant to be used at once, as
    // PorovnejSkupinu does with a temporary. The number is worked out here once because several
    // messages may need it.
    Porovnani(Kontext& k, TLesniPlosnyPrvek& e, const RadekGis& r, const ZpravyKatastru& z, int hloubka)
        : k_(k), e_(e), r_(r), z_(z), hloubka_(hloubka), cislo_(CisloPozemku(&e)) {}

    void Vse() {
        const bool skupina = z_.poznamka == nullptr;
        if (skupina) {
            // Without 76 in the set the step is skipped whole, so a stand group gets no 77 from
            // KU_KOD either; 115 does the same for KATUZE_KOD.
            if (k_.Ma(76)) Katastr("KU_KOD", 76, z_.kuNeniCislo, z_.kuRuzny, z_.ku9Mist, z_.kuJinaDelka);
            if (k_.Ma(115))
                Katastr("KATUZE_KOD", 115, z_.katuzeNeniCislo, z_.katuzeRuzny, z_.katuze9Mist, z_.katuzeJinaDelka);
        } else {
            // For land rows the steps run unconditionally and Zapis filters each finding by its
            // own number, so 77 can be written even when 76 is not in the set. The two nulls keep
            // 77 out of the KATUZE_KOD step, where it would repeat the one from KU_KOD.
            Katastr("KATUZE_KOD", 115, z_.katuzeNeniCislo, z_.katuzeRuzny, nullptr, nullptr);
            Katastr("KU_KOD", 76, z_.kuNeniCislo, z_.kuRuzny, z_.ku9Mist, z_.kuJinaDelka);
        }
        if (r_.Ma("SK_PARC") && txt::trim(r_.Text("SK_PARC")) != txt::trim(e_.SKUPPARC))
            Zapis(78, z_.skupinaParcel, r_.Text("SK_PARC"), e_.SKUPPARC);
        if (r_.Ma("POT_VLAST") && r_.Cele("POT_VLAST") != e_.POT_VLAST)
            Zapis(79, z_.potVlastnik, r_.Text("POT_VLAST"), Cislo(e_.POT_VLAST));
        // KatPar_KOD is compared with the same property as POT_VLAST. A table that has both
        // columns can therefore give two findings 79 for one row.
        if (r_.Ma("KatPar_KOD") && r_.Cele("KatPar_KOD") != e_.POT_VLAST)
            Zapis(79, z_.potVlastnikKatPar, r_.Text("KatPar_KOD"), Cislo(e_.POT_VLAST));
        // Either column name may carry the quality, and both are compared when both are present.
        for (const char* pole : {"KVALITA", "KVAL_P"})
            if (r_.Ma(pole) && r_.Cele(pole) != e_.KVAL_P) Zapis(80, z_.kvalita, r_.Text(pole), Cislo(e_.KVAL_P));
        if (skupina) return;
        // The property is read by name because each class of land row keeps its use under a
        // different one. The value is trimmed for the comparison but shown in the message as it is
        // stored.
        const std::string vyuziti = Hodnota(&e_, z_.vyuzitiPole);
        if (r_.Ma("POZNAMKA") && r_.Text("POZNAMKA") != txt::trim(vyuziti))
            Zapis(81, z_.poznamka, r_.Text("POZNAMKA"), vyuziti);
        const std::string druh = Hodnota(&e_, z_.druhPole);
        if (r_.Ma("DRUH_BZL") && r_.Text("DRUH_BZL") != txt::trim(druh))
            Zapis(119, z_.druh, r_.Text("DRUH_BZL"), druh);
    }

private:
    // The cadastre field: not a whole number, another cadastre, or the first
    // four digits of the same cadastre against the office.
    void Katastr(const char* pole, int cislo, const char* neniCislo, const char* ruzny, const char* devitMist,
                 const char* jinaDelka) {
        if (!r_.Ma(pole)) return;
        const std::string text = r_.Text(pole);
        const auto hodnota = CeleCislo(text);
        // A text that is no number ends the step, as there is nothing left to compare. A different
        // cadastre ends it too, so the office test below runs only on a value equal to the
        // element's own KU_KOD.
        if (!hodnota) return Zapis(cislo, neniCislo, text);
        if (*hodnota != e_.KU_KOD) return Zapis(cislo, ruzny, text, Cislo(e_.KU_KOD));
        // Dividing by 100000 leaves the first four of nine digits: 123456789 gives 1234, which
        // must equal the office number. A six-digit 654321 gives 6, so a short number normally
        // ends in the message for another length.
        if (!k_.Ma(77) || *hodnota / 100000 == e_.GetLES_URAD()) return;
        // The length is taken from the text without blanks, not from the number, so leading zeros
        // count: "000654321" has nine characters although its value has six digits.
        const char* zprava = txt::length(BezMezer(text)) == 9 ? devitMist : jinaDelka;
        if (zprava) Zapis(77, zprava, text, Cislo(e_.GetLES_URAD()));
    }

    // A finding when its number is in the set; the land row's number in
    // front of the values where the message has a place for it.
    void Zapis(int cislo, const char* sablona, std::string a, std::optional<std::string> b = std::nullopt) {
        // A null text means that this kind of element has no such message, so the finding is
        // dropped silently. The number is tested here, so callers need not ask for it first.
        if (!sablona || !k_.Ma(cislo)) return;
        std::vector<std::string> hodnoty{std::move(a)};
        if (b) hodnoty.push_back(std::move(*b));
        hodnoty.push_back(CisPl(r_));
        // With two values, "Katastr \"{}\" není celé číslo. {}" has two places and stays as it is.
        // "Bezlesi {} Katastr \"{}\" není celé číslo. {}" has three, so the land row's number goes
        // in front. The comparison must come after the closing text has been added.
        if (PocetMist(sablona) > hodnoty.size()) hodnoty.insert(hodnoty.begin(), cislo_);
        k_.Zapis(cislo, hloubka_, SablonaZ(sablona, hodnoty));
    }

    static std::size_t PocetMist(std::string_view sablona) {
        std::size_t n = 0;
        // The bound is written as i + 1 < size because size() - 1 would wrap round for an empty
        // text.
        for (std::size_t i = 0; i + 1 < sablona.size(); ++i)
            if (sablona[i] == '{' && sablona[i + 1] == '}') ++n;
        return n;
    }

    Kontext& k_;
    TLesniPlosnyPrvek& e_;
    const RadekGis& r_;
    const ZpravyKatastru& z_;
    int hloubka_;
    std::string cislo_;
};

// Adds the row's areas to the element; marks it when the row has an area.
void PrictiPlochy(TLesniPlosnyPrvek& e, const RadekGis& r, bool oznacit) {
    // The presence of the column decides the mark, not its value: an empty PLOCHA adds 0 and still
    // marks. VYMERA on its own adds to its sum but leaves no mark. The sums grow with each table
    // row that names the same element.
    if (r.Ma("PLOCHA")) {
        e.PlochaDleP0110 += r.Realne("PLOCHA");
        if (oznacit) Oznac(&e);
    }
    if (r.Ma("VYMERA")) e.VymeraDleP0110 += r.Realne("VYMERA");
}

// Of the land rows that share the number of the row found, the one that
// fits the table row best: the fewest mismatches of parcel group and
// cadastre, the first of equals.
template <class T>
T* NejlepsiShoda(std::vector<T*> radky, T* nalezeny, const RadekGis& r, std::int32_t (T::*cislo)() const) {
    // A candidate can have at most two mismatches, one for the parcel group and one for the
    // cadastre. With counts 2, 1 and 1 the second row wins, because a later equal count does not
    // replace it. When the table has neither column all counts are 0 and the first row with the
    // number is taken.
    T* nejlepsi = nullptr;
    int nejmene = 0;
    for (T* radek : radky) {
        if ((radek->*cislo)() != (nalezeny->*cislo)()) continue;
        int chyb = 0;
        if (r.Ma("SK_PARC") && r.Text("SK_PARC") != txt::trim(radek->SKUPPARC)) ++chyb;
        if (r.Ma("KU_KOD")) {
            const std::string text = r.Text("KU_KOD");
            const auto ku = CeleCislo(text);
            // An unreadable cadastre, a different one and a nine-character one of another office
            // add one mismatch together, so the cadastre weighs no more than the parcel group.
            if (!ku || *ku != radek->KU_KOD ||
                (txt::length(BezMezer(text)) == 9 && *ku / 100000 != radek->GetLES_URAD()))
                ++chyb;
        }
        if (!nejlepsi || chyb < nejmene) {
            nejlepsi = radek;
            nejmene = chyb;
        }
    }
    // The row found by the label is the fallback when the list holds no row with its number, so
    // the result is not null as long as nalezeny is not.
    return nejlepsi ? nejlepsi : nalezeny;
}

// The group or land row that the row's "Skupina" names, compared.
void PorovnejSkupinu(Kontext& k, TPorost& p, const RadekGis& r) {
    // The sets are tried in a fixed order and the first hit ends the search, so a label known to
    // two of them goes to the earlier one. The finding 72 is written only when all four look-ups
    // fail.
    const std::string skupina = r.Text("Skupina");
    // With oznacitPlochou the PLOCHA column marks the row that receives the areas, which may be
    // another one of the same number than the label found.
    auto porovnej = [&](TLesniPlosnyPrvek& e, const ZpravyKatastru& z, int hloubka, bool oznacitPlochou) {
        Porovnani(k, e, r, z, hloubka).Vse();
        PrictiPlochy(e, r, oznacitPlochou);
    };
    if (auto* j = Jmenem<TJinyPozemek>(p.JinyPozemekMNKdyzJe(), skupina)) {
        Oznac(j);
        return porovnej(*NejlepsiShoda(RadkyMnoziny<TJinyPozemek>(p.JinyPozemekMNKdyzJe()), j, r, &TJinyPozemek::GetJP),
                        kJinyPozemek, 2, true);
    }
    if (auto* o = Jmenem<TOstatni>(p.OstatniMNKdyzJe(), skupina)) {
        Oznac(o);
        return porovnej(*o, kOstatni, 2, false);
    }
    if (auto* b = Jmenem<TBezlesi>(p.BezlesiMNKdyzJe(), skupina))
        return porovnej(*NejlepsiShoda(RadkyMnoziny<TBezlesi>(p.BezlesiMNKdyzJe()), b, r, &TBezlesi::GetBZL), kBezlesi,
                        2, true);
    if (auto* s = Jmenem<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe(), skupina)) {
        Oznac(s);
        return porovnej(*s, kSkupina, 3, false);
    }
    k.Zapis(72, 2,
            Sablona("Skupina \"{}\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je {}", {skupina, r.Cislo()}));
}

}  // namespace

// --- The compartment passes -----------------------------------------------------------------------

void KontrolaOddeleniVP0110(Kontext& k) {
    tFerumNacti* ferum = CtenarGisTabulek();
    // Without a table reader there is nothing to compare with, so the pass ends without a finding.
    if (!ferum) return;
    TOddeleni& odd = k.oddeleni;
    if (!ferum->VyhledejP0110(odd.GetODD(), "", "", "", PtatSeNaP0110(), 0)) {
        k.Zapis(72, 0, Sablona("Oddělení \"{}\" neni v P0110.", {Cislo(odd.GetODD())}));
        return;
    }
    // The flag was handed to the search above and is cleared only once a search has succeeded.
    PtatSeNaP0110() = false;
    db::Query& q = ferum->Q_P0110();
    const RadekGis r(q);
    for (q.first(); !q.eof(); q.next()) {
        const std::string dil = r.Text("DILEC");
        TDilec* dilec = Jmenem<TDilec>(odd.DilecMN(), dil);
        if (!dilec) {
            // The depth of the finding is that of the last level found: 0 when the part is
            // missing, 1 when the stand is missing, 2 in PorovnejSkupinu. The loop then goes on,
            // so one bad row does not hide the others.
            k.Zapis(72, 0,
                    Sablona("Dílec \"{}\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je {}", {dil, r.Cislo()}));
            continue;
        }
        // The mark is set before the stand is looked up, so a part counts as present in the table
        // even when the row's stand is unknown.
        Oznac(dilec);
        const std::string por = r.Text("POROST");
        TPorost* porost = Jmenem<TPorost>(dilec->PorostMNKdyzJe(), por);
        if (!porost) {
            k.Zapis(72, 1,
                    Sablona("Porost \"{}\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je {}", {por, r.Cislo()}));
            continue;
        }
        Oznac(porost);
        // The stand is compared again for each table row that names it, so the same difference may
        // be written repeatedly, each time with that row's own CISLO.
        PorovnejPorost(k, *porost, r);
        PorovnejSkupinu(k, *porost, r);
    }
    q.close();
}

namespace {

void PorovnejTezbySkupiny(Kontext& k, TPorostniSkupina& s) {
    // A percentage that is practically zero counts as not given and is replaced by 100 in the
    // group itself, so that the area is not multiplied away.
    if (s.Proc_P0135 < 0.001) s.Proc_P0135 = 100;
    // The product is rounded before the division, which leaves the area in hundredths: 1.234 at
    // 100 percent is 123.4, rounded to 123, and gives 1.23.
    const double vP0135 = txt::roundHalfEven(s.TO_P_P0135 * s.Proc_P0135) / 100;
    const double vZapisniku = Skup_TO_P(s);
    if (ShodneNaDesetinna(3, vP0135, vZapisniku)) return;
    // The two branches for a missing side come first, so the last one never divides by a near-zero
    // area. There the difference must exceed both 0.03 and 15 percent: 1.10 against 1.00 passes
    // with 10 percent, 0.02 against 0.04 passes with 0.02, and 1.30 against 1.00 is reported.
    if (vZapisniku < 0.001)
        k.Zapis(103, 3, Sablona("V P0135 je těžba {} , ale v zápisníku chybí.", {TextPlochy3(vP0135)}));
    else if (vP0135 < 0.001)
        k.Zapis(103, 3, Sablona("V zápisníku je těžba {}, ale v P0135 chybí.", {TextPlochy3(vZapisniku)}));
    else if (std::abs(vP0135 - vZapisniku) > 0.03 && std::abs(1 - vP0135 / vZapisniku) > 0.15)
        k.Zapis(103, 3,
                Sablona("V P0135 je těžba {} ha , ale v zápisníku je {} ha.",
                        {TextPlochy3(vP0135), TextPlochy3(vZapisniku)}));
}

// Every stand group of the compartment, each level made current in turn.
template <class F>
void KazdaSkupina(TOddeleni& odd, F&& f) {
    // The rows of a level are walked as a list while the set's current member is moved along with
    // them, so code called from f that reads current members finds the group's own part and stand.
    TDilecMN* dilce = odd.DilecMN();
    for (TDilec* d : RadkyMnoziny<TDilec>(dilce)) {
        dilce->SetAktualniPrvek(d);
        TPorostMN* porosty = d->PorostMNKdyzJe();
        for (TPorost* p : RadkyMnoziny<TPorost>(porosty)) {
            porosty->SetAktualniPrvek(p);
            TPorostniSkupinaMN* skupiny = p->PorostniSkupinaMNKdyzJe();
            for (TPorostniSkupina* s : RadkyMnoziny<TPorostniSkupina>(skupiny)) {
                skupiny->SetAktualniPrvek(s);
                f(*s);
            }
        }
    }
}

}  // namespace

void KontrolaTezebVP0135(Kontext& k) {
    tFerumNacti* ferum = CtenarGisTabulek();
    if (!ferum) return;
    TOddeleni& odd = k.oddeleni;
    if (ferum->VyhledejP0135(odd.GetODD(), PtatSeNaP0135())) {
        PtatSeNaP0135() = false;
        // The areas are cleared before the rows are read because the loop below adds to them;
        // without this a second run would count the harvests twice.
        KazdaSkupina(odd, [](TPorostniSkupina& s) {
            s.TO_P_P0135 = s.PlochaTV_P0135 = s.PlochaPRO_P0135 = s.PlochaTV_PRO_P0135 = s.PlochaPomRek_P0135 = 0;
        });
        db::Query& q = ferum->Q_P0135();
        const RadekGis r(q);
        for (q.first(); !q.eof(); q.next()) {
            const std::string dil = r.Text("DILEC"), por = r.Text("POROST"), skupina = r.Text("Skupina");
            // The text is built before the look-ups because the three failures below share it and
            // differ only in depth.
            const std::string zprava =
                Sablona("Skupina \"{}{}{}{}\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je {}",
                        {Cislo(odd.GetODD()), dil, por, skupina, r.Cislo()});
            TDilec* dilec = Jmenem<TDilec>(odd.DilecMN(), dil);
            if (!dilec) {
                k.Zapis(103, 0, zprava);
                continue;
            }
            TPorost* porost = Jmenem<TPorost>(dilec->PorostMNKdyzJe(), por);
            if (!porost) {
                k.Zapis(103, 1, zprava);
                continue;
            }
            TPorostniSkupina* s = Jmenem<TPorostniSkupina>(porost->PorostniSkupinaMNKdyzJe(), skupina);
            if (!s) {
                k.Zapis(103, 2, zprava);
                continue;
            }
            // This code and the percentage are overwritten by each row, so the last row of a group
            // decides them, while the area underneath adds up over all its rows.
            s->SRAFA = static_cast<std::int32_t>(r.Cele("KOD_SRF"));
            // A table without the PROCENTO column means 100 percent, whereas a column that is
            // present but empty is read as 0.
            s->ProcTO_P0135 = r.Ma("PROCENTO") ? r.Realne("PROCENTO") : 100;
            SetPl_Zasahu_P0135(*s, Pl_Zasahu_P0135(*s) + r.Realne("PLOCHA"));
        }
        q.close();
    }
    // The comparison runs whether or not the search found rows, so a group with a harvest in the
    // plan and no area from the table is reported as well. It must follow the loop, as the sums
    // are complete only then.
    KazdaSkupina(odd, [&k](TPorostniSkupina& s) { PorovnejTezbySkupiny(k, s); });
}

// --- The element checks ---------------------------------------------------------------------------

namespace {

struct ZpravyPrvku {
    const char* neniVP0110;
    const char* plocha;
    const char* vymera;
};

// The messages of the element of the level; "{}" the land row's number
// first where the message names it.
const ZpravyPrvku& ZpravyUrovne(Uroven u) {
    // The text is chosen by the level, but the checks below choose the values by the element's
    // class. Both must agree in number and order of places, so a changed text needs its check
    // changed with it. The objects are static, so the returned reference stays valid.
    static const ZpravyPrvku skupina{
        "Skupina není v P0110.",
        "Není chyba, pouze námět k zamyšlení. Načtená plocha P0 skup. {} neodpovídá ploše v P0110  {}.",
        "Výměra skupiny {} neodpovídá výměře v P0110  {}.",
    };
    static const ZpravyPrvku bezlesi{
        "Bezlesí {} katastr {} sk.parcel {} není v P0110.",
        "Není chyba, pouze námět k zamyšlení. U bezlesí {} načtená plocha {} neodpovídá ploše v P0110 {}.",
        "U bezlesí {} katastr {} sk.parcel {} výměra {} neodpovídá výměře v P0110  {} .",
    };
    static const ZpravyPrvku jiny{
        "Jiný pozemek {} není v P0110.",
        "Není chyba, pouze námět k zamyšlení. U jiného pozemku {} načtená plocha {} neodpovídá ploše v P0110 {}.",
        "U jiného pozemku {} katastr {} sk.parcel {} výměra {} neodpovídá výměře v P0110  {}.",
    };
    static const ZpravyPrvku ostatni{
        " Ostatní {} není v P0110.",
        "Není chyba, pouze námět k zamyšlení. U ostatní {} načtená plocha {} neodpovídá ploše v P0110 {}.",
        "U ostatní {} výměra {} neodpovídá výměře v P0110 {}.",
    };
    switch (u) {
        case Uroven::Bezlesi: return bezlesi;
        case Uroven::JinyPozemek: return jiny;
        case Uroven::Ostatni: return ostatni;
        default: return skupina;
    }
}

}  // namespace

void PrvekNeniVP0110(Kontext& k) {
    auto* e = JakoTrida<TLesniPlosnyPrvek>(k.prvek);
    // The check relies on the marks left by KontrolaOddeleniVP0110, so that pass has to run first;
    // otherwise elements not yet marked are reported as absent. An element that is not areal is
    // passed over.
    if (!e || e->KontrolaP0110 == 1) return;
    const std::string cislo = CisloPozemku(e);
    const char* zprava = ZpravyUrovne(k.radek->uroven).neniVP0110;
    if (JakoTrida<TBezlesi>(e)) k.Zapis(Sablona(zprava, {cislo, Cislo(e->KU_KOD), e->SKUPPARC}));
    else k.Zapis(Sablona(zprava, {cislo}));
}

void PlochaP0ProtiP0110(Kontext& k) {
    auto* e = JakoTrida<TLesniPlosnyPrvek>(k.prvek);
    if (!e) return;
    // Both areas become whole ten-thousandths before they are compared, so binary fractions cannot
    // tip the result at the limit. The tolerance is 51 units: 1.2345 against 1.2396 passes,
    // against 1.2397 it is reported.
    const auto n0 = txt::roundHalfEvenToInt(e->Plocha0 * 10000);
    const auto nGis = txt::roundHalfEvenToInt(e->PlochaDleP0110 * 10000);
    if (std::abs(n0 - nGis) <= 51) return;
    const std::string p0 = TextPlochy(e->Plocha0, 4, 7), gis = TextPlochy(e->PlochaDleP0110, 4, 7);
    const char* zprava = ZpravyUrovne(k.radek->uroven).plocha;
    if (JakoTrida<TPorostniSkupina>(e)) k.Zapis(Sablona(zprava, {p0, gis}));
    else k.Zapis(Sablona(zprava, {CisloPozemku(e), p0, gis}));
}

void VymeraProtiP0110(Kontext& k) {
    auto* e = JakoTrida<TLesniPlosnyPrvek>(k.prvek);
    if (!e) return;
    // Here there is no tolerance beyond the rounding to hundredths: 2.344 and 2.336 both become
    // 234 and agree, while 2.35 and 2.34 are reported.
    if (txt::roundHalfEvenToInt(e->Vymera * 100) == txt::roundHalfEvenToInt(e->VymeraDleP0110 * 100)) return;
    const std::string v = TextPlochy3(e->Vymera), gis = TextPlochy3(e->VymeraDleP0110);
    const char* zprava = ZpravyUrovne(k.radek->uroven).vymera;
    const std::string cislo = CisloPozemku(e);
    // The number of values follows the texts in ZpravyUrovne: two for a stand group, three for an
    // Ostatni row, and five with cadastre and parcel group for the other land rows.
    if (JakoTrida<TPorostniSkupina>(e)) k.Zapis(Sablona(zprava, {v, gis}));
    else if (JakoTrida<TOstatni>(e)) k.Zapis(Sablona(zprava, {cislo, v, gis}));
    else k.Zapis(Sablona(zprava, {cislo, Cislo(e->KU_KOD), e->SKUPPARC, v, gis}));
}

}  // namespace brandel
