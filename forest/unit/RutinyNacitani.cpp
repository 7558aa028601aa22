/*
 * Helps the loaders with file names, file copying, padded lists, element sets and property values.
 * The routines are largely independent of each other, and the only state kept between calls is the
 * installed query for free space. Copying is the one with a strict order: it checks target, source
 * and space, writes a replacement file and commits it last. Expected failures come back as a
 * result code, an empty optional or a message to the user.
 */
#include "forest/unit/RutinyNacitani.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "forest/base/ELesObec.h"
#include "forest/base/LesniFunkce.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

std::optional<std::int32_t> celeCislo(std::string_view text) {
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    std::int32_t hodnota = 0;
    const auto [konec, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
    // The number must use up the whole text and fit 32 bits: "12a", an empty text and 9999999999
    // are all refused.
    if (text.empty() || chyba != std::errc() || konec != text.data() + text.size()) return std::nullopt;
    return hodnota;
}

}  // namespace

JmenoLHP160 RozdelJmenoLHP160(std::string_view jmeno) {
    const std::size_t tecka = jmeno.find('.');
    if (tecka == std::string_view::npos) return {};
    std::string_view verze = jmeno.substr(tecka + 1);
    // The last character is dropped whatever it is: "41.3V" gives unit 41 and version 3, while
    // "41.V" leaves no version and fails.
    if (!verze.empty()) verze.remove_suffix(1);
    const auto lhc = celeCislo(jmeno.substr(0, tecka));
    const auto v = celeCislo(verze);
    if (!lhc || !v) return {};
    return {*lhc, *v, true};
}

// --- Copying -----------------------------------------------------------------------------

namespace {

DotazNaVolneMisto& dotazNaMisto() {
    static DotazNaVolneMisto dotaz;
    return dotaz;
}

std::optional<std::uintmax_t> volneMisto(const std::filesystem::path& slozka) {
    if (dotazNaMisto()) return dotazNaMisto()(slozka);
    std::error_code ec;
    const auto info = std::filesystem::space(slozka, ec);
    // Unknown space is not an error: KopirujSoubor then copies without the space test.
    if (ec) return std::nullopt;
    return info.available;
}

// Turns a failed conversion into an empty result, so that KopirujSoubor can answer with a code
// instead of an exception.
std::optional<std::filesystem::path> nativni(std::string_view cesta) {
    try {
        return platform::fs::toNative(cesta);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void NastavDotazNaVolneMisto(DotazNaVolneMisto dotaz) { dotazNaMisto() = std::move(dotaz); }

int KopirujSoubor(std::string_view zdroj, std::string_view cil) {
    const auto nelzeOtevrit = [&] {
        platform::ui::message("Nelze otevřít soubor \"" + std::string(zdroj) + "\"");
        return KopieNelzeOtevritZdroj;
    };
    const auto z = nativni(zdroj);
    const auto c = nativni(cil);
    // The target is judged before the source, so when both are bad the caller gets the path code
    // and no message appears.
    if (!c) return KopieCestaNenalezena;
    std::error_code ec;
    // When either file does not exist this is false with ec set, and the copy goes on to the
    // checks below.
    if (z && std::filesystem::equivalent(*z, *c, ec)) {
        platform::ui::message("Soubor \"" + std::string(zdroj) + "\" nelze kopírovat na sebe sama.");
        return KopieOK;
    }
    // A bare file name has no parent path and means the current folder.
    const std::filesystem::path slozka = c->parent_path().empty() ? std::filesystem::path(".") : c->parent_path();
    if (!std::filesystem::is_directory(slozka, ec)) return KopieCestaNenalezena;

    if (!z) return nelzeOtevrit();
    std::ifstream vstup(*z, std::ios::binary);
    // A directory can open as a stream on some systems, so it is ruled out separately.
    if (!vstup || std::filesystem::is_directory(*z, ec)) return nelzeOtevrit();
    const std::uintmax_t velikost = std::filesystem::file_size(*z, ec);
    if (ec) return nelzeOtevrit();
    const std::uintmax_t stary = platform::fs::fileSize(*c).value_or(0);
    // With a source of 100 bytes and 60 free, an old target of 50 lets the copy go on (100 against
    // 110), one of 30 stops it (100 against 90).
    if (const auto volno = volneMisto(slozka); volno && velikost > *volno + stary) return KopieMaloMista;

    // Held in an optional so that a failure to create the file gets a code of its own, apart from
    // failures while writing.
    std::optional<platform::fs::ReplacementFile> novy;
    try {
        novy.emplace(*c);
    } catch (const std::exception&) {
        return KopiePristupOdepren;
    }
    try {
        std::string blok(35000, '\0');
        while (vstup) {
            vstup.read(blok.data(), static_cast<std::streamsize>(blok.size()));
            // The last read is usually short and sets the fail state, but its bytes still count:
            // 80000 bytes come as 35000, 35000 and 10000.
            const auto precteno = vstup.gcount();
            if (precteno > 0) novy->write(std::string_view(blok.data(), static_cast<std::size_t>(precteno)));
        }
        // The loop also ends on a read error; only the end of the file allows the commit.
        if (!vstup.eof()) return KopieNeuplna;
        novy->commit();
    } catch (const std::exception&) {
        return KopieNeuplna;  // the old target stays; the temporary file goes with `novy`
    }
    return KopieOK;
}

// --- Padded lists ------------------------------------------------------------------------

void PridejNeni(std::vector<std::string>& seznam, const std::string& text) {
    if (std::find(seznam.begin(), seznam.end(), text) == seznam.end()) seznam.push_back(text);
}

std::string Doplnene3(std::string_view jmeno) { return DoplnZleva(jmeno, 3, U' '); }

void PridejHodnotuNeni(std::vector<std::string>& seznam, std::string_view jmeno, std::string_view hodnota) {
    const std::string klic = Doplnene3(jmeno);
    // The "=" must follow the key directly, so a name longer than 3 characters does not match a
    // line whose name merely begins with it. The name "5" looks for "  5=".
    for (const std::string& radek : seznam)
        if (radek.size() > klic.size() && radek.compare(0, klic.size(), klic) == 0 && radek[klic.size()] == '=')
            return;
    seznam.push_back(klic + "=" + std::string(hodnota));
}

// --- Sets ----------------------------------------------------------------------------------

void PrvniClenyAktualni(TElement* prvek) {
    auto* entita = dynamic_cast<TEntity*>(prvek);
    if (!entita || entita->MemberCount() == 0) return;
    // Only sets have a current member; other entities are just passed through on the way down.
    if (auto* mnozina = dynamic_cast<TLesniMnozina*>(entita)) mnozina->SetAktualniPrvek(mnozina->Member(0));
    for (std::size_t i = 0; i < entita->MemberCount(); ++i) PrvniClenyAktualni(entita->Member(i));
}

// For the values 2, 5, 5, 9 the search for 5 gives {1, 2}. The search for 6 gives {3, 0}, where 3
// is the place such a member would take. In an unsorted set the binary search can miss the run.
std::pair<int, int> RozsahClenu(TEntity* mnozina, std::string_view jmenoProperty, std::int32_t hodnota) {
    if (!mnozina) return {0, 0};
    const auto hodnotaClenu = [&](std::size_t i) { return mnozina->Member(i)->GetPropertyInt(jmenoProperty); };
    std::size_t od = 0, po = mnozina->MemberCount();
    while (od < po) {  // first member not below the value
        const std::size_t stred = od + (po - od) / 2;
        if (hodnotaClenu(stred) < hodnota)
            od = stred + 1;
        else
            po = stred;
    }
    std::size_t konec = od;
    while (konec < mnozina->MemberCount() && hodnotaClenu(konec) == hodnota) ++konec;
    return {static_cast<int>(od), static_cast<int>(konec - od)};
}

void NastavVlastnostiZAtributu(TElement* prvek, const std::vector<std::pair<std::string, std::string>>& dvojice) {
    if (!prvek) return;
    for (const auto& [jmeno, hodnota] : dvojice) {
        std::string vlastnost = jmeno + "_XML";
        if (!prvek->HasProperty(vlastnost)) vlastnost = jmeno;
        // Pairs the element has no property for are skipped without a message.
        if (!prvek->HasProperty(vlastnost)) continue;
        bool nastaveno = false;
        try {
            nastaveno = prvek->SetPropertyValue(vlastnost, hodnota);
        } catch (const std::exception&) {
            nastaveno = false;
        }
        if (nastaveno) continue;
        std::string kdo;
        if (prvek->HasProperty("CeleOznaceni"))
            kdo = "označení \"" + prvek->GetPropertyValue("CeleOznaceni") + "\"";
        else
            kdo = "jménem \"" + prvek->GetName() + "\"";
        platform::ui::message("Do vlastnosti \"" + vlastnost + "\" prvku " + kdo + " nejde načíst hodnota \"" + hodnota +
                              "\".");
    }
}

}  // namespace forest
