/*
 * Holds the attributes of imported map objects and reaches into a DBF attribute table for names
 * the holders do not publish. The block name, the object's type letter and the master's kind
 * together select the table, and the object register supplies the table object. Holders of one
 * register share that object, so what a read returns depends on the table and row the last call
 * left open. Text holders also own a start point. registerFerumProps registers the classes as
 * element classes.
 */
#include "map/E_Ferum.h"

#include "framework/E_Class.h"

// --- TFerumProps ----------------------------------------------------------------------

FP_DEFINE_CLASS(TFerumProps,
    fw::field<&Self::Cislo>("Cislo"),
    fw::field<&Self::Druh>("Druh"),
    fw::field<&Self::Barva>("Barva"),
    fw::field<&Self::Znacka>("Znacka"),
    fw::field<&Self::Vyber>("Vyber"),
    fw::field<&Self::Presnost>("Presnost"),
    fw::field<&Self::Symbol>("Symbol"),
    fw::field<&Self::IsDone>("IsDone"),
    fw::ro<[](TFerumProps& o) { return o.PhysicalObjectType(); }>("PhysicalObjectType").notStored(),
    fw::ro<[](TFerumProps& o) { return o.ObjectType(); }>("ObjectType").notStored(),
    fw::ro<[](TFerumProps& o) { return o.DBFName(); }>("DBFName").notStored())

char TFerumProps::PhysicalObjectType() {
    // Works on a holder not yet attached to an entity: the blank letter stands in for the missing
    // class.
    TSpaceEntity* entity = GetSpaceEntity();
    return entity ? TypeLetterOf(entity) : ' ';
}

// The kind is taken from the master's Druh, not from this holder's own, so changing Druh here does
// not move the object to another table.
std::string TFerumProps::DBFName() {
    auto* master = dynamic_cast<TFerumProps*>(MasterProps());
    if (!master) return {};
    const std::string block = BlockName();
    if (block.empty()) return {};
    return ferum::AttributeTableName(block, ObjectType(), master->Druh);
}

TFerumDBFTable* TFerumProps::DBFTable() {
    auto* reg = dynamic_cast<TFerumObjectRegister*>(ObjectRegister());
    return reg ? reg->DBF() : nullptr;
}

// Opens the object's table as a side effect, because the field list can be asked of an open table
// only. Without a GIS register the answer is false.
bool TFerumProps::HasExternalProperty(std::string_view name) {
    TFerumDBFTable* table = DBFTable();
    return table && table->OpenTable(DBFName()) && table->HasField(name);
}

bool TFerumProps::HasExternalSource() {
    TFerumDBFTable* table = DBFTable();
    return table && table->OpenForNumber(DBFName(), OrigNo());
}

// FieldValue gets neither a table name nor an object number, so HasExternalSource must have opened
// this object's row just before; a call for another object in between changes the answer.
std::string TFerumProps::GetExternalValue(std::string_view name) {
    TFerumDBFTable* table = DBFTable();
    return table ? table->FieldValue(name) : std::string();
}

// The result of the write is dropped, and an exception from it reaches the caller.
// SetPropertyValue is the variant that reports both as false.
void TFerumProps::SetExternalValue(std::string_view name, std::string_view value) {
    if (TFerumDBFTable* table = DBFTable()) table->WriteField(DBFName(), Cislo, name, value);
}

bool TFerumProps::SetPropertyValue(std::string_view name, std::string_view text) {
    // Published names win over table fields of the same name, so they never reach the attribute
    // table.
    if (classInfo().findProp(name))
        return TSpaceEntityProps::SetPropertyValue(name, text);
    // A failing table must not break the caller's property setting, so standard exceptions count
    // as "not set".
    try {
        if (!ObjectRegister() || !HasExternalProperty(name)) return false;
        TFerumDBFTable* table = DBFTable();
        return table && table->WriteField(DBFName(), Cislo, name, text);
    } catch (const std::exception&) {
        return false;
    }
}

// --- the four kinds -------------------------------------------------------------------

FP_DEFINE_CLASS(TFerumPointProps)

FP_DEFINE_CLASS(TFerumLineProps,
    fw::field<&Self::LeftArea>("LeftArea"),
    fw::field<&Self::RightArea>("RightArea"))

TSpaceEntityProps* TFerumLineProps::Clone() {
    // Links is not a published property, so it is copied here by hand. The cast relies on the
    // inherited Clone making an object of this same class.
    auto* clone = static_cast<TFerumLineProps*>(TFerumProps::Clone());
    if (clone) clone->Links = Links;
    return clone;
}

FP_DEFINE_CLASS(TFerumAreaProps,
    fw::field<&Self::LineNo>("LineNo"),
    fw::field<&Self::PaterNo>("PaterNo"),
    fw::field<&Self::HasChildren>("HasChildren"),
    fw::ro<[](TFerumAreaProps& o) { return o.Hektars(); }>("Hektars").notStored())

double TFerumAreaProps::Hektars() {
    // Area1 is divided by 10000 square metres per hectare: 25000 gives 2.5.
    auto* area = dynamic_cast<TAreaElement*>(GetSpaceEntity());
    return area ? area->Area1() / 10000 : 0;
}

FP_DEFINE_CLASS(TFerumTextProps,
    fw::field<&Self::CodePage>("CodePage"),
    fw::prop<[](TFerumTextProps& o) { return o.GetStartPoint(); },
             [](TFerumTextProps& o, T2DCoordinate* p) { o.SetStartPoint(p); }>("StartPoint"),
    fw::field<&Self::FerumFont>("FerumFont"),
    fw::field<&Self::Height>("Height"),
    fw::field<&Self::WidthCoef>("WidthCoef"),
    fw::field<&Self::Direction>("Direction"),
    fw::field<&Self::Slope>("Slope"),
    fw::field<&Self::Distance>("Distance"),
    fw::field<&Self::TextAtrib>("TextAtrib"),
    fw::field<&Self::TextMode>("TextMode"))

TFerumTextProps::~TFerumTextProps() {
    T2DCoordinate* start = start_;
    start_ = nullptr;
    delete start;
}

// Reading the property is enough to allocate the point, so code that must not create one tests
// start_ itself, as Clone does.
T2DCoordinate* TFerumTextProps::GetStartPoint() {
    if (!start_) start_ = new T2DCoordinate();
    return start_;
}

// Takes ownership of the point. Setting the pointer already held must do nothing, or the point
// would be deleted while still in use; null drops the point until the next read makes a fresh one.
void TFerumTextProps::SetStartPoint(T2DCoordinate* point) {
    if (point == start_) return;
    T2DCoordinate* old = start_;
    start_ = point;
    delete old;
}

TSpaceEntityProps* TFerumTextProps::Clone() {
    auto* clone = static_cast<TFerumTextProps*>(TFerumProps::Clone());
    if (!clone) return nullptr;
    // The clone needs a point of its own, since both destructors delete theirs. CS is set
    // separately because the constructor takes just the two coordinates.
    if (start_) {
        auto* copy = new T2DCoordinate(start_->GetX(), start_->GetY());
        copy->CS = start_->CS;
        clone->SetStartPoint(copy);
    }
    clone->RawText = RawText;
    return clone;
}

// --- GIS registers --------------------------------------------------------------------

FP_DEFINE_CLASS(TFerumObjectOwner)

void TFerumObjectOwner::AddElement(TElement* element) {
    // Elements without GIS attributes leave the name empty, so a later GIS object can still supply
    // it. A line with Cislo 152 and Druh 7 gives "L152:7".
    TObjectOwner::AddElement(element);
    if (!OwnName().empty()) return;
    auto* entity = dynamic_cast<TSpaceEntity*>(element);
    auto* props = entity ? dynamic_cast<TFerumProps*>(entity->GetProperties()) : nullptr;
    if (props)
        SetName(std::string(1, props->ObjectType()) + std::to_string(props->Cislo) + ":" +
                std::to_string(props->Druh));
}

FP_DEFINE_CLASS(TFerumObjectRegister)

TFerumObjectRegister::~TFerumObjectRegister() = default;

// One table object serves the whole register. The pointer stays owned by the register and must not
// be deleted or kept beyond it.
TFerumDBFTable* TFerumObjectRegister::DBF() {
    if (!dbf_) dbf_ = std::make_unique<TFerumDBFTable>();
    return dbf_.get();
}

FP_DEFINE_CLASS(TFerumBlockRegister)

namespace map {
void registerFerumProps() {
    for (const fw::ClassInfo* cls :
         {&TFerumProps::staticClass(), &TFerumPointProps::staticClass(), &TFerumTextProps::staticClass(),
          &TFerumAreaProps::staticClass(), &TFerumLineProps::staticClass(),
          &TFerumObjectOwner::staticClass(), &TFerumObjectRegister::staticClass(),
          &TFerumBlockRegister::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
