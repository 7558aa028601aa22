// Checks of storeys: clearings, afforestation and beating-up, the areas of
// the proposed interventions against the group area, stocking, the shares of
// the species and the storey labels with their index letters; and the label
// operations of a stand they use.
#include <set>

#include "forest/base/LesniFunkce.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/brandel/KontrolyKatalogu.h"

namespace brandel {

namespace txt = platform::text;
using namespace forest;

// --- Storey labels of a stand --------------------------------------------------------------

std::int32_t CisloEtaze(std::string_view oznaceni) {
    // The first two characters carry the number and blanks are dropped before reading, so " 9P"
    // gives 9 and "12 " gives 12.
    const std::string cislo = BezMezer(txt::substr(oznaceni, 0, 2));
    const auto n = txt::textToInt(cislo);
    // Text that is no number, or one that does not fit 32 bits, gives -2. Labels that cannot be
    // read therefore all compare equal to each other in EtazeStejnehoCisla.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return -2;
    return static_cast<std::int32_t>(*n);
}

namespace {

// The third character of the label (empty when the label is shorter).
std::string TretiZnak(std::string_view oznaceni) { return txt::substr(oznaceni, 2, 1); }
// A label of two characters and a label with a blank in third place both count as having no index.
bool MaIndex(std::string_view oznaceni) {
    const std::string z = TretiZnak(oznaceni);
    return !z.empty() && z != " ";
}

// Every storey of every group of the stand whose label has the number of
// the label, in set order.
template <class F>
void EtazeStejnehoCisla(TPorost& porost, std::string_view oznaceni, F&& f) {
    // Labels are matched by number, not by text, so " 9 " and " 9P" belong together. The storey
    // being checked is itself among those visited, which the counts below rely on.
    const std::int32_t cislo = CisloEtaze(oznaceni);
    for (TPorostniSkupina* s : RadkyMnoziny<TPorostniSkupina>(porost.PorostniSkupinaMNKdyzJe()))
        for (TEtaz* e : RadkyMnoziny<TEtaz>(s->EtazMNKdyzJe()))
            if (CisloEtaze(e->GetETAZ()) == cislo) f(*e);
}

// A short label is shown as a message and gets no row in the error table.
void KratkeOznaceni(TEtaz& e) {
    platform::ui::message("V etáži " + e.CeleOznaceni() + " krátké označení etáže.*" + e.GetETAZ() + "*");
}

}  // namespace

std::int32_t PocetEtaziBezIndexu(TPorost& porost, std::string_view oznaceni) {
    std::int32_t pocet = 0;
    EtazeStejnehoCisla(porost, oznaceni, [&](TEtaz& e) {
        // The third character must be an actual blank to count. A label under three characters is
        // announced and left out, so it never makes MaEtazBezIndexu true.
        if (txt::length(e.GetETAZ()) < 3) KratkeOznaceni(e);
        else if (TretiZnak(e.GetETAZ()) == " ") ++pocet;
    });
    return pocet;
}

bool MaEtazBezIndexu(TPorost& porost, std::string_view oznaceni) { return PocetEtaziBezIndexu(porost, oznaceni) > 0; }

std::int32_t PocetEtaziSIndexem(TPorost& porost, std::string_view oznaceni) {
    std::int32_t pocet = 0;
    EtazeStejnehoCisla(porost, oznaceni, [&](TEtaz& e) {
        // Short labels are passed over silently here, unlike in PocetEtaziBezIndexu.
        if (txt::length(e.GetETAZ()) > 2 && MaIndex(e.GetETAZ())) ++pocet;
    });
    return pocet;
}

bool MaEtazSIndexem(TPorost& porost, std::string_view oznaceni) { return PocetEtaziSIndexem(porost, oznaceni) > 0; }

// Expects a label taken from a storey of this stand, so that the search finds at least that
// storey.
bool EtazNeniJedinecna(TPorost& porost, std::string_view oznaceni) {
    std::int32_t pocet = 0;
    EtazeStejnehoCisla(porost, oznaceni, [&](TEtaz& e) {
        if (txt::length(e.GetETAZ()) > 2 && e.GetETAZ() == oznaceni) ++pocet;
    });
    // Nothing is found when the label is shorter than three characters or is not in the stand. The
    // answer is then true, so the caller treats the label as not unique.
    if (pocet == 0) {
        platform::ui::message("V " + porost.CeleOznaceni() + " podivná chyba při kontrole jedinečnosti etáže.");
        return true;
    }
    // One match is the storey itself; a second one is a duplicate.
    return pocet > 1;
}

// A label is correct when normalising it changes nothing.
bool OznaceniEtazeJeSpravne(std::string_view oznaceni) { return NormalizujCastOznaceni(oznaceni) == oznaceni; }

// --- Clearings and afforestation --------------------------------------------------------------

namespace {

bool MaDreviny(TEtaz& e) { return !RadkyMnoziny<TDrevina>(e.DrevinaMNKdyzJe()).empty(); }
// Compares text, not the number: "0 " is no clearing here, although CisloEtaze reads it as 0.
bool JeHolina(TEtaz& e) { return txt::substr(e.GetETAZ(), 0, 2) == " 0"; }
bool Nulova(double plocha) { return ShodneNaDesetinna(2, plocha, 0); }
double PlochaSkupiny(Kontext& k) { return k.skupina->Plocha(); }
// The rest is appended after the label has been filled in, so a "{}" inside it would stay as it
// is. Callers with values of their own run Sablona on the rest first.
std::string V(TEtaz& e, std::string_view zbytek) {
    return Sablona("V etáži \"{}\" ", {e.GetETAZ()}) + std::string(zbytek);
}

}  // namespace

void Etaz42(Kontext& k) {
    if (k.etaz->VEK == 0 && MaDreviny(*k.etaz)) k.Zapis(V(*k.etaz, "je věk roven 0 ale existují dřevinné řádky."));
}

void Etaz43(Kontext& k) {
    if (k.etaz->VEK != 0 && !MaDreviny(*k.etaz))
        k.Zapis(V(*k.etaz, "je věk různý od 0 ale neexistují dřevinné řádky."));
}

void Etaz44(Kontext& k) {
    if (k.etaz->VEK == 0 && !JeHolina(*k.etaz)) k.Zapis(V(*k.etaz, "je věk roven 0 ale označení neodpovídá holině."));
}

void Etaz45(Kontext& k) {
    if (k.etaz->VEK != 0 && JeHolina(*k.etaz)) k.Zapis(V(*k.etaz, "je věk různý od 0 ale označení odpovídá holině."));
}

void Etaz46(Kontext& k) {
    TEtaz& e = *k.etaz;
    // An afforested area of 0 is not exempt: a clearing of 0.50 with nothing afforested is a
    // finding.
    if (e.VEK == 0 && !ShodneNaDesetinna(2, e.ETAZ_PP, e.ZalesneniMN()->PlochaZalesneni()))
        k.Zapis(V(e, "je plocha zalesnění různá od plochy holiny."));
}

// One row however many rows repeat a species.
void Etaz100(Kontext& k) {
    std::set<std::string> dreviny;
    for (TZalesneni* z : RadkyMnoziny<TZalesneni>(k.etaz->ZalesneniMN()))
        if (!dreviny.insert(z->ZAL_DR()).second) return k.Zapis("V zalesnění se opakuje dřevina.");
}

void Etaz47(Kontext& k) {
    const std::int32_t procento = k.etaz->ZalesneniMN()->ProcentoZalesneni();
    // A sum of 0 passes here; for a clearing, Etaz46 compares the areas instead.
    if (procento != 0 && procento != 100) k.Zapis(V(*k.etaz, "není součet procenta zalesnění roven 100."));
}

void Etaz49(Kontext& k) {
    TEtaz& e = *k.etaz;
    // Without a felled area there is nothing to compare. Felling 0.50 with 0.30 afforested is a
    // finding, while 0.30 afforested with no felling passes.
    if (!ShodneNaDesetinna(2, e.TO_P, e.ZalesneniMN()->PlochaZalesneni()) && !Nulova(e.TO_P))
        k.Zapis(V(e, "není plocha zalesnění rovna ploše těžby."));
}

// --- Intervention areas against the group area ------------------------------------------------

namespace {

// The area is greater than the group's, unequal at 2 decimals.
bool Vetsi(double plocha, double skupiny) { return !ShodneNaDesetinna(2, plocha, skupiny) && plocha > skupiny; }
// Smaller, unequal at 2 decimals and not 0.
bool Mensi(double plocha, double skupiny) {
    // An area of 0 means the intervention is not proposed, so it is not "smaller". In a group of
    // 1.20, an area of 0.80 is smaller but 0 is not.
    return !ShodneNaDesetinna(2, plocha, skupiny) && plocha < skupiny && !Nulova(plocha);
}

}  // namespace

void Etaz50(Kontext& k) {
    if (Vetsi(k.etaz->TO_P, PlochaSkupiny(k))) k.Zapis(V(*k.etaz, "je plocha těžby mýtní větší než plocha skupiny."));
}

void Etaz51(Kontext& k) {
    TEtaz& e = *k.etaz;
    const double skupiny = PlochaSkupiny(k);
    if (Vetsi(e.TV_P, skupiny))
        k.Zapis(V(e, Sablona("je plocha těžby předmýtní {} větší než plocha skupiny {}.",
                             {TextPlochy3(e.TV_P), TextPlochy3(skupiny)})));
    // The sum is tested separately because each area may fit alone: 0.70 + 0.60 exceeds a group of
    // 1.00. A thinning of 1.10 there gives both findings.
    const double soucet = e.TO_P + e.TV_P;
    if (Vetsi(soucet, skupiny))
        k.Zapis(V(e, Sablona("je plocha těžby předmýtní+obnovní {} větší než plocha skupiny {}.",
                             {TextPlochy3(soucet), TextPlochy3(skupiny)})));
}

void Etaz52(Kontext& k) {
    TEtaz& e = *k.etaz;
    const double skupiny = PlochaSkupiny(k);
    if (Vetsi(e.PRO_P, skupiny)) k.Zapis(V(e, "je plocha prořezávky větší než plocha skupiny."));
    // Cleaning and thinning together must also fit in the group, even when each fits by itself.
    const double soucet = e.PRO_P + e.TV_P;
    if (Vetsi(soucet, skupiny))
        k.Zapis(V(e, Sablona("je plocha prořezávky + plocha těžby předmýtní {} větší než plocha skupiny {}.",
                             {TextPlochy3(soucet), TextPlochy3(skupiny)})));
}

void Etaz53(Kontext& k) {
    if (Mensi(k.etaz->TV_P, PlochaSkupiny(k)))
        k.Zapis(V(*k.etaz, "je plocha těžby předmýtní menší než plocha skupiny."));
}

void Etaz54(Kontext& k) {
    if (Mensi(k.etaz->PRO_P, PlochaSkupiny(k))) k.Zapis(V(*k.etaz, "je plocha prořezávky menší než plocha skupiny."));
}

// --- Age, beating-up, shares and stocking -------------------------------------------------------

void Etaz56(Kontext& k) {
    TEtaz& e = *k.etaz;
    if (CisloEtaze(e.GetETAZ()) != e.VekovyStupen())
        k.Zapis(Sablona("Věk etáže {} neodpovídá označení skupiny.", {std::to_string(e.VEK)}));
}

void Etaz59(Kontext& k) {
    TEtaz& e = *k.etaz;
    // Age 0 is included, so a clearing with stocking 0 and no afforestation is reported as well.
    if (e.ZAKM < 10 && e.VEK < 10 && Nulova(e.ZalesneniMN()->PlochaZalesneni()))
        k.Zapis(Sablona("Není navrženo vylepšení. Věk etáže je {}, zakmenění je {}.",
                        {std::to_string(e.VEK), std::to_string(e.ZAKM)}));
}

void Etaz60(Kontext& k) {
    TEtaz& e = *k.etaz;
    // The opposite of Etaz59: full stocking, age 1 to 9, yet afforestation is planned. A felled
    // area rules the finding out, since the planting may then belong to the felling.
    if (e.ZAKM == 10 && e.VEK >= 1 && e.VEK <= 9 && !Nulova(e.ZalesneniMN()->PlochaZalesneni()) && Nulova(e.TO_P))
        k.Zapis(Sablona("Je navrženo vylepšení. Věk etáže je {}, zakmenění je {}.",
                        {std::to_string(e.VEK), std::to_string(e.ZAKM)}));
    // Independent of the test above, so both rows can be written. The 0.01 margin reports an area
    // that nearly fills the storey: with ETAZ_PS 1.00, 0.995 is reported and 0.98 is not.
    if (Hodnota(&e, "ZAL_DRUH") == "2" && e.ZAL_P() + 0.01 > e.ETAZ_PS)
        k.Zapis("Je navržena příliš velká plocha vylepšení.  ");
}

void Etaz58(Kontext& k) {
    TEtaz& e = *k.etaz;
    const std::int32_t zastoupeni = e.ZastoupeniDrevin();
    // A sum of 0 passes, as in a storey without species rows. If rows exist with no share, the
    // loop below reports each of them.
    if (zastoupeni != 0 && zastoupeni != 100) k.Zapis(V(e, "není součet zastoupení dřevin roven 100."));
    for (TDrevina* d : RadkyMnoziny<TDrevina>(e.DrevinaMNKdyzJe()))
        if (d->ZAST == 0) k.Zapis(V(e, Sablona("u dřeviny \"{}\" je zastoupení rovno 0.", {d->DR_ZKR()})));
}

void Etaz55(Kontext& k) {
    TEtaz& e = *k.etaz;
    const std::string zakm = std::to_string(e.ZAKM);
    const std::int32_t vypoctene = e.PocitaneZakmeneniInt();
    // A difference of one is tolerated: entered 9 against computed 8 passes, against 7 does not.
    // The comparison is made only with a positive table stock and a total stock above 5.
    if (std::abs(e.ZAKM - vypoctene) > 1 && e.NejmensiTabulkovaZasoba() > 0 && e.Etaz_ZAS_CELK() > 5)
        k.Zapis(Sablona(" Zakmenění vypočtené ze zásoby je {} a v zápisníku je {}.", {std::to_string(vypoctene), zakm}));
    if (e.ZAKM == 0 && e.VEK > 0)
        k.Zapis(Sablona("Věk={}.  Zakmenění {} jinde než na holině nesmí být.", {std::to_string(e.VEK), zakm}));
    // Low stocking is unusual only where the storey is alone in its group; among several storeys,
    // each may hold just a part.
    const bool jedina = RadkyMnoziny<TEtaz>(k.skupina->EtazMNKdyzJe()).size() == 1;
    // A sole storey with 6 is reported, the same value in a group of two is not, and 11 is
    // reported in both. The last condition spares stocking 0 without species rows, the normal
    // state of a clearing.
    if ((e.ZAKM > 10 || (jedina && e.ZAKM < 7)) && (MaDreviny(e) || e.ZAKM != 0))
        k.Zapis(Sablona(" Zakmenění {} je neobvyklé.", {zakm}));
}

// --- Labels ---------------------------------------------------------------------------------------

void Etaz82(Kontext& k) {
    if (!OznaceniEtazeJeSpravne(k.etaz->GetETAZ()))
        k.Zapis(Sablona(" Označení etáže \"{}\" není správné.", {k.etaz->GetETAZ()}));
}

void Etaz85(Kontext& k) {
    const fw::CompactString& oznaceni = k.etaz->GetETAZ();
    // The count includes this storey when it has no index. Exactly one storey without index is
    // accepted whatever the others carry; with none, the letter must be P, R, S or T in either
    // case; with two or more, every storey of that number with a full-length label is reported.
    const std::int32_t bezIndexu = PocetEtaziBezIndexu(*k.porost, oznaceni);
    if (bezIndexu == 1 || txt::length(oznaceni) < 3) return;
    const std::string z = txt::upper(TretiZnak(oznaceni));
    const bool pismenoPRST = z == "P" || z == "R" || z == "S" || z == "T";
    if (!pismenoPRST || bezIndexu > 0) k.Zapis(Sablona("Etáž {}: Problém s indexem.", {oznaceni}));
}

void Etaz122(Kontext& k) {
    TEtaz& e = *k.etaz;
    const fw::CompactString& oznaceni = e.GetETAZ();
    if (txt::length(oznaceni) < 3) return KratkeOznaceni(e);
    // A mixture is reported from both sides: with " 9 " and " 9P" in the stand, this test writes a
    // row for the first and the next test one for the second.
    if (!MaIndex(oznaceni) && MaEtazSIndexem(*k.porost, oznaceni))
        k.Zapis(Sablona("Etáž {} je bez indexu ,ale porost obsahuje i etáž s indexem.", {oznaceni}));
    if (MaIndex(oznaceni) && MaEtazBezIndexu(*k.porost, oznaceni))
        k.Zapis(Sablona("Etáž {} je s indexem ,ale porost obsahuje i etáž bez indexu", {oznaceni}));
    // The count includes the storey itself, so 1 means no other storey of this number has an
    // index.
    if (MaIndex(oznaceni) && PocetEtaziSIndexem(*k.porost, oznaceni) == 1)
        k.Zapis(Sablona("Pokud je etáž {} v porostu a věkovém stupni sama, nemá obsahovat index.", {oznaceni}));
}

void Etaz86(Kontext& k) {
    // Runs for each storey, so every one of the storeys sharing a label gets its own row.
    if (EtazNeniJedinecna(*k.porost, k.etaz->GetETAZ())) k.Zapis("V porostu se vyskytují dvě etáže stejného názvu.");
}

void Etaz87(Kontext& k) {
    // A label that cannot be read counts as -2 and passes this test.
    if (CisloEtaze(k.etaz->GetETAZ()) > 17) k.Zapis("Označení etáže je větší než 17.");
}

}  // namespace brandel
