#pragma once
// The environment of the forest programs: INI values, the write test of a
// folder, the computer's name, error sounds and messages, and progress lines.
#include <string>
#include <string_view>

namespace forest {

// The computer's network name (the holder name of the shared-write lock).
std::string JmenoPocitace();

// One string value of an INI file (a Windows or native path; a bare name is a
// file in the Windows directory).  Errors of the file rise to the caller.
void ZapisDoIni(std::string_view soubor, std::string_view sekce, std::string_view klic,
                std::string_view hodnota);
std::string CtiZIni(std::string_view soubor, std::string_view sekce, std::string_view klic,
                    std::string_view vychozi);

// The name of the file the write test writes and deletes.
inline constexpr std::string_view SouborTestuZapisu = "testZapi.pok";
// The write test of a folder: writes an entry into the INI file folder +
// "testZapi.pok" (the folder ends with its separator) and deletes the file.
// True when both succeeded; false on any failure, and the file is then not
// left behind either.
bool LzeZapisovat(std::string_view slozka);

// 32 system beeps in a row.
void ZvukChyby();
// ZvukChyby, then the text in an error message box.
void ChybovaZprava(std::string_view text);

// A control that shows one line of text: an edit box or a label of a window.
// The window layer implements it (forest/base/ui/QtDialogy.h).
class TextovePole {
public:
    virtual ~TextovePole() = default;
    // Sets the text and repaints the control at once when it is showing.
    virtual void zobrazText(std::string_view text) = 0;
};

// Shows the progress text in the control (nothing without one), then lets
// pending window events and framework messages run.
void ZobrazPrubeh(std::string_view text, TextovePole* pole);

}  // namespace forest
