// Attribute tables of GIS objects and their side indexes.
#include <gtest/gtest.h>

#include "map/FerumDbf.h"
#include "platform/ui/scripted.h"
#include "tests/support/gisblock.h"
#include "tests/support/support.h"

namespace {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

// Decodes an index file as signed 32-bit numbers, lowest byte first, starting from the highest
// byte (k = 3) and shifting. Four bytes FF give -1. An incomplete entry at the end is ignored.
std::vector<std::int32_t> Entries(const std::string& bytes) {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::uint32_t u = 0;
        for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(bytes[i + k]);
        out.push_back(static_cast<std::int32_t>(u));
    }
    return out;
}

class FerumDbf : public ::testing::Test {
protected:
    void SetUp() override { scripted = platform::ui::installScripted(); }
    void TearDown() override { platform::ui::installBackend(nullptr); }

    // A table P<kind>.DBF with CISLO and PLOCHA rows.
    std::string Table(int kind, const std::vector<std::int64_t>& cisla) {
        // The name is built with backslashes and returned that way, as the table class receives
        // it; only the fixture's own write needs the converted path.
        const std::string file = ferum::AttributeTableName(dir.path().string(), 'P', kind);
        std::vector<std::vector<Value>> rows;
        for (std::size_t i = 0; i < cisla.size(); ++i)
            rows.push_back({Value(static_cast<long long>(cisla[i])), Value(static_cast<double>(10 * (i + 1)))});
        // PLOCHA is ten times the row's position counted from 1, so a value read later tells which
        // row was found: "20" is the second row.
        gisfix::WriteAttributeTable(NativePath(file),
                                    {{"CISLO", FieldType::Integer, 11}, {"PLOCHA", FieldType::Float, 12, 2}}, rows);
        return file;
    }
    static std::string NativePath(const std::string& file) {
        std::string s = file;
        for (char& c : s)
            if (c == '\\') c = '/';
        return s;
    }
    // Pads kinds of one or two digits to four: 12 gives P0012.IND and 5 gives P0005.IND.
    std::string Index(int kind) { return fptest::readFile(dir / ("P" + std::string(kind < 10 ? "000" : "00") + std::to_string(kind) + ".IND")); }

    fptest::TempDir dir;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted;
};

TEST(FerumAttributeTable, NameOfTheTable) {
    EXPECT_EQ(ferum::AttributeTableName("C:\\GIS\\B1.BLK", 'P', 12), "C:\\GIS\\B1.BLK\\P0012.DBF");
    EXPECT_EQ(ferum::AttributeTableName("D:\\B.BLK", 'B', 7), "D:\\B.BLK\\B0007.DBF");
}

TEST_F(FerumDbf, IndexMapsNumbersToPhysicalRecordsTheLaterRowWinning) {
    TFerumDBFTable table;
    const std::string file = Table(12, {3, 1, 3});
    ASSERT_TRUE(table.OpenForNumber(file, 1));
    EXPECT_EQ(table.FieldValue("PLOCHA"), "20");
    // Record numbers count from 1, so the second row is record 2.
    EXPECT_EQ(table.LastRecord(), 2);
    // The entry at position n holds the record whose CISLO is n, or -1 if there is none. Rows 3,
    // 1, 3 give four entries: number 1 is record 2, and number 3 is first record 1, then
    // overwritten by record 3.
    EXPECT_EQ(Entries(Index(12)), (std::vector<std::int32_t>{-1, 2, -1, 3}));
    EXPECT_TRUE(table.LocateByCislo(3));
    // A field may carry the table's name in front, in either case of letters. A prefix naming
    // another table finds nothing, even though the field exists here.
    EXPECT_EQ(table.FieldValue("P0012.PLOCHA"), "30");
    EXPECT_EQ(table.FieldValue("B0001.PLOCHA"), "");
    EXPECT_TRUE(table.HasField("p0012.plocha"));
    EXPECT_FALSE(table.HasField("B0001.PLOCHA"));
    EXPECT_FALSE(table.HasField("OBVOD"));
    EXPECT_EQ(table.ShortTableName(), "P0012");

    TFerumDBFTable zero;
    ASSERT_TRUE(zero.OpenForNumber(Table(1, {0}), 0));
    // Zero is a valid number: the index then has the single entry 0, which points to record 1.
    EXPECT_EQ(Entries(Index(1)), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(scripted->shown().empty());
}

TEST_F(FerumDbf, StaleIndexIsRebuiltOncePerTableFile) {
    TFerumDBFTable table;
    const std::string file = Table(12, {3, 1, 3});
    // Opening builds the index with four entries, for numbers 0 to 3.
    ASSERT_TRUE(table.OpenForNumber(file, 3));
    // Number 7 lies beyond the index: rebuilt once, not found.
    EXPECT_FALSE(table.LocateByCislo(7));
    // A damaged index is no longer rebuilt for this table...
    fptest::writeFile(dir / "P0012.IND", std::string(16, '\0'));
    EXPECT_FALSE(table.LocateByCislo(7));
    // The damaged index has an entry for number 1, but it is 0 and names no record. The one
    // rebuild for this file was used up by the first search for 7, so the lookup fails although
    // the row exists.
    EXPECT_FALSE(table.LocateByCislo(1));
    // The zero bytes are still there, which proves that no rebuild took place.
    EXPECT_EQ(Index(12), std::string(16, '\0'));
    // ... but the stale index of another kind is still repaired.
    const std::string other = Table(5, {4, 2});
    // Five entries, enough to cover number 2, but each names a record far beyond the two in the
    // table. That is how an index is recognised as stale even when it is long enough.
    fptest::writeFile(dir / "P0005.IND", std::string(20, '\x7F'));
    EXPECT_TRUE(table.OpenForNumber(other, 2));
    EXPECT_EQ(table.FieldValue("PLOCHA"), "20");
    // Rows 4 and 2 give five entries: number 2 is record 2 and number 4 is record 1.
    EXPECT_EQ(Entries(Index(5)), (std::vector<std::int32_t>{-1, -1, 2, -1, 1}));
    // A missing index is built by the next lookup.
    TFerumDBFTable fresh;
    std::filesystem::remove(dir / "P0005.IND");
    EXPECT_TRUE(fresh.OpenForNumber(other, 4));
    EXPECT_EQ(fresh.LastRecord(), 1);
    // An entry of 0 is stale as well.
    TFerumDBFTable third;
    // Records count from 1, so 0 cannot be a real one. A new table object is used because each may
    // rebuild a given file's index once.
    fptest::writeFile(dir / "P0005.IND", std::string(20, '\0'));
    EXPECT_TRUE(third.OpenForNumber(other, 4));
}

TEST_F(FerumDbf, NumbersOutsideTheSpaceIdsAreReportedOnceAndNotIndexed) {
    TFerumDBFTable table;
    const std::string file = Table(3, {2000000000, 2, -5});
    ASSERT_TRUE(table.OpenForNumber(file, 2));
    // The index is as long as the largest accepted number requires. With 2000000000 let in it
    // would need about 8 GB, at four bytes an entry.
    EXPECT_EQ(Entries(Index(3)), (std::vector<std::int32_t>{-1, -1, 2}));
    // Two rows are out of range but there is one message, and it names the first of them.
    ASSERT_EQ(scripted->texts().size(), 1u);
    EXPECT_NE(scripted->texts()[0].find("záznam 1 má CISLO 2000000000"), std::string::npos)
        << scripted->texts()[0];
    EXPECT_FALSE(table.LocateByCislo(-5));
    EXPECT_FALSE(table.LocateByCislo(2000000000));
    // Looking up the refused numbers fails quietly and adds no second message.
    EXPECT_EQ(scripted->texts().size(), 1u);
}

TEST_F(FerumDbf, MissingTableHasNoFields) {
    TFerumDBFTable table;
    EXPECT_FALSE(table.OpenTable(ferum::AttributeTableName(dir.path().string(), 'L', 1)));
    EXPECT_FALSE(table.OpenForNumber(ferum::AttributeTableName(dir.path().string(), 'L', 1), 1));
    EXPECT_FALSE(table.HasField("PLOCHA"));
    EXPECT_EQ(table.FieldValue("PLOCHA"), "");
    EXPECT_FALSE(table.OpenForObject(dir.path().string(), 'P', 9, 1));
    // The same object opens the table once it exists, so a failed attempt is not remembered.
    Table(9, {1});
    EXPECT_TRUE(table.OpenForObject(dir.path().string(), 'P', 9, 1));
}

TEST_F(FerumDbf, OneWriteLeavesTheTableReadOnly) {
    TFerumDBFTable table;
    const std::string file = Table(12, {3, 1});
    ASSERT_TRUE(table.OpenForNumber(file, 1));
    EXPECT_TRUE(table.File().readOnly());
    // The number is written with a decimal comma and is read back the same way below.
    EXPECT_TRUE(table.WriteField(file, 3, "PLOCHA", "12,5"));
    // An unknown field and an unknown number are both refused with false, not with an error.
    EXPECT_FALSE(table.WriteField(file, 3, "OBVOD", "1"));
    EXPECT_FALSE(table.WriteField(file, 8, "PLOCHA", "1"));
    ASSERT_TRUE(table.OpenForNumber(file, 3));
    // The write needs the table open for writing; the next opening must be read-only again.
    EXPECT_TRUE(table.File().readOnly());
    EXPECT_EQ(table.FieldValue("PLOCHA"), "12,5");
    EXPECT_TRUE(table.LocateByCislo(1));
    EXPECT_EQ(table.FieldValue("PLOCHA"), "20");
}

TEST_F(FerumDbf, TransferScriptPairs) {
    // The first word is one name and the rest of the line is the other, so "area name" keeps its
    // inner space. Names are trimmed and put in capitals. A line with one word and an empty line
    // give no pair.
    fptest::writeFile(dir / "pairs.txt", "  plocha   area name \r\nsolo\r\n\r\nx y\r\n");
    TFerumDBFTable table;
    table.SetTransferScript((dir / "pairs.txt").string());
    EXPECT_EQ(table.TransferPairs(),
              (std::vector<std::pair<std::string, std::string>>{{"PLOCHA", "AREA NAME"}, {"X", "Y"}}));
    // An empty path clears the pairs that were read before.
    table.SetTransferScript("");
    EXPECT_TRUE(table.TransferPairs().empty());
}

}  // namespace
