#pragma once
// Start-up registration of the interactive map tools.
namespace map {
// Registers the map library (registerMap) and the rendering classes, then the
// tool manager, the device tool, the pan tool, the pickers and the selectors
// that scripts and tool models name.  Further calls do nothing.
void registerMapTools();
}  // namespace map
