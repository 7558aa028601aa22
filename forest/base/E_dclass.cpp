/*
 * Presents the records of a table, an SQL query or a text file as members of an entity, all
 * through one shared cursor. Operations that need data first call OtevriZdroj, which opens the
 * source on demand and points data_ at it. The record under the cursor is handed out as a
 * TVirtualElement carrying its name and key values; reading a field through that element searches
 * for the record again by those values. lastPosition_ holds the cursor's record number, or -1 when
 * unknown, so code that moves the cursor must keep it in step or set it to -1.
 */
#include "forest/base/E_dclass.h"

#include "forest/base/Lescisel.h"
#include "framework/E_Class.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/texttable.h"
#include "platform/os/os.h"
#include "platform/text/text.h"

namespace db = platform::db;
namespace text = platform::text;

namespace forest {

namespace {

// The size a field's value takes in a record buffer.
int velikostPole(const db::FieldDef& f) {
    // RecordSize sums these sizes. Alpha takes one more than its declared size, so fields Alpha
    // 10, Integer and Float give 11 + 4 + 8 = 23.
    switch (f.type) {
        case db::FieldType::Alpha: return f.size + 1;
        case db::FieldType::Short: return 2;
        case db::FieldType::Integer:
        case db::FieldType::AutoInc:
        case db::FieldType::Date:
        case db::FieldType::Time: return 4;
        case db::FieldType::Float:
        case db::FieldType::Money:
        case db::FieldType::Timestamp:
        case db::FieldType::Memo: return 8;
        case db::FieldType::Logical: return 2;
    }
    return 0;
}

}  // namespace

// --- TDatabaseClass ------------------------------------------------------------------------

FP_DEFINE_CLASS(TDatabaseClass,
    fw::field<&Self::DataSourcePath>("DataSourcePath"),
    fw::field<&Self::DataSourceType>("DataSourceType"),
    fw::field<&Self::DataSource>("DataSource"),
    fw::field<&Self::AdressField>("AdressField"),
    fw::field<&Self::NameField>("NameField"),
    fw::ro<&Self::PropertyCount>("PropertyCount").notStored(),
    fw::ro<&Self::RecordSize>("RecordSize").notStored())

TDatabaseClass::TDatabaseClass() = default;

TDatabaseClass::~TDatabaseClass() {
    // The cached record element belongs here until an entity adopts it.
    TVirtualElement* element = current_.get();
    // current_ is a weak reference and gives null once the element has been destroyed elsewhere.
    // An element that has an owner is left to that owner.
    if (element && element->HasNoOwner()) delete element;
}

// May be called repeatedly: an active dataset is kept open and only data_ is set again. Each kind
// of source has its own dataset object, created on first use.
bool TDatabaseClass::OtevriZdroj() {
    try {
        switch (DataSourceType) {
            case TDSType::dstTable:
                if (!table_) table_ = std::make_unique<db::Table>();
                if (table_->active()) {
                    // Another index means another record order, so the old position number no
                    // longer holds.
                    if (table_->indexName() != IndexName) {
                        table_->setIndexName(IndexName);
                        lastPosition_ = 0;
                    }
                } else {
                    // Records are only read through the class.
                    table_->setReadOnly(true);
                    table_->setDatabaseName(DataSourcePath);
                    table_->setTableName(DataSource);
                    table_->setIndexName(IndexName);
                    table_->open();
                    lastPosition_ = 0;
                }
                data_ = table_.get();
                return true;
            case TDSType::dstSQL:
            case TDSType::dstSQLdef:
                if (!query_) query_ = std::make_unique<db::Query>();
                if (!query_->active()) {
                    query_->setDatabaseName(DataSourcePath);
                    std::string sql;
                    // The line break after each line keeps the last word of one line apart from
                    // the first word of the next.
                    for (const std::string& line : SQL) sql += line + "\n";
                    query_->setSql(sql);
                    query_->open();
                    lastPosition_ = 0;
                }
                data_ = query_.get();
                return true;
            case TDSType::dstText:
                if (!text_) text_ = std::make_unique<db::TextTable>();
                if (!text_->active()) {
                    text_->open(CestaTextoveTabulky());
                    lastPosition_ = 0;
                }
                data_ = text_.get();
                return true;
            // This kind opens nothing and fails without a beep; GetCount then gives 0 and GetItem
            // null.
            case TDSType::dstQBE: return false;
        }
    } catch (const std::exception&) {
        // Clearing data_ keeps Data() from returning a dataset after a failed opening.
        data_ = nullptr;
        platform::os::beep();
    }
    return false;
}

std::string TDatabaseClass::CestaTextoveTabulky() const {
    // The file in the folder DataSourcePath, unless DataSource is a full path.
    bool full = !DataSource.empty() &&
                (DataSource.front() == '/' || DataSource.front() == '\\' ||
                 (DataSource.size() >= 2 && DataSource[1] == ':'));
    if (full || DataSourcePath.empty()) return DataSource;
    // The separator follows the folder's own style: one backslash anywhere in DataSourcePath
    // selects the backslash, otherwise the slash is used.
    char separator = DataSourcePath.find('\\') != std::string::npos ? '\\' : '/';
    std::string path = DataSourcePath;
    // back() needs a non-empty path, which the return for an empty DataSourcePath above ensures.
    if (path.back() != separator) path += separator;
    return path + DataSource;
}

int TDatabaseClass::GetCount() {
    if (!OtevriZdroj()) return 0;
    return static_cast<int>(data_->recordCount());
}

int TDatabaseClass::GetSize() { return GetCount() * RecordSize(); }

bool TDatabaseClass::IsEmpty() { return GetCount() <= 0; }

bool TDatabaseClass::MaPole(std::string_view name) { return OtevriZdroj() && data_->hasField(name); }

int TDatabaseClass::IndexPole(std::string_view name) {
    if (!OtevriZdroj()) return -1;
    return data_->fieldIndex(name);
}

int TDatabaseClass::PocetKlicovychPoli() const {
    if (AdressField.empty()) return 0;
    // The count is the number of semicolons once the list is closed by one, so "ODD;DIL" and
    // "ODD;DIL;" both give 2.
    std::string fields = AdressField;
    if (fields.back() != ';') fields += ';';
    int count = 0;
    for (char c : fields)
        if (c == ';') ++count;
    return count;
}

int TDatabaseClass::RecordSize() {
    if (!OtevriZdroj()) return 0;
    int size = 0;
    for (const db::FieldDef& f : data_->fieldDefs()) size += velikostPole(f);
    return size;
}

int TDatabaseClass::PropertyCount() {
    if (!OtevriZdroj()) return 0;
    return data_->fieldCount();
}

// The source must be open and stand on a record. With the key fields "ODD;DIL" and the values 12
// and A the address is "12;A;". A doubled semicolon at the end of fields has no effect, because
// the loop stops at the number of key fields.
std::string TDatabaseClass::AdresaAktualnihoZaznamu() {
    std::string fields = AdressField + ";";
    std::string address;
    for (int k = 1, n = PocetKlicovychPoli(); k <= n; ++k)
        address += data_->field(NtyUsek(fields, k)).asString() + ";";
    return address;
}

// Compares the current record's key with the address part by part and stops at the first
// difference. With no key fields the loop does not run and the result is true; IndexOf excludes
// that case beforehand.
bool TDatabaseClass::ShodaKlicu(std::string_view address, bool caseSensitive) {
    std::string fields = AdressField + ";";
    for (int k = 1, n = PocetKlicovychPoli(); k <= n; ++k) {
        std::string value = data_->field(NtyUsek(fields, k)).asString();
        std::string wanted = NtyUsek(address, k);
        if (caseSensitive ? value != wanted : text::upper(value) != text::upper(wanted)) return false;
    }
    return true;
}

// The source must be open and the cursor on the wanted record. While the cached element is
// unowned, its name and address are overwritten, so a pointer kept from an earlier call then
// describes the new record.
TVirtualElement* TDatabaseClass::ElementAktualnihoZaznamu() {
    std::string address = AdresaAktualnihoZaznamu();
    std::string name = NameField.empty() ? std::string() : data_->field(NameField).asString();
    TVirtualElement* element = current_.get();
    if (element && element->HasNoOwner()) {
        element->SetName(name);
        element->ElementAdress = address;
        return element;
    }
    // An element adopted by an entity stays with it; a new one takes its place.
    element = new TVirtualElement(name, address, this);
    current_ = element;
    return element;
}

TElement* TDatabaseClass::GetItem(int index) {
    if (index < 0 || !OtevriZdroj()) return nullptr;
    db::Dataset& d = *data_;
    // A move that stops short of the position (past the last record) finds
    // no record; the next request starts again from the first record.
    bool nalezen;
    // Moves relative to the known position where possible: from 3, index 4 is one next(), index 7
    // is moveBy(4) and index 1 is moveBy(-2). Index 0 or an unknown position starts from the first
    // record.
    if (index == 0 || lastPosition_ < 0) {
        d.first();
        nalezen = !d.eof() && d.moveBy(index) == index;
    } else if (index == lastPosition_ + 1) {
        d.next();
        nalezen = !d.eof();
    } else {
        nalezen = d.moveBy(index - lastPosition_) == index - lastPosition_;
    }
    if (!nalezen) {
        lastPosition_ = -1;
        return nullptr;
    }
    lastPosition_ = index;
    return ElementAktualnihoZaznamu();
}

TElement* TDatabaseClass::FindByName(std::string_view value) {
    if (!OtevriZdroj()) return nullptr;
    db::Dataset& d = *data_;
    int count = static_cast<int>(d.recordCount());
    if (count <= 0) return nullptr;
    // Only the first key field is compared. Its index is looked up once, before the loop.
    int field = d.field(NtyUsek(AdressField, 1)).index();
    std::string wanted = text::upper(value);
    // From the current record on, and on from the first record after the
    // last, so that every record is examined once.
    if (d.eof()) {
        d.first();
        lastPosition_ = 0;
    }
    // With 5 records and the cursor on 3, the order is 3, 4, 0, 1, 2. An unknown position stays -1
    // until the wrap to the first record makes it known again.
    for (int n = 0; n < count; ++n) {
        if (text::upper(d.field(field).asString()) == wanted) return ElementAktualnihoZaznamu();
        d.next();
        if (lastPosition_ >= 0) ++lastPosition_;
        if (d.eof()) {
            d.first();
            lastPosition_ = 0;
        }
    }
    return nullptr;
}

// Matches by key values, not by pointer, and ignores case. The scan starts at the first record so
// that i is the true record number; on success the cursor stays there and lastPosition_ agrees
// with it.
int TDatabaseClass::IndexOf(const TElement* element) {
    auto* record = dynamic_cast<const TVirtualElement*>(element);
    if (!record || PocetKlicovychPoli() == 0 || !OtevriZdroj()) return -1;
    db::Dataset& d = *data_;
    int count = static_cast<int>(d.recordCount());
    d.first();
    for (int i = 0; i < count && !d.eof(); ++i, d.next()) {
        if (ShodaKlicu(record->ElementAdress, false)) {
            lastPosition_ = i;
            return i;
        }
    }
    lastPosition_ = -1;
    return -1;
}

std::string TDatabaseClass::HodnotaPole(std::string_view fieldName, std::string_view address) {
    if (!OtevriZdroj()) return {};
    db::Dataset& d = *data_;
    if (DataSourceType == TDSType::dstTable) {
        std::vector<std::string> order = table_->orderFields();
        // The key is sought on the index when the index is made of the key
        // fields; otherwise the records are scanned.
        bool indexIsKey = !order.empty() && static_cast<int>(order.size()) == PocetKlicovychPoli();
        std::string fields = AdressField + ";";
        // The order of the fields matters too: an index on ODD, DIL serves the key "ODD;DIL" but
        // not "DIL;ODD".
        for (std::size_t k = 0; indexIsKey && k < order.size(); ++k)
            indexIsKey = db::sameName(order[k], NtyUsek(fields, static_cast<int>(k) + 1));
        if (indexIsKey) {
            std::vector<db::Value> key;
            for (std::size_t k = 0; k < order.size(); ++k)
                key.emplace_back(NtyUsek(address, static_cast<int>(k) + 1));
            // findKey puts the cursor on a record whose number is not known. A loop that
            // alternates GetItem with reading fields through the element therefore restarts from
            // the first record at each GetItem.
            lastPosition_ = -1;
            if (table_->findKey(key)) return d.field(fieldName).asString();
            return {};
        }
    }
    int count = static_cast<int>(d.recordCount());
    if (count <= 0) return {};
    lastPosition_ = -1;
    if (d.eof()) d.first();
    // The scan begins at the current record and wraps at the end, so reading several fields of one
    // record in a row matches at once after the first. Unlike in IndexOf, case counts here.
    for (int n = 0; n < count; ++n) {
        if (ShodaKlicu(address, true)) return d.field(fieldName).asString();
        d.next();
        if (d.eof()) d.first();
    }
    return {};
}

// --- TVirtualElement -----------------------------------------------------------------------

FP_DEFINE_CLASS(TVirtualElement,
    fw::field<&Self::ElementAdress>("ElementAdress"),
    fw::ro<&Self::PropertyCount>("PropertyCount").notStored())

TVirtualElement::TVirtualElement(std::string name, std::string address, TDatabaseClass* owner)
    : TOwnerElement(std::move(name)), ElementAdress(std::move(address)), class_(owner) {}

// class_ is a weak reference, so an element that outlives its database class reports size 0
// instead of reaching into a destroyed object.
int TVirtualElement::GetSize() {
    TDatabaseClass* c = class_.get();
    return c ? c->RecordSize() : 0;
}

int TVirtualElement::PropertyCount() {
    TDatabaseClass* c = class_.get();
    return c ? c->PropertyCount() : 0;
}

bool TVirtualElement::HasProperty(std::string_view name) {
    TDatabaseClass* c = class_.get();
    return (c && c->MaPole(name)) || TOwnerElement::HasProperty(name);
}

// A record field hides a published property of the same name. The value is not kept in the
// element, and each read may move the cursor of the database class.
std::string TVirtualElement::GetPropertyValue(std::string_view name) {
    TDatabaseClass* c = class_.get();
    if (c && c->MaPole(name)) return c->HodnotaPole(name, ElementAdress);
    return TOwnerElement::GetPropertyValue(name);
}

// --- TDatabaseMel_DrevClass ----------------------------------------------------------------

FP_DEFINE_CLASS(TDatabaseMel_DrevClass,
    fw::ro<&Self::DR_ZKR>("DR_ZKR").notStored(),
    fw::ro<&Self::LT_SLT>("LT_SLT").notStored())

std::string TDatabaseMel_DrevClass::DR_ZKR() {
    // Works on the record under the cursor, so the caller must position it first, for example with
    // GetItem. BK, LP, a blank field and DB give "BK&LP&DB".
    if (!OtevriZdroj()) return {};
    db::Dataset& d = *Data();
    std::string result = d.field("Mel_DR1").asString();
    for (int k = 2; k <= 10; ++k) {
        std::string species = d.field("Mel_DR" + std::to_string(k)).asString();
        if (!text::trim(species).empty()) result += "&" + species;
    }
    return result;
}

std::string TDatabaseMel_DrevClass::LT_SLT() {
    if (!OtevriZdroj()) return {};
    std::string lt = text::trim(Data()->field("LT").asString());
    // Without its closing character (the list ends with ";").
    std::u32string chars = text::toUtf32(lt);
    // Removing the character in UTF-32 takes off a whole code point, where the last byte of the
    // UTF-8 text could be just a part of one. The trim before it ensures that the last character
    // is not a space.
    if (!chars.empty()) chars.pop_back();
    lt = text::trim(text::fromUtf32(chars));
    std::string result;
    bool blank = false;
    for (char c : lt) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        // The separator is written only when the next type begins, so a run of spaces gives a
        // single one: "3S1  4K2;" becomes "3S1&4K2".
        if (blank) result += '&';
        blank = false;
        result += c;
    }
    return result;
}

void registerCiselniky() {
    RegisterElementClass(TDatabaseClass::staticClass());
    RegisterElementClass(TVirtualElement::staticClass());
    RegisterElementClass(TDatabaseMel_DrevClass::staticClass());
    RegisterElementClass(tciselnik::staticClass());
}

}  // namespace forest
