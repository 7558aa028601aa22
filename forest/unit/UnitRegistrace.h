#pragma once
// Start-up of the forest-unit library: registers its element classes with
// the class registry.
namespace forest {
// Programs call it once at start; further calls do nothing new.
void registerForestUnit();
}  // namespace forest
