// Block files: Real48, record decoding, buffered record reads, text lines,
// INFO.TXT and the conversion of block texts.
#include <gtest/gtest.h>

#include <cmath>

#include "map/FerumFiles.h"
#include "map/FerumText.h"
#include "platform/text/text.h"
#include "tests/support/gisblock.h"
#include "tests/support/support.h"

namespace {

std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

double R48(const std::string& bytes) { return ferum::Real48(reinterpret_cast<const unsigned char*>(bytes.data())); }

TEST(FerumReal48, DecodesTheStoredForm) {
    // An exponent byte of 0 means zero, whatever the other five bytes hold.
    EXPECT_EQ(R48(Bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})), 0.0);
    // The exponent is stored with 129 added: 0x81 is 129, so the value is 1 x 2^0. An exponent of
    // 0x80 gives 2^-1, which is 0.5.
    EXPECT_EQ(R48(Bytes({0x81, 0, 0, 0, 0, 0})), 1.0);
    // The sign is the top bit of the last byte; the leading 1 of the mantissa is implied and not
    // stored.
    EXPECT_EQ(R48(Bytes({0x81, 0, 0, 0, 0, 0x80})), -1.0);
    EXPECT_EQ(R48(Bytes({0x82, 0, 0, 0, 0, 0x40})), 3.0);  // 2 x (1 + 1/2)
    EXPECT_EQ(R48(Bytes({0x80, 0, 0, 0, 0, 0})), 0.5);
}

TEST(FerumReal48, EncoderRoundTrips) {
    // The mantissa has 40 significant bits, a relative error of about 1e-12, so the tolerance of
    // 1e-11 allows for rounding but not for a lost byte.
    for (double v : {650000.5, -1100000.25, 0.001, 1.0 / 3.0, M_PI, 2000000.0, -0.5, 1e-30}) {
        unsigned char b[6];
        gisfix::EncodeReal48(v, b);
        EXPECT_NEAR(ferum::Real48(b), v, std::fabs(v) * 1e-11) << v;
    }
}

// Fields mostly get different values, so that a field read from the wrong offset shows up as a
// wrong number.
TEST(FerumRecords, DecodeEveryFieldOfEveryFile) {
    gisfix::BlockWriter block;
    gisfix::Line line;
    line.Cislo = 123456;
    line.Druh = -7;
    line.Presnost = 3;
    line.Flags = 0x08;
    line.Barva = 12;
    line.Znacka = 34;
    line.Symbol = 1001;
    // The line's first and last coordinate numbers, its box and its reference point are not set
    // here; the writer derives them from these two points, the first two in the block.
    line.Coords = {{600000.5, 1100000.25}, {600010, 1100020}};
    line.NextForward = 5;
    line.NextForwardDir = true;
    line.NextReversed = 6;
    line.LeftArea = 70000;
    line.RightArea = -1;
    line.Angle = 0.25;
    block.AddLine(line);
    block.AddArea({.Cislo = 9, .Druh = 12, .Flags = 2, .Barva = 3, .Znacka = 4, .LineNo = 1,
                   .HasChildren = true, .PaterNo = 2, .Ref = {1, 2}, .Bounds = {3, 4, 5, 6}, .Value = 7.5});
    block.AddPoint({.Cislo = 77, .Druh = 5, .Presnost = 2, .Flags = 1, .Barva = 8, .Znacka = 9,
                    .Axis1 = 600000, .Axis2 = 1100000, .Angle = 1.5});
    block.AddText({.Cislo = 4, .Druh = 6, .TextAtrib = 0x10, .TextMode = 2, .FerumFont = 3, .Start1 = 10,
                   .Start2 = 20, .Height = 2.5, .WidthCoef = 0.8, .Direction = 90, .Slope = -30,
                   .Distance = 0.5, .Barva = 11, .Znacka = 12, .Bytes = "x"});

    // Returns a pointer into the file's bytes, so the record must be decoded within the same
    // expression. Index 0 is the header and the first real record has index 1.
    auto at = [](const std::string& file, int size, int index) {
        return reinterpret_cast<const unsigned char*>(file.data()) + size * index;
    };
    const ferum::LinRecord l = ferum::DecodeLin(at(block.Lin(), ferum::kLinSize, 1));
    EXPECT_EQ(l.Cislo, 123456);
    EXPECT_EQ(l.Druh, -7);
    EXPECT_EQ(l.Presnost, 3);
    EXPECT_EQ(l.Flags, 0x08);
    // The flag 0x08 does not mean deleted; the point further down has flag 1, which does.
    EXPECT_FALSE(l.Deleted());
    EXPECT_EQ(l.Barva, 12);
    EXPECT_EQ(l.Znacka, 34);
    EXPECT_EQ(l.Symbol, 1001);
    EXPECT_EQ(l.FirstCoord, 1);
    EXPECT_EQ(l.LastCoord, 2);
    EXPECT_EQ(l.NextForward, 5);
    EXPECT_TRUE(l.NextForwardDir);
    EXPECT_EQ(l.NextReversed, 6);
    EXPECT_FALSE(l.NextReversedDir);
    EXPECT_EQ(l.Links[5], 5);  // offset 32 lies inside the link bytes
    // 70000 does not fit in 16 bits and the next value is negative, so together they check that
    // the area numbers are 32-bit and signed.
    EXPECT_EQ(l.LeftArea, 70000);
    EXPECT_EQ(l.RightArea, -1);
    EXPECT_EQ(l.Box.Min1, 600000.5);
    // The smallest first axis comes from the first point and the largest second axis from the
    // second, so the box must span both.
    EXPECT_EQ(l.Box.Max2, 1100020);
    EXPECT_EQ(l.Ref1, 600000.5);
    EXPECT_EQ(l.Angle, 0.25);

    const ferum::AreRecord a = ferum::DecodeAre(at(block.Are(), ferum::kAreSize, 1));
    EXPECT_EQ(a.Cislo, 9);
    EXPECT_EQ(a.Druh, 12);
    EXPECT_EQ(a.Barva, 3);
    EXPECT_EQ(a.Znacka, 4);
    EXPECT_EQ(a.LineNo, 1);
    EXPECT_TRUE(a.HasChildren);
    EXPECT_EQ(a.PaterNo, 2);
    EXPECT_EQ(a.Ref2, 2);
    EXPECT_EQ(a.Box.Min1, 3);
    EXPECT_EQ(a.Box.Max2, 6);
    EXPECT_EQ(a.Area, 7.5);
    EXPECT_FALSE(a.Valid());  // flag bit 1

    const ferum::PntRecord p = ferum::DecodePnt(at(block.Pnt(), ferum::kPntSize, 1));
    EXPECT_EQ(p.Cislo, 77);
    EXPECT_EQ(p.Druh, 5);
    EXPECT_EQ(p.Presnost, 2);
    EXPECT_TRUE(p.Deleted());
    EXPECT_EQ(p.Barva, 8);
    EXPECT_EQ(p.Znacka, 9);
    EXPECT_EQ(p.Axis1, 600000);
    EXPECT_EQ(p.Axis2, 1100000);
    EXPECT_EQ(p.Angle, 1.5);

    const ferum::TbxRecord t = ferum::DecodeTbx(at(block.Tbx(), ferum::kTbxSize, 1));
    EXPECT_EQ(t.Cislo, 4);
    EXPECT_EQ(t.Druh, 6);
    EXPECT_EQ(t.TextAtrib, 0x10);
    EXPECT_EQ(t.TextMode, 2);
    EXPECT_EQ(t.FerumFont, 3);
    EXPECT_EQ(t.Start1, 10);
    EXPECT_EQ(t.Start2, 20);
    EXPECT_EQ(t.Height, 2.5);
    // 0.8 has no exact binary form, unlike 2.5 or 0.5, so it is compared with a tolerance.
    EXPECT_NEAR(t.WidthCoef, 0.8, 1e-12);
    EXPECT_EQ(t.Direction, 90);
    EXPECT_EQ(t.Slope, -30);
    EXPECT_EQ(t.Distance, 0.5);
    EXPECT_EQ(t.Barva, 11);
    EXPECT_EQ(t.Znacka, 12);
    // The header of TN.TBX is marked deleted.
    EXPECT_TRUE(ferum::DecodeTbx(at(block.Tbx(), ferum::kTbxSize, 0)).Deleted());
}

TEST(FerumRecordFile, CountsWholeRecordsAndChecksEveryIndex) {
    fptest::TempDir dir;
    // Five whole records of 103 bytes and 50 bytes of a sixth, which must not be counted.
    fptest::writeFile(dir / "TN.LIN", std::string(103 * 5 + 50, '\x01'));
    // The name is given in small letters while the file is in capitals, so the lookup has to
    // ignore case even where the file system does not.
    ferum::RecordFile file(ferum::BlockFile(dir.path().string(), "tn.lin"), ferum::kLinSize);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.RecordCount(), 5);
    // Index 4 is the last whole record, so the read after it would land on the partial one.
    EXPECT_NE(file.Read(4), nullptr);
    EXPECT_EQ(file.ReadNext(), nullptr);  // the partial record is not read
    EXPECT_EQ(file.Read(-1), nullptr);
    // 2^40 cut to 32 bits would be 0, a valid index, so this fails if the number is narrowed
    // before the check.
    EXPECT_EQ(file.Read(std::int64_t(1) << 40), nullptr);

    ferum::RecordFile missing(ferum::BlockFile(dir.path().string(), "TN.ARE"), ferum::kAreSize);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.RecordCount(), 0);
    EXPECT_EQ(missing.ReadNext(), nullptr);
}

TEST(FerumRecordFile, ReadsAcrossBufferRefillsInAnyOrder) {
    fptest::TempDir dir;
    gisfix::BlockWriter block;
    // The two axes hold i and -i, so each record tells its own number. With the header there are
    // 3001 records.
    for (int i = 1; i <= 3000; ++i) block.AddCoord(i, -i);
    block.Write(dir.path());
    ferum::RecordFile file(dir / "TN.CRD", ferum::kCrdSize);
    ASSERT_EQ(file.RecordCount(), 3001);
    // Skips the header record.
    file.Seek(1);
    for (int i = 1; i <= 3000; ++i) {
        const unsigned char* p = file.ReadNext();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(ferum::DecodeCrd(p).Axis1, i);
    }
    // Jumps back and forth after the sequential pass, so a read must not rely on the previous
    // position or on what the buffer happens to hold.
    for (int i : {2999, 17, 2500, 1}) EXPECT_EQ(ferum::DecodeCrd(file.Read(i)).Axis2, -i);
}

TEST(FerumTextLines, EveryLineEndAndTheLastLine) {
    fptest::TempDir dir;
    // CR LF, LF alone and CR alone each end a line. "c\r\r\n" is therefore "c" and an empty line,
    // and "d" counts although no line end follows it.
    fptest::writeFile(dir / "TN.TTX", "a\r\nb\nc\r\r\nd");
    ferum::TextLineFile file(dir / "TN.TTX");
    std::vector<std::string> lines;
    std::string line;
    while (file.NextLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));
    ferum::TextLineFile none(dir / "MISSING");
    // A missing file behaves like an empty one and raises no error.
    EXPECT_FALSE(none.NextLine(line));
}

TEST(FerumBlockInfo, BoxAndCodePage) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "info.txt",
                      "NAZEV=x\r\nOPSANYOBDELNIKBLOKU=600000 1100000,5 601000 xyz\r\nCODEPAGE= 852 \r\n");
    const ferum::BlockInfo info = ferum::ReadBlockInfo(dir.path().string());
    EXPECT_TRUE(info.HasBox);
    EXPECT_EQ(info.Box.Min1, 600000);
    // A decimal comma is accepted: "1100000,5" is 1100000.5.
    EXPECT_EQ(info.Box.Min2, 1100000.5);
    EXPECT_EQ(info.Box.Max1, 601000);
    // One unreadable number becomes 0 and does not void the box; the other three are kept.
    EXPECT_EQ(info.Box.Max2, 0);  // unreadable
    // The spaces around 852 are ignored, and the result is the internal number 1, not the code
    // page itself.
    EXPECT_EQ(info.CodePage, 1);

    // Both the short and the full form are accepted, and the short forms are crossed: "1" gives 2
    // and "2" gives 1. Anything unknown gives 0, the same as a block without the entry.
    const std::pair<const char*, int> pages[] = {{"1", 2}, {"867", 2}, {"2", 1}, {"852", 1},
                                                 {"1250", 3}, {"abc", 0}, {"", 0}, {"437", 0}};
    for (const auto& [value, number] : pages) EXPECT_EQ(ferum::CodePageNumber(value), number) << value;

    // A folder that does not exist gives the defaults and no error.
    const ferum::BlockInfo none = ferum::ReadBlockInfo((dir / "NOBLOCK").string());
    EXPECT_FALSE(none.HasBox);
    EXPECT_EQ(none.CodePage, 0);
}

TEST(FerumText, ThirtyEightLettersBothWays) {
    const std::string letters = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
    namespace t = platform::text;
    // The expected bytes come from the general text library, so the block conversion is checked
    // against an independent source and not only against its own inverse.
    const std::string w = t::to1250(letters);
    const std::string l2 = t::toCodePage(letters, t::CodePage::Cp852);
    EXPECT_EQ(ferum::WindowsToLatin2(w), l2);
    EXPECT_EQ(ferum::Latin2ToWindows(l2), w);
    EXPECT_EQ(ferum::BlockTextToUtf8(l2, ferum::cpLatin2), letters);
    EXPECT_EQ(ferum::BlockTextToUtf8(w, ferum::cpWindows), letters);
    // Other bytes stay: "ß" of code page 852 (0xE1) is "á" of Windows-1250.
    EXPECT_EQ(ferum::BlockTextToUtf8("\xE1", ferum::cpLatin2), "á");
    // E4 is "ä" in Windows-1250, which is not one of the 38 letters, so the byte passes through
    // unconverted.
    EXPECT_EQ(ferum::WindowsToLatin2("ab\xE4"), "ab\xE4");
    // A byte without a character in Windows-1250 is kept as a C1 control.
    EXPECT_EQ(ferum::BlockTextToUtf8("a\x81", ferum::cpIBM), "a\u0081");
}

}  // namespace
