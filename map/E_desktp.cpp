/*
 * Numbers the pages of a multi-page desktop and writes those numbers into text elements on the
 * pages. A page's number is its position in the member list counted from 1, and 0 stands for no
 * page. Neighbours are not stored but found by geometry, by probing one page width or height away
 * from the centre of the current page. The number getters depend on the current page, so
 * FillNumbers moves actual_ from page to page as it labels them.
 */
#include "map/E_desktp.h"

#include <algorithm>

#include "framework/E_Class.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TDesktop)
FP_DEFINE_CLASS(TDeskTopFile,
    fw::field<&Self::DeltaX>("DeltaX"),
    fw::field<&Self::DeltaY>("DeltaY"))
FP_DEFINE_CLASS(TMultiPageDesktop,
    fw::prop<&Self::GetActualPage, &Self::SetActualPage>("ActualPage").notStored(),
    fw::field<&Self::NumberTextName>("NumberTextName"),
    fw::field<&Self::LeftNumberTextName>("LeftNumberTextName"),
    fw::field<&Self::RightNumberTextName>("RightNumberTextName"),
    fw::field<&Self::TopNumberTextName>("TopNumberTextName"),
    fw::field<&Self::BottomNumberTextName>("BottomNumberTextName"),
    fw::field<&Self::NoNumberText>("NoNumberText"),
    fw::field<&Self::Overlap>("Overlap"),
    fw::field<&Self::RealOverlap>("RealOverlap"),
    fw::ro<&Self::ActualNumber>("ActualNumber").notStored(),
    fw::ro<&Self::ActualLeftNumber>("ActualLeftNumber").notStored(),
    fw::ro<&Self::ActualRightNumber>("ActualRightNumber").notStored(),
    fw::ro<&Self::ActualTopNumber>("ActualTopNumber").notStored(),
    fw::ro<&Self::ActualBottomNumber>("ActualBottomNumber").notStored(),
    fw::wo<&Self::SetFindPageNumber>("FIndPageNumber").notStored(),
    fw::wo<&Self::SetPageNumberToDelete>("PageNumberToDelete").notStored(),
    fw::wo<[](TMultiPageDesktop& o, bool) { o.FillNumbers(); }>("FillNumbers").notStored())

TDesktop::TDesktop() { BrushColor = gfx::clWhite; }
TDesktop::TDesktop(std::string name) : TDrawRectangle(std::move(name)) { BrushColor = gfx::clWhite; }

// Edges count as inside, so a point on an edge shared by two pages goes to the one earlier in the
// member list. Members that are not a TDesktop are skipped.
TDesktop* TMultiPageDesktop::PageAt(double x, double y) {
    for (TElement* member : Members())
        if (auto* page = dynamic_cast<TDesktop*>(member);
            page && page->GetMinX() <= x && x <= page->GetMaxX() && page->GetMinY() <= y && y <= page->GetMaxY())
            return page;
    return nullptr;
}

// The position counts every member, including any that is not a TDesktop.
std::int32_t TMultiPageDesktop::NumberOf(TDesktop* page) {
    if (!page) return 0;
    const auto& members = Members();
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i] == page) return static_cast<std::int32_t>(i + 1);
    return 0;
}

std::int32_t TMultiPageDesktop::ActualNumber() { return NumberOf(GetActualPage()); }

// dx and dy are in page sizes: for a page 200 wide centred at x = 100, dx = -1 probes x = -100. A
// positive dy probes upwards, towards the top neighbour.
std::int32_t TMultiPageDesktop::NeighbourNumber(double dx, double dy) {
    TDesktop* page = GetActualPage();
    if (!page) return 0;
    return NumberOf(PageAt(page->CenterX() + dx * page->GetWidth(), page->CenterY() + dy * page->GetHeight()));
}

std::int32_t TMultiPageDesktop::ActualLeftNumber() { return NeighbourNumber(-1, 0); }
std::int32_t TMultiPageDesktop::ActualRightNumber() { return NeighbourNumber(1, 0); }
std::int32_t TMultiPageDesktop::ActualTopNumber() { return NeighbourNumber(0, 1); }
std::int32_t TMultiPageDesktop::ActualBottomNumber() { return NeighbourNumber(0, -1); }

void TMultiPageDesktop::SetFindPageNumber(std::int32_t n) {
    const auto count = static_cast<std::int32_t>(MemberCount());
    // Must come before the clamp, whose upper bound may not be below 1.
    if (count == 0) {
        actual_ = nullptr;
        return;
    }
    // With 4 members, 0 selects the first and 9 the fourth.
    n = std::clamp(n, 1, count);
    actual_ = dynamic_cast<TDesktop*>(Member(static_cast<std::size_t>(n - 1)));
}

void TMultiPageDesktop::SetPageNumberToDelete(std::int32_t n) {
    const auto count = static_cast<std::int32_t>(MemberCount());
    // A number out of range is ignored here, not clamped, so no other page is deleted by mistake.
    if (n < 1 || n > count) return;
    if (n == ActualNumber()) SetFindPageNumber(n - 1);
    TElement* page = Member(static_cast<std::size_t>(n - 1));
    // Deleting page 1 asks for number 0, which is clamped back to 1, so actual_ can still point at
    // the page about to be freed.
    if (page == actual_.get()) actual_ = nullptr;
    FreeElement(page);
    // Later pages move up: deleting 2 of 4 turns 3 and 4 into 2 and 3.
    FillNumbers();
}

void TMultiPageDesktop::FillNumbers() {
    const std::vector<TElement*> pages = Members();
    for (TElement* member : pages) {
        auto* page = dynamic_cast<TDesktop*>(member);
        if (!page) continue;
        // Set before the getters below, which all work from the current page.
        actual_ = page;
        const std::int32_t numbers[5] = {ActualNumber(), ActualLeftNumber(), ActualRightNumber(), ActualTopNumber(),
                                         ActualBottomNumber()};
        page->SetName("Page " + std::to_string(numbers[0]));
        const std::string* names[5] = {&NumberTextName, &LeftNumberTextName, &RightNumberTextName, &TopNumberTextName,
                                       &BottomNumberTextName};
        for (int i = 0; i < 5; ++i) {
            // An empty name switches that label off.
            if (names[i]->empty()) continue;
            if (auto* text = dynamic_cast<TText*>(page->FindByName(*names[i])))
                text->Text = numbers[i] >= 1 ? std::to_string(numbers[i]) : NoNumberText;
        }
    }
}

namespace map {
void registerDesktops() {
    for (const fw::ClassInfo* cls :
         {&TDesktop::staticClass(), &TDeskTopFile::staticClass(), &TMultiPageDesktop::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
