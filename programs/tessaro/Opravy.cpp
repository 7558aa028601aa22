/*
 * Keeps one table that ties each box of the form to its correction, its step numbers in the two
 * runs and its progress texts, and drives both runs from it. The ticked options live in one array
 * for the whole program, except the debarked-volume switch, which lives in the generation-98
 * writer. TSpOpravy copies options to boxes and back. A run opens source and target, and for each
 * compartment ProvedOpravyOddeleni walks the list from PoradiOprav and calls the ticked
 * corrections on the compartment in memory.
 */
#include "programs/tessaro/Opravy.h"

#include <algorithm>
#include <exception>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOddBarvy.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/NacteniPloch.h"
#include "programs/tessaro/SpolecneOpravy.h"
#include "programs/tessaro/UpravyKodu.h"
#include "programs/tessaro/UpravyZasob.h"

namespace tessaro {

using forest::TOddeleni;

namespace {

// A compartment operation as a correction of the table.
template <void (*F)(TOddeleni&)>
void op(KontextOpravy& k) {
    // F is a template argument, so each instance is a plain function with the signature of
    // OperaceOpravy and fits into the constant table. Corrections that also need the source's code
    // tables have wrappers of their own below.
    F(k.odd);
}

// Two operations under one box. The order matters: NastavProbirkyNaZbytek works on the compartment
// as DoplnKubikyProbirek has left it.
void navrhniProbirkyVsude(KontextOpravy& k) {
    DoplnKubikyProbirek(k.odd);
    NastavProbirkyNaZbytek(k.odd);
}

// A false answer from DoplnORP is no error here: it leads to the report of
// HlasNeprevedeneKatastry, and the run goes on with the next correction. An exception, by
// contrast, would end the run.
void doplnORP(KontextOpravy& k) {
    if (!DoplnORP(k.odd, k.zdroj)) HlasNeprevedeneKatastry(k.odd);
}

// Same handling as doplnORP: false is reported for the compartment and the later steps still run.
void doplnKatastr6aORP(KontextOpravy& k) {
    if (!DoplnKatastr6aORP(k.odd, k.zdroj)) HlasNeprevedeneKatastry(k.odd);
}

// The pointer is null when the box was not ticked at the start of the run or the table could not
// be opened. The correction then leaves the compartment as it is.
void zmenKatastry9Na6(KontextOpravy& k) {
    if (k.katastry2001) ZmenKatastry9Na6(k.odd, *k.katastry2001);
}

// Shared by the four boxes that delete thinning volumes, so a change of the wording shows at all
// of them.
constexpr const char* NapovedaProbirek =
    "V etážích,, kde je deduktivní etát maže výši probírek. Maže kubíky probírek celkem , kubíky probírek po hektaru "
    "i procento probírek. A to i ručně zadané(modré).";
// Tooltip of both Ch_KubikyDoTV and Ch_KubikyDoTVBezModrych.
constexpr const char* NapovedaKubikuTV =
    "Když je plocha probírky větší než 0, tak vypočte vyhláškové procento probírky , kubíky po hektaru. Kubíky "
    "celkem vzpočte jako plochu probírky vynásobenou kubíky po hektaru. ";
// The trailing blank is needed, because the compartment number is appended directly to the text.
constexpr const char* TextMazaniProbirek = "Mažu kubíky probirky. oddělení ";

// clang-format off
const PolozkaOprav Tabulka[PocetVoleb] = {
    {"Ch_SrDrDleZast", "Srovnej drev. dle zast.", "Seřadí sestupně dřeviny v etáži polde procenta zastoupení",
     op<SeradDrevinyDleZastoupeni>, {3, 0}, 3, "Srovnávám dřevin oddělení ", "Srovnávám dřevin oddělení "},
    {"CH_UprPocObn", "Uprav poč.obnovy na 1", "Pokud je počátek obnovy vetší než 0 a dělitelný deseti, připočte 1",
     op<UpravPocatekObnovy>, {2, 0}, 2, "Upravuji POC_OBNOVY na 1 , oddělení ", "Upravuji POC_OBNOVY na 1 , oddělení "},
    {"Ch_SmazXXXvv", "Smaz skupiny XXX vv.",
     "Smaže všechny prostní skupiny označené  XXX,VV,xxx,vv. A etáže označené XXX, XX, xx,xxx.",
     op<SmazSkupinyXXXvv>, {21, 0}, 21, "Mažu XXXvv oddělení ", "Mažu XXXvv oddělení "},
    {"Ch_smazRovnaSe", "Smaz znak \"=\"",
     "Některé formáty LHE vkládají do textů porostních skupin a porostů a do označení etáží znak \"=\". Zaškrtnutím "
     "se při převodu smaže.",
     op<SmazZnakRovnaSe>, {22, 0}, 22, "Mažu \"=\" v oddělení ", "Mažu \"=\" v oddělení "},
    {"Ch_PocObnObmytObn", "Obn.d.,obmytí,poč.obn",
     "Doplní obmýtí, obn.dobu a počátek obnovy podle údajů u daného hosp. souboru v Morviku.",
     op<DoplnObmytiAObnovuDleHS>, {24, 0}, 24, "UpravPocObnObmytObnDdleMorvik ", "UpravPocObnObmytObnDdleMorvik "},
    {"Ch_HospZpDleHS", "Hosp.způsob dle HS", "Doplní hospodářský způsob podle údaje u daného hosp. souboru v Morviku.",
     op<DoplnHospZpusobDleHS>, {25, 0}, 25, "UpravHosp_zp_dleHSMorvik ", "UpravHosp_zp_dleHSMorvik "},
    {"Ch_Vendrik", "Uprav LHC Ruslava",
     "Opraví zkratku dřeviny  a dřeviny k zalesnění \"BOR\" na \"BO\". Smaže prázdné dřevinné řádky a  řádky k "
     "zalesnění, které mají dřevinu  \"000\" nebo \"???\".",
     op<OpravZkratkuBORaPrazdneRadky>, {26, 0}, 26, "Upravuji Vendriku ", "Upravuji Vendriku "},
    {"Ch_SmazMZD", "Smaž MZD kde nemá být",
     "Je-li vek<=80 a neexistuje těžební plocha a vek<počátek obnovy a nejedná se o holinu, pak smaže MZD. Pokud je "
     "nastaveno vyplňMZDdlePlosek, pak nesmaže  MZD v  etážích, kde je přeřazené procento těžby před počátek obnovy.",
     op<SmazMZDKdeNemaByt>, {27, 0}, 27, "Mažu MZD ", "Mažu MZD "},
    {"Ch_HSdleMorvik", "Doplň HS dle MRV",
     "Určí všechny hosp. soubory znovu podle Morviku. Pokud jsou vyplněny speciální podmínky v MORVIKU, zahrne je "
     "také. U modře vzplněných HS. se zeptá, zda je má  přepsat.",
     op<DoplnHSDleMorvik>, {23, 0}, 23, "UpravHSdleMRV a podmínek ", "UpravHSdleMRV a podmínek "},
    {"Ch_plHolDoZal", "Doplň pl.hol. do zalesnění",
     "U holiny(věk=0 a zároveň žádný dřevinný řádek) nastaví plochu zalesnění rovnou parciální ploše etáže.",
     op<DoplnPlochuHolinyDoZalesneni>, {28, 0}, 28, "Doplňuju hol. do zal. ", "Doplňuju hol. do zal. "},
    {"Ch_DopMZD1", "Doplň MZD",
     "Je-li vek>80 nebo  těžební plocha>0 nebo vek>=počáteku obnovy nebo je to holina, pak doplní MZD. Je-li "
     "nastaveno vyplňMZDdlePlosek, pak doplní  MZD v  etážích, kde je procento těžby před počátekem obnovy. V "
     "ostatních etážích  nemaže MZD, pokud je vyplněno",
     op<DoplnMZD>, {31, 0}, 31, "Doplňuju MZD ", "Doplňuju MZD "},
    {"Ch_Zona2AB", "Snížení zásob ve II.AB(pro NP Kalmora)",
     "Sníží zásoby u SM o 40%, u JD o 90%, u BO o 60%, u BK o 80%. Provádí u všech skupin, bez ohledu na zvl. statut "
     "a kategorii.",
     op<SnizZasobyZona2AB>, {33, 0}, 33, nullptr, nullptr},
    {"Ch_Zona2C", "Snížení zásob ve II.C (pro NP Kalmora)",
     "Sníží zásoby u SM o 20%, u JD o 90%, u BO o 60%, u BK o 70%. Provádí u všech skupin, bez ohledu na zvl. statut "
     "a kategorii.",
     op<SnizZasobyZona2C>, {34, 0}, 34, nullptr, nullptr},
    {"Ch_DopProb", "Navrhni probírky všude", nullptr, navrhniProbirkyVsude, {35, 0}, 36, nullptr, nullptr},
    {"Ch_plTODoZal", "Doplň pl.těžby do zal.",
     "Když je druh zalesnění 3 nebo 4, skopíruje plochu těžby do zalesnení. Tj. zalesňuje se vždy přesně plocha "
     "těžby.",
     op<DoplnPlochuTezbyDoZalesneni>, {29, 0}, 29, "Doplňuju TO do zal. ", "Doplňuju TO do zal. "},
    {"Ch_PlProbir", "Doplň pl. probírek.", "Nesmyslně to dpolňuje plochu prořezávky a probírky",
     op<DoplnPlochyProbirek>, {30, 0}, 30, "Doplňuju plochy probirek. ", "Doplňuju plochy probirek. "},
    {"Ch_UlOdkor", "Ukládat odkorněná data",
     "Do databázových tabulek DREVINA.DB a NAVRH.DB uloží okorněné kubíky zásob a těžeb. Do kolonky stavzprac uloží "
     "zbytek po zaokrouhlení+5. ",
     nullptr, {0, 0}, 0, nullptr, nullptr},
    {"Ch_SpravOdkor", "Sprav odkorněná data",
     "Složitá operace, která se používá ke spravování problémů s odkorněnými a přikorněnými daty, vtěšinou imortů z "
     "jiných programů nebo při vnějších zásazích do db tabulek. Než ji použijete, kontaktujte autora programu.",
     op<SpravOdkornenaData>, {1, 0}, 1, "Upravuji odkornenna data , oddělení ", "Upravuji odkornenna data , oddělení "},
    {"Ch_SrDrZalDleZast", "Srovnej drev.zal. dle zast.",
     "V každé etáži, kde je zalesnění, setřídí sestupně dřeviny k zalesnění  podle procenta zalesnění.",
     op<SeradZalesneniDleZastoupeni>, {4, 0}, 4, "Srovnávám zalesneni oddělení ", "Srovnávám zalesneni oddělení "},
    {"Ch_SmazKubProbVcPtObl", "Smaž kubíky v probírkách.", NapovedaProbirek, op<SmazKubikyProbirek>, {20, 0}, 20,
     TextMazaniProbirek, TextMazaniProbirek},
    {"Ch_DoplnKateg", "Doplň kategorie",
     "Smaže původní kategorie porostu a doplní kategorie dle tabulky v kevu. (pouze kategorie, zvl.statut ponechává  )",
     op<DoplnKategorieZTabulky>, {5, 0}, 5, "Doplňuju kateg oddělení ", "Doplňuju kateg oddělení "},
    {"Ch_barDleMZjZas", "Doplň barvy dle M_Z_Zasob",
     "Doplní barvy podle způsobu zadání zásob. 1- modrá ceková zásoba  2- modrá hektarová zásoba. 3- modrá výčetní "
     "základna 5-modrý počet kmenů",
     op<forest::DoplnBarvyDleM_Z_ZASOBY>, {14, 51}, 14, "Doplňuju barDleMZjZas oddělení ", "Doplňuju barDleMZjZas oddělení "},
    {"Ch_DoplnZvlST", "Doplň zvláštní st.",
     "Smaže původní zvl. statuty porostu a doplní zvl. statuty dle tabulky v kevu. ", op<DoplnZvlStZTabulky>,
     {10, 0}, 10, "Doplňuju zvlSt oddělení ", "Doplňuju zvlSt oddělení "},
    {"Ch_ImisKarben", "Doplň imise pro karben",
     "Doplní poškození imisemi podle pásma ohrožení, druhu dřeviny a věku. možno upravit pro libovolnou jinou oblast.",
     op<DoplnImise>, {15, 0}, 15, "Doplňuju ImisKarben2 oddělení ", "Doplňuju ImisKarben oddělení "},
    {"CH_DopORPzKU", "Doplň obec s roz. půs. z KÚ ",
     "Doplní ORP podle tabulky KATASTRY.DB. Musí v ní být ručně vyplěny ORP u každého katastru. Méně pracné je "
     "\"Doplň pouze ORP \"., které provádí to samé, ale využívá celostátního číselníku.",
     op<DoplnORPzKatastru>, {16, 0}, 16, "Doplňuju ORPzKU oddělení ", "Doplňuju ORPzKU oddělení "},
    {"Ch_tezbyCele", "Uprav těžby celých skupin",
     "Je-li plocha TV čí TO jen o trochu větší než  pl. skupiny (mex o 3 ary)  nebo jen o 1 ar menší, tak nastaví "
     "plochu těžby rovnou ploše skupiny.  U těžby obnovní nastaví kubíky rovné celé zásobě skupiny.",
     op<UpravTezbyCelychSkupin>, {41, 0}, 41, nullptr, nullptr},
    {"Ch_KUaORP", "Doplň 6-ti míst. KÚ a ORP",
     "Přemění 9-ti místné katastry na 6-ti místné a doplní orp podle tabulky  9_6_WIN.db a tabulky OBCE.db. Obě "
     "jsou v adr. CISELNIK.",
     doplnKatastr6aORP, {49, 0}, 49, nullptr, nullptr},
    {"Ch_ORP", "Doplň pouze ORP",
     "Doplní ORP z 6-ti místného katastru podle tabulky  KU.db a tabulky OBCE.db. Obě jsou v adr. CISELNIK.",
     doplnORP, {48, 0}, 48, nullptr, nullptr},
    {"Ch_DanDleKat", "Daň do lesů ochran. a zvl. určení.", nullptr, op<DoplnDanDleKategorie>, {50, 0}, 50, nullptr,
     nullptr},
    {"Ch_zm9KUdle3q2002", "Změň 9 míst KU dle 2001 KU3q ",
     "Převede 9-ti místný kód katastru na 6-ti místný. Použije tabulku 2001ku3q852.db, z adresáře  CISELNIK. tj. "
     "kódy platné k 1.1.2001",
     zmenKatastry9Na6, {46, 0}, 46, nullptr, nullptr},
    {"Ch_KubikyDoTV", "Doplň kubíky do probírek (i v modrých)", NapovedaKubikuTV, op<DoplnKubikyProbirek>, {37, 0},
     37, nullptr, nullptr},
    {"Ch_TskZTerTyp", "Doplň ter. skupinu.",
     "Doplní terení skupinu z terénního typu. Pracuje z klasickou klasifikací i s klasifikací pro Lomnava.",
     op<DoplnTerenniSkupinu>, {47, 0}, 47, nullptr, nullptr},
    {"Ch_VypZasob", "Vypočti znovu zásoby",
     "Je-li způsob zjištění zásob různý od 4, nedělá s nic. Je-li roven 4, vypočte znovu tabulk. zás., zás. po "
     "hektaru (jako tabulk. zás. vynásobená zatoupením a zakmeněním ) a skutečnou zásobu (jako  hektarová zasoba "
     "krát plocha skupiny).  Ignoruje barvy. ",
     op<VypoctiZasobyZnovu>, {45, 0}, 45, nullptr, nullptr},
    {"Ch_ZvlStBezModr", "Doplň zvl. st., nemaž ručně zadané",
     "Smaže původní zvl. statuty porostu a doplní zvl. statuty dle tabulky v kevu. Modré zvl.st. ponechá a přihraje "
     "k nim ty z tabulky. Nesmí být u jednoho porostu v tabulce stejný zvl. st. jako modře zadaný, to pak  vznikne "
     "problém. ",
     op<DoplnZvlStNechModre>, {11, 0}, 11, "Doplňuju zvlSt bez modr oddělení ", "Doplňuju zvlSt bez modr oddělení "},
    {"Ch_TVkromeInduktivnichATezeb", "Navrhni probírky v induktivních a bez pl. mýtních ", nullptr,
     op<NavrhniProbirkyBezTezeb>, {36, 0}, 35, nullptr, nullptr},
    {"Ch_DOPMzdModr", "Doplň MZD, nech modré",
     "Provádí totéž jako \"Doplň MZD\" jen neopravuje ručně zadané MZD.", op<DoplnMZDNechModre>, {32, 0}, 32,
     "Doplňuju MZDmodr ", "Doplňuju MZD "},
    {"Ch_Vymldub", "Uprav zásoby výmladkového dubu.", nullptr, op<UpravZasobyVymladkovehoDubu>, {52, 0}, 51,
     "Doplňuju VymlDub  oddělení ", nullptr},
    {"Ch_ZvlSTBezVsech", "Doplň zvl. st., ponech všechny",
     "Doplní zvl. statuty dle tabulky v kevu. Původní zvl.st. ponechá a přihraje k nim ty z tabulky. Nesmí být u "
     "jednoho porostu v tabulce stejný zvl. st. jako původní zadaný,  to pak  vznikne problém. ",
     op<DoplnZvlSTBezSmazaniVsech>, {13, 0}, 13, "DoplnZvlSTBezSmazaniVsech  oddělení ",
     "DoplnZvlSTBezSmazaniVsech  oddělení "},
    {"Ch_DuvTez4a6", "Důvod těžby 0 pod 80 let na 4 a 6", nullptr, op<OpravDuvodTez0Ml80LetNa4a6>, {12, 0}, 12,
     "OpravDuvodTez0Ml80LetNa4a6 , oddělení ", "OpravDuvodTez0Ml80LetNa4a6 , oddělení "},
    {"Ch_SmazKubProbMimPtObl", "Smaž kubíky v probírkách. V ptačích  obl. 55,56 ponechat", NapovedaProbirek,
     op<SmazKubikyProbirekMimo55a56>, {18, 0}, 18, TextMazaniProbirek, TextMazaniProbirek},
    {"Ch_SmazKubProbNad40", "Smaž kubíky v probírkách nad 40 let.", NapovedaProbirek, op<SmazKubikyProbirekNad40>,
     {17, 0}, 17, "Mažu kubíky probirky nad 40. oddělení ", "Mažu kubíky probirky nad 40 let. Oddělení "},
    {"Ch_tezbyDrBile", "Oprav bílé kubíky těžeb",
     "Vypočte znovu kubíky bílých těžeb jako zasoba na 1ha krát plocht těžby", op<OpravKubikyTezbyObnovni>, {42, 0},
     42, nullptr, nullptr},
    {"Ch_Probir100", "U prob 100% dej probír = zásoba drev ", nullptr, op<UpravProbirky100>, {43, 0}, 43, nullptr,
     nullptr},
    {"Ch_UbNulyvPsk", "Uber nuly v označení PSK", nullptr, op<UberNulyVOznaceni>, {44, 0}, 44, nullptr, nullptr},
    {"Ch_KubTVvDeduk", "Přepočti kubíky v probírkách v deduktivních",
     "Když je plocha probírky větší než 0, tak vypočte vyhláškové procento probírky , kubíky po hektaru. Kubíky "
     "celkem vzpočte jako plochu probírky vynásobenou kubíky po hektaru. V kategoriiích a zvl. statutech , kde je "
     "induktivní etát, nedělá nic.",
     op<PrepoctiKubikyProbirekDeduktivni>, {39, 0}, 39, nullptr, nullptr},
    {"Ch_SmazKubProbMim7_56", "Smaž kubíky v probírkách. Zvl.st 7 současně s 56 ponechat", NapovedaProbirek,
     op<SmazKubikyProbirekMimo7a56>, {19, 0}, 19, TextMazaniProbirek, TextMazaniProbirek},
    {"Ch_DoplnOchrPrir", "Doplň ochranu přírody", nullptr, op<DoplnOchrPrirDleKategPor>, {6, 0}, 6,
     "Doplňuju OchrPrir oddělení ", "Doplňuju OchrPrir oddělení "},
    {"Ch_DoplnPLTzLT", "Doplň PLT z LT", nullptr, op<DoplnPLTzLT>, {9, 0}, 9, "Doplňuju DoplnPLTzLT oddělení ",
     "Doplňuju DoplnPLTzLT oddělení "},
    {"Ch_KubikyDoTVBezModrych", "Doplň kubíky do probírek.  Modré nechat. ", NapovedaKubikuTV,
     op<DoplnKubikyProbirekNechModre>, {38, 0}, 38, nullptr, nullptr},
    {"Ch_DoplnPoznDleKtgPor", "Doplň poznamku z kategPor", nullptr, op<DoplnPoznamkyDleKategPor>, {7, 0}, 7,
     "Doplňuju PoznamkuDleKategPor oddělení ", "Doplňuju PoznamkuDleKategPor oddělení "},
    {"Ch_OchrProKalmora", "Doplň NP a zóny pro Kalmoru", nullptr, op<DoplnNPaZony>, {8, 0}, 8,
     "Doplňuju ochProKalmora oddělení ", "Doplňuju ochProKalmora oddělení "},
    {"Ch_OznPSKzEt", "Označení PSK z etáží", nullptr, op<OznaceniPSKzEtazi>, {40, 0}, 40, nullptr, nullptr},
    {"Ch_PorDleDilce", "Přejmenuj porosty dle dílců", "Změní označení porostů na shodné s ozn, dílce.  ",
     op<PrejmenujPorostyDleDilcu>, {53, 0}, 52, "Doplňuju PorostyDleDilcu  oddělení ",
     "Doplňuju PorostyDleDilcu  oddělení "},
};
// clang-format on

std::array<bool, PocetVoleb>& volby() {
    // Created on first use with every option false, and then shared by the form and both runs. The
    // slot of Ch_UlOdkor exists, but Volba and NastavVolbu go past it to the writer's switch, so
    // read that option through Volba and not from here.
    static std::array<bool, PocetVoleb> v{};
    return v;
}

// For callers that must have a hit. The code asks for several boxes by literal name, so renaming
// such a box in the table compiles, but ends here with an exception at run time.
std::size_t indexVolby(std::string_view box) {
    const auto i = IndexVolby(box);
    if (!i) throw std::invalid_argument("neznámá úprava " + std::string(box));
    return *i;
}

// Compared through a string_view, since == on two char pointers would compare addresses and not
// the texts. The index must be below PocetVoleb; nothing checks it here.
bool jeZapisOdkorneni(std::size_t index) { return std::string_view(Tabulka[index].box) == "Ch_UlOdkor"; }

}  // namespace

// The span looks at the static table itself, so it stays valid for the whole program and holds
// PocetVoleb entries.
std::span<const PolozkaOprav> TabulkaOprav() { return Tabulka; }

// The match is exact, including case. The table mixes both spellings of the prefix: "CH_UprPocObn"
// is found, "Ch_UprPocObn" gives nullopt.
std::optional<std::size_t> IndexVolby(std::string_view box) {
    for (std::size_t i = 0; i < PocetVoleb; ++i)
        if (box == Tabulka[i].box) return i;
    return std::nullopt;
}

// The one place where reading tells the two stores apart: Ch_UlOdkor comes from the writer's
// switch, the other boxes from the array.
bool Volba(std::size_t index) { return jeZapisOdkorneni(index) ? forest::UkladatOdkorneno() : volby()[index]; }

// Counterpart of Volba with the same split. Setting Ch_UlOdkor takes effect on the writer's switch
// at once, not only when a run starts.
void NastavVolbu(std::size_t index, bool hodnota) {
    if (jeZapisOdkorneni(index)) forest::UkladatOdkorneno() = hodnota;
    else volby()[index] = hodnota;
}

// The overloads by name throw std::invalid_argument for an unknown box, in contrast to IndexVolby,
// which answers nullopt.
bool Volba(std::string_view box) { return Volba(indexVolby(box)); }
void NastavVolbu(std::string_view box, bool hodnota) { NastavVolbu(indexVolby(box), hodnota); }

// The writer's switch needs its own line, because clearing the array does not reach it.
void VychoziVolby() {
    volby().fill(false);
    forest::UkladatOdkorneno() = false;
}

// Builds the order anew from the table, ticked or not; the caller filters. Run A yields 53 steps
// and run B 52, because Ch_barDleMZjZas has the steps 14 and 51 in run A and just 14 in run B.
// Ch_UlOdkor has step 0 in both and drops out.
std::vector<KrokOprav> PoradiOprav(bool behB) {
    std::vector<KrokOprav> kroky;
    for (std::size_t i = 0; i < PocetVoleb; ++i) {
        if (behB) {
            // Step 0 means that the box takes no part in this run, so it must not reach the list,
            // where it would sort to the front.
            if (Tabulka[i].krokB) kroky.push_back({Tabulka[i].krokB, i});
        } else {
            // A box can bring two entries: {14, 51} gives two steps with the same index, and the
            // correction then runs twice on the compartment, the second time on what the steps
            // between have left.
            for (int k : Tabulka[i].krokyA)
                if (k) kroky.push_back({k, i});
        }
    }
    // The position in the table is the tab order, the step number decides the work. Steps 1, 2 and
    // 3 belong to the table entries 17, 1 and 0. The sort is not stable, so step numbers must stay
    // unique within a run; two equal ones would have no defined order.
    std::sort(kroky.begin(), kroky.end(), [](const KrokOprav& a, const KrokOprav& b) { return a.krok < b.krok; });
    return kroky;
}

// --- the form ------------------------------------------------------------------------------------

void TSpOpravy::FormShow() {
    // Cleared on every showing, so a form closed without either button does not report the OK of
    // an earlier showing.
    vysledek_ = false;
    for (std::size_t i = 0; i < PocetVoleb; ++i) boxy_[i] = Volba(i);
}

// The option is stored with the click and not with OK. ButStorno just clears the result, so ticks
// made before cancelling remain set.
void TSpOpravy::Klik(std::size_t index, bool zaskrtnuto) {
    boxy_[index] = zaskrtnuto;
    NastavVolbu(index, zaskrtnuto);
    const std::size_t kuaorp = indexVolby("Ch_KUaORP"), orp = indexVolby("Ch_ORP");
    // Goes on only when both boxes are ticked now. Unticking one of them, or ticking one while the
    // other is off, ends here without a message.
    if (!boxy_[kuaorp] || !boxy_[orp]) return;
    // The box clicked last wins. With Ch_ORP ticked, a click on Ch_KUaORP shows the message and
    // switches Ch_ORP off; the branch below does the reverse. A click on some other box changes
    // neither.
    if (index == kuaorp) {
        platform::ui::message(
            "Tato úprava provádí i doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň pouze ORP\" ");
        // Box and option must be cleared together: FormClose copies the boxes back, so a box left
        // ticked would switch the option on again.
        boxy_[orp] = false;
        NastavVolbu(orp, false);
    } else if (index == orp) {
        platform::ui::message(
            "Předpokládám, že požadujete pouze doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň 6-ti míst. KU "
            "a ORP\" ");
        // Cleared in both places for the same reason as in the branch above.
        boxy_[kuaorp] = false;
        NastavVolbu(kuaorp, false);
    }
}

void TSpOpravy::FormClose() {
    // Klik has stored the clicked options already. This pass makes the boxes final, so an option
    // changed from elsewhere while the form was open gets the value of its box again.
    for (std::size_t i = 0; i < PocetVoleb; ++i) NastavVolbu(i, boxy_[i]);
}

// --- the runs ------------------------------------------------------------------------------------

void ProvedOpravyOddeleni(forest::TLesniCelek& celek, KontextOpravy& kontext, bool behB) {
    // Read once before the corrections, so all progress texts and error messages of this
    // compartment carry the number it had on entry.
    const std::string cislo = std::to_string(kontext.odd.GetODD());
    // The steps run on the same object one after another, so each sees the changes of those before
    // it. Renumbering a step in the table therefore changes results, not just the sequence of
    // messages.
    for (const KrokOprav& krok : PoradiOprav(behB)) {
        const PolozkaOprav& p = Tabulka[krok.volba];
        // The array can be read directly here, because the one option stored elsewhere has no step
        // and does not occur in the list. The test for a null operation guards the call below
        // should an entry without a correction be given a step.
        if (!volby()[krok.volba] || !p.operace) continue;
        // A null text silences the message, not the step. Ch_Vymldub, for instance, announces
        // itself in run A and works without a message in run B.
        if (const char* text = behB ? p.textB : p.textA) forest::ZobrazPrubeh(text + cislo, celek.PolePrubehu);
        try {
            p.operace(kontext);
        } catch (const std::exception& chyba) {
            // Wraps the error with the title, the box and the compartment number and leaves the
            // loop, so the later steps are not done. What the earlier steps changed stays in the
            // compartment in memory. Exceptions not derived from std::exception pass through
            // without this text.
            throw ChybaOpravy("Úprava \"" + std::string(p.titulek) + "\" (" + p.box + ") v oddělení " + cislo +
                              " skončila chybou: " + chyba.what());
        }
    }
}

namespace {

// 2001ku3q852.DB of the source when the correction asks for it; a table that
// cannot be opened switches the option off with its message.
platform::db::Table* otevriKatastry2001(forest::TOvr98& zdroj) {
    // Asked once per run, before the compartments. The pointer returned belongs to the source's
    // data module; the caller may close the table but must not delete it.
    const std::size_t i = indexVolby("Ch_zm9KUdle3q2002");
    if (!volby()[i]) return nullptr;
    try {
        // A table that is open already is used as it is, without opening it a second time.
        if (!zdroj.tb2001ku3q852.active()) zdroj.tb2001ku3q852.open();
        return &zdroj.tb2001ku3q852;
    } catch (const std::exception&) {
        // Clearing the option takes the correction out of this run and lasts beyond it: the form
        // shows the box unticked next time, and the user has to tick it again. The rest of the run
        // goes on.
        volby()[i] = false;
        platform::ui::message("Nelze otevřít tabulku 2001ku3q852.DB. Nebude změněno 9 míst KU dle 2001 KU3q.");
        return nullptr;
    }
}

}  // namespace

// The order is fixed: source first, then the target, then the extra table, then the compartments.
// The callback corrects each loaded compartment in place with the steps of run A.
bool ProvedUpravy(forest::TLesniCelek& celek) {
    SBarvami sBarvami(celek);
    TBehPrevodu beh(celek);
    OtevriZdrojSRozhodovanim(beh, celek, OtevreniZdroje::OtevriKev98);
    // Without a target the run ends here as failed. This comes before the table of 2001 is opened,
    // so a cancelled choice neither shows its message nor clears its option.
    if (!beh.OtevriCil(StejnyAdresar::NovyAdresar, false)) return beh.Ukonci(false);
    platform::db::Table* katastry2001 = otevriKatastry2001(beh.Zdroj());
    beh.ProjdiOddeleni([&](TOddeleni& odd, forest::TOvr98&) {
        // A new context for each compartment, while the table behind katastry2001 is the same one
        // for the whole run.
        KontextOpravy kontext{odd, beh.Zdroj(), katastry2001};
        ProvedOpravyOddeleni(celek, kontext, false);
        return true;
    });
    // Closed before Ukonci, because the pointer leads into the source module that beh gives access
    // to.
    if (katastry2001) katastry2001->close();
    return beh.Ukonci();
}

// The same corrections hung into the area run through two hooks. The local pointer links them: the
// first hook sets it, the second reads it. Both capture it by reference, which holds because
// NactiPlochyZP0110 is called while this function is still active.
bool NactiPlochyAProvedUpravy(forest::TLesniCelek& celek) {
    platform::db::Table* katastry2001 = nullptr;
    DoplnkyNacteniPloch doplnky;
    doplnky.poOtevreni = [&](TBehPrevodu& beh) {
        NactiRozhodovani(beh, celek);
        // Can be done just here, since the source module is needed and the area run has opened it
        // by the time it calls this hook.
        katastry2001 = otevriKatastry2001(beh.Zdroj());
    };
    doplnky.poNacteni = [&](TOddeleni& odd, TBehPrevodu& beh) {
        KontextOpravy kontext{odd, beh.Zdroj(), katastry2001};
        // The argument true selects the steps and progress texts of run B. There
        // Ch_TVkromeInduktivnichATezeb runs as step 35 and Ch_DopProb as 36, the reverse of run A.
        ProvedOpravyOddeleni(celek, kontext, true);
    };
    // The table closes with the source's data module at the end of the run.
    return NactiPlochyZP0110(celek, doplnky);
}

}  // namespace tessaro
