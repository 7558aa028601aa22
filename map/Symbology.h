#pragma once
// Registers the symbology: fonts and text styles, point, line and area
// symbols, their renderers, drawing pages and views, and the default script.
namespace map {
void registerSymbology();
}  // namespace map
