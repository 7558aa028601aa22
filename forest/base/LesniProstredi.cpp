#include "forest/base/LesniProstredi.h"

#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "platform/ui/ui.h"

#include <filesystem>
#include <system_error>

namespace forest {

std::string JmenoPocitace() { return platform::fs::computerName(); }

void ZapisDoIni(std::string_view soubor, std::string_view sekce, std::string_view klic,
                std::string_view hodnota) {
    platform::ini::IniFile(soubor).writeString(sekce, klic, hodnota);
}

std::string CtiZIni(std::string_view soubor, std::string_view sekce, std::string_view klic,
                    std::string_view vychozi) {
    return platform::ini::IniFile(soubor).readString(sekce, klic, vychozi);
}

bool LzeZapisovat(std::string_view slozka) {
    const std::string soubor = std::string(slozka) + std::string(SouborTestuZapisu);
    std::filesystem::path cesta;
    bool zapsano = false;
    try {
        platform::ini::IniFile ini(soubor);
        cesta = ini.path();
        ini.writeString("Test", "Zapis", "1");
        zapsano = true;
    } catch (...) {
        // a folder that cannot be written or a path that cannot be mapped
    }
    if (cesta.empty()) return false;
    // The file goes in every case, also when the write failed half way; only
    // a file (never a folder of that name) is removed.
    std::error_code ec;
    if (std::filesystem::is_regular_file(cesta, ec) && !std::filesystem::remove(cesta, ec))
        return false;
    if (ec) return false;
    return zapsano;
}

void ZvukChyby() {
    for (int i = 0; i < 32; ++i) platform::ui::beep();
}

void ChybovaZprava(std::string_view text) {
    ZvukChyby();
    platform::ui::message(text, platform::ui::Kind::Error);
}

void ZobrazPrubeh(std::string_view text, TextovePole* pole) {
    if (pole) pole->zobrazText(text);
    platform::ui::processEvents();
}

}  // namespace forest
