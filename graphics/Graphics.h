#pragma once
// Start-up of the graphics library.
class TEntity;
class TElement;

namespace graphics {
// Registers every element class of the library with the class registry and
// makes groups that are rectangle entities grow with the elements filed into
// them (fw::SetGroupExtender).  Programs call it once at start; further calls
// do nothing.
void registerGraphics();
// The group extender: a rectangle-entity group grows by the element, then
// each rectangle-entity owner upwards by its grown member, each once.
void ExtendGroup(TEntity& group, TElement& element);
}  // namespace graphics
