// The line tokenizer: the line, then every read operation in a sequence the
// input chooses.  Input: the line up to the first line feed; after it, one
// byte per operation (and a byte or two of argument where one is needed).

#include "framework/CtiRadek.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

void runTokenizer(std::string_view bytes) {
    const std::size_t lf = bytes.find('\n');
    TCtiRadekClass line(std::string(bytes.substr(0, lf)));
    const std::string_view ops = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
    std::size_t i = 0;
    auto next = [&]() -> unsigned { return i < ops.size() ? static_cast<unsigned char>(ops[i++]) : 0u; };
    while (i < ops.size()) {
        const bool wasEof = line.Eof();
        const int before = line.Position();
        switch (next() % 15) {
        case 0: line.StepBack(); break;
        case 1: line.StepForward(); break;
        case 2: line.ReadChar(); break;
        case 3: line.SkipBlanks(); break;
        case 4: line.ReadChars(static_cast<int>(next()) - 16); break;
        case 5: line.ReadUntil(static_cast<char>(next())); break;
        case 6: line.ReadUntilAny(std::string(1, static_cast<char>(next())) + static_cast<char>(next())); break;
        case 7: line.ReadInteger(); break;
        case 8: line.ReadLongint(); break;
        case 9: line.ReadReal(); break;
        case 10: line.ReadExtended(); break;
        case 11: line.ReadBoolean(); break;
        case 12: {
            const int high = static_cast<int>(next());
            line.SetPosition(static_cast<int>(static_cast<std::int16_t>((high << 8) | next())));
            break;
        }
        case 13: line.SetPosition(static_cast<int>(next() << 24 | next() << 16 | next() << 8 | next())); break;
        default: {
            // A number read once the end flag is set is 0 and moves nothing.
            if (!wasEof) break;
            if (line.ReadInteger() != 0 || line.ReadExtended() != 0 || line.Position() != before)
                fail("a read after the end of the line gave a value or moved");
            break;
        }
        }
    }
}

void seedsTokenizer(const std::filesystem::path& folder) {
    // Lines of the kinds the programs read, each with a run of operations.
    const std::string reads = std::string("\x07\x07\x0a\x09\x0b\x02\x03\x05,\x06;:\x01\x00\x0e", 15);
    const char* lines[] = {"x=12, y=-3", "5-3 +-4", "1.5e3 -0.25;.5", "??ano", "ab,cd;ef",
                           "   +7 008 99999999999", ""};
    int n = 0;
    for (const char* l : lines) writeSeed(folder, "line-" + std::to_string(++n), std::string(l) + "\n" + reads);
    writeSeed(folder, "past-the-end", std::string("12\n\x04\x15\x07\x0c\x7f\xff\x0a\x0e", 10));
    writeSeed(folder, "long-line", std::string(300, '7') + "\n" + std::string("\x0d\x00\x00\x00\xfd\x02\x02\x07", 8));
}

}  // namespace fuzz
