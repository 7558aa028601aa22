/*
 * Runs drawing walks over element trees and keeps the map layers that hold interprets.
 * AttachDevice first binds an interpret and its sub-interprets to a device; a run then walks the
 * input, and ProcessElement passes each element to the sub-interprets whose IsItsClass accepts it,
 * collecting their output through SubResult. The busy flag keeps an interpret from starting a
 * second walk inside its own, and redraw messages start the same walk again. A layer owns one
 * interpret and can create it from a class name, while the container grows with its rectangle
 * members.
 */
#include "graphics/Interpret.h"

#include <algorithm>

#include "framework/E_Class.h"
#include "platform/text/text.h"
#include "graphics/MsgCodes.h"

FP_DEFINE_CLASS(TInterpret,
    fw::prop<&Self::GetDevice, &Self::SetDevice>("Device").notStored(),
    // A class table cannot name its own class: the property takes any tool.
    fw::wo<[](TInterpret& i, TTool* sub) { i.SetNextSubInterpret(dynamic_cast<TInterpret*>(sub)); }>(
        "NextSubInterpret").notStored())

FP_DEFINE_CLASS(TRectInterpret)

FP_DEFINE_CLASS(TInterpretLayer,
    fw::prop<&Self::GetLayerClassName, &Self::SetLayerClassName>("LayerClassName"),
    fw::field<&Self::LayerType>("LayerType"),
    fw::field<&Self::Path>("Path"),
    fw::field<&Self::GlobalColor>("GlobalColor"),
    fw::field<&Self::GlobalSymbol>("GlobalSymbol"),
    fw::field<&Self::SwitchedOff>("SwitchedOff"),
    fw::prop<&Self::GetInterpret, &Self::SetInterpret>("Interpret"),
    fw::prop<&Self::GetInterpretName, &Self::SetInterpretName>("InterpretName").notStored(),
    fw::field<&Self::MinScaleNumber>("MinScaleNumber"),
    fw::field<&Self::MaxScaleNumber>("MaxScaleNumber"),
    fw::field<&Self::AsText>("AsText"))

FP_DEFINE_CLASS(TInterpretContainer)

// --- TInterpret -------------------------------------------------------------------

TInterpret::TInterpret() { Init(); }

TInterpret::TInterpret(std::string name) : TRecursor(std::move(name)) { Init(); }

void TInterpret::Init() {}

// The device is also a member of the interpret, so the old one is taken out of the member list
// before the new one goes in. Setting the same device again changes nothing.
void TInterpret::SetDevice(TDevice* device) {
    TDevice* previous = device_.get();
    if (previous == device) return;
    if (previous) RemoveElement(previous);
    device_ = device;
    if (device) AddElement(device);
}

void TInterpret::SetNextSubInterpret(TInterpret* interpret) {
    if (interpret) AddTool(interpret);
}

void TInterpret::SubResult(TElement*) {}

bool TInterpret::IsItsClass(TElement* element) { return element != nullptr; }

// Frees from the end, reading the count again each time, because freeing a tool shortens the list.
void TInterpret::FreeSubInterprets() {
    while (ToolCount() > 0) FreeTool(ToolAt(ToolCount() - 1));
}

void TInterpret::AttachDevice(TDevice* device) {
    // The qualified call bypasses this class's own SetBreakWork, which would request a break from
    // the sub-interprets that are about to be attached.
    TTool::SetBreakWork(false);
    SetBusy(false);
    SetDevice(device);
    for (int i = 0; i < ToolCount(); ++i) {
        if (auto* sub = dynamic_cast<TInterpret*>(ToolAt(i))) {
            sub->AttachDevice(device);
            sub->Printing = Printing;
        }
    }
}

void TInterpret::DetachDevice() {
    SetDevice(nullptr);
    for (int i = 0; i < ToolCount(); ++i)
        if (auto* sub = dynamic_cast<TInterpret*>(ToolAt(i))) sub->DetachDevice();
}

void TInterpret::BeforeDraw() {}
void TInterpret::AfterDraw() {}

bool TInterpret::GoInsideAfterDraw(TElement*) { return false; }

void TInterpret::SetBreakWork(bool value) {
    TTool::SetBreakWork(value);
    for (int i = 0; i < ToolCount(); ++i) {
        // One sub-interpret that throws must not keep the others from receiving the request.
        try {
            if (auto* sub = dynamic_cast<TInterpret*>(ToolAt(i))) sub->SetBreakWork(true);
        } catch (...) {
        }
    }
}

void TInterpret::DoExecute() {
    // A nested call returns before anything is touched, so the outer run keeps its busy flag and
    // its broken_ state.
    if (GetBusy()) return;
    SetBusy(true);
    broken_ = false;
    try {
        BeforeDraw();
        TRecursor::DoExecute();
        AfterDraw();
    } catch (...) {
        // Rethrowing sorts the failures: EBreakInterpret sets broken_, while any other exception
        // ends the walk with WasBroken still false. Neither leaves this method.
        try {
            throw;
        } catch (const EBreakInterpret&) {
            broken_ = true;
        } catch (...) {
        }
        // The exception skipped the normal AfterDraw, so with a redraw pending it is run here
        // before the message is posted. Without a pending redraw a failed walk ends with no
        // AfterDraw.
        if (RedrawRequested()) {
            try {
                AfterDraw();
            } catch (...) {
            }
            PostMessage(graphics::msg::Redraw, this);
        }
    }
    SetBusy(false);
    SetBreakWork(false);
}

// Every sub-interpret that accepts the element runs, not just the first, in tool order. Each gets
// the element as its input before Execute, and its output is read straight after.
void TInterpret::ProcessElement(TElement* element) {
    for (int i = 0; i < ToolCount(); ++i) {
        auto* sub = dynamic_cast<TInterpret*>(ToolAt(i));
        if (!sub || !sub->IsItsClass(element)) continue;
        sub->SetInput(element);
        sub->Execute();
        SubResult(sub->GetOutput());
    }
}

bool TInterpret::ShouldGoInside(TElement* element) { return dynamic_cast<TEntity*>(element) != nullptr; }

bool TInterpret::ShouldProcessBefore(TElement*) { return true; }

void TInterpret::HandleMessage(TVamirMessage*& message, bool& handled) {
    TRecursor::HandleMessage(message, handled);
    // The inherited handler may have handled the message or cleared the pointer, so both are
    // checked before the message number is read.
    if (handled || !message) return;
    if (message->GetMessage() == graphics::msg::Redraw)
        OnRedraw(message, handled);
    else if (message->GetMessage() == graphics::msg::RedrawArea)
        OnRedrawArea(message, handled);
}

void TInterpret::OnRedraw(TVamirMessage*& message, bool& handled) {
    // Marked as handled even when the interpret is busy: a redraw that arrives during a run is
    // consumed without drawing.
    handled = true;
    if (GetBusy()) return;
    TElement* data = message ? message->GetData() : nullptr;
    if (!data) {
        Execute();
        return;
    }
    // A message with its own element borrows the input for one run. The previous input is held
    // weakly, since the run could free it, and is put back afterwards.
    fw::Weak<TElement> input = GetInput();
    SetInput(data);
    Execute();
    SetInput(input.get());
}

void TInterpret::OnRedrawArea(TVamirMessage*&, bool&) {}

// --- TRectInterpret -----------------------------------------------------------------

void TRectInterpret::AttachDevice(TDevice* device) {
    TInterpret::AttachDevice(device);
    // Without a device or projection the visible box falls back to its default value, so no box
    // from an earlier device remains.
    TPageProjection* p = device ? device->Projection() : nullptr;
    if (!p) {
        visible_ = {};
        return;
    }
    visible_ = p->VisibleDrawRect();
    // Two opposite corners are turned and the box is stretched to include them, so it can grow but
    // not shrink. If X runs from 0 to 10 and the turned corners have X values -3 and 8, the result
    // runs from -3 to 10.
    if (p->GetAngle() != 0) {
        double x1 = visible_.MinX, y1 = visible_.MinY, x2 = visible_.MaxX, y2 = visible_.MaxY;
        device->RotateFromDevice(x1, y1);
        device->RotateFromDevice(x2, y2);
        visible_.MinX = std::min({visible_.MinX, x1, x2});
        visible_.MinY = std::min({visible_.MinY, y1, y2});
        visible_.MaxX = std::max({visible_.MaxX, x1, x2});
        visible_.MaxY = std::max({visible_.MaxY, y1, y2});
    }
}

// --- TInterpretLayer ------------------------------------------------------------------

std::string TInterpretLayer::GetLayerClassName() const { return layerClass_ ? layerClass_->name() : std::string(); }

void TInterpretLayer::SetLayerClassName(const std::string& name) {
    layerClass_ = VamirClasses()->FindClass(name);
}

void TInterpretLayer::SetInterpret(TInterpret* interpret) {
    TInterpret* previous = interpret_.get();
    // Without this check, setting the current interpret again would free it and then add the freed
    // object.
    if (previous == interpret) return;
    interpret_ = interpret;
    if (previous) FreeElement(previous);
    if (interpret) AddElement(interpret);
}

std::string TInterpretLayer::GetInterpretName() const {
    return interpret_ ? interpret_->ClassName() : std::string();
}

void TInterpretLayer::SetInterpretName(const std::string& name) {
    // Naming the class already in use, in any letter case, keeps the existing interpret and its
    // settings. An unknown name, or a class not derived from TInterpret, removes the interpret
    // instead.
    if (interpret_ && platform::text::equalNoCase(interpret_->ClassName(), name)) return;
    TElementClass cls = VamirClasses()->FindClass(name);
    TInterpret* created = nullptr;
    if (cls && cls->inheritsFrom(TInterpret::staticClass()))
        created = dynamic_cast<TInterpret*>(cls->create());
    SetInterpret(created);
}

// --- TInterpretContainer ----------------------------------------------------------------

void TInterpretContainer::AddElement(TElement* element) {
    // Only rectangle entities widen the container; other elements are added without changing its
    // box.
    if (dynamic_cast<TRectEntity*>(element)) ExtendBy(element);
    TRectEntity::AddElement(element);
}
