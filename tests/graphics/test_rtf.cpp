// The rich-text writer and reader of the text window.
#include <gtest/gtest.h>

#include "graphics/RtfText.h"

namespace {

namespace rtf = graphics::rtf;

// Each sample must survive a round trip unchanged. The list covers empty text, a trailing space,
// letters beyond ASCII, the RTF special characters { } \, a tab, a character outside the 16-bit
// range and an empty line.
TEST(Rtf, WrittenTextReadsBack) {
    for (const char* text : {"", "abc", "abc\n ", "Žluťoučký kůň\núpěl", "{a}\\b\tc", "😀 emoji", "a\n\nb"}) {
        const std::string written = rtf::Write(text, {"Courier New", 10});
        EXPECT_EQ(written.rfind("{\\rtf1", 0), 0u);
        // RTF gives font sizes in half-points, so 10 points is written as 20.
        EXPECT_NE(written.find("\\fs20"), std::string::npos);
        EXPECT_EQ(rtf::Read(written), text) << written;
    }
    // č is U+010D, decimal 269. The ? is the fallback character for readers without Unicode.
    EXPECT_NE(rtf::Write("č").find("\\u269?"), std::string::npos);
    EXPECT_EQ(rtf::Read(rtf::Write("a\r\nb")), "a\nb");
}

TEST(Rtf, ReadsTextRunsOfForeignFiles) {
    // The font, colour and \* groups must add nothing to the text. The \' bytes are Windows-1250:
    // 8a is Š, e1 is á.
    EXPECT_EQ(rtf::Read("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255;}{\\*\\generator Word;}"
                        "\\f0 \\'8a\\'e1rka\\par {\\b tu\\'e8n\\'e9}\\tab x\\line y\\~z}"),
              "Šárka\ntučné\tx\ny\u00A0z");
    // \uc2: two fallback characters follow each \u.
    EXPECT_EQ(rtf::Read("{\\rtf1\\uc2\\u268 XXa\\u269\\'e8\\'e8b}"), "Čačb");
    // RTF numbers are signed 16-bit: -10179 + 65536 is 0xD83D and -8704 + 65536 is 0xDE00, a
    // surrogate pair that must be joined into one character.
    EXPECT_EQ(rtf::Read("{\\rtf1 \\u-10179?\\u-8704?}"), "\U0001F600");
}

TEST(Rtf, RefusesDamagedFiles) {
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 100; ++i) deep += "{";
    for (const std::string& bad : {std::string("plain text"), std::string("{\\rtf1 abc"), std::string("{\\rtf1 \\"),
                                   std::string("{\\rtf1 \\'4"), std::string("{\\rtf1 \\'zz}"),
                                   deep, std::string("{\\rtf1 \\u-}"),
                                   std::string("{\\rtf1 \\u12345678901}")})
        EXPECT_THROW(rtf::Read(bad), rtf::RtfError) << bad;
}

}  // namespace
