// The RTF reader of the text window: any bytes either give text or are
// refused with RtfError; text read back from the writer's output is the same.
#include "graphics/RtfText.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

namespace {
// Text the writer keeps whole: no control characters but line ends and tabs.
bool writable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 && c != '\n' && c != '\t') return false;
    return true;
}
}  // namespace

void runRtf(std::string_view bytes) {
    std::string text;
    try {
        text = graphics::rtf::Read(bytes);
    } catch (const graphics::rtf::RtfError&) {
        return;  // refused, as promised
    }
    if (!writable(text)) return;
    const std::string again = graphics::rtf::Read(graphics::rtf::Write(text));
    if (again != text) fail("written text not read back: \"" + text + "\" became \"" + again + "\"");
}

void seedsRtf(const std::filesystem::path& folder) {
    writeSeed(folder, "rtf-1", graphics::rtf::Write("Výpis porostů\n  1a  12,5 ha\n\ttab {a} \\ b\n😀", {"Arial", 12}));
    writeSeed(folder, "rtf-2", graphics::rtf::Write(""));
    writeSeed(folder, "rtf-3",
              "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
              "{\\*\\generator x;}\\f0\\fs20 \\'8a\\'e1rka\\par \\uc2\\u268 XX\\'e8 {\\b tu\\u-4064 ?\\u-8702 ?}\\line konec}");
}

}  // namespace fuzz
