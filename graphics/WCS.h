#pragma once
// World coordinate systems: conversions between the coordinates of source
// data (above all the national S-JTSK grid of the GIS blocks) and the world
// coordinates of the map model.  The system knows one: S-JTSK, number 1,
// whose conversion negates every coordinate (its axes grow towards the south
// and the west, the world's towards the east and the north).
#include <cstdint>
#include <string>

#include "framework/Worlds.h"
#include "graphics/Geometry.h"

class TWCS : public TElement {
    FP_CLASS(TWCS, TElement)
public:
    virtual std::uint8_t Number() const { return number_; }
    virtual void SetNumber(std::uint8_t number) { number_ = number; }
    // Absent names read as empty.
    virtual std::string AxisName1() const { return axes_[0]; }
    virtual std::string AxisName2() const { return axes_[1]; }
    virtual std::string AxisName3() const { return axes_[2]; }
    virtual void SetAxisName1(const std::string& name) { axes_[0] = name; }
    virtual void SetAxisName2(const std::string& name) { axes_[1] = name; }
    virtual void SetAxisName3(const std::string& name) { axes_[2] = name; }
    // Three values in (the first file axis, the second, a height), three
    // values out (world X, world Y, height); and back.
    virtual void ToWorld(double a, double b, double c, double& x, double& y, double& z) const = 0;
    virtual void FromWorld(double x, double y, double z, double& a, double& b, double& c) const = 0;
    // Converts the coordinate's X, Y and Z in place; answers the same element.
    virtual TCoordinate* CoordToWorld(TCoordinate* coordinate) const = 0;
    virtual TCoordinate* CoordFromWorld(TCoordinate* coordinate) const = 0;

private:
    std::uint8_t number_ = 0;
    std::string axes_[3];
};

class TGeographic_WCS : public TWCS {
    FP_CLASS(TGeographic_WCS, TWCS)
public:
    virtual void GeographicForward(double a, double b, double c, double& x, double& y, double& z) const = 0;
    virtual void GeographicBackward(double a, double b, double c, double& x, double& y, double& z) const = 0;
};

// S-JTSK: number 1, axes "Y", "X", "Vyska" whatever is stored.
class TJTSK : public TGeographic_WCS {
    FP_CLASS(TJTSK, TGeographic_WCS)
public:
    std::uint8_t Number() const override { return 1; }
    std::string AxisName1() const override { return "Y"; }
    std::string AxisName2() const override { return "X"; }
    std::string AxisName3() const override { return "Vyska"; }
    void ToWorld(double a, double b, double c, double& x, double& y, double& z) const override;
    void FromWorld(double x, double y, double z, double& a, double& b, double& c) const override;
    TCoordinate* CoordToWorld(TCoordinate* coordinate) const override;
    TCoordinate* CoordFromWorld(TCoordinate* coordinate) const override;
    // No geographic transform exists for this system: the outputs are left untouched.
    void GeographicForward(double, double, double, double&, double&, double&) const override {}
    void GeographicBackward(double, double, double, double&, double&, double&) const override {}
};

// The coordinate systems a world knows (its members).
class TWCSLibrary : public TOwnerEntity {
    FP_CLASS(TWCSLibrary, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
    // The first member of that number; S-JTSK is made (and kept) when
    // number 1 is asked for and missing; any other number: null.
    TWCS* GetWCS(std::uint8_t number);
};

// The world of the map program: the class world with a coordinate-system
// library.
class TWCSWorld : public TWorld {
    FP_CLASS(TWCSWorld, TWorld)
public:
    // Created and added as a member on first use.
    TWCSLibrary* WCSLibrary();
    TWCS* GetWCS(std::uint8_t number) { return WCSLibrary()->GetWCS(number); }

private:
    fw::Weak<TWCSLibrary> library_;
};

namespace graphics {
// The system of that number as the global world knows it; a world that is no
// TWCSWorld (or none) answers from a library of this process, so that
// readers of GIS blocks work in every program.
TWCS* WorldWCS(std::uint8_t number);
}  // namespace graphics
