/*
 * Copies the data set of a unit into a second one and leaves out what the filter values exclude.
 * Vybery loads one compartment at a time and passes it through the filters in turn, so the
 * conditions combine as "and". Filters on areal rows work through vyberPlosne, those on stands
 * through vyberPorosty, and both change only the compartment in memory. Neither clears parents
 * left empty, so OdstranPrazdnePorostyADilce has to run after the last filter and before the save.
 * The dialog logic at the end tests KAT_PAR_KOD with the same helper as the filter.
 */
#include "programs/tessaro/Vybery.h"

#include <stdexcept>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/dtbles98.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/PruchodOddeleni.h"
#include "programs/tessaro/SpolecneOpravy.h"

namespace tessaro {

using namespace forest;
namespace txt = platform::text;

namespace {

std::string velkeBezMezer(const std::string& s) { return txt::upper(BezMezer(s)); }
// An empty value counts as "no filter" here, just as "*" does; the stand filters that test for "*"
// alone treat empty differently.
bool filtruje(const std::string& hodnota) { return hodnota != "*" && !hodnota.empty(); }

// Frees every areal row of every stand that the test does not keep.
template <class Test>
void vyberPlosne(TOddeleni& o, Test ponechat) {
    pruchod::porosty(o, [&](TPorost& p) {
        std::vector<TLesniPlosnyPrvek*> pryc;
        pruchod::plosneRadky(p, [&](TLesniPlosnyPrvek& r) {
            if (!ponechat(r)) pryc.push_back(&r);
        });
        // Rows are freed only after the walk has ended, so the walk never runs over a collection
        // that is losing members.
        for (TLesniPlosnyPrvek* r : pryc) OdeberRadek(r);
    });
}

template <class Test>
void vyberPorosty(TOddeleni& o, Test ponechat) {
    pruchod::porosty(o, [&](TPorost& p) {
        if (!ponechat(p)) OdeberRadek(&p);
    });
}

// The whole number of a text (blanks removed); nullopt when it is none.
std::optional<std::int32_t> celeCislo(const std::string& text) {
    const std::string s = BezMezer(text);
    const auto n = txt::textToInt(s);
    // The range test comes before the cast, which would otherwise change the number: 2147483648 is
    // one above INT32_MAX and gives nullopt.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*n);
}

// REVIR of the first row of the table whose KOD_KU is the code; a marker
// that no revír value equals when there is none.
std::string revirKatastru(platform::db::Table& t, std::int32_t kod) {
    // The code is compared as text without leading zeros: 712 finds a KOD_KU of " 712 " but not
    // "0712". REVIR is returned untrimmed.
    const std::string hledany = std::to_string(kod);
    for (t.first(); !t.eof(); t.next())
        if (txt::trim(t.field("KOD_KU").asString()) == hledany) return t.field("REVIR").asString();
    return "*\x01nenalezen";
}

}  // namespace

void VyberDleLES_URAD(TOddeleni& o, std::int32_t cislo) {
    vyberPlosne(o, [&](TLesniPlosnyPrvek& r) { return r.GetLES_URAD() == cislo; });
}

void VyberDleKU_KOD(TOddeleni& o, std::int32_t cislo) {
    vyberPlosne(o, [&](TLesniPlosnyPrvek& r) { return r.KU_KOD == cislo; });
}

void VyberDleReviruKU(TOddeleni& o, platform::db::Table& tabulka, const std::string& revir) {
    if (!tabulka.active()) tabulka.open();
    // The table is scanned from its first row for each areal row, which moves its cursor.
    vyberPlosne(o, [&](TLesniPlosnyPrvek& r) { return revirKatastru(tabulka, r.KU_KOD) == revir; });
}

void VyberDleKAT_PAR_KOD(TOddeleni& o, const std::string& hodnota) {
    const std::string h = velkeBezMezer(hodnota);
    if (!filtruje(h)) return;
    const auto kod = celeCislo(h);
    // Thrown before the first row is visited, so a bad value leaves the compartment unchanged.
    if (!kod) throw std::invalid_argument("KAT_PAR_KOD " + hodnota + " není celé číslo.");
    vyberPlosne(o, [&](TLesniPlosnyPrvek& r) { return r.POT_VLAST == *kod; });
}

void VyberDleOchranyPrirody(TOddeleni& o, const std::string& druh, const std::string& kod) {
    const std::string d = velkeBezMezer(druh);
    // The kind decides alone: with "*" or an empty kind the code is ignored, whatever it holds.
    if (!filtruje(d)) return;
    const std::string k = velkeBezMezer(kod);
    vyberPlosne(o, [&](TLesniPlosnyPrvek& r) { return r.VyhovujeOchranePrirody(d, k); });
}

void VyberDleZony(TOddeleni& o, const std::string& druh, const std::string& zona) {
    const std::string d = velkeBezMezer(druh);
    if (!filtruje(d)) return;
    // Unlike the kind, the zone keeps its upper and lower case; only blanks are removed.
    const std::string z = BezMezer(zona);
    vyberPlosne(o, [&](TLesniPlosnyPrvek& r) { return r.VyhovujeZone(d, z); });
}

void VyberDleOrgUrovni(TOddeleni& o, const std::string& u1, const std::string& u2, const std::string& u3) {
    const std::string* hodnoty[3] = {&u1, &u2, &u3};
    for (int n = 1; n <= 3; ++n) {
        const std::string& h = *hodnoty[n - 1];
        // Only "*" skips a level. An empty value does filter and keeps the stands whose level is
        // empty. The comparison is exact, so the caller removes blanks beforehand.
        if (h == "*") continue;
        vyberPorosty(o, [&](TPorost& p) { return p.ORG_UROVENn(n) == h; });
    }
}

namespace {
template <class Cteni>
void vyberDleTextu(TOddeleni& o, const std::string& hodnota, Cteni cti) {
    const std::string h = velkeBezMezer(hodnota);
    if (h == "*") return;
    // Both sides are normalised, so "10 a" matches "10A". An empty value keeps only stands whose
    // text is blank.
    vyberPorosty(o, [&](TPorost& p) { return velkeBezMezer(cti(p)) == h; });
}
}  // namespace

void VyberDleOLH(TOddeleni& o, const std::string& hodnota) {
    vyberDleTextu(o, hodnota, [](TPorost& p) { return p.OLH(); });
}
void VyberDleKategorii(TOddeleni& o, const std::string& hodnota) {
    vyberDleTextu(o, hodnota, [](TPorost& p) { return p.Kategorie1MN()->KategorieVcetnePrekryvu(); });
}
void VyberDleZvlSt(TOddeleni& o, const std::string& hodnota) {
    vyberDleTextu(o, hodnota, [](TPorost& p) { return p.ZvlStMN()->ZvlStVcetnePrekryvu(); });
}

void VyberDleZvlStBezPrekryvu(TOddeleni& o, const std::string& hodnota) {
    const std::string h = velkeBezMezer(hodnota);
    if (h == "*") return;
    // One matching member is enough to keep the stand, whereas VyberDleZvlSt compares the whole
    // text that includes the overlaps. A stand without members is freed.
    vyberPorosty(o, [&](TPorost& p) {
        for (TZvlSt* z : pruchod::clenove<TZvlSt>(p.ZvlStMN()))
            if (velkeBezMezer(z->GetZVL_STATUT()) == h) return true;
        return false;
    });
}

void OdstranPrazdnePorostyADilce(TOddeleni& o) {
    pruchod::porosty(o, [](TPorost& p) {
        bool ma = false;
        pruchod::plosneRadky(p, [&](TLesniPlosnyPrvek&) { ma = true; });
        if (!ma) OdeberRadek(&p);
    });
    // Runs second because freeing stands above may have emptied a sub-compartment. A missing stand
    // collection counts as empty too.
    pruchod::dilce(o, [](TDilec& d) {
        TPorostMN* porosty = d.PorostMNKdyzJe();
        if (!porosty || pruchod::clenove<TPorost>(porosty).empty()) OdeberRadek(&d);
    });
}

bool Vybery(TLesniCelek& celek, const FiltryVyberu& f, platform::db::Table* revir) {
    SBarvami sBarvami(celek);
    const std::string u1 = BezMezer(f.ORG_UR1), u2 = BezMezer(f.ORG_UR2), u3 = BezMezer(f.ORG_UR3);
    const std::string lesUrad = BezMezer(f.LES_URAD), kuKod = BezMezer(f.KU_KOD);
    const std::string druh = BezMezer(f.OchrPrir), kod = BezMezer(f.SpecOchr), zona = BezMezer(f.Zona);
    // Both a value and a table are needed; with a null table the revír filter is left out, which
    // also keeps the dereference below valid.
    const bool podleReviru = filtruje(BezMezer(f.KU_REVIR)) && revir;
    if (podleReviru && !revir->active()) revir->open();

    TBehPrevodu beh(celek);
    beh.OtevriZdroj(OtevreniZdroje::Hlavicka);
    if (!beh.OtevriCil(StejnyAdresar::Odmitnout, true)) return beh.Ukonci(false);
    beh.ProjdiOddeleni([&](TOddeleni& o, TOvr98& cil) {
        // The value goes in as typed, since it must equal REVIR exactly; blanks were removed only
        // to decide whether it filters.
        if (podleReviru) VyberDleReviruKU(o, *revir, f.KU_REVIR);
        if (filtruje(lesUrad)) VyberDleLES_URAD(o, CeleCisloZTextu(lesUrad));
        if (filtruje(kuKod)) VyberDleKU_KOD(o, CeleCisloZTextu(kuKod));
        VyberDleOrgUrovni(o, u1, u2, u3);
        VyberDleOLH(o, f.OLH);
        VyberDleKategorii(o, f.Kategorie);
        VyberDleZvlSt(o, f.ZVL_STATUT);
        VyberDleZvlStBezPrekryvu(o, f.ZVL_STATUTbezprekryvu);
        VyberDleKAT_PAR_KOD(o, f.KAT_PAR_KOD);
        VyberDleOchranyPrirody(o, druh, kod);
        VyberDleZony(o, druh, zona);
        OdstranPrazdnePorostyADilce(o);
        // Leaves before the save, so a compartment with nothing left is not written and does not
        // count as unsaved.
        if (pruchod::clenove<TDilec>(o.DilecMN()).empty()) return true;
        ZobrazPrubeh("Ukládám oddělení " + std::to_string(o.GetODD()), celek.PolePrubehu);
        // A failed save is noted in beh and the callback still returns true, as after a success;
        // the failure is left for Ukonci to report.
        if (!UlozOddeleni_DB98(o, cil, celek.PreskocitBarvy)) beh.OznacNeulozene();
        return true;
    }, false);
    return beh.Ukonci();
}

void TS_UrOkrLogika::FormShow() {
    vysledek_ = false;
    Filtry = {};
}

bool TS_UrOkrLogika::OKBtn() {
    const std::string k = velkeBezMezer(Filtry.KAT_PAR_KOD);
    // Same normalising and same test as in VyberDleKAT_PAR_KOD, so a value accepted here cannot
    // make that filter throw. On refusal vysledek_ keeps the false set by FormShow.
    if (filtruje(k) && !celeCislo(k)) {
        platform::ui::message("KAT_PAR_KOD musí být celé číslo nebo *.");
        return false;
    }
    vysledek_ = true;
    return true;
}

}  // namespace tessaro
