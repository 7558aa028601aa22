#pragma once
// Start-up of the plan-tree library: installs into the forest base library
// the mensuration tables it asks for (the species' growth class and volume
// without bark for the growth-table look-up, the regeneration-felling
// percentage for the recommended treatment of a management set).
namespace forest {
// Programs call it once at start; further calls do nothing new.
void registerForestModel();
}  // namespace forest
