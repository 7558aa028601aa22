/*
 * Prepares graphics tests and builds expected byte strings for them. Before a test the classes are
 * registered and a fresh scripted dialog backend is installed; afterwards the backend is removed,
 * so recorded dialogs do not carry over. The byte helpers put a tag before a value, except the raw
 * ones, which give bare little-endian bytes; a test joins their results with + into a stream.
 */
#pragma once
// Shared set-up of the graphics tests: the framework's and this library's
// classes registered, dialogs answered and recorded by the scripted backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Framework.h"
#include "framework/VamirStream.h"
#include "graphics/Graphics.h"
#include "platform/ui/scripted.h"

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        graphics::registerGraphics();
        ui = std::make_shared<platform::ui::ScriptedBackend>();
        platform::ui::installBackend(ui);
    }
    void TearDown() override { platform::ui::installBackend(nullptr); }
    std::vector<std::string> shown() const { return ui->texts(); }

    // Held here as well as by the platform, so shown() can still read the texts during the test.
    std::shared_ptr<platform::ui::ScriptedBackend> ui;
};

// Bytes of the model-file value encoding, put together by hand.
namespace gbytes {
using Bytes = std::string;
inline Bytes b(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}
// Keeps the low byte only: -1 becomes 02 FF.
inline Bytes i8(int v) { return b({2, v & 0xFF}); }
// The length is a single byte, so the text must not exceed 255 bytes.
inline Bytes s(std::string_view text) { return b({6, static_cast<int>(text.size())}) + Bytes(text); }
inline Bytes ext(double v) {
    const auto bytes = fw::vamir::toExtended(v);
    return b({5}) + Bytes(bytes.begin(), bytes.end());
}
// Shifting the bits out makes the order independent of the host: 1.0 gives six zero bytes, then F0
// 3F.
inline Bytes raw64(double v) {
    Bytes out(8, '\0');
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i) & 0xFF);
    return out;
}
// The cast to unsigned keeps sign bits out of the shift: -2 gives FE FF FF FF.
inline Bytes raw32(std::int32_t v) {
    Bytes out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i) & 0xFF);
    return out;
}
inline const Bytes kBegin = b({1});
inline const Bytes kEnd = b({0});
}  // namespace gbytes
