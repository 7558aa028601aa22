// ASCII text tables with their schema files.
#include "helpers.h"
#include "platform/db/texttable.h"
#include "platform/text/text.h"

using namespace dbtest;

TEST(TextTable, SeparatedFieldsDescribedByTheSchemaFile) {
    fptest::TempDir dir;
    // The schema is "KODY.SCH", the data "kody.txt", and the test opens "KODY.TXT": the files must
    // be found in spite of the case.
    fptest::writeFile(dir / "KODY.SCH",
                      "[KODY]\r\nFILETYPE=VARYING\r\nCHARSET=ANSIINTL\r\nDELIMITER=\"\r\nSEPARATOR=;\r\n"
                      "Field1=KOD,CHAR,4,00,00\r\nField2=POPIS,CHAR,40,00,00\r\n"
                      "Field3=PLOCHA,NUMBER,10,02,00\r\nField4=POCET,LONGINT,6,00,00\r\n");
    // The first row has a separator inside quotes and a decimal comma, the second doubled quotes
    // and an empty number. The closing 0x1A is the old DOS end-of-file mark and must not count as
    // a third record.
    fptest::writeFile(dir / "kody.txt", platform::text::to1250(
                                            "\"3K\";\"Kyselá; buková\";1,5;12\r\n"
                                            "\"4B\";\"Řeka \"\"Jizera\"\"\";;7\r\n\x1a"));
    TextTable t;
    t.open((dir / "KODY.TXT").string());
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldNames(), (std::vector<std::string>{"KOD", "POPIS", "PLOCHA", "POCET"}));
    EXPECT_EQ(column(t, "POPIS"), (std::vector<std::string>{"Kyselá; buková", "Řeka \"Jizera\""}));
    t.first();
    EXPECT_DOUBLE_EQ(t.field("PLOCHA").asFloat(), 1.5);
    EXPECT_EQ(t.field("POCET").asInteger(), 12);
    t.next();
    // The empty number of the second row is null, not 0.
    EXPECT_TRUE(t.field("PLOCHA").isNull());
    EXPECT_THROW(t.field("KOD").setString("x"), DbError);  // read-only
}

TEST(TextTable, FixedColumnsInCodePage852) {
    fptest::TempDir dir;
    // The last number of a field line is its starting column: KOD takes 0 to 2, NAZEV 3 to 10,
    // DATUM starts at 11.
    fptest::writeFile(dir / "PEVNA.SCH",
                      "[PEVNA]\nFILETYPE=FIXED\nCHARSET=OEM\n"
                      "Field1=KOD,CHAR,3,00,00\nField2=NAZEV,CHAR,8,00,03\nField3=DATUM,DATE,10,00,11\n");
    // The columns count bytes of the code page, where "žába" takes 4; in UTF-8 it takes 6 and
    // would push the date out of place. The first line also ends before the date's full width of
    // 10.
    fptest::writeFile(dir / "PEVNA.TXT",
                      platform::text::toCodePage("001žába    5.3.2024\n002kůň               \n",
                                                 platform::text::CodePage::Cp852));
    TextTable t;
    t.open((dir / "pevna.txt").string());
    EXPECT_EQ(column(t, "NAZEV"), (std::vector<std::string>{"žába", "kůň"}));
    t.first();
    EXPECT_EQ(t.field("DATUM").asString(), "5.3.2024");
}

TEST(TextTable, WithoutSchemaTheFirstLineNamesTheFields) {
    fptest::TempDir dir;
    // Three lines give two records, as the first one only names the fields. The comma inside
    // quotes does not split "Les, pole".
    fptest::writeFile(dir / "SEZNAM.CSV", "KOD,NAZEV\n1,\"Les, pole\"\n2,Louka\n");
    TextTable t;
    t.open((dir / "SEZNAM.CSV").string());
    EXPECT_EQ(column(t, "NAZEV"), (std::vector<std::string>{"Les, pole", "Louka"}));
}

TEST(TextTable, ABadRowNamesFileAndLine) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "C.SCH", "[C]\nFILETYPE=VARYING\nField1=N,LONGINT,5,00,00\n");
    // The first two rows are valid, so the number in the message must come from counting lines
    // from 1. The error is expected at open, before any row is asked for.
    fptest::writeFile(dir / "C.TXT", "1\n2\nx3\n");
    TextTable t;
    try {
        t.open((dir / "C.TXT").string());
        FAIL() << "opened";
    } catch (const DbError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("C.TXT"), std::string::npos) << m;
        EXPECT_NE(m.find("řádek 3"), std::string::npos) << m;
    }
    EXPECT_THROW(t.open((dir / "NENI.TXT").string()), DbError);
}

// A schema byte without a Windows-1250 character is the table's error, with
// the schema file and its line.
TEST(TextTable, ASchemaByteWithoutACharacterNamesTheSchemaAndTheLine) {
    fptest::TempDir dir;
    // The data is valid, so an error can come only from the schema.
    fptest::writeFile(dir / "C.TXT", "1\n");
    // Windows-1250 assigns no character to these five bytes.
    for (char bad : {'\x81', '\x83', '\x88', '\x90', '\x98'}) {
        fptest::writeFile(dir / "C.SCH", std::string("[C") + bad + "]\nField1=N,LONGINT,5,00,00\n");
        TextTable t;
        try {
            t.open((dir / "C.TXT").string());
            // ADD_FAILURE goes on with the next byte, where FAIL would end the test.
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("C.SCH, řádek 1"), std::string::npos) << m;
        }
    }
    // The bad byte now sits in a field name on the third line, which shows that the reported line
    // follows the byte.
    fptest::writeFile(dir / "C.SCH", "[C]\nField1=N,LONGINT,5,00,00\nField2=A\x81,CHAR,5\n");
    TextTable t;
    try {
        t.open((dir / "C.TXT").string());
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("C.SCH, řádek 3"), std::string::npos) << e.what();
    }
}
