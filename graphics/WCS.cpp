/*
 * Converts between S-JTSK and world coordinates and finds coordinate systems by number. WorldWCS
 * asks the global world's library, or one kept for the process, and GetWCS there creates S-JTSK
 * when it is first needed.
 */
#include "graphics/WCS.h"

FP_DEFINE_CLASS(TWCS)
FP_DEFINE_CLASS(TGeographic_WCS)
FP_DEFINE_CLASS(TJTSK)
FP_DEFINE_CLASS(TWCSLibrary)
FP_DEFINE_CLASS(TWCSWorld)

void TJTSK::ToWorld(double a, double b, double c, double& x, double& y, double& z) const {
    // For example, 750000 and 1050000 become -750000 and -1050000.
    x = -a;
    y = -b;
    z = -c;
}

void TJTSK::FromWorld(double x, double y, double z, double& a, double& b, double& c) const {
    a = -x;
    b = -y;
    c = -z;
}

TCoordinate* TJTSK::CoordToWorld(TCoordinate* coordinate) const {
    if (coordinate) {
        coordinate->SetX(-coordinate->GetX());
        coordinate->SetY(-coordinate->GetY());
        coordinate->SetZ(-coordinate->GetZ());
    }
    return coordinate;
}

// Negating twice restores the value, so one routine serves both directions.
TCoordinate* TJTSK::CoordFromWorld(TCoordinate* coordinate) const { return CoordToWorld(coordinate); }

TWCS* TWCSLibrary::GetWCS(std::uint8_t number) {
    // A member already numbered 1 wins over making a new S-JTSK.
    for (TElement* m : Members())
        if (auto* wcs = dynamic_cast<TWCS*>(m); wcs && wcs->Number() == number) return wcs;
    if (number != 1) return nullptr;
    auto* jtsk = new TJTSK;
    AddElement(jtsk);
    return jtsk;
}

TWCSLibrary* TWCSWorld::WCSLibrary() {
    if (TWCSLibrary* library = library_.get()) return library;
    auto* library = new TWCSLibrary("WCSLibrary");
    AddElement(library);
    library_ = library;
    return library;
}

namespace graphics {

TWCS* WorldWCS(std::uint8_t number) {
    // The cast also gives null when there is no world.
    if (auto* world = dynamic_cast<TWCSWorld*>(World())) return world->GetWCS(number);
    // Reachable for the whole run; never freed.
    static TWCSLibrary* const library = new TWCSLibrary("WCSLibrary");
    return library->GetWCS(number);
}

}  // namespace graphics
