#pragma once
// Start-up of the forest-unit library: registers its element classes with
// the class registry and the readers of the source kinds with the unit.
namespace forest {
// Programs call it once at start; further calls do nothing new.
void registerForestUnit();
}  // namespace forest
