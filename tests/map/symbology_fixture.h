#pragma once
// A drawing set-up for the symbology tests: a recording canvas where one
// pixel is one world metre, a temporary symbol directory that is also the
// text-font directory, and helpers that write fonts and symbol files there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fontwriter/fontwriter.h"
#include "map/E_bgi.h"
#include "map/Map.h"
#include "tests/graphics/devices_fixture.h"

namespace symtest {

namespace stdfs = std::filesystem;

class SymbologyTest : public devtest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        map::registerMap();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = stdfs::temp_directory_path() / ("fp_symbology_" + std::string(info->name()) + "_" +
                                              std::to_string(::getpid()));
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
        ferum::SetSymbolDirectory(dir.string());
        ferum::SetFontDirectory(dir);
    }
    void TearDown() override {
        ferum::SetSymbolDirectory("C:\\TBRIMEL");
        ferum::SetFontDirectory({});
        std::error_code ec;
        stdfs::remove_all(dir, ec);
        DrawingTest::TearDown();
    }
    // Writes the file into the temporary directory (text files as given: Windows-1250 bytes).
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void writeFont(const std::string& name, const fontwriter::Font& font) const {
        writeFile(name, fontwriter::Write(font));
    }
    // Lines recorded on the canvas as (x1, y1, x2, y2) in pixels.
    static std::vector<std::array<int, 4>> lines(const devtest::gfx::RecordingCanvas& canvas) {
        std::vector<std::array<int, 4>> out;
        for (const auto* c : canvas.callsOf(devtest::Op::Line))
            out.push_back({c->points[0].X, c->points[0].Y, c->points[1].X, c->points[1].Y});
        return out;
    }

    stdfs::path dir;
};

// Two characters: 'A' a vertical line of the capital height 10 ending with a
// move to (4, 0); 'B' a horizontal line 5 long.
inline fontwriter::Font TwoLetters() {
    fontwriter::Font font;
    font.first = 'A';
    font.count = 2;
    font.capital = 10;
    fontwriter::Glyph a;
    a.width = 4;
    fontwriter::AddPolyline(a, {{0, 0}, {0, 10}});
    a.strokes.push_back({4, 0, false});
    fontwriter::Glyph b;
    b.width = 5;
    fontwriter::AddPolyline(b, {{0, 0}, {5, 0}});
    font.glyphs['A'] = a;
    font.glyphs['B'] = b;
    return font;
}

}  // namespace symtest
