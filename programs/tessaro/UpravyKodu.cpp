/*
 * Corrects coded and textual data of one loaded compartment, each public function being one pass
 * over a level of its tree. The walkers porosty, skupiny, etaze, dreviny, dilce and plosneRadky
 * hand the elements to a lambda, and clenove lists the members of a set. Values are written either
 * through zapis, which receives the row together with the field, or through a setter followed by
 * SetBylEditovan. Lookups by a numeric code share presne, which needs the table's index to be on
 * the searched field. The passes keep no state between calls.
 */
#include "programs/tessaro/UpravyKodu.h"

#include <algorithm>
#include <optional>

#include "forest/base/LesniFunkce.h"
#include "platform/db/value.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/PruchodOddeleni.h"

namespace tessaro {

using namespace forest;
using namespace tessaro::pruchod;
namespace txt = platform::text;
namespace db = platform::db;

namespace {

// Marks each stand edited whether or not the edit changed a value, so the edits passed in need no
// comparison of their own. The parameter is a plain function pointer, so a lambda given here
// cannot capture anything.
void zvlSt(TOddeleni& o, void (*uprav)(TPorost&)) {
    porosty(o, [&](TPorost& p) {
        uprav(p);
        p.SetBylEditovan(true);
    });
}

// The comparison is exact, blanks and letter case included, so callers strip the code first: "BO "
// would not match "BO".
bool jeZ(const std::string& kod, std::initializer_list<const char*> seznam) {
    return std::any_of(seznam.begin(), seznam.end(), [&](const char* k) { return kod == k; });
}

// The code of the table row found exactly by the key, read from the field;
// nullopt when the table holds no row of that key.
std::optional<std::int64_t> presne(db::Table& t, std::int64_t klic, const char* poleKlice, const char* pole) {
    // The table is opened on first use and stays open for the rows that follow.
    if (!t.active()) t.open();
    // The search gets only a value and no field name, so the active index must begin with
    // poleKlice. It may stop at a row with another key or at the end, hence the test below: with
    // keys 3 and 8 in the table, a search for 5 gives nullopt.
    t.findNearest({db::Value(klic)});
    if (t.eof() || t.field(poleKlice).asInteger() != klic) return std::nullopt;
    return t.field(pole).asInteger();
}

// CISORP + 200000 of the municipality KODOB; 0 when the table has none.
std::int32_t orpObce(db::Table& obce, std::int64_t kodob) {
    // The offset is added only to a row that was found, which keeps 0 as the mark of a missing
    // municipality: CISORP 5101 gives 205101.
    const auto orp = presne(obce, kodob, "KODOB", "CISORP");
    return orp ? static_cast<std::int32_t>(*orp) + 200000 : 0;
}

std::string bezRovnaSe(const std::string& text) { return NahradVse(text, "=", ""); }

}  // namespace

// --- categories and special statuses ----------------------------------------------------------------

void DoplnKategorieZTabulky(TOddeleni& o) {
    zvlSt(o, [](TPorost& p) { p.Kategorie1MN()->SetNovaKategorieVcetnePrekryvu(p.KategorieVcetnePrekryvu_zTabulkyPorostu()); });
}

void DoplnZvlStZTabulky(TOddeleni& o) {
    zvlSt(o, [](TPorost& p) { p.ZvlStMN()->SetNovaZvlStVcetnePrekryvu(p.ZvlStVcetnePrekryvu_zTabulkyPorostu()); });
}

void DoplnZvlStNechModre(TOddeleni& o) {
    zvlSt(o, [](TPorost& p) {
        // The deletion has to come before the insertion. In the opposite order it would also take
        // away the table's statuses just added, unless they counted as blue.
        p.ZvlStMN()->SmazKromeModrych();
        p.ZvlStMN()->SetZvlStVcetnePrekryvuBezMazani(p.ZvlStVcetnePrekryvu_zTabulkyPorostu());
    });
}

void DoplnZvlSTBezSmazaniVsech(TOddeleni& o) {
    zvlSt(o, [](TPorost& p) { p.ZvlStMN()->SetZvlStVcetnePrekryvuBezMazani(p.ZvlStVcetnePrekryvu_zTabulkyPorostu()); });
}

// --- nature protection and remarks -------------------------------------------------------------------

void DoplnOchrPrirDleKategPor(TOddeleni& o) {
    porosty(o, [](TPorost& p) { p.DoplnOchrPrirDleKategPor(); });
}

void SmazNuloveKodyOchrany(TOddeleni& o) {
    porosty(o, [](TPorost& p) { p.SmazNuloveKodyOchrany(); });
}

void DoplnPoznamkyDleKategPor(TOddeleni& o) {
    porosty(o, [](TPorost& p) { p.DoplnPoznamkyDleKategPor(); });
}

// The zone code is the highest status number less one: a stand with statuses "1" and "3" gets zone
// 2, a stand with only "1" gets zone 0.
void DoplnNPaZony(TOddeleni& o) {
    porosty(o, [](TPorost& p) {
        int nejvyssi = 0;
        for (TZvlSt* z : clenove<TZvlSt>(p.ZvlStMN())) {
            // The status is compared as a whole text after blanks are stripped, so "10" or "14"
            // does not count as a "1".
            const std::string kod = BezMezer(z->GetZVL_STATUT());
            for (int n = 1; n <= 4; ++n)
                if (kod == std::to_string(n)) nejvyssi = std::max(nejvyssi, n);
        }
        // Zero means that none of the four statuses was present. Without this return such a stand
        // would be given park 42 and zone -1.
        if (nejvyssi == 0) return;
        auto nastav = [&](TLesniPlosnyPrvek& r) {
            zapis(r, r.NP_KOD, std::int32_t{42});
            zapis(r, r.NP_Z_KOD, std::int32_t{nejvyssi - 1});
        };
        for (auto* s : clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe())) nastav(*s);
        for (auto* s : clenove<TBezlesi>(p.BezlesiMNKdyzJe())) nastav(*s);
        for (auto* s : clenove<TJinyPozemek>(p.JinyPozemekMNKdyzJe())) nastav(*s);
    });
}

// --- site, damage, tax and terrain codes ------------------------------------------------------------

void DoplnPLTzLT(TOddeleni& o) {
    porosty(o, [](TPorost& p) { p.DoplnPLTzLT(); });
}

// The code follows from the stand's zone, the species and the age of the storey. In zone C a
// spruce row (SM) aged 75 gets "0/1" and one aged 95 gets "1"; an oak row (DB) aged 150 gets "2".
void DoplnImise(TOddeleni& o) {
    porosty(o, [](TPorost& p) {
        const std::string pasmo = BezMezer(txt::upper(p.PAS_OHR));
        for (auto* s : clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe()))
            for (auto* e : clenove<TEtaz>(s->EtazMNKdyzJe()))
                dreviny(*e, [&](TDrevina& d) {
                    const std::string stara = BezMezer(d.IMISE);
                    // A code other than "0" is kept as it stands; only empty and "0" values are
                    // worked out again.
                    if (!stara.empty() && stara != "0") return;
                    const std::string kod = BezMezer(d.GetDR_ZKR());
                    const bool jehlicnan = jeZ(kod, {"BO", "BKS", "BOC", "SM", "VJ", "JD"});
                    const bool dub = jeZ(kod, {"DB", "DBZ"});
                    const int vek = e->VEK;
                    // Stays empty for other species, lower ages and other zones, and that empty
                    // text is still handed to SetIMISE.
                    std::string nova;
                    if (pasmo == "C") {
                        // The age bands of one species group do not overlap, so the order of these
                        // tests is free: 60 to 90 and above 90 for conifers; 60 to 90, 91 to 140
                        // and above 140 for oaks. A new band must keep them apart, because a later
                        // match overwrites an earlier one.
                        if (jehlicnan && vek > 90) nova = "1";
                        if (jehlicnan && vek >= 60 && vek <= 90) nova = "0/1";
                        if (dub && vek > 140) nova = "2";
                        if (dub && vek > 90 && vek <= 140) nova = "1";
                        if (dub && vek >= 60 && vek <= 90) nova = "0/1";
                    } else if (pasmo == "D") {
                        // Zone D has a single code and its limits are exclusive: a conifer gets it
                        // from age 61, an oak from 71.
                        if (jehlicnan && vek > 60) nova = "0/1";
                        if (dub && vek > 70) nova = "0/1";
                    }
                    // The old value is compared with what the field holds after the setter, not
                    // with the text passed in, so a row is marked edited only when its stored
                    // value really changed.
                    const std::string predtim = d.IMISE;
                    d.SetIMISE(nova);
                    if (d.IMISE != predtim) d.SetBylEditovan(true);
                });
    });
}

void DoplnDanDleKategorie(TOddeleni& o) {
    porosty(o, [](TPorost& p) {
        const std::string pasmo = BezMezer(txt::upper(p.PAS_OHR));
        // Both conditions are needed for "N": category 10 in zone C gives "N", while category 10
        // in zone B gives "A". An empty zone counts as neither A nor B. The result overwrites the
        // former tax code of all the stand's groups.
        const bool n = BezMezer(p.HlavniKATEGORIE()) == "10" && pasmo != "A" && pasmo != "B";
        for (auto* s : clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe())) zapis(*s, s->DAN, std::string(n ? "N" : "A"));
    });
}

void DoplnTerenniSkupinu(TOddeleni& o) {
    TLHC* lhc = o.OwnerLHC();
    // A compartment without an owning unit falls back to the general table.
    const bool lomnava = lhc && lhc->VerzeProLomnava;
    skupiny(o, [&](TPorostniSkupina& s) {
        // A group without a terrain type keeps its present terrain group.
        if (s.TER_TYP.empty()) return;
        const std::string cislice = JenCislice(s.TER_TYP);
        const int n = CeleCisloZTextu(cislice);
        auto v = [n](std::initializer_list<int> cisla) { return std::find(cisla.begin(), cisla.end(), n) != cisla.end(); };
        std::string nova;
        // The two tables read the same number differently: 21 is "U" here and "D" in the general
        // table. They also differ for a number they do not list: here the return leaves the
        // group's value alone, while the general table writes an empty text, as for 41.
        if (lomnava) {
            if (v({11, 21})) nova = "U";
            else if (v({12, 22, 32})) nova = "S";
            else if (v({13, 23, 31, 33})) nova = "F";
            else if (v({15, 16, 25, 26, 35, 36, 45, 46})) nova = "L";
            else if (v({29, 39, 49, 59, 69})) nova = "E";
            else if (v({41, 42, 43})) nova = "K";
            else return;
        } else {
            if (v({11, 12, 13})) nova = "A";
            else if (n == 14) nova = "B";
            else if (n == 15) nova = "C";
            else if (n >= 21 && n <= 25) nova = "D";
            else if (n >= 31 && n <= 35) nova = "E";
        }
        zapis(s, s.Terenni_skupina, nova);
    });
}

// --- cadastral areas and municipalities ------------------------------------------------------------

void DoplnORPzKatastru(TOddeleni& o) {
    plosneRadky(o, [](TLesniPlosnyPrvek& r) {
        // The value goes in through a setter, so a change is detected by comparing the field
        // before and after; rows whose value stays the same are not marked.
        const std::int32_t predtim = r.LLES_URAD;
        r.SetLES_URAD(r.ORPDleKU_KOD());
        if (r.LLES_URAD != predtim) r.SetBylEditovan(true);
    });
}

// Each row goes from KU_KOD to KODOB and from there to CISORP. Only a cadastral code without a row
// makes the result false; a code whose municipality is missing gets 0 and does not affect the
// result.
bool DoplnORP(TOddeleni& o, TOvr98& modul) {
    bool vse = true;
    // presne searches by the active index, so KODKU6 has to be set before the walk starts.
    modul.TbKU6.setIndexFieldNames("KODKU6");
    plosneRadky(o, [&](TLesniPlosnyPrvek& r) {
        const auto kodob = presne(modul.TbKU6, r.KU_KOD, "KODKU6", "KODOB");
        if (!kodob) {
            vse = false;
            // Leaves only this row; the walk goes on with the next one, so one unknown code does
            // not hold back the others.
            return;
        }
        zapis(r, r.LLES_URAD, orpObce(modul.TbObce6, *kodob));
    });
    return vse;
}

// The chain is one step longer than in DoplnORP: KU_KOD is found as KATUZ and gives IDENTCIS,
// which leads to KODOB and then to the municipality.
bool DoplnKatastr6aORP(TOddeleni& o, TOvr98& modul) {
    bool vse = true;
    plosneRadky(o, [&](TLesniPlosnyPrvek& r) {
        const auto identcis = presne(modul.Tb9_6Win, r.KU_KOD, "KATUZ", "IDENTCIS");
        if (!identcis) {
            vse = false;
            return;
        }
        // Stays 0 when TbKU has no row for the identifier, and this 0 is written to the row.
        std::int32_t orp = 0;
        if (const auto kodob = presne(modul.TbKU, *identcis, "IDENTCIS", "KODOB")) orp = orpObce(modul.TbObce, *kodob);
        zapis(r, r.LLES_URAD, orp);
        // Only a code above 1000000 is replaced, so a row already holding a six-digit code gets
        // its municipality and keeps the code.
        if (r.KU_KOD > 1000000) zapis(r, r.KU_KOD, static_cast<std::int32_t>(*identcis));
    });
    return vse;
}

// All rows are overwritten, so the pass is meant for codes not yet converted: a second run would
// look up the results of the first as if they were N_KATUZ codes.
void ZmenKatastry9Na6(TOddeleni& o, db::Table& tabulka) {
    tabulka.setIndexFieldNames("N_KATUZ");
    plosneRadky(o, [&](TLesniPlosnyPrvek& r) {
        const auto katuz = presne(tabulka, r.KU_KOD, "N_KATUZ", "KATUZ");
        zapis(r, r.KU_KOD, katuz ? static_cast<std::int32_t>(*katuz) : std::int32_t{-1});
    });
}

void HlasNeprevedeneKatastry(TOddeleni& o) {
    platform::ui::message("V oddělení " + std::to_string(o.GetODD()) + " nebyly prevedneny všechny katastry.");
}

// --- designations and rows ---------------------------------------------------------------------------

void SmazSkupinyXXXvv(TOddeleni& o) {
    porosty(o, [](TPorost& p) {
        for (auto* s : clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe())) {
            const std::string psk = txt::upper(txt::trim(s->GetPSK()));
            if (psk == "XXX" || psk == "VV") OdeberRadek(s);
        }
        // The groups are listed again after the removals, so this loop visits the groups as they
        // stand then. The marks differ by level: "XXX" and "VV" for groups, "XXX" and "XX" for
        // storeys, both in either letter case.
        for (auto* s : clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe()))
            for (auto* e : clenove<TEtaz>(s->EtazMNKdyzJe())) {
                const std::string etaz = txt::upper(txt::trim(e->GetETAZ()));
                if (etaz == "XXX" || etaz == "XX") OdeberRadek(e);
            }
    });
}

void SmazZnakRovnaSe(TOddeleni& o) {
    porosty(o, [](TPorost& p) {
        // The designation is lower-cased even when no equals sign occurs anywhere, which is why
        // the stand is marked edited without a test. Storeys, in contrast, are written and marked
        // only where the sign is found.
        p.SetPOR(txt::lower(p.GetPOR()));
        const std::string text = p.POR_TEXT_Vse();
        if (text.find('=') != std::string::npos) p.SetPOR_TEXT_Vse(bezRovnaSe(text));
        p.SetBylEditovan(true);
        for (auto* s : clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe())) {
            if (s->GetPSK().view().find('=') != std::string_view::npos) s->SetPSK(bezRovnaSe(s->GetPSK()));
            zapis(*s, s->PSK_TEXT, bezRovnaSe(s->PSK_TEXT));
            s->SetBylEditovan(true);
            for (auto* e : clenove<TEtaz>(s->EtazMNKdyzJe()))
                if (e->GetETAZ().view().find('=') != std::string_view::npos) {
                    e->SetETAZ(bezRovnaSe(e->GetETAZ()));
                    e->SetBylEditovan(true);
                }
        }
    });
}

void OznaceniPSKzEtazi(TOddeleni& o) {
    skupiny(o, [](TPorostniSkupina& s) {
        for (auto* e : clenove<TEtaz>(s.EtazMNKdyzJe())) {
            e->SetETAZ(NormalizujCastBezNuly(e->GetETAZ()));
            e->SetBylEditovan(true);
        }
        // Taken after the loop, when the storeys already carry their normalized designations;
        // computed earlier, it would work from the old ones.
        s.SetPSK(s.PSKzEtazi3());
        s.SetBylEditovan(true);
    });
}

void UberNulyVOznaceni(TOddeleni& o) {
    skupiny(o, [](TPorostniSkupina& s) {
        std::string psk = s.GetPSK();
        // Only a zero in the first position is blanked, so "01" goes on as " 1" and "10" stays as
        // it is. An empty designation is not sent to the normalization at all.
        if (!psk.empty() && psk[0] == '0') psk[0] = ' ';
        if (!psk.empty()) s.SetPSK(NormalizujOznaceni(psk));
        s.SetBylEditovan(true);
        for (auto* e : clenove<TEtaz>(s.EtazMNKdyzJe())) {
            e->SetETAZ(NormalizujCastBezNuly(e->GetETAZ()));
            e->SetBylEditovan(true);
        }
    });
}

void PrejmenujPorostyDleDilcu(TOddeleni& o) {
    dilce(o, [](TDilec& d) {
        for (auto* p : clenove<TPorost>(d.PorostMNKdyzJe())) {
            // All stands of a sub-compartment receive the same designation: in sub-compartment "B"
            // each becomes "b".
            p->SetPOR(txt::lower(d.GetDIL()));
            p->SetBylEditovan(true);
        }
    });
}

void OpravZkratkuBORaPrazdneRadky(TOddeleni& o) {
    // The rename depends on the count: one sub-compartment becomes "A", several bring a message,
    // none does nothing. In all three cases the corrections below still run.
    const auto vsechnyDilce = clenove<TDilec>(o.DilecMN());
    if (vsechnyDilce.size() == 1) {
        vsechnyDilce.front()->SetDIL("A");
        vsechnyDilce.front()->SetBylEditovan(true);
    } else if (vsechnyDilce.size() > 1) {
        platform::ui::message("Oddělení " + std::to_string(o.GetODD()) +
                              " má více dílců, jejich označení se na \"A\" nemění.");
    }
    porosty(o, [](TPorost& p) {
        p.SetPOR(txt::lower(p.GetPOR()));
        p.SetBylEditovan(true);
    });
    etaze(o, [](TEtaz& e) {
        dreviny(e, [](TDrevina& d) {
            if (BezMezer(d.GetDR_ZKR()) != "BOR") return;
            // The code is written with a trailing blank, so comparisons elsewhere have to strip
            // blanks before testing for "BO".
            d.SetDR_ZKR("BO ");
            d.SetBylEditovan(true);
        });
        dreviny(e, [](TDrevina& d) {
            const std::string kod = BezMezer(d.GetDR_ZKR());
            if (kod == "000" || kod == "???") OdeberRadek(&d);
        });
        for (auto* z : clenove<TZalesneni>(e.ZalesneniMN()))
            if (BezMezer(txt::upper(z->GetZAL_DR())) == "BOR") {
                z->SetZAL_DR("BO ");
                z->SetBylEditovan(true);
            }
        // The limit also catches values that are almost zero and negative ones. The walk comes
        // after the renaming, so corrected rows are tested as well.
        for (auto* z : clenove<TZalesneni>(e.ZalesneniMN()))
            if (z->ZAL_P < 0.001) e.OdeberZalesneni(z);
    });
}

void NactiTextyPorostuZTabulky(TOddeleni& o, db::Table& tabulka) {
    if (!tabulka.active()) tabulka.open();
    dilce(o, [&](TDilec& d) {
        for (auto* p : clenove<TPorost>(d.PorostMNKdyzJe())) {
            // The three values must match the order of the table's index: ODD, DIL, POR.
            tabulka.findNearest({db::Value(std::int64_t{o.GetODD()}), db::Value(d.GetDIL()), db::Value(p->GetPOR().view())});
            // The search can stop at a neighbouring row, so all three parts are checked again. DIL
            // and POR are compared without blanks, which lets " a" in the table match "a" in the
            // stand.
            const bool nalezen = !tabulka.eof() && tabulka.field("ODD").asInteger() == o.GetODD() &&
                                 BezMezer(tabulka.field("DIL").asString()) == BezMezer(d.GetDIL()) &&
                                 BezMezer(tabulka.field("POR").asString()) == BezMezer(p->GetPOR());
            if (nalezen) {
                p->SetPOR_TEXT_Vse(tabulka.field("POR_TEXT_string").asString());
                p->SetBylEditovan(true);
                continue;
            }
            // At the end of the table there is no row to read, so the message shows empty texts;
            // otherwise it names the row where the search stopped, which helps to see why the key
            // did not match.
            const auto pole = [&](const char* jmeno) { return tabulka.eof() ? std::string() : tabulka.field(jmeno).asString(); };
            platform::ui::message("nenašel jsem skupinu " + p->CeleOznaceni() + "\"" + pole("ODD") + "\"" + pole("DIL") +
                                  "\"" + pole("POR") + "\"");
        }
    });
}

}  // namespace tessaro
