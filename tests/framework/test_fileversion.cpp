/*
 * Exercises TFileVersion, which reads version text out of an ELF file, and AskYesNo, which turns a
 * dialog answer into a Boolean. Version data comes from the running test program or from tiny ELF
 * images that elfWithVersion builds and a test writes to a temporary directory, since TFileVersion
 * takes a path. Error() carries the outcome: empty after a good read, otherwise the stage that
 * failed.
 */
#include <string>

#include "fixture.h"
#include "framework/AnoNe.h"
#include "framework/E_props.h"
#include "framework/FileVer.h"
#include "tests/support/support.h"

namespace {

using FileVersion = FrameworkTest;

// Stores value lowest byte first, whatever the byte order of the machine. It only overwrites, so
// the string must already reach at + sizeof(T); a 16-bit 64 becomes 0x40, 0x00.
template <class T>
void putLe(std::string& bytes, std::size_t at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A minimal 64-bit ELF file whose only sections are the section names and
// the version section with the given text.
std::string elfWithVersion(const std::string& block) {
    // The length is given because the text starts with a zero byte and would otherwise end there.
    // The two names start at offsets 1 and 11, which the section headers below use.
    const std::string names = std::string("\0.shstrtab\0.fpversion\0", 22);
    std::string bytes(64, '\0');
    // The literal is split after \x7f because the E would be read as another hex digit. The bytes
    // 2 and 1 mark a 64-bit, little-endian file, which is why putLe fits.
    bytes.replace(0, 6, "\x7f" "ELF\x02\x01");
    bytes[6] = 1;
    const std::size_t namesAt = bytes.size();
    bytes += names;
    const std::size_t blockAt = bytes.size();
    bytes += block;
    const std::size_t headersAt = bytes.size();
    // Room for three headers; the first stays zero, as ELF reserves section index 0.
    bytes.append(3 * 64, '\0');
    putLe<std::uint64_t>(bytes, 0x28, headersAt);
    putLe<std::uint16_t>(bytes, 0x3a, 64);
    putLe<std::uint16_t>(bytes, 0x3c, 3);
    putLe<std::uint16_t>(bytes, 0x3e, 1);
    auto section = [&](int index, std::uint32_t name, std::size_t offset, std::size_t size) {
        const std::size_t at = headersAt + static_cast<std::size_t>(index) * 64;
        putLe<std::uint32_t>(bytes, at, name);
        putLe<std::uint64_t>(bytes, at + 0x18, offset);
        putLe<std::uint64_t>(bytes, at + 0x20, size);
    };
    section(1, 1, namesAt, names.size());
    section(2, 11, blockAt, block.size());
    return bytes;
}

TEST_F(FileVersion, ReadsTheVersionOfTheSuitesOwnPrograms) {
    TFileVersion version;
    EXPECT_EQ(version.Error(), "Empty FileName");
    version.SetFileName("/proc/self/exe");
    ASSERT_EQ(version.Error(), "");
    const std::string resource(fw::buildVersionResource());
    const auto line = resource.find("FileVersion=");
    const std::string fileVersion = resource.substr(line + 12, resource.find('\n', line) - line - 12);
    EXPECT_EQ(version.FileVersion(), fileVersion);
    EXPECT_EQ(fileVersion, std::to_string(version.MajorVersion()) + "." + std::to_string(version.MinorVersion()) +
                               "." + std::to_string(version.Release()) + "." + std::to_string(version.Build()));
    EXPECT_EQ(version.ProductName(), "forestplan");
    EXPECT_EQ(version.Language(), "Čeština");
    EXPECT_EQ(version.CompanyName(), "");
    EXPECT_EQ(version.FileFlagsMask(), 63u);
    EXPECT_EQ(GetPropByName(&version, "ProductName"), "forestplan");
}

TEST_F(FileVersion, FilesWithoutVersionInformation) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "text.txt", "just text");
    // A valid six-byte identification followed by 0xff bytes: the section table offset then points
    // far outside the 106-byte file.
    fptest::writeFile(dir / "broken", std::string("\x7f" "ELF\x02\x01", 6) + std::string(100, '\xff'));
    for (const std::string& file :
         {(dir / "text.txt").string(), (dir / "missing").string(), (dir / "broken").string(), std::string("/bin/sh")}) {
        TFileVersion version(file);
        EXPECT_EQ(version.Error(), "InfoSize=0") << file;
        EXPECT_EQ(version.MajorVersion() + version.MinorVersion() + version.Release() + version.Build(), 0);
        EXPECT_EQ(version.FileFlags(), 0u);
        EXPECT_EQ(version.Language(), "");
        EXPECT_EQ(version.ProductName(), "");
    }
}

TEST_F(FileVersion, VersionTexts) {
    fptest::TempDir dir;
    struct Case {
        const char* block;
        const char* error;
    };
    // Each failing text stops at a different stage: no FileVersion line, two numbers instead of
    // four, and half a Translation. An empty CompanyName is no error.
    const Case cases[] = {
        {"FileVersion=2.3.4.5\nCompanyName=\nProductName=Les\nTranslation=0405 04E2\n", ""},
        {"ProductName=Les\n", "No FixedInfo"},
        {"FileVersion=2.3\n", "Bad size of FixedInfo"},
        {"FileVersion=2.3.4.5\nTranslation=04\n", "No Language Info"},
    };
    for (const Case& c : cases) {
        fptest::writeFile(dir / "program", elfWithVersion(c.block));
        TFileVersion version;
        SetPropByName(&version, "FileName", (dir / "program").string());
        EXPECT_EQ(version.Error(), c.error) << c.block;
    }
    fptest::writeFile(dir / "program", elfWithVersion(cases[0].block));
    TFileVersion version((dir / "program").string());
    EXPECT_EQ(version.MajorVersion(), 2);
    EXPECT_EQ(version.Build(), 5);
    // A key that is present but empty gives "No " and its name, while an absent key such as
    // Comments gives an empty text.
    EXPECT_EQ(version.InfoString("CompanyName"), "No CompanyName");
    EXPECT_EQ(version.ProductName(), "Les");
    EXPECT_EQ(version.InfoString("Comments"), "");
    // A failed read on a used object must also drop the texts of the file read before.
    version.SetFileName((dir / "missing").string());
    EXPECT_EQ(version.ProductName(), "");
}

TEST_F(FileVersion, AskYesNoAsksThroughTheDialogs) {
    // Answers are queued first and used up in order. Letter case and the & of the button label do
    // not matter, and a cancelled dialog counts as no.
    ui->answer("Ano");
    ui->answer("ne");
    ui->answer("<cancel>");
    EXPECT_TRUE(AskYesNo("Smazat dílec?"));
    EXPECT_FALSE(AskYesNo("Smazat dílec?"));
    EXPECT_FALSE(AskYesNo("Smazat dílec?"));
    ASSERT_EQ(ui->shown().size(), 3u);
    EXPECT_EQ(ui->shown()[0].title, "Dialog");
    EXPECT_EQ(ui->shown()[0].text, "Smazat dílec?");
    EXPECT_EQ(ui->shown()[0].buttons, (std::vector<std::string>{"&Ano", "&Ne"}));
}

}  // namespace
