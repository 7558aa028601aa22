/*
 * Publishes the position, size and caption of a tool's window as properties. Nothing is cached:
 * each getter reads the widget and each setter writes to it, so a move or resize by the user shows
 * up at the next read.
 */
#include "framework/ui/FormTool.h"

FP_DEFINE_CLASS(TFormTool,
    fw::prop<&Self::GetLeft, &Self::SetLeft>("Left").notStored(),
    fw::prop<&Self::GetTop, &Self::SetTop>("Top").notStored(),
    fw::prop<&Self::GetWidth, &Self::SetWidth>("Width").notStored(),
    fw::prop<&Self::GetHeight, &Self::SetHeight>("Height").notStored(),
    fw::prop<&Self::GetCaption, &Self::SetCaption>("Caption").notStored())

std::int32_t TFormTool::GetLeft() { return FormWidget()->x(); }
std::int32_t TFormTool::GetTop() { return FormWidget()->y(); }
std::int32_t TFormTool::GetWidth() { return FormWidget()->width(); }
std::int32_t TFormTool::GetHeight() { return FormWidget()->height(); }
// A move needs both coordinates, so the other one is read back and kept.
void TFormTool::SetLeft(std::int32_t value) { FormWidget()->move(value, FormWidget()->y()); }
void TFormTool::SetTop(std::int32_t value) { FormWidget()->move(FormWidget()->x(), value); }
// Width and height exclude the window frame, whereas Left and Top include it. The widget's size
// limits apply, so the width read later may differ from the value set.
void TFormTool::SetWidth(std::int32_t value) { FormWidget()->resize(value, FormWidget()->height()); }
void TFormTool::SetHeight(std::int32_t value) { FormWidget()->resize(FormWidget()->width(), value); }
std::string TFormTool::GetCaption() { return FormWidget()->windowTitle().toStdString(); }
void TFormTool::SetCaption(const std::string& caption) { FormWidget()->setWindowTitle(QString::fromStdString(caption)); }
