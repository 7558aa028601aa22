#pragma once
// The stopwatch: the time since a start mark, shown as "h:mm:ss,zzz" and, when
// a display control is set, in that control.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "forest/base/LesniProstredi.h"

namespace forest {

// The reading of a stopwatch: hours + ":" + minutes + ":" + seconds + "," +
// milliseconds, the last three zero-padded to 2, 2 and 3 digits ("0:03:07,045").
std::string TextCasomiru(std::chrono::milliseconds uplynulo);

class Casomira {
public:
    using Hodiny = std::function<std::chrono::system_clock::time_point()>;

    // The clock defaults to the system clock.
    explicit Casomira(Hodiny hodiny = {});

    // Stores the current time as the start.
    void StartCasomiru();
    // Reads the time since the start, keeps it, shows it in the display
    // control when one is set, and answers its text.
    std::string ZobrazCasomir();

    void nastavZobrazeni(TextovePole* pole) { zobrazeni_ = pole; }
    TextovePole* zobrazeni() const { return zobrazeni_; }

    std::chrono::system_clock::time_point start() const { return start_; }
    // The last reading: its text, when it was taken and its parts.
    const std::string& text() const { return text_; }
    std::chrono::system_clock::time_point casCteni() const { return cteni_; }
    std::uint16_t hodin() const { return hodin_; }
    std::uint16_t minut() const { return minut_; }
    std::uint16_t sekund() const { return sekund_; }
    std::uint16_t milisekund() const { return milisekund_; }

private:
    Hodiny hodiny_;
    std::chrono::system_clock::time_point start_;
    std::chrono::system_clock::time_point cteni_;
    std::string text_;
    std::uint16_t hodin_ = 0, minut_ = 0, sekund_ = 0, milisekund_ = 0;
    TextovePole* zobrazeni_ = nullptr;
};

// The programs' stopwatch.
Casomira& HlavniCasomira();
// StartCasomiru and ZobrazCasomir of the programs' stopwatch.
void StartCasomiru();
std::string ZobrazCasomir();

}  // namespace forest
