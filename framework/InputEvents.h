#pragma once
// Input events as framework messages: a mouse event or a key event of a
// window, with the shift state.  The map viewers post them to their tool
// manager; the property form posts a mouse event (code 66) with the grid
// column in X and the row in Y to its property editor.  They are posted,
// never sent, and publish no properties.
#include <cstdint>

#include "framework/VamirMessage.h"

// The shift state: bits of TShiftFlag.
enum class TShiftFlag : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = std::uint8_t;
inline constexpr TShiftState shiftBit(TShiftFlag flag) {
    return static_cast<TShiftState>(1u << static_cast<unsigned>(flag));
}

class TVamirShiftEvent : public TVamirMessage {
    FP_CLASS(TVamirShiftEvent, TVamirMessage)
public:
    TVamirShiftEvent() = default;
    TVamirShiftEvent(std::int32_t code, TElement* sender, TElement* receiver)
        : TVamirMessage(code, sender, receiver, nullptr) {}
    TShiftState Shift = 0;
};

class TVamirMouseEvent : public TVamirShiftEvent {
    FP_CLASS(TVamirMouseEvent, TVamirShiftEvent)
public:
    using TVamirShiftEvent::TVamirShiftEvent;
    std::uint8_t Button = 0;  // left 0, right 1, middle 2
    std::int32_t X = 0;
    std::int32_t Y = 0;
    // False when the event belongs to the click that activated the window.
    bool WindowActive = true;
};

class TVamirKeyEvent : public TVamirShiftEvent {
    FP_CLASS(TVamirKeyEvent, TVamirShiftEvent)
public:
    using TVamirShiftEvent::TVamirShiftEvent;
    std::uint16_t Key = 0;  // virtual key code
};
