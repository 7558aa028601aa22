#pragma once
namespace quellan {
// Registers the map element and the forest map's node classes (under the
// plain names "TLHC", "TOddeleni" ...), the hierarchy tools and the main
// tool with its options; installs the map engine's classes first.
void registerQuellan();
}  // namespace quellan
