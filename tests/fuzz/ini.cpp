// The INI reader: every read of the file, then writes and erasures read back.
#include <stdexcept>

#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

namespace {

void check(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

}  // namespace

void runIni(std::string_view bytes) {
    const std::filesystem::path file = scratch() / "f.ini";
    writeFile(file, bytes);
    platform::ini::IniFile ini = platform::ini::IniFile::atNativePath(file);
    std::vector<std::string> sections;
    try {
        sections = ini.sections();
        for (const std::string& section : sections) {
            check(ini.sectionExists(section), "section " + section + " listed but missing");
            for (const std::string& key : ini.keys(section)) {
                check(ini.valueExists(section, key), "key " + key + " listed but missing");
                ini.readString(section, key, "x");
                ini.readInteger(section, key, 7);
                ini.readBool(section, key, true);
            }
            ini.values(section);
        }
    } catch (const platform::text::TextError&) {
        return;  // a byte without a Windows-1250 character: refused, as promised
    }
    // A value written reads back; an erased key or section is gone; the
    // file stays readable throughout.
    const std::string section = sections.empty() ? std::string("Nová") : sections.front();
    std::vector<std::string> keys = ini.keys(section);
    const std::string key = keys.empty() ? std::string("klíč") : keys.front();
    try {
        ini.writeString(section, key, "žluť = 1");
    } catch (const std::invalid_argument&) {
        return;  // a name the file's structure cannot hold (a CR inside it)
    }
    check(ini.readString(section, key) == "žluť = 1", "written value of " + section + "/" + key + " not read back");
    ini.writeInteger("Jiná", "n", -12);
    check(ini.readInteger("Jiná", "n", 0) == -12, "written integer not read back");
    ini.eraseKey(section, key);
    check(!ini.valueExists(section, key), "erased key " + key + " still there");
    ini.eraseSection(section);
    check(!ini.sectionExists(section), "erased section " + section + " still there");
    ini.sections();
}

void seedsIni(const std::filesystem::path& folder) {
    const char* files[] = {
        "[DATABASE]\r\nData=C:\\RQL\\DATA\r\nGis=\\gis\\\r\n\r\n[Sdileni]\r\nPrave_uziva=nikdo\r\n",
        "; komentář\r\n[Sekce]\r\nklíč = hodnota s mezerami \r\nčíslo=$1F\r\nano=1\r\n[sekce]\r\nklíč=druhá\r\n",
        "před sekcí=x\r\n[A]\r\n=prázdný klíč\r\nbez rovnítka\r\n[B\r\nk=v\r\n",
        "[Unit_Description]\nName=LHC 1\nPeriod=2020\n",
    };
    int n = 0;
    for (const char* f : files) writeSeed(folder, "ini-" + std::to_string(++n), platform::text::to1250(f));
}

}  // namespace fuzz
