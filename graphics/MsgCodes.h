#pragma once
// The framework message codes the drawing and map code sends and handles.
// One number means one thing throughout the system; the codes the framework
// itself defines (framework/VamirMessage.h) keep their numbers here.
#include <cstdint>

#include "framework/VamirMessage.h"

namespace graphics::msg {
inline constexpr std::int32_t ToolClosed = fw::msg::ToolClosed;      // 1: a tool closed (to its owners)
inline constexpr std::int32_t Close = fw::msg::Close;                // 2: close request (viewer window)
inline constexpr std::int32_t WorkFinished = fw::msg::WorkFinished;  // 3: a renderer or a manager finished
inline constexpr std::int32_t SwitchTool = 4;                        // data: the tool to activate
inline constexpr std::int32_t ErrorText = fw::msg::ErrorText;        // 8: error text (text message)
inline constexpr std::int32_t StopDrawing = 9;
inline constexpr std::int32_t PrintDone = 17;
inline constexpr std::int32_t MenuOpen = 23;
inline constexpr std::int32_t MenuSaveAs = 24;
inline constexpr std::int32_t ShowData = fw::msg::ShowData;  // 30: data: the element
inline constexpr std::int32_t Redraw = 31;                   // data: an element alone, or nil for all
inline constexpr std::int32_t RedrawArea = 32;               // data: the element whose area to redraw
inline constexpr std::int32_t RedrawRequest = 33;            // data and kill flag as for Redraw
inline constexpr std::int32_t ExploreData = fw::msg::ExploreData;      // 36
inline constexpr std::int32_t ExploreOwners = fw::msg::ExploreOwners;  // 37
inline constexpr std::int32_t Print = 40;
inline constexpr std::int32_t StatusText = 44;  // text message; nobody acts on it
inline constexpr std::int32_t AskScale = 45;
inline constexpr std::int32_t ShowAll = 46;
inline constexpr std::int32_t SurfaceResized = 47;
inline constexpr std::int32_t ImageChanged = 49;
inline constexpr std::int32_t ToggleQuickView = 50;
inline constexpr std::int32_t SpatialEntity = 57;
inline constexpr std::int32_t Key = 58;  // TVamirKeyEvent
inline constexpr std::int32_t MouseDown = 59;  // TVamirMouseEvent
inline constexpr std::int32_t MouseUp = 60;
inline constexpr std::int32_t MouseMove = 61;
inline constexpr std::int32_t DragStart = 62;
inline constexpr std::int32_t DragOver = 63;
inline constexpr std::int32_t DragDrop = 64;
inline constexpr std::int32_t DragEnd = 65;
inline constexpr std::int32_t GridCellChosen = fw::msg::GridDoubleClick;  // 66: X column, Y row
inline constexpr std::int32_t ActivateViewer = 160;
inline constexpr std::int32_t ElementSelected = 164;  // data: the element, to no receiver
inline constexpr std::int32_t ActivateStandGroupSelector = 167;
inline constexpr std::int32_t PrintDialogFirst = 175;  // print dialog commands 175 .. 179
inline constexpr std::int32_t PrintDialogLast = 179;
}  // namespace graphics::msg
