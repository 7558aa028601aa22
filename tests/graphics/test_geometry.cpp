// Geometry elements: rectangles, the rectangle entity with its reference
// point, texts, their storage in model files and groups that grow.
#include <memory>

#include "fixture.h"
#include "framework/E_type.h"
#include "framework/T_grp.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "graphics/Geometry.h"

namespace {

using Geometry = GraphicsTest;

// Writes the corners straight through Rectangle(), in the order minimum X, minimum Y, maximum X,
// maximum Y. With reference fractions of 0 the reference point is then the minimum corner, which
// the expected numbers below build on.
void setBox(TRectEntity& e, double minX, double minY, double maxX, double maxY) {
    e.Rectangle()->SetBox({minX, minY, maxX, maxY});
}

TEST_F(Geometry, NewEntityIsEmptyAndPlacingItByXAndYMakesAPoint) {
    TRectEntity e;
    EXPECT_FALSE(e.IsValid());
    EXPECT_EQ(e.GetPropertyValue("IsValid"), "False");
    // An empty rectangle holds inverted limits, the minimum at 1e30 and the maximum at -1e30, so
    // taking the minimum and maximum with a first point puts both limits on that point.
    EXPECT_EQ(e.GetMinX(), 1e30);
    EXPECT_EQ(e.GetMaxX(), -1e30);
    ASSERT_TRUE(e.SetPropertyValue("X", "5"));
    ASSERT_TRUE(e.SetPropertyValue("Y", "7"));
    // With no extent to shift, each coordinate sets both of its limits: X gives 5..5 and Y gives
    // 7..7. A rectangle of zero width still counts as valid.
    EXPECT_EQ(e.Box(), (TWorldBox{5, 7, 5, 7}));
    EXPECT_EQ(e.GetWidth(), 0);
    EXPECT_TRUE(e.IsValid());
    // Once valid, X moves the whole element.
    setBox(e, 0, 0, 10, 4);
    // The width of 10 is kept, so 0..10 becomes 100..110, and the Y range is untouched.
    e.SetX(100);
    EXPECT_EQ(e.Box(), (TWorldBox{100, 0, 110, 4}));
}

TEST_F(Geometry, ReferencePointFractionsMoveTheRectangleAroundThePoint) {
    TRectEntity e;
    setBox(e, 0, 0, 10, 10);
    // The point stays at X 0 and the box moves under it: the new minimum is 0 - 0.5 * 10 = -5.
    ASSERT_TRUE(e.SetPropertyValue("RelRefX", "0.5"));
    EXPECT_EQ(e.Box(), (TWorldBox{-5, 0, 5, 10}));
    EXPECT_EQ(e.GetX(), 0);
    // Width keeps the point where it was and recomputes the fraction.
    ASSERT_TRUE(e.SetPropertyValue("Width", "20"));
    // The minimum stays at -5 and the maximum moves to 15. The point at 0 is now 5 of 20 from the
    // left, hence the fraction 0.25.
    EXPECT_EQ(e.Box(), (TWorldBox{-5, 0, 15, 10}));
    EXPECT_EQ(e.GetRelRefX(), 0.25);
    EXPECT_EQ(e.GetX(), 0);
    // AbsRef changes the fraction only; DeltaRef sets it from an offset.
    e.SetAbsRefX(10);
    // (10 - (-5)) / 20 = 0.75. The box stays, so here it is the reference point that moves, to X
    // 10.
    EXPECT_EQ(e.GetRelRefX(), 0.75);
    EXPECT_EQ(e.GetMinX(), -5);
    // An offset of 5 in a height of 10 gives the fraction 0.5. Unlike SetAbsRefX this keeps the
    // point at Y 0 and moves the box to -5..5.
    e.SetDeltaRefY(5);
    EXPECT_EQ(e.GetRelRefY(), 0.5);
    EXPECT_EQ(e.Box(), (TWorldBox{-5, -5, 15, 5}));
    // Zero extent: fraction 0, nothing divided by zero.
    TRectEntity point;
    point.SetX(3);
    point.SetY(4);
    // Both setters would divide by the extent, which is 0 for an entity that is a single point.
    point.SetDeltaRefX(2);
    point.SetAbsRefY(9);
    EXPECT_EQ(point.GetRelRefX(), 0);
    EXPECT_EQ(point.GetRelRefY(), 0);
}

TEST_F(Geometry, AlignmentWordsAndReferencePositions) {
    TRectEntity e;
    setBox(e, 0, 0, 10, 10);
    // The word is matched without regard to case and read back in capitals. It sets the fraction
    // to 1, which puts the right edge on the reference point at X 0.
    ASSERT_TRUE(e.SetPropertyValue("HorizAllign", "right"));
    EXPECT_EQ(e.GetRelRefX(), 1);
    EXPECT_EQ(e.GetPropertyValue("HorizAllign"), "RIGHT");
    EXPECT_EQ(e.Box(), (TWorldBox{-10, 0, 0, 10}));
    // MIDDLE is no horizontal word here, so the fraction keeps the value 1 from the step before.
    e.SetPropertyValue("HorizAllign", "MIDDLE");
    EXPECT_EQ(e.GetRelRefX(), 1);
    e.SetPropertyValue("VertAllign", "Top");
    EXPECT_EQ(e.GetPropertyValue("VertAllign"), "TOP");
    // (-7 - (-10)) / 10 = 0.3, a fraction that no alignment word stands for, so the property reads
    // OTHER.
    e.SetAbsRefX(-7);
    EXPECT_EQ(e.GetPropertyValue("HorizAllign"), "OTHER");

    // Positions 1 to 9 run up the Y fractions first and then step in X: 1 is (0, 0), 2 is (0,
    // 0.5), 5 is (0.5, 0.5), 6 is (0.5, 1) and 9 is (1, 1). The cases share one entity, so their
    // order matters: 0, 10 and -1 are out of range and expect the result of the case before them.
    // The bit of value 128 is ignored, so 137 acts as 9 and 133 as 5.
    struct Case {
        int written;
        double fx, fy;  // expected fractions
        int read;
    } cases[] = {{9, 1, 1, 9}, {0, 1, 1, 9}, {10, 1, 1, 9}, {1, 0, 0, 1}, {137, 1, 1, 9},
                 {6, 0.5, 1, 6}, {2, 0, 0.5, 2}, {-1, 0, 0.5, 2}, {128 + 5, 0.5, 0.5, 5}};
    TRectEntity r;
    setBox(r, 0, 0, 10, 10);
    r.SetRefPosition(9);
    for (const Case& c : cases) {
        ASSERT_TRUE(r.SetPropertyValue("RefPosition", std::to_string(c.written))) << c.written;
        EXPECT_EQ(r.GetRelRefX(), c.fx) << c.written;
        EXPECT_EQ(r.GetRelRefY(), c.fy) << c.written;
        EXPECT_EQ(r.GetRefPosition(), c.read) << c.written;
    }
    // The reference point never moved.
    EXPECT_EQ(r.GetX(), 0);
    EXPECT_EQ(r.GetY(), 0);
    // 0.3 belongs to none of the nine positions, and the position then reads 0.
    r.SetRelRef(0.3, 0.5);
    EXPECT_EQ(r.GetRefPosition(), 0);
}

TEST_F(Geometry, RectanglesGrowFromMembersAndResetEmpty) {
    TRectEntity e;
    // The invalid entity becomes a member although it adds no extent. It is filled in later to
    // show that the owner's rectangle can be recomputed from the members.
    auto* invalid = new TRectEntity;
    e.AddAndExtend(invalid);
    EXPECT_FALSE(e.IsValid());
    e.AddAndExtend(new T2DCoordinate(2, 3));
    e.AddAndExtend(new T3DCoordinate(-1, 8, 100));
    // The points (2, 3) and (-1, 8) span the box; the Z of 100 plays no part.
    EXPECT_EQ(e.Box(), (TWorldBox{-1, 3, 2, 8}));
    setBox(*invalid, 0, 0, 20, 1);
    e.UpdateRectFromMembers();
    // The member's new box 0, 0, 20, 1 joined with the span -1, 3, 2, 8 gives -1, 0, 20, 8.
    EXPECT_EQ(e.Box(), (TWorldBox{-1, 0, 20, 8}));
    // The move puts the box at 99, 100, 120, 108. ResetRect must start from empty, because merely
    // extending the moved box would leave its maximum at 120, 108.
    e.Rectangle()->Move(100, 100);
    e.ResetRect();
    EXPECT_EQ(e.Box(), (TWorldBox{-1, 0, 20, 8}));
    // Writing false empties the rectangle and leaves it so; writing true builds it again from the
    // members.
    e.SetPropertyBool("UpdateNoReset", false);
    EXPECT_FALSE(e.IsValid());
    e.SetPropertyBool("UpdateNoReset", true);
    EXPECT_EQ(e.Box(), (TWorldBox{-1, 0, 20, 8}));
    e.ExtendBy(nullptr);
    TElement plain;
    e.ExtendBy(&plain);  // ignored; never a member
    // The three are the entity that began invalid and the two coordinates; neither ExtendBy call
    // added one.
    EXPECT_EQ(e.GetCount(), 3);
    // The box is 21 wide and 8 high, and its centre is (-1 + 20) / 2 = 9.5. DeltaX then shifts the
    // minimum from -1 to 0.
    EXPECT_EQ(e.LargerSide(), 21);
    EXPECT_EQ(e.CenterX(), 9.5);
    e.SetPropertyValue("DeltaX", "1");
    EXPECT_EQ(e.GetMinX(), 0);

    // A text keeps its rectangle whatever its members.
    TText t;
    setBox(t, 0, 0, 5, 2);
    t.AddAndExtend(new T2DCoordinate(50, 50));
    // Adding a member does extend a text; it is the recomputation below that leaves it alone, even
    // with the point at (50, 50) still among the members.
    EXPECT_EQ(t.Box(), (TWorldBox{0, 0, 50, 50}));
    setBox(t, 0, 0, 5, 2);
    t.UpdateRectFromMembers();
    EXPECT_EQ(t.Box(), (TWorldBox{0, 0, 5, 2}));
}

TEST_F(Geometry, BoxTestsIncludeBordersAndIntersectionsNeedArea) {
    TRectEntity e;
    setBox(e, 0, 0, 10, 10);
    EXPECT_TRUE(e.ContainsPoint(10, 0));
    EXPECT_FALSE(e.ContainsPoint(10.001, 0));
    EXPECT_TRUE(e.IsInsideRect({0, 0, 10, 10}));
    EXPECT_FALSE(e.IsInsideRect({0, 0, 9, 10}));
    EXPECT_TRUE(e.ContainsRect({2, 2, 10, 10}));
    // The boxes share only the corner (10, 10), which is enough for IntersectsRect.
    // IntersectionWith returns the empty default box when the common part has no area.
    EXPECT_TRUE(e.IntersectsRect({10, 10, 20, 20}));
    EXPECT_EQ(e.IntersectionWith({10, 0, 20, 10}), TWorldBox{});  // touching edge
    EXPECT_EQ(e.IntersectionWith({5, 10, 20, 20}), TWorldBox{});
    EXPECT_EQ(e.IntersectionWith({5, -5, 20, 5}), (TWorldBox{5, 0, 10, 5}));

    TRectangle r(0, 0, 4, 2);
    EXPECT_TRUE(r.Intersects(TRectangle(4, 2, 5, 5)));
    // The margin is 10 on every side.
    EXPECT_EQ(r.BoxWithMargin(), (TWorldBox{-10, -10, 14, 12}));
    // The axes are put in order separately: X 5..1 becomes 1..5 and Y 5..2 becomes 2..5.
    TRectangle flipped(5, 5, 1, 2);
    flipped.Normalize();
    EXPECT_EQ(flipped.Box(), (TWorldBox{1, 2, 5, 5}));
    // A limit of 1e30 is the mark of an empty side, so it makes the rectangle invalid even when
    // the other limits are ordinary.
    EXPECT_FALSE(TRectangle(0, 0, 1e30, 1).IsValid());
    // Extending by an empty rectangle must change nothing.
    r.ExtendByRect(TRectangle());
    EXPECT_EQ(r.Box(), (TWorldBox{0, 0, 4, 2}));
}

TEST_F(Geometry, EnvelopesAndCopiesCarryTheirValues) {
    T3DCoordinate c(1, 2, 3);
    c.CS = 1;
    // The copy comes back as a TCoordinate pointer but keeps its real class, its Z and its CS. The
    // caller owns it.
    std::unique_ptr<TCoordinate> copy(c.CreateCopy());
    EXPECT_EQ(copy->ClassName(), "T3DCoordinate");
    EXPECT_EQ(copy->GetZ(), 3);
    EXPECT_EQ(copy->CS, 1);
    std::unique_ptr<TElement> env(c.CreateEnvelope());
    auto* ce = dynamic_cast<TCoordinate*>(env.get());
    ASSERT_TRUE(ce);
    EXPECT_EQ(ce->GetBox(), (TWorldBox{1, 2, 1, 2}));
    // The envelope takes over the position but not CS, which was 1 in the source.
    EXPECT_EQ(ce->CS, 0);

    TText t("nadpis");
    setBox(t, 0, 0, 30, 4);
    t.Text = "Oddělení 5";
    t.FontName = "Arial";
    t.Orientation = 45;
    t.Color = platform::gfx::clRed;
    std::unique_ptr<TElement> te(t.CreateEnvelope());
    auto* tt = dynamic_cast<TText*>(te.get());
    ASSERT_TRUE(tt);
    EXPECT_EQ(tt->GetName(), "Obálka: nadpis");
    EXPECT_EQ(tt->Text, "Oddělení 5");
    EXPECT_EQ(tt->Box(), t.Box());
    EXPECT_EQ(tt->Color, platform::gfx::clRed);

    TDrawRectangle d;
    d.PenStyle = platform::gfx::psDash;
    d.BrushStyle = platform::gfx::bsCross;
    // Red sits in the lowest byte of a colour number, so $0000FF is red and not blue.
    ASSERT_TRUE(d.SetPropertyValue("PenColor", "$0000FF"));
    EXPECT_EQ(d.PenColor, platform::gfx::clRed);
    EXPECT_EQ(d.GetPropertyValue("PenStyle"), "psDash");
    ASSERT_TRUE(d.SetPropertyValue("BrushStyle", "bsDiagCross"));
    std::unique_ptr<TElement> de(d.CreateEnvelope());
    EXPECT_EQ(dynamic_cast<TDrawRectangle*>(de.get())->BrushStyle, platform::gfx::bsDiagCross);

    TSelectedElement mark;
    EXPECT_EQ(mark.GetPropertyValue("SelectName"), "");
    // The text is declared before the mark and so outlives it.
    mark.SetSelected(&t);
    EXPECT_EQ(mark.SelectName(), "nadpis");
}

TEST_F(Geometry, ColourAndStyleTextForms) {
    using namespace platform::gfx;
    EXPECT_EQ(ColorToString(clRed), "clRed");
    // A colour without a name is written as $ and eight hexadecimal digits, padded with zeros.
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(StringToColor("clnavy"), clNavy);
    EXPECT_EQ(StringToColor("$FF"), clRed);
    EXPECT_EQ(StringToColor("0x00FF00"), clLime);
    // Read as an unsigned 32-bit number this is 0x80000018, a system colour rather than an RGB
    // value.
    EXPECT_EQ(StringToColor("-2147483624"), clInfoBk);
    EXPECT_EQ(StringToColor("rudá"), std::nullopt);
    // Nine digits do not fit in 32 bits; the text is refused, not cut short. No value means
    // failure, which keeps it apart from a valid 0 such as the empty style set below.
    EXPECT_EQ(StringToColor("$123456789"), std::nullopt);
    EXPECT_EQ(StringToPenStyle("psdashdotdot"), psDashDotDot);
    EXPECT_EQ(BrushStyleToString(bsBDiagonal), "bsBDiagonal");
    EXPECT_EQ(FontStylesToString(StyleBit(fsBold) | StyleBit(fsUnderline)), "[fsBold,fsUnderline]");
    EXPECT_EQ(StringToFontStyles("[fsItalic, fsStrikeOut]"), StyleBit(fsItalic) | StyleBit(fsStrikeOut));
    EXPECT_EQ(StringToFontStyles("[]"), 0);
    // One unknown name makes the whole set fail.
    EXPECT_EQ(StringToFontStyles("[fsHeavy]"), std::nullopt);
}

// --- The current model-file form -------------------------------------------------------------

std::unique_ptr<TElement> roundTrip(TElement& root) {
    // The tree goes out to bytes and comes back as new objects that the caller owns, so results
    // are compared by value and never by pointer.
    fw::ModelWriter writer;
    const std::string bytes = writer.Write(&root);
    fw::ModelReader reader;
    return std::unique_ptr<TElement>(reader.Read(bytes));
}

TEST_F(Geometry, RectEntitiesWithMembersReadBackAsStored) {
    TRectEntity root("list");
    root.Index = 7;
    auto* inner = new TDrawRectangle("r");
    setBox(*inner, 1, 2, 11, 12);
    // The box moves to -4, -8, 6, 2 around the point (1, 2). This has to come before AddAndExtend,
    // so that the root grows by the final position.
    inner->SetRelRef(0.5, 1);
    inner->PenWidth = 0.5;
    inner->BrushColor = platform::gfx::clYellow;
    inner->BrushStyle = platform::gfx::bsClear;
    root.AddAndExtend(inner);
    root.AddAndExtend(new T2DCoordinate(-4, 30));
    auto* c3 = new T3DCoordinate(5, 6, 7);
    c3->CS = 1;
    root.AddAndExtend(c3);

    std::unique_ptr<TElement> back = roundTrip(root);
    auto* r = dynamic_cast<TRectEntity*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Index, 7);
    EXPECT_EQ(r->Box(), root.Box());
    ASSERT_EQ(r->GetCount(), 3);
    // Members come back in the order they were added, so the rectangle is item 0 and the 3D
    // coordinate item 2.
    auto* d = dynamic_cast<TDrawRectangle*>(r->GetItem(0));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Box(), inner->Box());
    EXPECT_EQ(d->GetRelRefX(), 0.5);
    EXPECT_EQ(d->GetRelRefY(), 1);
    EXPECT_EQ(d->PenWidth, 0.5);
    EXPECT_EQ(d->BrushColor, platform::gfx::clYellow);
    EXPECT_EQ(d->BrushStyle, platform::gfx::bsClear);
    auto* p = dynamic_cast<T3DCoordinate*>(r->GetItem(2));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetZ(), 7);
    EXPECT_EQ(p->CS, 1);
}

TEST_F(Geometry, TextKeepsItsReferencePointThroughTheCurrentForm) {
    TText t("t");
    setBox(t, 100, 200, 140, 210);
    t.SetRelRef(0.5, 0.5);  // the rectangle moves to centre on (100, 200)
    t.Text = "Žďár";
    t.FontStyle.include(platform::gfx::fsBold);
    t.Charset = platform::gfx::EASTEUROPE_CHARSET;
    std::unique_ptr<TElement> back = roundTrip(t);
    auto* r = dynamic_cast<TText*>(back.get());
    ASSERT_TRUE(r);
    // Half of the width 40 and half of the height 10 lie on each side of the point: 100 - 20 = 80
    // and 200 - 5 = 195.
    EXPECT_EQ(r->Box(), (TWorldBox{80, 195, 120, 205}));
    EXPECT_EQ(r->GetX(), 100);
    EXPECT_EQ(r->GetY(), 200);
    EXPECT_EQ(r->GetHeight(), 10);
    EXPECT_EQ(r->Text, "Žďár");
    EXPECT_TRUE(r->FontStyle.contains(platform::gfx::fsBold));
    EXPECT_EQ(r->Charset, platform::gfx::EASTEUROPE_CHARSET);
}

// --- Groups grow with their members ---------------------------------------------------------

TEST_F(Geometry, GroupingIntoRectangleGroupsGrowsTheGroupsAndTheirOwners) {
    std::unique_ptr<TPropertyList> criterion(new TPropertyList);
    criterion->NextName("Index");
    TOwnerEntity source("source");
    // Adds a unit square with its lower corner at (x, y) to the source; its Index is the value the
    // grouping sorts by.
    auto add = [&](int index, double x, double y) {
        auto* e = new TDrawRectangle;
        e->Index = index;
        setBox(*e, x, y, x + 1, y + 1);
        source.AddElement(e);
    };
    add(1, 0, 0);
    add(1, 10, 5);
    add(2, -3, -4);

    TRectEntity out("out");
    auto* top = new TRectEntity("top");  // an owner above the output
    top->AddElement(&out);
    fw::Grouping g;
    g.Criterion = criterion.get();
    g.GroupClass = &TRectEntity::staticClass();
    TEntity* output = &out;
    // Each element goes to the group named after its Index, so the two with Index 1 end up
    // together.
    for (TElement* e : source.Members()) g.File(e, output);

    auto* one = dynamic_cast<TRectEntity*>(out.FindByName("1"));
    auto* two = dynamic_cast<TRectEntity*>(out.FindByName("2"));
    ASSERT_TRUE(one && two);
    // The squares at (0, 0) and (10, 5) reach to 11 and 6. The output then spans both groups, and
    // its owner grows along with it.
    EXPECT_EQ(one->Box(), (TWorldBox{0, 0, 11, 6}));
    EXPECT_EQ(two->Box(), (TWorldBox{-3, -4, -2, -3}));
    EXPECT_EQ(out.Box(), (TWorldBox{-3, -4, 11, 6}));
    EXPECT_EQ(top->Box(), out.Box());
    // The output lives on the stack, so it has to leave its owner before that owner is deleted.
    top->RemoveElement(&out);
    delete top;
}

}  // namespace
