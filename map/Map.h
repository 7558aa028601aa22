#pragma once
// Start-up of the map library.
namespace map {
// Registers every element class of the library with the class registry
// (and the framework's and the graphics library's before them).  Programs
// call it once at start; further calls do nothing.
void registerMap();
}  // namespace map
