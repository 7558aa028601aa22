/*
 * Builds a data set with a new division of the forest: a DBF or DB table says which new
 * compartment each stand or stand group goes to. The public functions pick the table if none is
 * given and call presun, whose run frame passes the source compartments one by one to a Presun
 * object. For each usable row it makes the new compartment current, finds or copies the
 * sub-compartment and adds a copy of the stand, group or land piece. Only one target compartment
 * is held at a time, so it must be saved before another replaces it.
 */
#include "programs/tessaro/NoveRozdeleni.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>

#include "exchange/LesFerum.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/E_LesOddUpravy.h"
#include "platform/db/query.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/Spolecne.h"
#include "programs/tessaro/SpolecneOpravy.h"

namespace tessaro {

namespace stdfs = std::filesystem;
namespace ui = platform::ui;
using forest::JakoTrida;

namespace {

std::string qdnIni() { return (forest::AdresarProgramu() / "qdn.ini").string(); }

// Removes all spaces, not only those at the ends, so labels from the table and labels in the plan
// can be compared however they are padded.
std::string bezMezer(std::string s) {
    std::erase(s, ' ');
    return s;
}

// The table's path as a quoted name of local SQL (apostrophes doubled).
std::string jakoJmeno(const std::string& tabulka) {
    // A table name cannot be bound as a parameter, so the path has to go into the statement text;
    // the compartment number is bound.
    std::string s = "'";
    for (char c : tabulka) {
        s += c;
        if (c == '\'') s += '\'';
    }
    return s + "'";
}

// The member of the set with that label made current; null when none.
template <class T>
T* najdi(forest::TMnozinaPlanu<T>& mnozina, const std::string& stitek) {
    // The search works by moving the set's current member, so it changes state even in a source
    // set. Anything that relies on Aktualni() must not cross a call of this.
    mnozina.SetJmenoAktualnihoPrvku(stitek);
    return mnozina.Aktualni();
}

// What a run keeps between rows: the target compartment it holds (its
// number C) and the key of the last row used.
class Presun {
public:
    // Keeps references to the unit and the run frame, so both must outlive this object.
    Presun(forest::TLesniCelek& celek, TBehPrevodu& beh, std::string tabulka)
        : celek_(celek), beh_(beh), tabulka_(std::move(tabulka)) {}

    // The rows of one source compartment.
    void Oddeleni(forest::TOddeleni& zdroj, bool poSkupinach) {
        platform::db::Query q;
        // By groups, every table row is taken by itself. By stands, the areas are first summed for
        // each pair of old stand and new label. Both orders put the largest area of a key first,
        // which the choice of row below depends on.
        if (poSkupinach) {
            q.addLine("select * from " + jakoJmeno(tabulka_));
            q.addLine("where (ODDELENI=:odd)");
            q.addLine("order by ODDELENI,DILEC,POROST,SKUPINA,PLOCHA desc");
        } else {
            q.addLine("select ODDELENI,DILEC,POROST,NOddeleni,Ndilec,NPorost, sum(plocha) as Pl");
            q.addLine("from " + jakoJmeno(tabulka_));
            q.addLine("where (ODDELENI=:odd)");
            q.addLine("group by  ODDELENI,DILEC,POROST,NOddeleni,Ndilec,NPorost");
            q.addLine("order by  ODDELENI,DILEC,POROST, PL desc");
        }
        q.setParam("odd", platform::db::Value(static_cast<long long>(zdroj.GetODD())));
        q.open();
        for (; !q.eof(); q.next()) {
            std::string klic = q.field("ODDELENI").asString() + q.field("DILEC").asString() +
                               q.field("POROST").asString();
            if (poSkupinach) klic += q.field("SKUPINA").asString();
            const double plocha = q.field(poSkupinach ? "PLOCHA" : "Pl").asFloat();
            const std::int32_t nove = forest::CeleCisloZTextu(q.field("NOddeleni").asString());
            // The first usable row of a key wins, so a stand with 2.0 going to 12 and 0.5 going to
            // 13 goes whole to 12. A row without area or new number does not store its key, so the
            // next row of the same stand or group still gets its turn. Only the previous key is
            // compared, which works because the ordering keeps equal keys together.
            if (klic == posledniKlic_ || plocha < 0.001 || nove == 0) continue;
            posledniKlic_ = klic;
            if (poSkupinach)
                RadekSkupiny(q, zdroj, nove);
            else
                RadekPorostu(q, zdroj, nove);
        }
        q.close();
        // Without this the last target compartment would stay unsaved, since no further row would
        // come to push it out. It remains held, so the next source compartment can go on filling
        // it.
        UlozCil();
    }

    // The target compartment held is saved (incrementally).
    void UlozCil() {
        // Null until the first row has made a compartment current; then there is nothing to save.
        // A failed save only marks the run and does not stop it.
        forest::TOddeleni* odd = cilovyCelek_.OddeleniMN()->Oddeleni();
        if (odd && !forest::UlozZmeny_DB98(*odd, beh_.Cil(), celek_.PreskocitBarvy)) beh_.OznacNeulozene();
    }

private:
    // The target compartment N becomes the one held: the one held before is
    // saved, N loaded from the target or made new.
    forest::TOddeleni& Prepni(std::int32_t N) {
        // For rows going to 12, 12, 13 and 12, the first loads or creates 12, the second reuses
        // it, the third saves 12 and switches to 13, and the fourth saves 13 and loads 12 again
        // with what it received before. That last step works only because the save comes before
        // the switch.
        forest::TOddeleniMN* mn = cilovyCelek_.OddeleniMN();
        if (mn->Oddeleni() && N == C_) return *mn->Oddeleni();
        if (mn->Oddeleni()) UlozCil();
        std::unique_ptr<forest::TOddeleni> odd =
            forest::NactiOddeleniDleJmena_DB98(std::to_string(N), beh_.Cil(), celek_.PreskocitBarvy);
        if (odd) {
            mn->AddElement(odd.release());
        } else {
            // The target does not have this compartment yet, so an empty one is created under the
            // number as its label and then given the number itself.
            mn->NovyPrvekVzdy(std::to_string(N));
            mn->Oddeleni()->SetODD(N);
        }
        C_ = N;
        return *mn->Oddeleni();
    }

    // The source sub-compartment of the row, and the same one in the target
    // (a copy of its own data added when missing); null with the message
    // when the source lacks it.
    forest::TDilec* Dilec(forest::TOddeleni& zdroj, forest::TOddeleni& cil, const std::string& dilec,
                          const std::string& zprava) {
        // Both lookups use the old label DILEC: the sub-compartment keeps its name in the new
        // compartment.
        forest::TDilec* z = najdi(*zdroj.DilecMN(), bezMezer(dilec));
        if (!z) {
            ui::message(zprava);
            return nullptr;
        }
        forest::TDilec* c = najdi(*cil.DilecMN(), bezMezer(dilec));
        if (!c) {
            c = static_cast<forest::TDilec*>(z->VytvorKopii());
            cil.DilecMN()->AddElement(c);
        }
        // Set only on success. After a null answer it still points to the sub-compartment of an
        // earlier row, so callers must return before using it.
        zdroj_ = z;
        return c;
    }

    void RadekPorostu(platform::db::Query& q, forest::TOddeleni& zdroj, std::int32_t nove) {
        const std::string oddeleni = q.field("ODDELENI").asString();
        const std::string dilec = q.field("DILEC").asString();
        const std::string porost = q.field("POROST").asString();
        // Ndilec and NPorost are used only for this text; the copy is placed under the old DILEC
        // and POROST. Of the new label, only NOddeleni decides where the stand goes.
        const std::string noveOznaceni =
            q.field("NOddeleni").asString() + q.field("Ndilec").asString() + q.field("NPorost").asString();
        forest::TOddeleni& cil = Prepni(nove);
        const std::string uvod = "V tabulce " + tabulka_ + " v oddělení " + oddeleni + " je DILEC " + dilec;
        forest::TDilec* cilDil = Dilec(zdroj, cil, dilec, uvod + " který není ve zdroji.");
        if (!cilDil) return;
        forest::TPorost* z = najdi(*zdroj_->PorostMN(), bezMezer(porost));
        if (!z) {
            ui::message(uvod + " , POROST " + porost + " který není ve zdroji .");
            return;
        }
        forest::TPorost* kopie = forest::KopieCela(*z);
        // Each copied group records where it came from: the old label 5A1 with the new parts 12, B
        // and 3 gives 5A1-12B3.
        const std::string stareOzn = z->CeleOznaceniKratce() + "-" + noveOznaceni;
        for (TElement* s : kopie->PorostniSkupinaMN()->Members())
            if (auto* psk = JakoTrida<forest::TPorostniSkupina>(s)) psk->StareOzn = stareOzn;
        // Walks the members instead of calling najdi, so the current stand of the target set is
        // left as it is.
        auto maPorost = [&](const std::string& por) {
            for (TElement* p : cilDil->PorostMN()->Members())
                if (auto* x = JakoTrida<forest::TPorost>(p); x && bezMezer(x->GetPOR()) == por) return true;
            return false;
        };
        // Stands from different source compartments can meet here under one label. The copy then
        // takes the lowest free number: beside 1, 2 and 4 it becomes 3. The test must come before
        // AddElement, or the copy would find itself.
        if (maPorost(bezMezer(kopie->GetPOR()))) {
            int n = 1;
            while (maPorost(std::to_string(n))) ++n;
            kopie->SetPOR(std::to_string(n));
        }
        cilDil->PorostMN()->AddElement(kopie);
    }

    void RadekSkupiny(platform::db::Query& q, forest::TOddeleni& zdroj, std::int32_t nove) {
        const std::string cislo = q.field("CISLO").asString();
        const std::string dilec = q.field("DILEC").asString();
        const std::string porost = q.field("POROST").asString();
        const std::string skupina = q.field("SKUPINA").asString();
        forest::TOddeleni& cil = Prepni(nove);
        const std::string uvod = "V tabulce " + tabulka_ + " na řádku č." + cislo;
        forest::TDilec* cilDil = Dilec(zdroj, cil, dilec, uvod + " je DILEC " + dilec + " který není ve zdroji.");
        if (!cilDil) return;
        forest::TPorost* z = najdi(*zdroj_->PorostMN(), bezMezer(porost));
        if (!z) {
            ui::message(uvod + " je POROST " + porost + " který není ve zdroji .");
            return;
        }
        // The first row of a stand creates it in the target without its groups; later rows find it
        // and add only their own group or land piece. Copying the groups here would bring in ones
        // that the table sends elsewhere.
        forest::TPorost* c = najdi(*cilDil->PorostMN(), bezMezer(porost));
        if (!c) {
            c = forest::KopieBezSkupin(*z);
            cilDil->PorostMN()->AddElement(c);
        }
        const std::string uvodSkupiny = uvod + " je SKUPINA " + skupina;

        // The digits and signs of SKUPINA as a whole number; a row whose
        // digits form none (empty, or with a comma) is skipped.
        const std::string cisloSkupiny = forest::JenCisloSCarkou(skupina);
        std::int32_t S = 0;
        // The whole text must be consumed: 1,5 stops at the comma and is refused, and a number too
        // large for 32 bits sets the error code.
        const auto [konec, chyba] = std::from_chars(cisloSkupiny.data(), cisloSkupiny.data() + cisloSkupiny.size(), S);
        if (cisloSkupiny.empty() || chyba != std::errc() || konec != cisloSkupiny.data() + cisloSkupiny.size()) {
            ui::message(uvodSkupiny + " jejíž číslo není celé číslo. Řádek se přeskakuje.");
            return;
        }
        const bool lomitko = skupina.find('/') != std::string::npos || skupina.find('\\') != std::string::npos;
        // Numbers from 100 up mean land without a stand group: 100 to 499 non-stocked, 500 to 899
        // other land, 900 and above remaining area. A slash keeps the row among the groups,
        // because 12/3, whose digits alone read 123, would otherwise be taken for non-stocked
        // land.
        if (S >= 100 && !lomitko) {
            if (S < 500)
                Pozemek(*z->BezlesiMN(), *c->BezlesiMN(), S, uvodSkupiny + " která není ve zdroji ani jako bezlesi.",
                        uvodSkupiny);
            else if (S < 900)
                Pozemek(*z->JinyPozemekMN(), *c->JinyPozemekMN(), S,
                        uvodSkupiny + " která není ve zdroji ani jako jiný pozemek.", uvodSkupiny);
            else
                Pozemek(*z->OstatniMN(), *c->OstatniMN(), S, uvodSkupiny + " která není ve zdroji ani jako Ostatni.",
                        uvodSkupiny);
            return;
        }
        // Groups are looked up by their normalised label, whereas the land pieces above are looked
        // up by the plain number.
        forest::TPorostniSkupina* psk = najdi(*z->PorostniSkupinaMN(), forest::NormalizujOznaceni(skupina));
        if (!psk) {
            ui::message(uvodSkupiny + " která není ve zdroji.");
            return;
        }
        forest::TPorostniSkupina* kopie = forest::KopieSEtazemi(*psk);
        auto maSkupinu = [&](const std::string& oznaceni) {
            for (TElement* s : c->PorostniSkupinaMN()->Members())
                if (auto* x = JakoTrida<forest::TPorostniSkupina>(s); x && x->GetPSK() == oznaceni) return true;
            return false;
        };
        // A taken label is advanced until a free one is found, so a group is never refused as a
        // duplicate, unlike a land piece. SetPSK is called only when the label really changed.
        std::string oznaceni = kopie->GetPSK();
        while (maSkupinu(oznaceni)) oznaceni = forest::DalsiOznaceni(oznaceni);
        if (oznaceni != kopie->GetPSK()) kopie->SetPSK(oznaceni);
        c->PorostniSkupinaMN()->AddElement(kopie);
    }

    // A piece of non-stocked, other or remaining land of number S copied
    // from the source stand into the target stand.  A number the target
    // stand holds already is not added twice (its rows could not be stored).
    template <class T>
    void Pozemek(forest::TMnozinaPlanu<T>& zdroj, forest::TMnozinaPlanu<T>& cil, std::int32_t S,
                 const std::string& chybi, const std::string& uvod) {
        // The number is turned back into text for the search, so leading zeros in SKUPINA do not
        // matter.
        T* z = najdi(zdroj, std::to_string(S));
        if (!z) {
            ui::message(chybi);
            return;
        }
        if (najdi(cil, std::to_string(S))) {
            ui::message(uvod + " je v cílovém porostu už přesunuta. Řádek se přeskakuje.");
            return;
        }
        cil.AddElement(z->VytvorKopii());
    }

    forest::TLesniCelek& celek_;
    TBehPrevodu& beh_;
    const std::string tabulka_;
    // A unit of its own, separate from celek_, so the target compartment does not mix with the
    // source compartments of the run.
    forest::TLHCMoje cilovyCelek_;  // holds the target compartment
    // Meaningful only while a compartment is held, which is why Prepni tests for that first. Rows
    // with the new number 0 are skipped before they get there.
    std::int32_t C_ = 0;
    std::string posledniKlic_;
    forest::TDilec* zdroj_ = nullptr;  // the source sub-compartment of the row
};

bool presun(forest::TLesniCelek& celek, const std::string& tabulka, bool poSkupinach) {
    // The order of these locals matters: the mover refers to the run frame, and the colour setting
    // has to outlast both, so they are destroyed in reverse.
    const SBarvami barvy(celek);
    forest::NactiMezeTerFerum();
    TBehPrevodu beh(celek);
    beh.OtevriZdroj(OtevreniZdroje::OtevriKev98);
    Presun presun(celek, beh, tabulka);
    return beh.Proved(
        StejnyAdresar::Odmitnout, false,
        [&](forest::TOddeleni& oddeleni, forest::TOvr98&) {
            // The mover writes to the target itself, so the answer is true even when a save
            // failed; such a failure reaches the result through OznacNeulozene.
            presun.Oddeleni(oddeleni, poSkupinach);
            return true;
        },
        false);
}

}  // namespace

std::string VyberSouborRozdeleni() {
    return VyberTabulku("SouborRozdeleniNoveStare",
                        "Vyhledej DBF nebo DB soubor podle kterého se má změnit rozdělení .");
}

bool PresunPoPorostech(forest::TLesniCelek& celek, const std::string& tabulka) {
    return presun(celek, tabulka, false);
}

bool PresunPoSkupinach(forest::TLesniCelek& celek, const std::string& tabulka) {
    return presun(celek, tabulka, true);
}

bool PresunPoPorostech(forest::TLesniCelek& celek) {
    const std::string tabulka = VyberSouborRozdeleni();
    // An empty path means that no table was chosen: the answer is false and the run is not
    // started.
    return !tabulka.empty() && PresunPoPorostech(celek, tabulka);
}

bool PresunPoSkupinach(forest::TLesniCelek& celek) {
    const std::string tabulka = VyberSouborRozdeleni();
    return !tabulka.empty() && PresunPoSkupinach(celek, tabulka);
}

}  // namespace tessaro
