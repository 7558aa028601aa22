#pragma once
// Start-up of the element framework.
namespace fw {
// Registers every element class of the framework with the class registry.
// Programs call it once at start; further calls do nothing.
void registerFramework();
}  // namespace fw
