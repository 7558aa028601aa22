#pragma once
// Drawing pages: a page is a rectangle of paper (metres of paper) on which
// framed rectangles, texts, pictures and views are laid out.  A multi-page
// drawing holds pages side by side and numbers them, so that texts on each
// page can show the number of the page and of its four neighbours.
#include <cstdint>
#include <string>

#include "framework/E_files.h"
#include "graphics/Geometry.h"

class TDesktop : public TDrawRectangle {
    FP_CLASS(TDesktop, TDrawRectangle)
public:
    TDesktop();
    explicit TDesktop(std::string name);
};

// A file element with an offset stored with it.
class TDeskTopFile : public TFileElement {
    FP_CLASS(TDeskTopFile, TFileElement)
public:
    using TFileElement::TFileElement;
    double DeltaX = 0;
    double DeltaY = 0;
};

class TMultiPageDesktop : public TRectEntity {
    FP_CLASS(TMultiPageDesktop, TRectEntity)
public:
    using TRectEntity::TRectEntity;

    TDesktop* GetActualPage() const { return actual_.get(); }
    void SetActualPage(TDesktop* page) { actual_ = page; }
    std::string NumberTextName, LeftNumberTextName, RightNumberTextName, TopNumberTextName, BottomNumberTextName;
    std::string NoNumberText;
    double Overlap = 0;
    double RealOverlap = 0;

    // The first page whose rectangle holds the point (borders included).
    TDesktop* PageAt(double x, double y);
    // The number of a page: its index among the members plus 1; 0 for none.
    std::int32_t NumberOf(TDesktop* page);
    std::int32_t ActualNumber();
    std::int32_t ActualLeftNumber();
    std::int32_t ActualRightNumber();
    std::int32_t ActualTopNumber();
    std::int32_t ActualBottomNumber();
    // The page of that number (clamped to 1 .. count) becomes the actual page.
    void SetFindPageNumber(std::int32_t n);
    // Frees the page of that number (1 .. count, otherwise ignored) and numbers again.
    void SetPageNumberToDelete(std::int32_t n);
    // Names every page "Page <n>" and writes the numbers into its number texts.
    void FillNumbers();

private:
    std::int32_t NeighbourNumber(double dx, double dy);
    fw::Weak<TDesktop> actual_;
};

namespace map {
void registerDesktops();
}  // namespace map
