// dBase files: round trips in their code page, physical record numbers,
// damaged headers and values that do not fit.
#include "helpers.h"
#include "platform/db/dbf.h"

using namespace dbtest;
namespace stdfs = std::filesystem;

namespace {

std::vector<FieldDef> gisFields() {
    FieldDef plocha = F("PLOCHA", FieldType::Float, 10);
    plocha.decimals = 2;
    return {F("CISLO", FieldType::Integer, 6), F("NAZEV", FieldType::Alpha, 12), plocha,
            F("PLATI", FieldType::Logical), F("DATUM", FieldType::Date)};
}

// Values go in by position, so a row shorter than the field list leaves the remaining fields as
// append() made them. The local dbf is gone before a caller reads the raw bytes.
void fill(const stdfs::path& file, const std::vector<std::vector<Value>>& rows) {
    DbfFile dbf;
    dbf.open(file.string(), false);
    for (const auto& r : rows) {
        dbf.append();
        for (std::size_t i = 0; i < r.size(); ++i) dbf.field(static_cast<int>(i)).setValue(r[i]);
        dbf.post();
    }
}

}  // namespace

TEST(Dbase, CzechTextRoundTripsInWindows1250) {
    fptest::TempDir dir;
    auto file = dir / "P0012.DBF";
    DbfFile::create(file.string(), gisFields());
    fill(file, {{3, "Žluťoučký", 12.5, true, "5.3.2024"}, {1, "kůň", Value(), false, Value()}});

    // Raw bytes are checked apart from DbfFile, since a wrong encoding used both for writing and
    // for reading would still pass the round trip.
    std::string bytes = fptest::readFile(file);
    // The cast matters where char is signed: 0xC8 would come out negative and not equal the
    // constant.
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0xC8);  // language driver: 1250
    EXPECT_NE(bytes.find("\x8Elu\x9Dou\xE8k\xFD"), std::string::npos);
    EXPECT_NE(bytes.find("k\xF9\xF2"), std::string::npos);

    DbfFile dbf;
    dbf.open((dir / "p0012.dbf").string());  // found whatever the case
    EXPECT_EQ(dbf.codePage(), platform::text::CodePage::Cp1250);
    EXPECT_EQ(dbf.recordCount(), 2);
    EXPECT_EQ(dbf.fieldNames(), (std::vector<std::string>{"CISLO", "NAZEV", "PLOCHA", "PLATI", "DATUM"}));
    EXPECT_EQ(dbf.field("nazev").asString(), "Žluťoučký");
    EXPECT_EQ(dbf.field("CISLO").asInteger(), 3);
    EXPECT_DOUBLE_EQ(dbf.field("PLOCHA").asFloat(), 12.5);
    EXPECT_TRUE(dbf.field("PLATI").asBoolean());
    EXPECT_EQ(dbf.field("DATUM").asString(), "5.3.2024");
    dbf.next();
    EXPECT_EQ(dbf.field("NAZEV").asString(), "kůň");
    EXPECT_TRUE(dbf.field("PLOCHA").isNull());
    EXPECT_TRUE(dbf.field("DATUM").isNull());
    dbf.next();
    EXPECT_TRUE(dbf.eof());
}

TEST(Dbase, CodePage852WhenTheFileSaysSo) {
    fptest::TempDir dir;
    auto file = dir / "A1.DBF";
    DbfFile::create(file.string(), {F("D1", FieldType::Alpha, 10)}, platform::text::CodePage::Cp852);
    fill(file, {{"žába"}});
    // The literal is split because a hex escape runs on over hex digits: "\xA0ba" would be read as
    // one escape, b and a included.
    EXPECT_NE(fptest::readFile(file).find("\xA7\xA0" "ba"), std::string::npos);
    DbfFile dbf;
    dbf.open(file.string());
    EXPECT_EQ(dbf.codePage(), platform::text::CodePage::Cp852);
    EXPECT_EQ(dbf.field("D1").asString(), "žába");
}

TEST(Dbase, PhysicalRecordNumbersAndEditing) {
    fptest::TempDir dir;
    auto file = dir / "B0007.DBF";
    DbfFile::create(file.string(), gisFields());
    fill(file, {{3, "a"}, {1, "b"}, {3, "c"}});
    DbfFile dbf;
    dbf.open(file.string(), false);
    dbf.gotoRecord(2);
    EXPECT_EQ(dbf.recordNumber(), 2);
    EXPECT_EQ(dbf.field("CISLO").asInteger(), 1);
    dbf.edit();
    dbf.field("NAZEV").setString("změna");
    dbf.post();
    // Three records give the range 1 to 3; the numbers just outside it throw rather than move to
    // the nearest record.
    EXPECT_THROW(dbf.gotoRecord(4), DbError);
    EXPECT_THROW(dbf.gotoRecord(0), DbError);
    // Closing first means that again reads what reached the disk, not what dbf holds in memory.
    dbf.close();

    DbfFile again;
    again.open(file.string());
    again.gotoRecord(2);
    EXPECT_EQ(again.field("NAZEV").asString(), "změna");
    again.gotoRecord(3);
    EXPECT_EQ(again.field("NAZEV").asString(), "c");
    EXPECT_THROW(again.edit(), DbError);  // opened read-only
}

TEST(Dbase, ValuesThatDoNotFitNameFileAndField) {
    fptest::TempDir dir;
    auto file = dir / "X.DBF";
    DbfFile::create(file.string(), gisFields());
    DbfFile dbf;
    dbf.open(file.string(), false);
    dbf.append();
    // setValue() itself must throw, before any post(). The fallback "no error" contains none of
    // the names searched for, so a value wrongly accepted fails the test.
    auto message = [&](const char* field, const Value& v) {
        try {
            dbf.field(field).setValue(v);
        } catch (const DbError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Thirteen characters for a field of twelve.
    std::string text = message("NAZEV", "třináct znaků");
    EXPECT_NE(text.find("X.DBF"), std::string::npos) << text;
    EXPECT_NE(text.find("NAZEV"), std::string::npos) << text;
    EXPECT_NE(message("CISLO", 1234567).find("CISLO"), std::string::npos);
    // With two decimals this is 123456789.50, twelve characters for a width of ten.
    EXPECT_NE(message("PLOCHA", 123456789.5).find("PLOCHA"), std::string::npos);
    // Two euro signs and a snowman are short enough, even as nine UTF-8 bytes. Windows-1250 has
    // the euro but not the snowman, so the code page is what refuses them.
    EXPECT_NE(message("NAZEV", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x98\x83").find("NAZEV"), std::string::npos);
    dbf.cancel();
    EXPECT_EQ(dbf.recordCount(), 0);
}

TEST(Dbase, DamagedHeadersGiveClearErrors) {
    fptest::TempDir dir;
    auto good = dir / "G.DBF";
    DbfFile::create(good.string(), gisFields());
    fill(good, {{1, "a"}, {2, "b"}});
    std::string bytes = fptest::readFile(good);

    auto errorFor = [&](std::string damaged) {
        auto file = dir / "D.DBF";
        fptest::writeFile(file, damaged);
        DbfFile dbf;
        try {
            dbf.open(file.string());
        } catch (const DbError& e) {
            EXPECT_EQ(fptest::readFile(file), damaged);  // left as it was
            return std::string(e.what());
        }
        return std::string("opened");
    };
    // A record takes 38 bytes (deletion mark 1, then 6, 12, 10, 1 and 8), so losing 20 cuts into
    // the second one while the header still counts two.
    std::string truncated = bytes.substr(0, bytes.size() - 20);
    std::string badVersion = bytes;
    badVersion[0] = '\x42';
    std::string badRecordLength = bytes;
    // Bytes 10 and 11 of a dBase header hold the record length, low byte first, so 38 becomes 39
    // and no longer matches the sum of the field widths.
    badRecordLength[10] = static_cast<char>(badRecordLength[10] + 1);
    for (const auto& d : {truncated, badVersion, badRecordLength, std::string("nic")}) {
        std::string e = errorFor(d);
        EXPECT_NE(e.find("D.DBF"), std::string::npos) << e;
        EXPECT_NE(e.find("dBase"), std::string::npos) << e;
    }
    DbfFile missing;
    EXPECT_THROW(missing.open((dir / "NENI.DBF").string()), DbError);
}

TEST(Dbase, ARefusedDefinitionLeavesTheFileAsItWas) {
    fptest::TempDir dir;
    auto file = dir / "G.DBF";
    DbfFile::create(file.string(), gisFields());
    fill(file, {{1, "a"}});
    const std::string bytes = fptest::readFile(file);
    // One name of 13 characters where dBase allows ten, one with a character that Windows-1250
    // lacks, and one empty.
    for (const char* bad : {"PRILIS_DLOUHE", "ZNAK_☃", ""}) {
        auto fields = gisFields();
        fields.push_back(F(bad, FieldType::Integer, 4));
        try {
            DbfFile::create(file.string(), fields);
            FAIL() << "created with the field \"" << bad << "\"";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("G.DBF"), std::string::npos) << e.what();
        }
        // create() has to check the fields before it opens the file for writing; truncating it
        // first would already have lost the old records.
        EXPECT_EQ(fptest::readFile(file), bytes) << bad;
    }
    auto fields = gisFields();
    fields.push_back(F("PRILIS_DLOUHE", FieldType::Integer, 4));
    EXPECT_THROW(DbfFile::create((dir / "NOVY.DBF").string(), fields), DbError);
    EXPECT_FALSE(stdfs::exists(dir / "NOVY.DBF"));
}
