/*
 * Measures the time from a stored start mark to a reading, both taken from a replaceable clock
 * function. A reading is split into parts, kept in the object, turned into text and passed to the
 * display control when one is set. The free functions at the end forward to one shared stopwatch.
 */
#include "forest/base/Casomira.h"

#include <cstdio>

namespace forest {

namespace {

struct Casti {
    long long hodin;
    int minut, sekund, milisekund;
};

Casti rozloz(std::chrono::milliseconds uplynulo) {
    long long ms = uplynulo.count();
    if (ms < 0) ms = 0;  // a clock set back reads as no time at all
    // Hours are not wrapped at a day: 90061001 ms splits into 25, 1, 1 and 1, shown as
    // "25:01:01,001".
    return {ms / 3600000, static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
            static_cast<int>(ms % 1000)};
}

}  // namespace

std::string TextCasomiru(std::chrono::milliseconds uplynulo) {
    const Casti c = rozloz(uplynulo);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02d:%02d,%03d", c.hodin, c.minut, c.sekund, c.milisekund);
    return buf;
}

Casomira::Casomira(Hodiny hodiny)
    : hodiny_(hodiny ? std::move(hodiny) : Hodiny([] { return std::chrono::system_clock::now(); })),
      start_(hodiny_()),
      cteni_(start_) {}

void Casomira::StartCasomiru() { start_ = hodiny_(); }

std::string Casomira::ZobrazCasomir() {
    cteni_ = hodiny_();
    const auto uplynulo = std::chrono::duration_cast<std::chrono::milliseconds>(cteni_ - start_);
    const Casti c = rozloz(uplynulo);
    hodin_ = static_cast<std::uint16_t>(c.hodin);
    minut_ = static_cast<std::uint16_t>(c.minut);
    sekund_ = static_cast<std::uint16_t>(c.sekund);
    milisekund_ = static_cast<std::uint16_t>(c.milisekund);
    text_ = TextCasomiru(uplynulo);
    if (zobrazeni_) zobrazeni_->zobrazText(text_);
    return text_;
}

Casomira& HlavniCasomira() {
    // Made at the first call, so until StartCasomiru is called the time runs from that first use.
    static Casomira casomira;
    return casomira;
}

void StartCasomiru() { HlavniCasomira().StartCasomiru(); }

std::string ZobrazCasomir() { return HlavniCasomira().ZobrazCasomir(); }

}  // namespace forest
