// The dBase reader and the text-table reader, each through files in the
// scratch folder as the programs meet them.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/db/dbf.h"
#include "platform/db/texttable.h"
#include "platform/text/text.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

namespace {

namespace db = platform::db;

// Every value of every row, forwards and backwards, as text.
void readAll(db::Dataset& data) {
    // The sizes are summed only so that each text is really produced and used; the total itself is
    // of no interest.
    std::size_t chars = 0;
    for (data.first(); !data.eof(); data.next())
        for (int i = 0; i < data.fieldCount(); ++i) chars += data.value(i).text().size();
    // Starts from the last row rather than from where the first loop ended, so moving backwards is
    // tested on its own.
    for (data.last(); !data.bof(); data.prior())
        for (int i = 0; i < data.fieldCount(); ++i) chars += data.value(i).text().size();
    (void)chars;
}

}  // namespace

// Opens the input as a file, reads every row both ways and then jumps to records by number. A
// DbError at any step ends the input quietly, as a refusal.
void runDbf(std::string_view bytes) {
    clearScratch();
    const std::filesystem::path file = scratch() / "F.DBF";
    writeFile(file, bytes);
    db::DbfFile dbf;
    try {
        dbf.open(file.string());
        readAll(dbf);
        // Record numbers start at 1. The limit of 1000 keeps a file with a huge record count from
        // slowing the run, and it also keeps the cast to int within range.
        for (std::int64_t n = 1, count = dbf.recordCount(); n <= count && n <= 1000; ++n) {
            dbf.gotoRecord(static_cast<int>(n));
            dbf.isDeleted();
        }
    } catch (const db::DbError&) {
    }
}

void seedsDbf(const std::filesystem::path& folder) {
    clearScratch();
    const std::filesystem::path file = scratch() / "SEED.DBF";
    const std::vector<db::FieldDef> fields = {
        {"KOD", db::FieldType::Alpha, 8},      {"POPIS", db::FieldType::Alpha, 40},
        {"PLOCHA", db::FieldType::Float, 12, 2}, {"POCET", db::FieldType::Integer, 6},
        {"PLATI", db::FieldType::Logical},     {"DATUM", db::FieldType::Date},
    };
    // The same file name is created anew for each code page, so the bytes must be copied into a
    // seed before the next round.
    for (auto cp : {platform::text::CodePage::Cp1250, platform::text::CodePage::Cp852}) {
        db::DbfFile::create(file.string(), fields, cp);
        db::DbfFile dbf;
        dbf.open(file.string(), false);
        const char* names[] = {"Žába", "kůň", ""};
        // Row 0 gets the values 0, -1 and true, row 1 gets 12.25, 0 and false, row 2 gets 24.5, 1
        // and true with an empty name. Negative, zero and empty values are thus all present.
        for (int r = 0; r < 3; ++r) {
            dbf.append();
            dbf.setValue(0, db::Value("K" + std::to_string(r)));
            dbf.setValue(1, db::Value(names[r]));
            dbf.setValue(2, db::Value(12.25 * r));
            dbf.setValue(3, db::Value(r - 1));
            dbf.setValue(4, db::Value(r % 2 == 0));
            dbf.setValue(5, db::Value("5.3.2024"));
            dbf.post();
        }
        // Closed before the file is read back, so the seed does not miss anything still held by
        // the writer.
        dbf.close();
        writeSeed(folder, cp == platform::text::CodePage::Cp1250 ? "cp1250.dbf" : "cp852.dbf",
                  [&] {
                      std::ifstream in(file, std::ios::binary);
                      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                  }());
    }
}

// Input: two bytes, the schema's length (little-endian; 0xFFFF: no schema
// file, the first line names the fields), the schema, then the data file.
void runTextTable(std::string_view bytes) {
    if (bytes.size() < 2) return;
    clearScratch();
    // The casts to unsigned char keep bytes above 127 from turning negative. The bytes 05 01 give
    // 5 + 256 = 261.
    const std::size_t length = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
    bytes.remove_prefix(2);
    if (length != 0xFFFF) {
        // A length beyond the input is cut to what is left: 300 with 20 bytes remaining makes all
        // 20 the schema and leaves the data file empty.
        const std::size_t n = std::min(length, bytes.size());
        writeFile(scratch() / "T.SCH", bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    writeFile(scratch() / "T.TXT", bytes);
    db::TextTable table;
    try {
        table.open((scratch() / "T.TXT").string());
        readAll(table);
        table.recordCount();
    } catch (const db::DbError&) {
    }
}

void seedsTextTable(const std::filesystem::path& folder) {
    // Builds the layout runTextTable takes apart, low byte first. Without a schema the length is
    // written as FF FF, so a real schema must stay shorter than 65535 bytes.
    auto seed = [&](const std::string& name, std::string schema, const std::string& data, bool withSchema = true) {
        std::string bytes;
        const std::size_t n = withSchema ? schema.size() : 0xFFFF;
        bytes += static_cast<char>(n & 0xFF);
        bytes += static_cast<char>(n >> 8);
        writeSeed(folder, name, bytes + (withSchema ? schema : std::string()) + data);
    };
    // The data has a separator inside quotes, doubled quotes, empty fields and a closing 0x1A
    // byte.
    seed("varying",
         "[KODY]\r\nFILETYPE=VARYING\r\nCHARSET=ANSIINTL\r\nDELIMITER=\"\r\nSEPARATOR=;\r\n"
         "Field1=KOD,CHAR,4,00,00\r\nField2=POPIS,CHAR,40,00,00\r\n"
         "Field3=PLOCHA,NUMBER,10,02,00\r\nField4=POCET,LONGINT,6,00,00\r\nField5=DATUM,DATE,10,00,00\r\n",
         platform::text::to1250("\"3K\";\"Kyselá; buková\";1,5;12;5.3.2024\r\n\"4B\";\"Řeka \"\"Jizera\"\"\";;7;\r\n\x1a"));
    // The last number of a field is its offset: 0, 3, 11 and 12. The columns line up only after
    // conversion to one byte per character, as ž takes two in UTF-8. The second row stops after F,
    // before the time field.
    seed("fixed",
         "[PEVNA]\nFILETYPE=FIXED\nCHARSET=OEM\n"
         "Field1=KOD,CHAR,3,00,00\nField2=NAZEV,CHAR,8,00,03\nField3=ANO,BOOL,1,00,11\nField4=CAS,TIMESTAMP,19,00,12\n",
         platform::text::toCodePage("001žába    T5.3.2024 10:20:30\n002kůň     F\n", platform::text::CodePage::Cp852));
    seed("header-line", "", "KOD,NAZEV\n1,\"Les, pole\"\n2,Louka\n", false);
}

}  // namespace fuzz
