/*
 * Holds the decision tables from which a management-set number is read, and computes thinning
 * percentages by age. A forest type gives a column through SloupecLesnihoTypu, a row number gives
 * a row through RadekPodleCisla and Radek, and HodnotaSloupce reads the cell where the two meet.
 * Runs of numbered columns are published as properties over one indexed getter and setter pair.
 * The felling percentage goes through a function pointer shared by the whole program, which has to
 * be installed first.
 */
#include "forest/base/LesCisVamMrv.h"

#include <algorithm>
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "framework/E_Class.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// The number is appended without padding, so "SlHospSoub" and 7 give "SlHospSoub7"; these are the
// names under which the columns are published.
std::string nazevSloupce(const char* predpona, int n) { return predpona + std::to_string(n); }

// The pieces of the list between commas, blanks removed first.
bool seznamObsahuje(std::string_view seznam, std::string_view drevina) {
    // Must stay alive for the whole loop, since zbytek is only a view into it.
    const std::string bezMezer = BezMezer(seznam);
    std::string_view zbytek = bezMezer;
    for (;;) {
        const auto carka = zbytek.find(',');
        // Without a further comma substr takes the whole rest, so the last piece is tested before
        // the loop gives up. Whole pieces are compared, case included: "SM, BK" contains "BK" but
        // not "B" or "bk". An empty list counts as one empty piece and therefore matches an empty
        // species.
        if (zbytek.substr(0, carka) == drevina) return true;
        if (carka == std::string_view::npos) return false;
        zbytek.remove_prefix(carka + 1);
    }
}

}  // namespace

// --- THospSoubMrv -------------------------------------------------------------------------------

static std::vector<fw::PropInfo> vlastnostiHospSoubMrv() {
    std::vector<fw::PropInfo> v;
    v.push_back(fw::field<&THospSoubMrv::CisRad1>("CisRad1"));
    for (int n = 0; n < PocetSloupcuMrv; ++n)
        v.push_back(fw::prop<&THospSoubMrv::SlHospSoub, &THospSoubMrv::SetSlHospSoub>(nazevSloupce("SlHospSoub", n))
                        .withIndex(n));
    return v;
}
FP_DEFINE_CLASS_TABLE(THospSoubMrv, vlastnostiHospSoubMrv)

std::string THospSoubMrv::HodnotaSloupce(int sloupec) const {
    if (sloupec < 0) return {};
    // With only cells 2 and 5 filled, column 4 walks down to cell 2, while column 30 is first cut
    // to 20 and ends at cell 5.
    int n = std::min(sloupec, PocetSloupcuMrv - 1);
    while (n > 0 && sloupce_[static_cast<std::size_t>(n)].empty()) --n;
    return sloupce_[static_cast<std::size_t>(n)];
}

FP_DEFINE_CLASS(THospSoubMrvMN)

THospSoubMrvMN::THospSoubMrvMN() {
    NastavTriduPrvku(THospSoubMrv::staticClass());
    PredponaName = "HospSoubMrv";
}

int THospSoubMrvMN::RadekPodleCisla(std::int32_t cislo) {
    // The loop does not stop at a match, so a later row with the same number replaces an earlier
    // one. The index counts members of other classes too, which is the numbering Radek expects.
    int nalezeny = -1;
    for (std::size_t i = 0; i < MemberCount(); ++i)
        if (auto* radek = dynamic_cast<THospSoubMrv*>(Member(i)); radek && radek->CisRad1 == cislo)
            nalezeny = static_cast<int>(i);
    return nalezeny;
}

THospSoubMrv* THospSoubMrvMN::Radek(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= MemberCount()) return nullptr;
    return dynamic_cast<THospSoubMrv*>(Member(static_cast<std::size_t>(index)));
}

// --- TLesTypMrv --------------------------------------------------------------------------------

static std::vector<fw::PropInfo> vlastnostiLesTypMrv() {
    std::vector<fw::PropInfo> v;
    for (int n = 0; n < PocetSloupcuMrv; ++n)
        v.push_back(fw::prop<&TLesTypMrv::SlLesTyp, &TLesTypMrv::SetSlLesTyp>(nazevSloupce("SlLesTyp", n))
                        .withIndex(n));
    return v;
}
FP_DEFINE_CLASS_TABLE(TLesTypMrv, vlastnostiLesTypMrv)

FP_DEFINE_CLASS(TLesTypMrvMN)

TLesTypMrvMN::TLesTypMrvMN() {
    NastavTriduPrvku(TLesTypMrv::staticClass());
    PredponaName = "LesTypMrv";
}

int TLesTypMrvMN::SloupecLesnihoTypu(std::string_view kod) {
    // Goes through the rows in member order and the columns from 0 up, overwriting the result at
    // each hit, which is how the last matching cell wins. Cells are compared as stored, so a cell
    // is found only if it is itself upper case and without blanks.
    const auto hledej = [this](const std::string& klic) {
        int sloupec = -1;
        // An empty key would only find the empty cells.
        if (klic.empty()) return sloupec;
        for (TElement* clen : Members())
            if (auto* radek = dynamic_cast<TLesTypMrv*>(clen))
                for (int n = 0; n < PocetSloupcuMrv; ++n)
                    if (radek->SlLesTyp(n) == klic) sloupec = n;
        return sloupec;
    };
    const std::string klic = txt::upper(BezMezer(kod));
    int sloupec = hledej(klic);
    // The group is tried only after the full code has failed in every row, so an exact entry beats
    // a group entry wherever they stand: "3k 5" is sought as "3K5" first and then as "3K".
    if (sloupec < 0) sloupec = hledej(txt::substr(klic, 0, 2));
    return sloupec;
}

// --- TDrKtgMrv -----------------------------------------------------------------------------------

namespace {

struct PopisOchrany {
    const char* vlastnost;  // the published column
    const char* nazev;      // the column as the messages name it
    bool seznam;            // numbers separated by "/"
};
// The entries must stay in the order of SloupecOchrany, because the same index picks the entry
// here and the value in ochrany_. Swapping two of them would publish a column under another's name
// and check it by the wrong rule.
constexpr PopisOchrany kOchrany[TDrKtgMrv::PocetOchran] = {
    {"EVLmrv", "EVL", true},     {"POmrv", "PO", false},   {"CHKOmrv", "CHKO", false},
    {"CHKO_Zmrv", "CHKO_Z", false}, {"NPmrv", "NP", false}, {"NP_Zmrv", "NP_Z", false},
    {"NPPmrv", "NPP", true},     {"NPRmrv", "NPR", true},  {"PPmrv", "PP", false},
    {"PRmrv", "PR", false},      {"SCHUmrv", "SCHU", false},
};

// An empty text passes, so a caller that must refuse one has to test for it separately.
bool jenZnaky(std::string_view text, std::string_view povolene) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return (c >= '0' && c <= '9') || povolene.find(c) != std::string_view::npos;
    });
}

}  // namespace

static std::vector<fw::PropInfo> vlastnostiDrKtgMrv() {
    std::vector<fw::PropInfo> v;
    v.push_back(fw::field<&TDrKtgMrv::CisRadku>("CisRadku"));
    v.push_back(fw::field<&TDrKtgMrv::Ktg_ZvlSt>("Ktg_ZvlSt"));
    v.push_back(fw::field<&TDrKtgMrv::KtgMrv>("KtgMrv"));
    v.push_back(fw::field<&TDrKtgMrv::ZvlStMRV>("ZvlStMRV"));
    // A property write goes through SetOchrana, which drops the answer of NastavOchranu: a refused
    // value shows the message and the old one stays.
    for (int n = 0; n < TDrKtgMrv::PocetOchran; ++n)
        v.push_back(fw::prop<&TDrKtgMrv::Ochrana, &TDrKtgMrv::SetOchrana>(kOchrany[n].vlastnost).withIndex(n));
    v.push_back(fw::field<&TDrKtgMrv::ZkrDrev>("ZkrDrev"));
    v.push_back(fw::field<&TDrKtgMrv::DrevPodpur>("DrevPodpur"));
    return v;
}
FP_DEFINE_CLASS_TABLE(TDrKtgMrv, vlastnostiDrKtgMrv)

bool TDrKtgMrv::NastavOchranu(int sloupec, std::string_view hodnota) {
    // The column must lie between 0 and PocetOchran - 1, as it selects the rule before anything
    // else happens.
    const PopisOchrany& popis = kOchrany[sloupec];
    std::string cista = txt::upper(BezMezer(hodnota));
    bool platna;
    if (!popis.seznam) {
        platna = cista.empty() || cista == "V" || jenZnaky(cista, "");
    } else if (cista.empty()) {
        platna = true;
    } else {
        // For example " \12/34/ " becomes "12/34". A lone "/" is emptied by the first removal,
        // which is why emptiness is tested again before back() and once more in the final check,
        // where it is refused.
        cista = NahradVse(cista, "\\", "/");
        if (!cista.empty() && cista.front() == '/') cista.erase(0, 1);
        if (!cista.empty() && cista.back() == '/') cista.pop_back();
        // "V" is accepted only on its own, so "V/3" is refused. Empty pieces inside the list are
        // not looked for: "1//2" is stored as it is.
        platna = cista == "V" || (!cista.empty() && jenZnaky(cista, "/"));
    }
    if (!platna) {
        platform::ui::message(std::string(popis.nazev) +
                              (popis.seznam ? " může být jen číslo, čísla oddělená lomítkem nebo písmeno \"V\"."
                                            : " může být jen číslo nebo písmeno \"V\"."));
        return false;
    }
    ochrany_.at(static_cast<std::size_t>(sloupec)) = std::move(cista);
    return true;
}

bool TDrKtgMrv::ObsahujeDrevinu(std::string_view drevina, bool podpurna) const {
    return seznamObsahuje(podpurna ? DrevPodpur : ZkrDrev, drevina);
}

// The number is the stored form; the boolean is a view of it marked as not stored. Any number
// other than 2 reads as true.
FP_DEFINE_CLASS(TDrKtgMrvMN,
    fw::field<&Self::iKTGaZvlStDohromady>("iKTGaZvlStDohromady"),
    fw::prop<&Self::GetKTGaZvlStDohromady, &Self::SetKTGaZvlStDohromady>("KTGaZvlStDohromady").notStored())

TDrKtgMrvMN::TDrKtgMrvMN() {
    NastavTriduPrvku(TDrKtgMrv::staticClass());
    PredponaName = "DrKtgMrv";
    SetKTGaZvlStDohromady(true);
}

// --- TSpecPodHSMrv -------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSpecPodHSMrv,
    fw::field<&Self::ZastoupHS>("ZastoupHS"),
    fw::field<&Self::MinZastoupHS>("MinZastoupHS"),
    fw::field<&Self::UrciHS>("UrciHS"),
    fw::field<&Self::PodminHS>("PodminHS"))

FP_DEFINE_CLASS(TSpecPodHSMrvMN)

TSpecPodHSMrvMN::TSpecPodHSMrvMN() {
    NastavTriduPrvku(TSpecPodHSMrv::staticClass());
    PredponaName = "SpecPodHSMrv";
}

// --- TProbirkaMrv ---------------------------------------------------------------------------------

static std::vector<fw::PropInfo> vlastnostiProbirkaMrv() {
    std::vector<fw::PropInfo> v;
    v.push_back(fw::field<&TProbirkaMrv::Drevina>("Drevina"));
    v.push_back(fw::field<&TProbirkaMrv::Podminka>("Podminka"));
    // Counts from 1 to 19 inclusive, unlike the column tables above, because ProcTV and SetProcTV
    // subtract 1 themselves.
    for (int n = 1; n <= PocetProcentTV; ++n)
        v.push_back(fw::prop<&TProbirkaMrv::ProcTV, &TProbirkaMrv::SetProcTV>(nazevSloupce("ProcTV", n)).withIndex(n));
    return v;
}
FP_DEFINE_CLASS_TABLE(TProbirkaMrv, vlastnostiProbirkaMrv)

bool TProbirkaMrv::ObsahujeDrevinu(std::string_view drevina) const { return seznamObsahuje(Drevina, drevina); }

std::int32_t TProbirkaMrv::ProcentoPodleVeku(std::int32_t vek) const {
    // Column numbers outside 1 to 19 are pulled to the nearest end, which keeps the formula below
    // valid for every age, negative ones included.
    const auto P = [this](std::int64_t n) -> std::int64_t {
        return ProcTV(static_cast<int>(std::clamp<std::int64_t>(n, 1, PocetProcentTV)));
    };
    // Widened first, so that subtracting 5 from the lowest 32-bit age cannot overflow.
    const std::int64_t a = static_cast<std::int64_t>(vek) - 5;
    const std::int64_t k = a / 5;  // truncates toward zero
    const std::int64_t r = a - 5 * k;
    // Five times P(k) + (P(k) - P(k - 1)) * r / 5. With ProcTV1 = 10 and ProcTV2 = 20, age 17
    // gives a = 12, k = 2, r = 2 and 20 * 7 - 10 * 2 = 120, hence 24. From 10 to 14 both terms use
    // ProcTV1, so the value stays level; the same happens with ProcTV19 from 105 on.
    const std::int64_t citatel = P(k) * (r + 5) - P(k - 1) * r;
    const std::int64_t vysledek = txt::roundHalfEvenToInt(static_cast<double>(citatel) / 5.0);
    // Continuing the line can leave the 32-bit range when the stored percentages are extreme, so
    // the result is limited before it is narrowed.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(vysledek, INT32_MIN, INT32_MAX));
}

FP_DEFINE_CLASS(TProbirkaMrvMN)

TProbirkaMrvMN::TProbirkaMrvMN() {
    NastavTriduPrvku(TProbirkaMrv::staticClass());
    PredponaName = "ProbirkaMrv";
}

// --- The felling-percentage table ----------------------------------------------------------------

namespace {
// A plain pointer without locking, so it has to be set before another thread may read it.
// Installing null brings back the answer 0.
ProcentoObnovniTezbyFn gProcentoObnovniTezby = nullptr;
}

void NastavProcentoObnovniTezby(ProcentoObnovniTezbyFn funkce) { gProcentoObnovniTezby = funkce; }

int ProcentoObnovniTezbyZTabulky(int vek, int obmyti, int obnovniDoba) {
    return gProcentoObnovniTezby ? gProcentoObnovniTezby(vek, obmyti, obnovniDoba) : 0;
}

}  // namespace forest
