/*
 * Exercises a tool that reads and writes one INI value, or a whole section as a list, after its
 * file name, section and key have been set. The fixture writes a sample file into a temporary
 * directory and points the Windows directory at another, so bare file names resolve there. Later
 * tests build a lookup list from a section and create the tool by class name.
 */
#include "forest/base/IniFileTool.h"
#include "forest/base/LesniSeznamy.h"

#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "platform/fs/settings.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace forest;
namespace ui = platform::ui;

namespace {

class IniFileToolTest : public testing::Test {
protected:
    void SetUp() override {
        // The settings are shared by the whole process, so a copy is kept here and put back in
        // TearDown; otherwise later tests would see a deleted temporary directory.
        saved_ = platform::SuiteSettings::current();
        platform::SuiteSettings::current().windowsDir = windows_.path();
        qdn_ = (dir_ / "qdn.ini").string();
        // The sections cover plain values, values that themselves hold a name=value pair, an empty
        // value, a value without an equals sign, and a section with nothing but empty values.
        fptest::writeFile(qdn_,
                          "[DATABASE]\r\nData=C:\\RQL\\DATA\\ZDROJ\r\nGis=D:\\gis\r\n"
                          "[XMLSloupce]\r\n1=DR_ZKR=ANO\r\n2=ZAST=NE\r\n3=\r\n4=ODD\r\n"
                          "[Prazdna]\r\nA=\r\nB=\r\n");
    }
    void TearDown() override {
        platform::SuiteSettings::current() = saved_;
        // Removes the scripted backend that one of the tests installs, so it can't leak into the
        // next test.
        ui::installBackend(nullptr);
    }

    platform::SuiteSettings saved_;
    fptest::TempDir dir_, windows_;
    std::string qdn_;
};

}  // namespace

TEST_F(IniFileToolTest, HodnotaJedneho) {
    TIniFileTool t;
    t.SetFileName(qdn_);
    t.Section = "DATABASE";
    // Keys match regardless of case: "data" finds "Data".
    t.Ident = "data";
    EXPECT_EQ(t.GetValue(), "C:\\RQL\\DATA\\ZDROJ");
    t.Ident = "Chybi";
    t.DefaultValue = "x";
    // The default applies when the file exists but the key does not.
    EXPECT_EQ(t.GetValue(), "x");
    t.SetValue("nova");
    EXPECT_EQ(t.GetValue(), "nova");
    // Through the published properties.
    ASSERT_TRUE(t.SetPropertyValue("Ident", "Gis"));
    // The section is still DATABASE, so changing the key alone by property name is enough to
    // redirect Value.
    EXPECT_EQ(t.GetPropertyValue("Value"), "D:\\gis");

    // A missing file: nothing is read and nothing written.
    TIniFileTool chybi;
    chybi.SetFileName((dir_ / "chybi.ini").string());
    chybi.Section = "A";
    chybi.Ident = "B";
    chybi.DefaultValue = "d";
    // With no file the result is empty and even the default "d" is ignored.
    EXPECT_EQ(chybi.GetValue(), "");
    chybi.SetValue("v");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "chybi.ini"));
    EXPECT_EQ(chybi.GetIdentsElement(), nullptr);
    EXPECT_EQ(chybi.GetValuesElement(), nullptr);
}

TEST_F(IniFileToolTest, SouborVeSlozceWindows) {
    fptest::writeFile(windows_ / "win.ini", "[Windows]\r\nBeep=yes\r\n");
    TIniFileTool t;
    t.SetFileName("win.ini");
    EXPECT_EQ(t.GetFileName(), (windows_ / "win.ini").string());
    t.Section = "windows";
    t.Ident = "beep";
    EXPECT_EQ(t.GetValue(), "yes");
    // A bare name found nowhere stays as it is.
    t.SetFileName("nikde.ini");
    EXPECT_EQ(t.GetFileName(), "nikde.ini");
}

TEST_F(IniFileToolTest, KliceAHodnotySekce) {
    TIniFileTool t;
    t.SetFileName(qdn_);
    t.Section = "DATABASE";
    // The caller owns a newly created list, hence the unique_ptr.
    std::unique_ptr<TStringListElement> klice(t.GetIdentsElement());
    ASSERT_NE(klice, nullptr);
    ASSERT_EQ(klice->GetCount(), 2);
    EXPECT_EQ(klice->GetNameAt(0), "Data");
    EXPECT_EQ(klice->GetValueAt(0), "C:\\RQL\\DATA\\ZDROJ");
    EXPECT_EQ(klice->GetNameAt(1), "Gis");
    EXPECT_EQ(klice->GetValueAt(1), "D:\\gis");

    t.Section = "XMLSloupce";
    std::unique_ptr<TStringListElement> hodnoty(t.GetValuesElement());
    ASSERT_NE(hodnoty, nullptr);
    ASSERT_EQ(hodnoty->GetCount(), 3);  // the empty value is skipped
    // The INI keys 1, 2 and 4 are dropped. Each value is split at its own equals sign, so
    // "DR_ZKR=ANO" becomes the name DR_ZKR with the value ANO.
    EXPECT_EQ(hodnoty->GetNameAt(0), "DR_ZKR");
    EXPECT_EQ(hodnoty->GetValueAt(0), "ANO");
    EXPECT_EQ(hodnoty->GetNameAt(1), "ZAST");
    EXPECT_EQ(hodnoty->GetValueAt(1), "NE");
    EXPECT_EQ(hodnoty->GetNameAt(2), "ODD");
    // "ODD" has no equals sign, so it is a name with an empty value.
    EXPECT_EQ(hodnoty->GetValueAt(2), "");

    // Empty values: a list without members; no section: none.
    t.Section = "Prazdna";
    std::unique_ptr<TStringListElement> prazdna(t.GetValuesElement());
    ASSERT_NE(prazdna, nullptr);
    EXPECT_EQ(prazdna->GetCount(), 0);
    t.Section = "Neni";
    EXPECT_EQ(t.GetValuesElement(), nullptr);
    EXPECT_EQ(t.GetIdentsElement(), nullptr);

    // A preset list is filled instead of a new one, after its own members.
    TStringListElement preset;
    preset.AddNameValue("Puvodni", "1");
    t.SetPreSetStringListElement(&preset);
    t.Section = "XMLSloupce";
    // The preset object itself comes back. It lives on the stack here, so the result must not go
    // into a unique_ptr.
    EXPECT_EQ(t.GetValuesElement(), &preset);
    // One original member plus the three non-empty values.
    EXPECT_EQ(preset.GetCount(), 4);
    EXPECT_EQ(preset.GetNameAt(0), "Puvodni");
}

TEST_F(IniFileToolTest, ZapisHodnotSeznamu) {
    TIniFileTool t;
    const std::string novy = (dir_ / "novy.ini").string();
    t.SetFileName(novy);
    t.Section = "Sloupce";
    std::unique_ptr<TStringListElement> seznam(TStringListElement::CreateFromStrings({"ODD=ANO", "DR_ZKR=NE"}));
    // Unlike SetValue on a missing file, writing a list creates the file.
    t.SetValuesElement(seznam.get());
    EXPECT_EQ(fptest::readFile(novy), "[Sloupce]\r\nODD=ANO\r\nDR_ZKR=NE\r\n");
}

TEST_F(IniFileToolTest, SeznamZIniProExportSloupcu) {
    auto scripted = ui::installScripted();
    std::unique_ptr<TLesniStringListElement> prvek(VytvorSeznamZIni(qdn_, "XMLSloupce"));
    ASSERT_NE(prvek->GetStringListElement(), nullptr);
    prvek->AktualniPolozka = "dr_zkr";
    EXPECT_TRUE(prvek->AktualniJeVSeznamu());
    EXPECT_TRUE(prvek->AktualniJeVSeznamuAMaAno());
    // A successful lookup ignores case and replaces the current item with the spelling stored in
    // the list.
    EXPECT_EQ(prvek->AktualniPolozka, "DR_ZKR");
    prvek->AktualniPolozka = "zast";
    EXPECT_TRUE(prvek->AktualniJeVSeznamu());
    // ZAST is in the list, but its value is NE, so only the plain membership test succeeds.
    EXPECT_FALSE(prvek->AktualniJeVSeznamuAMaAno());
    EXPECT_TRUE(scripted->shown().empty());

    std::unique_ptr<TLesniStringListElement> bez(VytvorSeznamZIni(qdn_, "Neni"));
    EXPECT_EQ(bez->GetStringListElement(), nullptr);
    bez->AktualniPolozka = "ODD";
    EXPECT_FALSE(bez->AktualniJeVSeznamu());
    // Creation and lookup together show exactly one message, and its text covers both a missing
    // file and a missing section.
    ASSERT_EQ(scripted->texts().size(), 1u);
    EXPECT_EQ(scripted->texts()[0], "Chybí soubor \"" + qdn_ + "\" nebo v něm sekce \"Neni\".");
}

TEST_F(IniFileToolTest, VytvoreniPodleJmenaTridy) {
    // Creation by name depends on registered classes, so both registrations come first.
    fw::registerFramework();
    registerIniFileTool();
    std::unique_ptr<TElement> prvek(CreateElementByClassName("TIniFileTool"));
    ASSERT_NE(prvek, nullptr);
    EXPECT_TRUE(prvek->Is(TTool::staticClass()));
}
