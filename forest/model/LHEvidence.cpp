/*
 * Builds display and sort texts for evidence rows and adds up a monthly balance from them. A row
 * computes its keys from its own fields, and reaches its owning set for the activity table behind
 * its name and hatch. The set creates the month collection on first demand and deletes it with
 * itself. MesiceKurovce fills that collection for one year from the set's rows and reuses it while
 * the same year is asked for.
 */
#include "forest/model/LHEvidence.h"

#include "forest/base/LesniFunkce.h"
#include "platform/text/regional.h"

namespace forest {

namespace txt = platform::text;

namespace {
// Zero padding to a fixed width makes text order follow number order, as long as the numbers are
// not negative and fit the width.
std::string nulami(std::int32_t n, std::size_t sirka) { return DoplnZleva(std::to_string(n), sirka, U'0'); }
}  // namespace

// --- A row -------------------------------------------------------------------------------

std::string TRadekLHEvidence::PSK() const { return NormalizujOznaceni(PSKUlozene); }

std::string TRadekLHEvidence::ETAZ() const {
    // A stored storey wins; otherwise the storey is derived from the stored PSK text with the
    // slash as separator. The raw PSKUlozene is used because PSK() returns the text after
    // normalising.
    if (!ETAZUlozene.empty()) return NormalizujCastOznaceni(ETAZUlozene);
    return NormalizujCastOznaceni(TextPredZnakem(PSKUlozene, U'/'));
}

std::string TRadekLHEvidence::OddDilPorPskEt() const {
    // The number is padded to four places, so 12 takes the same room as 1234 and the parts after
    // it stay aligned.
    return DoplnZleva(std::to_string(ODD), 4, U' ') + DIL + POR + PSK() + ETAZ();
}

std::string TRadekLHEvidence::OddDilPorPskEtMinus() const {
    // A std::exception while building the text yields an empty string here, while OddDilPorPskEt
    // lets it through.
    try {
        return DoplnZleva(std::to_string(ODD), 4, U'-') + DIL + POR + PSK() + ETAZ();
    } catch (const std::exception&) {
        return {};
    }
}

std::string TRadekLHEvidence::VykPodvykDat() const {
    // Activity comes first and the date last, so sorting groups rows by activity and then by time.
    // Vykon 111, PodVykon 5 on 7 April 2023 gives 011100502023004007.
    return nulami(Vykon, 4) + nulami(PodVykon, 3) + nulami(Rok, 5) + nulami(Mesic, 3) + nulami(Den, 3);
}

std::string TRadekLHEvidence::RokMesicVykon() const { return nulami(Rok, 5) + nulami(Mesic, 3) + nulami(Vykon, 4); }

std::string TRadekLHEvidence::CasZadani() const {
    return nulami(RokZadani, 5) + nulami(MesicZadani, 3) + nulami(DenZadani, 3) + nulami(ZadaniHodina, 3) +
           nulami(ZadaniMinuta, 3) + nulami(ZadaniVterina, 3);
}

namespace {
TRadekLHEvidenceMN* mnozinaRadku(TRadekLHEvidence& radek) {
    // Returns null when the row has no owner of this class; both callers test for it.
    return dynamic_cast<TRadekLHEvidenceMN*>(radek.NajdiVlastnikaTridy(TRadekLHEvidenceMN::staticClass()));
}
}  // namespace

std::string TRadekLHEvidence::NazevCinnosti() {
    TRadekLHEvidenceMN* mnozina = mnozinaRadku(*this);
    if (!mnozina || !mnozina->TabulkaCinnosti) return {};
    return HodnotaZCiselniku(mnozina->TabulkaCinnosti, "Kod", std::to_string(Kod()), "POPIS");
}

std::string TRadekLHEvidence::Srafa() {
    TRadekLHEvidenceMN* mnozina = mnozinaRadku(*this);
    if (!mnozina) return {};
    // The two missing cases differ: a row outside a set has no hatch at all, while a set without
    // an activity table gives the asterisk.
    if (!mnozina->TabulkaCinnosti) return "*";
    return HodnotaZCiselniku(mnozina->TabulkaCinnosti, "Kod", std::to_string(Kod()), "SRAFA");
}

bool TRadekLHEvidence::SetPropertyValue(std::string_view name, std::string_view text) {
    const bool zapsano = TObecnyLesniPrvek::SetPropertyValue(name, text);
    // The flag is cleared only after the base class has accepted the value; a refused write leaves
    // it as it was.
    if (zapsano) naZadost_ = false;
    return zapsano;
}

// PSK and ETAZ read as normalised text but write the raw stored field, and their storedBy
// conditions compare the two. The combined keys and the activity texts are computed on each read,
// hence notStored.
FP_DEFINE_CLASS(TRadekLHEvidence,
    fw::field<&Self::ODD>("ODD"),
    fw::field<&Self::DIL>("DIL"),
    fw::field<&Self::POR>("POR"),
    fw::prop<&Self::PSK, [](Self& r, const std::string& v) { r.PSKUlozene = v; }>("PSK").storedBy<
        [](Self& r) { return r.PSK() == r.PSKUlozene; }>(),
    fw::prop<&Self::ETAZ, [](Self& r, const std::string& v) { r.ETAZUlozene = v; }>("ETAZ").storedBy<
        [](Self& r) { return r.ETAZ() == r.ETAZUlozene; }>(),
    fw::field<&Self::MAJ_KOD>("MAJ_KOD"),
    fw::field<&Self::MAJ_DRUH>("MAJ_DRUH"),
    fw::field<&Self::CisloDokladu>("CisloDokladu"),
    fw::field<&Self::DruhUkonu>("DruhUkonu"),
    fw::field<&Self::DruhPohybu>("DruhPohybu"),
    fw::field<&Self::Vykon>("Vykon"),
    fw::field<&Self::PodVykon>("PodVykon"),
    fw::field<&Self::Rok>("Rok"),
    fw::field<&Self::Mesic>("Mesic"),
    fw::field<&Self::Den>("Den"),
    fw::field<&Self::Drevina>("Drevina"),
    fw::field<&Self::JeMZD>("JeMZD"),
    fw::field<&Self::RokZadani>("RokZadani"),
    fw::field<&Self::MesicZadani>("MesicZadani"),
    fw::field<&Self::DenZadani>("DenZadani"),
    fw::field<&Self::ZadaniHodina>("ZadaniHodina"),
    fw::field<&Self::ZadaniMinuta>("ZadaniMinuta"),
    fw::field<&Self::ZadaniVterina>("ZadaniVterina"),
    fw::field<&Self::Plocha>("Plocha"),
    fw::field<&Self::Mnozstvi>("Mnozstvi"),
    fw::field<&Self::Poznamka>("Poznamka"),
    fw::field<&Self::PrirustekHoliny>("PrirustekHoliny"),
    fw::ro<&Self::OddDilPorPskEt>("OddDilPorPskEt").notStored(),
    fw::ro<&Self::OddDilPorPskEtMinus>("OddDilPorPskEtMinus").notStored(),
    fw::ro<&Self::VykPodvykDat>("VykPodvykDat").notStored(),
    fw::ro<&Self::RokMesicVykon>("RokMesicVykon").notStored(),
    fw::ro<&Self::CasZadani>("CasZadani").notStored(),
    fw::ro<&Self::Kod>("Kod").notStored(),
    fw::ro<&Self::NazevCinnosti>("NazevCinnosti").notStored(),
    fw::ro<&Self::Srafa>("Srafa").notStored())

// --- Months ----------------------------------------------------------------------------

FP_DEFINE_CLASS(TMesicKurovce,
    fw::field<&Self::KonecnyStav>("KonecnyStav"),
    fw::field<&Self::Prirustek>("Prirustek"),
    fw::field<&Self::Ubytek>("Ubytek"))

FP_DEFINE_CLASS(TMesicKurovceMN, fw::field<&Self::Rok>("Rok"))

TMesicKurovceMN::TMesicKurovceMN() {
    NastavTriduPrvku(TMesicKurovce::staticClass());
    PredponaName = "Kurovec";
    // Thirteen elements: index 0 holds the balance carried over from earlier years, 1 to 12 the
    // months. MesiceKurovce relies on all of them being there.
    for (int i = 0; i < 13; ++i) {
        auto* mesic = new TMesicKurovce();
        mesic->SetName(PredponaName + " ");
        AddElement(mesic);
    }
    SetAktualniPrvek(nullptr);
}

TMesicKurovce* TMesicKurovceMN::Mesic(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < MemberCount()
               ? dynamic_cast<TMesicKurovce*>(Member(static_cast<std::size_t>(i)))
               : nullptr;
}

// --- The set ---------------------------------------------------------------------------

FP_DEFINE_CLASS(TRadekLHEvidenceMN,
    fw::ro<&Self::RadekLHEvidence>("RadekLHEvidence").notStored())

TRadekLHEvidenceMN::TRadekLHEvidenceMN() {
    NastavTriduPrvku(TRadekLHEvidence::staticClass());
    PredponaName = "R_LHEVID";
}

// The month collection is held by a plain pointer and created in ZajistiMesice, so it has to be
// released here; deleting null does nothing if it was never requested.
TRadekLHEvidenceMN::~TRadekLHEvidenceMN() { delete mesice_; }

TMesicKurovceMN* TRadekLHEvidenceMN::ZajistiMesice() {
    if (!mesice_) mesice_ = new TMesicKurovceMN();
    return mesice_;
}

TMesicKurovceMN* MesiceKurovce(TRadekLHEvidenceMN* mnozina, std::int32_t rok) {
    if (!mnozina) return nullptr;
    TMesicKurovceMN* mesice = mnozina->ZajistiMesice();
    // Asking again for the same year returns the stored figures without reading the rows again.
    // The set keeps ownership, and a request for another year overwrites the same object, so
    // callers must not delete it or keep it for comparing years.
    if (mesice->Rok == rok) return mesice;
    // The figures below are accumulated, so those of the previous year must be cleared first.
    for (int i = 0; i < 13; ++i)
        if (TMesicKurovce* m = mesice->Mesic(i)) m->KonecnyStav = m->Prirustek = m->Ubytek = 0;
    mesice->Rok = rok;
    TMesicKurovce* prevod = mesice->Mesic(0);
    for (TElement* clen : mnozina->Members()) {
        auto* radek = dynamic_cast<TRadekLHEvidence*>(clen);
        if (!radek) continue;
        // Each quantity is rounded before it is added, so the balance is a sum of whole numbers:
        // two rows of 0.4 add nothing.
        const auto q = static_cast<std::int32_t>(txt::roundHalfEvenToInt(radek->Mnozstvi));
        const bool tezba = radek->Vykon == 111 && radek->PodVykon == 5;
        const bool pribytek = radek->Vykon == 700;
        // Rows from earlier years change only the opening balance in element 0; rows from later
        // years are ignored.
        if (radek->Rok < rok) {
            if (tezba) prevod->KonecnyStav -= q;
            if (pribytek) prevod->KonecnyStav += q;
        } else if (radek->Rok == rok) {
            // From the 16th a row counts towards the next month: 20 March goes to month 4. Late
            // December would give 13 and is held at 12, so it stays within the year.
            int mesic = radek->Mesic + (radek->Den > 15 ? 1 : 0);
            if (mesic > 12) mesic = 12;
            TMesicKurovce* m = mesice->Mesic(mesic);
            if (!m) continue;
            if (tezba) m->Ubytek += q;
            if (pribytek) m->Prirustek += q;
        }
    }
    // Each closing balance builds on the one before, so the months must run upwards, after all
    // rows are added. An opening 50 with 20 added and 5 removed closes month 1 at 65.
    for (int i = 1; i <= 12; ++i) {
        TMesicKurovce* m = mesice->Mesic(i);
        m->KonecnyStav = mesice->Mesic(i - 1)->KonecnyStav + m->Prirustek - m->Ubytek;
    }
    return mesice;
}

}  // namespace forest
