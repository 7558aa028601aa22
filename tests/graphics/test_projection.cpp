// Pages and page projections, and the double-to-integer conversions.
#include <cmath>
#include <limits>

#include "fixture.h"
#include "graphics/Numbers.h"
#include "graphics/Projection.h"

namespace {

using Projection = GraphicsTest;

// About 3779.53, so at scale 5000 one pixel covers about 1.3229 world metres, the factor behind
// many of the numbers below.
constexpr double kRes96 = 96 * 1000 / 25.4;  // pixels per metre at 96 dpi
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The projection keeps a pointer to the page, so the page is declared first and destroyed last.
struct PageFixture {
    T_Page page;
    TPageProjection proj;
    PageFixture() {
        page.Page = {0, 0, 800, 600};
        page.SetResolution(kRes96, kRes96);
        // Comes last, since the pixel size and the edges are derived from the page's size and
        // resolution.
        proj.Setup({1000, 2000}, &page, 5000);
    }
};

TEST(Numbers, RoundingClampingAndNonFiniteValues) {
    struct Case {
        double v;
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Finite values that are too
        // large stop at plus or minus 2147483647, or 32000 for pixels, while infinity gives 0 and
        // not the limit.
        int rounded, saturated, pixel;
    } cases[] = {
        {2.5, 2, 2, 2},
        {3.5, 4, 4, 4},
        {-2.5, -2, -2, -2},
        {-0.5, 0, 0, 0},
        {1e10, 2147483647, 2147483647, 32000},
        {-1e10, -2147483647, -2147483647, -32000},
        {32000.5, 32000, 32000, 32000},
        {kNaN, 0, 0, 0},
        {kInf, 0, 0, 0},
        {-kInf, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graphics::RoundSaturate(c.v), c.saturated) << c.v;
        EXPECT_EQ(graphics::ClampRoundPixel(c.v), c.pixel) << c.v;
        // RoundHalfEven is compared just for finite values below 1e9 in size, so its column says
        // nothing about the rows beyond that.
        if (std::isfinite(c.v) && std::fabs(c.v) < 1e9) EXPECT_EQ(graphics::RoundHalfEven(c.v), c.rounded) << c.v;
    }
}

TEST_F(Projection, PageAt96DpiMapsTheCentreToTheMiddlePixel) {
    PageFixture f;
    EXPECT_EQ(f.proj.PixelWidth(), 5000 / kRes96);
    EXPECT_EQ(f.proj.LargerPixelSize(), 5000 / kRes96);
    const TWorldPoint c = f.proj.PixelToWorld(400, 300);
    EXPECT_DOUBLE_EQ(c.x, 1000);
    EXPECT_DOUBLE_EQ(c.y, 2000);
    EXPECT_EQ(f.proj.WorldToPixelX(1000), 400);
    EXPECT_EQ(f.proj.WorldToPixelY(2000), 300);
    // One metre of the screen shows Scale metres: 100 world metres are 75.59 pixels.
    EXPECT_EQ(f.proj.WorldLengthToPixels(100), 76);
    EXPECT_DOUBLE_EQ(f.proj.PixelsToWorldLength(76), 76 * 5000 / kRes96);
    // World Y grows upwards, pixel rows downwards.
    EXPECT_LT(f.proj.WorldToPixelY(2100), 300);
    const TRect r = f.proj.WorldBoxToPixelRect({1000, 2000, 1100, 2100});
    // The right edge is 400 + 75.59 = 475.59, rounded to 476. MaxY becomes the top row, 300 -
    // 75.59 = 224.41, rounded to 224.
    EXPECT_EQ(r, (TRect{400, 224, 476, 300}));
    const TWorldBox back = f.proj.PixelRectToWorldBox(0, 0, 800, 600);
    EXPECT_EQ(back, f.proj.VisiblePageRect());
    // 400 pixels are about 529.17 metres, so the left edge lies near 470.83.
    EXPECT_DOUBLE_EQ(back.MinX, 1000 - 400 * 5000 / kRes96);
    EXPECT_DOUBLE_EQ(back.MaxY, 2000 + 300 * 5000 / kRes96);
    EXPECT_TRUE(f.proj.IsOK());
    EXPECT_EQ(f.proj.GetPropertyValue("IsOK"), "True");
    EXPECT_EQ(f.page.GetPropertyInt("Width"), 800);
}

TEST_F(Projection, PixelsAreClampedOnlyWhereTheInterfaceNeedsIt) {
    PageFixture f;
    // The one-axis calls stop at 32000 in either direction. A huge Y gives the negative limit
    // because rows grow downwards.
    EXPECT_EQ(f.proj.WorldToPixelX(1e9), 32000);
    EXPECT_EQ(f.proj.WorldToPixelY(1e9), -32000);
    // The point form isn't held to 32000: X is about 755550 here. Values beyond the int range stop
    // at 2147483647, and a Y of -1e300 becomes a positive row.
    const TPoint far = f.proj.WorldToPixel(1e6, 2000);
    EXPECT_GT(far.X, 32000);
    EXPECT_EQ(far.Y, 300);
    EXPECT_EQ(f.proj.WorldToPixel(1e300, -1e300), (TPoint{2147483647, 2147483647}));
    // NaN and infinite input give 0, never undefined behaviour.
    EXPECT_EQ(f.proj.WorldToPixelX(kNaN), 0);
    EXPECT_EQ(f.proj.WorldToPixel(kInf, kNaN), (TPoint{0, 0}));
    EXPECT_EQ(f.proj.WorldLengthToPixelsX(kInf), 0);
    // A zero pixel size (scale 0) answers 0.
    f.proj.SetScale(0);
    EXPECT_EQ(f.proj.WorldToPixelX(1234), 0);
    EXPECT_EQ(f.proj.WorldToPixel(1, 2), (TPoint{0, 0}));
    EXPECT_EQ(f.proj.WorldLengthToPixelsY(5), 0);
    // IsOK tells such a scale apart, since the zeros above look like ordinary pixels.
    EXPECT_FALSE(f.proj.IsOK());
}

TEST_F(Projection, ZoomToRectTakesTheLargerScaleAndIgnoresFailures) {
    PageFixture f;
    // 800 x 600 pixels are 0.2117 x 0.1588 m: the wide box needs the width's scale.
    f.proj.ZoomToRect({0, 0, 2117, 100});
    // The width asks for about 10002 and the height for 100 / 0.1588, about 630. Taking the larger
    // one lets the whole box fit.
    EXPECT_DOUBLE_EQ(f.proj.GetScale(), 2117 / (800 / kRes96));
    EXPECT_DOUBLE_EQ(f.proj.GetCenterX(), 1058.5);
    EXPECT_DOUBLE_EQ(f.proj.GetCenterY(), 50);
    f.proj.ZoomToRect({0, 0, 10, 1000});
    // Now the height decides, with about 6299 against 47 for the width.
    EXPECT_DOUBLE_EQ(f.proj.GetScale(), 1000 / (600 / kRes96));
    // A zero-size box gives scale 0.
    f.proj.ZoomToRect({5, 5, 5, 5});
    EXPECT_EQ(f.proj.GetScale(), 0);
    // An empty page or a zero resolution: nothing changes.
    f.proj.SetScale(5000);
    T_Page empty;
    empty.SetResolution(kRes96, kRes96);
    f.proj.ZoomToBoxOnPage({0, 0, 100, 100}, &empty);
    EXPECT_EQ(f.proj.GetScale(), 5000);
    // The projection moves to the new page even though the zoom leaves its scale alone.
    EXPECT_EQ(f.proj.Page(), &empty);
    T_Page noRes;
    noRes.Page = {0, 0, 100, 100};
    TRectangle box(0, 0, 100, 100);
    f.proj.ZoomToRectangleOnPage(box, &noRes);
    EXPECT_EQ(f.proj.GetScale(), 5000);
}

TEST_F(Projection, VirtualScaleAngleAndRotationCentre) {
    PageFixture f;
    // No virtual scale has been set, so the getter falls back to the real scale. Setting 0 has the
    // same effect.
    EXPECT_EQ(f.proj.GetPropertyValue("VirtualScale"), "5000");
    f.proj.SetVirtualScale(0);
    EXPECT_EQ(f.proj.GetVirtualScale(), 5000);
    // Turning away from angle 0 takes the present centre as the rotation centre. The later
    // SetAngle(2) starts from a nonzero angle and keeps 1000, although the centre has moved to 7,
    // 8.
    f.proj.SetPropertyValue("Angle", "1");
    EXPECT_EQ(f.proj.RotateCenterX, 1000);
    EXPECT_EQ(f.proj.RotateCenterY, 2000);
    f.proj.SetCenter({7, 8});
    f.proj.SetAngle(2);
    EXPECT_EQ(f.proj.RotateCenterX, 1000);
    EXPECT_EQ(f.proj.GetAngle(), 2);

    TPageProjection copy;
    copy.Assign(&f.proj);
    EXPECT_EQ(copy.GetCenterX(), 7);
    EXPECT_EQ(copy.GetScale(), 5000);
    EXPECT_EQ(copy.X0(), f.proj.X0());
    // Assign copies the centre, the scale and the left edge, but the copy starts unrotated.
    EXPECT_EQ(copy.GetAngle(), 0);
}

TEST_F(Projection, DrawRectangleMovesTheCentreOnlyWhenAskedTo) {
    PageFixture f;
    f.page.SetDrawRect({100, 100, 300, 200});
    f.page.UseDrawRect = true;
    f.proj.SetPage(&f.page);
    // The centre stays on the page centre...
    EXPECT_EQ(f.proj.WorldToPixelX(1000), 400);
    // ...while the visible world box is the draw rectangle's.
    const TWorldBox visible = f.proj.VisibleDrawRect();
    // The top row, 100, gives MaxY and the bottom row, 200, gives MinY, because Y runs against the
    // rows.
    EXPECT_DOUBLE_EQ(visible.MinX, f.proj.PixelToWorldX(100));
    EXPECT_DOUBLE_EQ(visible.MaxY, f.proj.PixelToWorldY(100));
    EXPECT_DOUBLE_EQ(visible.MinY, f.proj.PixelToWorldY(200));
    f.page.CenterOnDrawRect = true;
    // Setting the centre makes the projection work out its edges again, now with the changed page
    // flag. The centre falls on the middle of 100..300 and 100..200, which is pixel 200, 150.
    f.proj.SetCenter({1000, 2000});
    EXPECT_EQ(f.proj.WorldToPixelX(1000), 200);
    EXPECT_EQ(f.proj.WorldToPixelY(2000), 150);
    f.page.UseDrawRect = false;
    // UseDrawRect alone decides here: CenterOnDrawRect is still true.
    EXPECT_EQ(f.proj.VisibleDrawRect(), f.proj.VisiblePageRect());
    f.proj.SetDrawRectFromWorld({1000, 2000, 1100, 2100});
    // The rectangle is written into the page itself; its width is 75.59 pixels before the edges
    // are rounded.
    EXPECT_EQ(f.page.DrawRect.Right - f.page.DrawRect.Left, 76);

    T_Page other;
    other.Assign(&f.page);
    EXPECT_EQ(other.DrawRect, f.page.DrawRect);
    EXPECT_EQ(other.GetHRes(), kRes96);
    EXPECT_TRUE(other.CenterOnDrawRect);
}

}  // namespace
