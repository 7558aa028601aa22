#pragma once
// Database tables, delimited text tables and SQL queries presented as element
// classes: an entity whose members are the records of its data source.  The
// member count is the record count, the i-th member the i-th record, a member
// is found by its key, and each record is handed out as a transient
// TVirtualElement whose properties are the record's fields.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forest/base/KSekvenFind.h"
#include "framework/Elements.h"

namespace platform::db {
class Dataset;
class Table;
class Query;
class TextTable;
}  // namespace platform::db

namespace forest {

// The kind of data source.
enum class TDSType : std::uint8_t { dstTable, dstSQL, dstSQLdef, dstQBE, dstText };
FP_ENUM(TDSType, "TDSType", "dstTable", "dstSQL", "dstSQLdef", "dstQBE", "dstText")

class TVirtualElement;

class TDatabaseClass : public TOwnerEntity {
    FP_CLASS(TDatabaseClass, TOwnerEntity)
public:
    TDatabaseClass();
    ~TDatabaseClass() override;

    // Database name or folder of the table; table (or text-file) name.  New
    // values take effect when the source is next opened.
    std::string DataSourcePath;
    std::string DataSource;
    // The key fields, ';'-separated (a trailing ';' optional).
    std::string AdressField;
    // The field whose text names a record element.
    std::string NameField;
    TDSType DataSourceType = TDSType::dstTable;
    // The index the table is used with; empty: its primary index.
    std::string IndexName;
    // The statement of the query kinds, line by line.
    std::vector<std::string> SQL;

    // --- entity operations over the records
    int GetSize() override;  // all records: GetCount * RecordSize
    bool IsEmpty() override;
    int GetCount() override;
    // The record element of record i (from 0); null when the source cannot be
    // opened or has no record i.  The element is reused by the next call
    // unless it was adopted by an entity in between.
    TElement* GetItem(int index) override;
    // The record number (from 0) of the record whose key values are the
    // element's address; -1 when none.
    int IndexOf(const TElement* element) override;
    // Records are no members: nothing to free.
    void FreeAll() override {}
    // The record element of the record whose key field holds the value
    // (compared in upper case); null when none.
    TElement* FindByName(std::string_view value) override;

    // --- own operations
    // Opens the source; false (after one beep) when it cannot be opened.
    bool OtevriZdroj();
    bool MaPole(std::string_view name);
    // The field's position; -1 when the source cannot be opened or the field is missing.
    int IndexPole(std::string_view name);
    int PocetKlicovychPoli() const;
    // The field of the record with the given key values ("v1;v2;"); empty when none.
    std::string HodnotaPole(std::string_view fieldName, std::string_view address);
    int RecordSize();
    int PropertyCount();

    // The open data source (null before the first successful opening).
    platform::db::Dataset* Data() const { return data_; }
    platform::db::Table* Table() const { return table_.get(); }

protected:
    // The record element of the current record (GetItem steps 2 and 3).
    TVirtualElement* ElementAktualnihoZaznamu();

private:
    std::string CestaTextoveTabulky() const;
    std::string AdresaAktualnihoZaznamu();
    bool ShodaKlicu(std::string_view address, bool caseSensitive);

    std::unique_ptr<platform::db::Table> table_;
    std::unique_ptr<platform::db::Query> query_;
    std::unique_ptr<platform::db::TextTable> text_;
    platform::db::Dataset* data_ = nullptr;
    fw::Weak<TVirtualElement> current_;
    int lastPosition_ = 0;
};

// One record of a TDatabaseClass; its properties are the record's fields.
class TVirtualElement : public TOwnerElement {
    FP_CLASS(TVirtualElement, TOwnerElement)
public:
    TVirtualElement() = default;
    TVirtualElement(std::string name, std::string address, TDatabaseClass* owner);

    // The record's key values, each followed by ';'.
    std::string ElementAdress;
    TDatabaseClass* DatabaseClass() const { return class_.get(); }

    int GetSize() override;
    int PropertyCount();
    bool HasProperty(std::string_view name) override;
    // A field of the record by name; other names are the published properties.
    std::string GetPropertyValue(std::string_view name) override;

private:
    fw::Weak<TDatabaseClass> class_;
};

// The soil-improving species of a management set: adds the species list and
// the forest-type list of the current record.
class TDatabaseMel_DrevClass : public TDatabaseClass {
    FP_CLASS(TDatabaseMel_DrevClass, TDatabaseClass)
public:
    // "Mel_DR1", then "&" and each of "Mel_DR2" .. "Mel_DR10" that is not blank.
    std::string DR_ZKR();
    // The forest types of "LT" without their closing character, joined by "&".
    std::string LT_SLT();
};

// Registers the element classes of the code lists.
void registerCiselniky();

}  // namespace forest
