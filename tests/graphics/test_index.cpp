// World coordinate systems and the spatial index of rectangle entities.
#include <cmath>
#include <memory>

#include "fixture.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "graphics/E_sptree.h"
#include "graphics/WCS.h"

namespace {

using Wcs = GraphicsTest;
using SpaceTree = GraphicsTest;

TEST_F(Wcs, LibraryMakesSJtskOnceAndNothingElse) {
    TWCSLibrary library;
    // The first request makes the system and later ones return the same object. Other numbers give
    // null and add nothing to the library.
    TWCS* first = library.GetWCS(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(library.GetWCS(1), first);
    EXPECT_EQ(library.GetCount(), 1);
    EXPECT_EQ(library.GetWCS(0), nullptr);
    EXPECT_EQ(library.GetWCS(2), nullptr);
    EXPECT_EQ(library.GetCount(), 1);

    // The system keeps its fixed number and axis names; both setters are accepted without effect.
    first->SetNumber(7);
    first->SetAxisName1("E");
    EXPECT_EQ(first->Number(), 1);
    EXPECT_EQ(first->AxisName1(), "Y");
    EXPECT_EQ(first->AxisName2(), "X");
    EXPECT_EQ(first->AxisName3(), "Vyska");
}

TEST_F(Wcs, SJtskNegatesExactlyBothWays) {
    TJTSK jtsk;
    double x, y, z;
    jtsk.ToWorld(650000.5, 1100000.25, 0, x, y, z);
    EXPECT_EQ(x, -650000.5);
    EXPECT_EQ(y, -1100000.25);
    // Negating 0 gives -0.0, which compares equal to 0, so only the sign bit shows that Z was
    // negated as well.
    EXPECT_TRUE(z == 0 && std::signbit(z));
    // Negation changes just the sign bit and never rounds, so exact equality is right here even
    // for 1e-300.
    for (double v : {0.1, 1e-300, 123456789.123456789, -7.0}) {
        double a, b, c;
        jtsk.ToWorld(v, v * 3, v / 7, x, y, z);
        jtsk.FromWorld(x, y, z, a, b, c);
        EXPECT_EQ(a, v);
        EXPECT_EQ(b, v * 3);
        EXPECT_EQ(c, v / 7);
    }
    T3DCoordinate p(1, -2, 3);
    // The coordinate is changed in place and the same pointer comes back, so the caller has no
    // second object to free.
    EXPECT_EQ(jtsk.CoordToWorld(&p), &p);
    EXPECT_EQ(p.GetX(), -1);
    EXPECT_EQ(p.GetY(), 2);
    EXPECT_EQ(p.GetZ(), -3);
    jtsk.CoordFromWorld(&p);
    EXPECT_EQ(p.GetX(), 1);
    // The geographic transforms leave their outputs alone.
    x = 5;
    // X was set to 5 beforehand so that a write to the output would show.
    jtsk.GeographicForward(1, 2, 3, x, y, z);
    EXPECT_EQ(x, 5);
}

TEST_F(Wcs, TheGlobalWorldAnswersItsOwnSystemsElseTheProcessOnes) {
    // No world is set yet, so this is the system shared by the whole process.
    TWCS* shared = graphics::WorldWCS(1);
    ASSERT_TRUE(shared);
    EXPECT_EQ(graphics::WorldWCS(1), shared);
    EXPECT_EQ(graphics::WorldWCS(3), nullptr);
    {
        TWCSWorld world;
        SetWorld(&world);
        // While a world is set, the lookup goes to its own library first, and that library makes a
        // separate object for the same number.
        TWCS* own = graphics::WorldWCS(1);
        EXPECT_NE(own, shared);
        EXPECT_EQ(own, world.GetWCS(1));
        EXPECT_EQ(world.WCSLibrary()->GetCount(), 1);
        EXPECT_GE(world.IndexOf(world.WCSLibrary()), 0);
        // The global pointer must be cleared before the world goes out of scope, or later lookups
        // would reach a destroyed object.
        SetWorld(nullptr);
    }
    EXPECT_EQ(graphics::WorldWCS(1), shared);
}

// --- The spatial index -----------------------------------------------------------------------

TRectEntity* sheet(const std::string& name, double minX, double minY, double maxX, double maxY) {
    // Returns a new entity with its box already set, since Insert chooses the column and the place
    // in it from the box. The caller hands it on to a tree.
    auto* e = new TRectEntity(name);
    e->Rectangle()->SetBox({minX, minY, maxX, maxY});
    return e;
}

TEST_F(SpaceTree, FindsTheChildAtAPointWithStrictBorders) {
    TSpaceTree tree("root");
    // A 3 x 2 grid of 10 m sheets.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 2; ++row)
            tree.Insert(sheet("s" + std::to_string(col) + std::to_string(row), col * 10, row * 10, col * 10 + 10,
                              row * 10 + 10));
    EXPECT_EQ(tree.Box(), (TWorldBox{0, 0, 30, 20}));
    // Sheets with the same X range share a column, so the grid gives three columns with two sheets
    // each.
    EXPECT_EQ(tree.ColumnCount(), 3);
    EXPECT_EQ(tree.Column(1)->GetCount(), 2);
    EXPECT_EQ(tree.Column(9), nullptr);
    // The points (10, 5) and (5, 10) lie on a border between two sheets and belong to neither. A
    // null name stands for no result and is compared as "nil".
    struct Case {
        double x, y;
        const char* found;
    } cases[] = {{5, 5, "s00"},  {15, 15, "s11"}, {29, 1, "s20"}, {10, 5, nullptr}, {5, 10, nullptr},
                 {0, 5, nullptr}, {31, 5, nullptr}, {15, -1, nullptr}};
    for (const Case& c : cases) {
        TRectEntity* f = tree.FindAt(c.x, c.y);
        EXPECT_EQ(f ? f->GetName() : std::string("nil"), c.found ? c.found : "nil") << c.x << "," << c.y;
    }
    // The owner chain runs child -> column -> matrix -> tree.
    TRectEntity* s = tree.FindAt(5, 5);
    // Two owners, the column and the matrix, stand between a child and its tree.
    EXPECT_TRUE(s->GetOwner(0)->Is(TSpaces::staticClass()));
    EXPECT_EQ(s->GetOwner(0)->GetOwner(0), tree.GetMatrix());
    EXPECT_EQ(tree.GetMatrix()->GetOwner(0), &tree);
    // FindAtDepth accepts the tree's own border at the start.
    EXPECT_EQ(TSpaceTree::FindAtDepth(&tree, 0, 30, 20), &tree);
    // One level down the strict borders apply again, so the corner that the tree itself accepted
    // finds no sheet.
    EXPECT_EQ(TSpaceTree::FindAtDepth(&tree, 1, 30, 20), nullptr);
    EXPECT_EQ(TSpaceTree::FindAtDepth(&tree, 1, 31, 5), nullptr);
    EXPECT_EQ(TSpaceTree::FindAtDepth(&tree, 1, 25, 15)->GetName(), "s21");
    EXPECT_EQ(TSpaceTree::FindAtDepth(&tree, 2, 25, 15), nullptr);  // the sheet is no tree
}

TEST_F(SpaceTree, ColumnsGrowAndOverlapAndOrderAloneProvesNothing) {
    TSpaceTree tree;
    tree.Insert(sheet("wide", 0, 0, 100, 10));      // column 0..100
    // Its centre is (-50 + 60) / 2 = 5, inside 0..100, so no new column is made although it sticks
    // out on the left.
    tree.Insert(sheet("late", -50, 20, 60, 30));    // centre 5: joins it, the column grows to -50
    tree.Insert(sheet("far", 200, 0, 210, 10));
    tree.Insert(sheet("left", -300, 0, -290, 10));  // a new first column
    tree.Insert(sheet("same", 10, 20, 20, 30));     // equal minimum Y as "late": after it
    EXPECT_EQ(tree.ColumnCount(), 3);
    EXPECT_EQ(tree.Column(0)->GetCount(), 1);
    TSpaces* grown = tree.Column(1);
    // The column spans all its children: X from -50 of "late" to 100 of "wide", Y from 0 to 30.
    // Its children are kept in order of minimum Y.
    EXPECT_EQ(grown->Box(), (TWorldBox{-50, 0, 100, 30}));
    ASSERT_EQ(grown->GetCount(), 3);
    EXPECT_EQ(grown->GetItem(1)->GetName(), "late");
    EXPECT_EQ(grown->GetItem(2)->GetName(), "same");
    EXPECT_EQ(tree.FindAt(-40, 25)->GetName(), "late");
    // Both "late" and "same" contain this point; the search stops at the earlier one.
    EXPECT_EQ(tree.FindAt(15, 25)->GetName(), "late");  // the first child containing the point
    EXPECT_EQ(tree.FindAt(205, 5)->GetName(), "far");
    EXPECT_EQ(tree.FindAt(-295, 5)->GetName(), "left");
    // "wide" ends at Y 10 and "late" starts at Y 20, so nothing covers 15.
    EXPECT_EQ(tree.FindAt(-40, 15), nullptr);  // in the column, in no child's Y range
    // Only the column's X range is tested, then the children's Y ranges.
    EXPECT_EQ(tree.FindAt(-40, 5)->GetName(), "wide");
    // A child removed from its column is not found any more.
    TRectEntity* far = tree.FindAt(205, 5);
    // The child is removed through its direct owner, the column, and not through the tree.
    far->GetOwner(0)->FreeElement(far);
    EXPECT_EQ(tree.FindAt(205, 5), nullptr);
    // A child put in another's place is found in its place.
    TSpaces* first = tree.Column(0);
    // Takes charge of the entity whose slot is overwritten below, so that it is freed at the end
    // of the test.
    std::unique_ptr<TElement> replaced(first->GetItem(0));
    TRectEntity* put = sheet("put", -300, 0, -290, 10);
    first->PutItem(0, put);
    EXPECT_EQ(tree.FindAt(-295, 5), put);
}

TEST_F(SpaceTree, PackFreesEmptySubTreesAndEmptyColumns) {
    TSpaceTree tree;
    EXPECT_TRUE(tree.IsIndexEmpty());
    EXPECT_EQ(tree.GetCount(), 0);  // asking made no matrix
    // Packing a tree that has no matrix yet must be harmless.
    tree.Pack();
    // Makes a sub-tree that has a box, and so can be inserted, but no children, which is what Pack
    // looks for.
    auto sub = [](const char* name, double x) {
        auto* t = new TSpaceTree(name);
        t->Rectangle()->SetBox({x, 0, x + 10, 10});
        return t;
    };
    tree.Insert(sub("a", 0));
    tree.Insert(sub("b", 20));
    TSpaceTree* full = sub("c", 40);
    // The leaf keeps this sub-tree from being empty, so it must survive the packing of its parent.
    full->Insert(sheet("leaf", 41, 1, 49, 9));
    tree.Insert(full);
    EXPECT_FALSE(tree.IsIndexEmpty());
    EXPECT_EQ(TSpaceTree::FindAtDepth(&tree, 2, 45, 5)->GetName(), "leaf");
    tree.Pack();
    // "a" and "b" were alone in their columns, and those columns go with them; only the column of
    // "c" remains.
    EXPECT_EQ(tree.ColumnCount(), 1);
    EXPECT_EQ(tree.FindAt(45, 5), full);
    // The leaf is no tree, so having nothing inside it is no reason to free it.
    full->Pack();
    EXPECT_EQ(full->ColumnCount(), 1);

    TSpaceTree allEmpty;
    // Both sub-trees have the same box and share one column, which must go once both are freed.
    allEmpty.Insert(sub("x", 0));
    allEmpty.Insert(sub("y", 0));
    allEmpty.Pack();
    EXPECT_TRUE(allEmpty.IsIndexEmpty());
    EXPECT_EQ(allEmpty.ColumnCount(), 0);
    EXPECT_EQ(allEmpty.GetCount(), 1);  // the matrix stays, empty
}

TEST_F(SpaceTree, MatrixPropertyReplacesTheIndex) {
    TSpaceTree tree;
    tree.Insert(sheet("s", 0, 0, 1, 1));
    TSpaceMatrix* old = tree.GetMatrix();
    // The property gives the matrix as the text of its handle number.
    EXPECT_EQ(tree.GetPropertyValue("Matrix"), std::to_string(fw::handleOf(old)));
    auto* fresh = new TSpaceMatrix;
    tree.SetMatrix(fresh);
    EXPECT_EQ(tree.GetMatrix(), fresh);
    // The new matrix takes the place of the old one instead of joining it. The sheet went with the
    // old matrix, so the search below finds nothing.
    EXPECT_EQ(tree.GetCount(), 1);
    EXPECT_EQ(tree.FindAt(0.5, 0.5), nullptr);
    tree.SetMatrix(nullptr);
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_TRUE(tree.IsIndexEmpty());
}

TEST_F(SpaceTree, ATreeReadBackFindsTheSameChildren) {
    TSpaceTree tree("root");
    for (int i = 0; i < 20; ++i)
        tree.Insert(sheet("s" + std::to_string(i), (i % 5) * 10, (i / 5) * 10, (i % 5) * 10 + 10, (i / 5) * 10 + 10));
    fw::ModelWriter writer;
    fw::ModelReader reader;
    // One reader takes both the current and the legacy form. Both texts are written before the
    // loop body first runs.
    for (const std::string& bytes : {writer.Write(&tree), writer.WriteLegacy(&tree)}) {
        std::unique_ptr<TElement> back(reader.Read(bytes));
        auto* t = dynamic_cast<TSpaceTree*>(back.get());
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Box(), tree.Box());
        // X runs 1, 8, 15 up to 43 and Y up to 36. None of these is a multiple of 10, so no point
        // falls on a strict border and each must find a sheet.
        for (double x = 1; x < 50; x += 7)
            for (double y = 1; y < 40; y += 7) {
                TRectEntity* a = tree.FindAt(x, y);
                TRectEntity* b = t->FindAt(x, y);
                ASSERT_TRUE(a && b);
                // The trees hold different objects, so the sheets are compared by name.
                EXPECT_EQ(a->GetName(), b->GetName());
            }
    }
}

}  // namespace
