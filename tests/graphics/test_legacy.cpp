// The older model-file form ("TPF0"): the per-class payloads byte by byte,
// read back and written again identically, and every truncation refused.
#include <functional>
#include <memory>

#include "fixture.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "graphics/E_sptree.h"
#include "graphics/Projection.h"

namespace {

using namespace gbytes;
using Legacy = GraphicsTest;

// These four bytes open each expected stream. The truncation test starts its cuts at 4, so they
// stay whole there.
const Bytes kMagic = "TPF0";

// The order is MinX, MinY, MaxX, MaxY, as the box {0, 0, 4, 2} below shows. Rectangles go through
// ext, while a projection's centre and scale go through raw64, so the two encodings can't be
// swapped.
Bytes rect4(double a, double b, double c, double d) { return ext(a) + ext(b) + ext(c) + ext(d); }

struct Golden {
    const char* what;
    // Builds a fresh element on each call and leaves it to the caller, who wraps it in a
    // unique_ptr.
    std::function<TElement*()> make;
    Bytes bytes;
};

// The order of the entries matters: ReadValuesLandWhereTheyBelong picks 0, 4, 5 and 7 by index, so
// a new entry belongs at the end. In a stream, the class name is followed by the element's number,
// counted from 0 in the order of writing, and elements refer to each other by that number.
std::vector<Golden> goldens() {
    std::vector<Golden> g;
    // The second i8 is CS, set to 1 so that it can't be mistaken for the element number 0 before
    // it.
    g.push_back({"T2DCoordinate",
                 [] {
                     auto* c = new T2DCoordinate(650000.5, -1.25);
                     c->CS = 1;
                     return c;
                 },
                 kMagic + kBegin + s("T2DCoordinate") + i8(0) + i8(1) + raw64(650000.5) + raw64(-1.25) + kEnd});
    // The first two values are raw64, but the third is written by ext.
    g.push_back({"T3DCoordinate", [] { return new T3DCoordinate(1, 2, 3); },
                 kMagic + kBegin + s("T3DCoordinate") + i8(0) + i8(0) + raw64(1) + raw64(2) + ext(3) + kEnd});
    g.push_back({"TRectangle", [] { return new TRectangle(1, 2, 3.5, 4); },
                 kMagic + kBegin + s("TRectangle") + i8(0) + rect4(1, 2, 3.5, 4) + kEnd});
    g.push_back({"T_Page",
                 [] {
                     auto* p = new T_Page("strana");
                     p->SetColor(0xFFFFFF);
                     // The two resolutions differ so that a swap would show in the bytes.
                     p->SetResolution(3779.5, 2000);
                     p->Page = {0, 0, 800, 600};
                     p->DrawRect = {10, -20, 790, 590};
                     return p;
                 },
                 kMagic + kBegin + s("T_Page") + i8(0) + s("strana") + raw32(0) + raw32(0xFFFFFF) + raw64(3779.5) +
                     raw64(2000) + raw32(0) + raw32(0) + raw32(800) + raw32(600) + raw32(10) + raw32(-20) +
                     raw32(790) + raw32(590) + kEnd});
    // Without a page: -1 after the 64 raw bytes; the stored values stay.
    g.push_back({"TPageProjection without page",
                 [] {
                     auto* p = new TPageProjection("proj");
                     // With no page there is no resolution to divide the scale by, so the four
                     // derived values after the virtual scale are written as 0.
                     p->Setup({1000, 2000}, nullptr, 5000);
                     p->SetVirtualScale(2500);
                     return p;
                 },
                 kMagic + kBegin + s("TPageProjection") + i8(0) + s("proj") + raw64(1000) + raw64(2000) +
                     raw64(5000) + raw64(2500) + raw64(0) + raw64(0) + raw64(0) + raw64(0) + i8(-1) + kEnd});
    // With the page written before it (both members of one entity).
    g.push_back({"TPageProjection with page",
                 [] {
                     // The page is added first, so it gets number 0 and has been read when the
                     // projection refers to it with i8(0). Members come before their owner: the
                     // device is number 2 and lists 0 and 1 between kBegin and kEnd.
                     auto* device = new TOwnerEntity("device");
                     auto* page = new T_Page;
                     page->Page = {0, 0, 100, 50};
                     page->SetResolution(1, 2);
                     auto* p = new TPageProjection;
                     device->AddElement(page);
                     device->AddElement(p);
                     // Setup comes after the page has its size and resolution, because it derives
                     // values from them. Scale 4 over resolutions 1 and 2 gives pixel sizes 4 and
                     // 2, and the left edge lies at 10 - 50 * 4 = -190.
                     p->Setup({10, 20}, page, 4);
                     return device;
                 },
                 kMagic + kBegin + s("T_Page") + i8(0) + s("") + raw32(0) + raw32(0) + raw64(1) + raw64(2) +
                     raw32(0) + raw32(0) + raw32(100) + raw32(50) + raw32(0) + raw32(0) + raw32(0) + raw32(0) +
                     s("TPageProjection") + i8(1) + s("") + raw64(10) + raw64(20) + raw64(4) + raw64(0) + raw64(4) +
                     raw64(2) + raw64(4) + raw64(10 - 50 * 4) + i8(0) + s("TOwnerEntity") + i8(2) + kBegin + i8(0) +
                     i8(1) + kEnd + s("device") + kEnd});
    g.push_back({"TSpaceTree",
                 [] {
                     auto* tree = new TSpaceTree("root");
                     auto* leaf = new TRectEntity("leaf");
                     leaf->Rectangle()->SetBox({0, 0, 4, 2});
                     // One Insert yields four records: the leaf hangs in a TSpaces, that in a
                     // TSpaceMatrix, and that in the tree. The box is set just on the leaf, yet
                     // its three holders are expected with the same one.
                     tree->Insert(leaf);
                     return tree;
                 },
                 kMagic + kBegin +                                                                    //
                     s("TRectEntity") + i8(0) + kBegin + kEnd + s("leaf") + rect4(0, 0, 4, 2) +       //
                     s("TSpaces") + i8(1) + kBegin + i8(0) + kEnd + s("") + rect4(0, 0, 4, 2) +      //
                     s("TSpaceMatrix") + i8(2) + kBegin + i8(1) + kEnd + s("") + rect4(0, 0, 4, 2) + //
                     s("TSpaceTree") + i8(3) + kBegin + i8(2) + kEnd + s("root") + rect4(0, 0, 4, 2) + i8(2) +
                     kEnd});
    g.push_back({"TText",
                 [] {
                     auto* t = new TText("t");
                     t->Rectangle()->SetBox({0, 0, 20, 3});
                     // Accented letters take one byte each in the stream, 0xED for í and 0xFA for
                     // ú, instead of their UTF-8 pairs.
                     t->Text = "Lesní úsek";
                     t->Orientation = 90;
                     return t;
                 },
                 kMagic + kBegin + s("TText") + i8(0) + kBegin + kEnd + s("t") + rect4(0, 0, 20, 3) +
                     s("Lesn\xed \xfasek") + ext(90) + ext(3) + kEnd});
    return g;
}

TEST_F(Legacy, PayloadsAreWrittenReadAndWrittenAgainByteForByte) {
    for (const Golden& g : goldens()) {
        std::unique_ptr<TElement> made(g.make());
        // The same writer serves two writes per entry, so its numbering has to start again from 0
        // with each call.
        fw::ModelWriter writer;
        EXPECT_EQ(writer.WriteLegacy(made.get()), g.bytes) << g.what;
        fw::ModelReader reader;
        std::unique_ptr<TElement> back(reader.Read(g.bytes));
        ASSERT_TRUE(back) << g.what;
        EXPECT_EQ(writer.WriteLegacy(back.get()), g.bytes) << g.what;
    }
}

TEST_F(Legacy, ReadValuesLandWhereTheyBelong) {
    const std::vector<Golden> g = goldens();
    // One reader takes several streams in turn. The page number 0 in the device's stream must
    // resolve within that stream, not to an element read earlier.
    fw::ModelReader reader;
    std::unique_ptr<TElement> c(reader.Read(g[0].bytes));
    auto* c2 = dynamic_cast<T2DCoordinate*>(c.get());
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->Point(), (TWorldPoint{650000.5, -1.25}));
    EXPECT_EQ(c2->CS, 1);

    std::unique_ptr<TElement> solo(reader.Read(g[4].bytes));
    auto* p = dynamic_cast<TPageProjection*>(solo.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Page(), nullptr);
    EXPECT_EQ(p->GetCenterX(), 1000);
    EXPECT_EQ(p->GetScale(), 5000);

    std::unique_ptr<TElement> device(reader.Read(g[5].bytes));
    auto* d = dynamic_cast<TEntity*>(device.get());
    ASSERT_TRUE(d && d->GetCount() == 2);
    auto* bound = dynamic_cast<TPageProjection*>(d->GetItem(1));
    ASSERT_TRUE(bound);
    // Compares pointers: the projection has to refer to the very page the device holds, not to a
    // copy.
    EXPECT_EQ(bound->Page(), d->GetItem(0));
    EXPECT_EQ(bound->Y0(), 20 + 25 * 2);  // recomputed when the page was bound
    // (10 + 190) / 4 = 50, the middle of the 100 pixels.
    EXPECT_EQ(bound->WorldToPixelX(10), 50);

    std::unique_ptr<TElement> text(reader.Read(g[7].bytes));
    auto* t = dynamic_cast<TText*>(text.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text, "Lesní úsek");
    EXPECT_EQ(t->GetHeight(), 3);
}

TEST_F(Legacy, UnknownPageNumbersLeaveNoPage) {
    // The 64 zero bytes fill the place of a projection's eight raw64 values. Its number is 1
    // because the coordinate precedes it.
    const Bytes proj = s("TPageProjection") + i8(1) + s("") + Bytes(64, '\0');
    for (const Bytes& id : {i8(7), i8(0), i8(1)}) {
        // Element 0 is a coordinate, not a page; 1 is the projection itself; 7 does not exist.
        const Bytes file = kMagic + kBegin + s("T2DCoordinate") + i8(0) + i8(0) + Bytes(16, '\0') + proj + id + kEnd;
        fw::ModelReader reader;
        std::unique_ptr<TElement> back(reader.Read(file));
        auto* p = dynamic_cast<TPageProjection*>(back.get());
        // A page number that can't be used is no error: the projection itself still has to come
        // back.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Page(), nullptr);
        // The coordinate belongs to nothing: the reader freed it.
    }
}

TEST_F(Legacy, EveryTruncationFailsCleanly) {
    for (const Golden& g : goldens())
        for (std::size_t n = 4; n < g.bytes.size(); ++n) {
            // A new reader per cut keeps a failed read from affecting the next one.
            fw::ModelReader reader;
            try {
                std::unique_ptr<TElement> back(reader.Read(g.bytes.substr(0, n)));
                // ADD_FAILURE doesn't leave the loop, so one run lists each cut that was read. An
                // exception other than EBadStream isn't caught here and fails the test.
                ADD_FAILURE() << g.what << " cut at " << n << " read without an error";
            } catch (const EBadStream&) {
            }
        }
    // The exception is the whole report: a cut stream must not put up a message as well.
    EXPECT_TRUE(shown().empty());
}

}  // namespace
