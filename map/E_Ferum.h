#pragma once
// GIS attribute holders of imported objects (number, kind, colour, symbol and
// the fields of the object's record) and the GIS registers that own the
// attribute tables.  A holder answers a name it does not publish from the
// object's row in the attribute table of its type and kind (FerumDbf.h) and
// writes such a name back there — the only write into an attribute table.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "map/E_Register.h"
#include "map/FerumDbf.h"

class TFerumProps : public TSpaceEntityProps {
    FP_CLASS(TFerumProps, TSpaceEntityProps)
public:
    using TSpaceEntityProps::TSpaceEntityProps;

    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::int16_t Barva = 0;
    std::int16_t Znacka = 0;
    bool Vyber = false;
    std::uint8_t Presnost = 0;
    std::int16_t Symbol = 0;

    // The letter of the entity's class (' ' without one).
    char PhysicalObjectType();
    virtual char ObjectType() { return PhysicalObjectType(); }
    // The attribute table of the object; empty without a block or a master.
    virtual std::string DBFName();
    // The object register's table; null when the register is no GIS register.
    virtual TFerumDBFTable* DBFTable();

    std::int32_t GetSpaceID() override { return Cislo; }
    bool HasExternalProperty(std::string_view name) override;
    bool HasExternalSource() override;
    std::string GetExternalValue(std::string_view name) override;
    void SetExternalValue(std::string_view name, std::string_view value) override;
    // A name that is a field of the attribute table is written to the
    // object's row at once (the table is writable for that write alone).
    bool SetPropertyValue(std::string_view name, std::string_view text) override;
};

class TFerumPointProps : public TFerumProps {
    FP_CLASS(TFerumPointProps, TFerumProps)
public:
    using TFerumProps::TFerumProps;
    char ObjectType() override { return 'B'; }
};

class TFerumLineProps : public TFerumProps {
    FP_CLASS(TFerumLineProps, TFerumProps)
public:
    using TFerumProps::TFerumProps;
    char ObjectType() override { return 'L'; }
    std::int32_t LeftArea = 0;
    std::int32_t RightArea = 0;
    // The neighbour-link bytes of the line record, as read.
    std::array<std::uint8_t, 20> Links{};
    TSpaceEntityProps* Clone() override;
};

class TFerumAreaProps : public TFerumProps {
    FP_CLASS(TFerumAreaProps, TFerumProps)
public:
    using TFerumProps::TFerumProps;
    char ObjectType() override { return 'P'; }
    std::int32_t LineNo = 0;
    std::int32_t PaterNo = 0;
    bool HasChildren = false;
    // Area1 of the entity in hectares; 0 when the entity is no area.
    double Hektars();
};

class TFerumTextProps : public TFerumProps {
    FP_CLASS(TFerumTextProps, TFerumProps)
public:
    using TFerumProps::TFerumProps;
    ~TFerumTextProps() override;
    char ObjectType() override { return 'T'; }

    std::uint8_t CodePage = 0;
    // Made on first read; owned.
    T2DCoordinate* GetStartPoint();
    void SetStartPoint(T2DCoordinate* point);
    std::uint8_t FerumFont = 0;
    double Height = 0, WidthCoef = 0, Direction = 0, Slope = 0, Distance = 0;
    std::uint8_t TextAtrib = 0;
    std::uint8_t TextMode = 0;
    // The text's bytes as the block stores them (not published).
    std::string RawText;
    TSpaceEntityProps* Clone() override;

private:
    T2DCoordinate* start_ = nullptr;
};

class TFerumObjectOwner : public TObjectOwner {
    FP_CLASS(TFerumObjectOwner, TObjectOwner)
public:
    using TObjectOwner::TObjectOwner;
    // Named after the first GIS object added: letter, number, ":" and kind.
    void AddElement(TElement* element) override;
};

class TFerumObjectRegister : public TObjectRegister {
    FP_CLASS(TFerumObjectRegister, TObjectRegister)
public:
    using TObjectRegister::TObjectRegister;
    ~TFerumObjectRegister() override;
    // Made on first use, read-only, freed with the register.
    TFerumDBFTable* DBF() override;
    TObjectOwner* NewOwner() override { return new TFerumObjectOwner(); }

private:
    std::unique_ptr<TFerumDBFTable> dbf_;
};

class TFerumBlockRegister : public TBlockRegister {
    FP_CLASS(TFerumBlockRegister, TBlockRegister)
public:
    using TBlockRegister::TBlockRegister;

protected:
    TObjectRegister* NewObjectRegister() override { return new TFerumObjectRegister(); }
};

namespace map {
void registerFerumProps();
}  // namespace map
