/*
 * Steers the walk over the model and picks the interpret that draws each element.
 * ShouldProcessBefore enters a layer and may put the layer's own interpret in charge,
 * ProcessElement runs the chosen interpret, ShouldGoInside decides about the members, and
 * ShouldProcessAfter ends the layer's rule. InterpretByLayer, layerClass_ and CanGoInside carry
 * the state between these calls. DoExecute runs all passes once, or once for each strip when Tile
 * is on.
 */
#include "graphics/UniversalInterpret.h"

#include "graphics/MsgCodes.h"
#include "platform/ui/ui.h"

FP_DEFINE_CLASS(TUniversalInterpret,
    fw::prop<&Self::GetScript, &Self::SetScript>("Script"),
    fw::prop<&Self::GetInterpret, &Self::SetInterpret>("Interpret").notStored(),
    fw::field<&Self::InterpretByLayer>("InterpretByLayer").notStored(),
    fw::field<&Self::CanGoInside>("CanGoInside").notStored(),
    fw::field<&Self::Tile>("Tile"),
    fw::prop<&Self::GetTileDevice, &Self::SetTileDevice>("TileDevice").notStored(),
    fw::ro<&Self::Timer>("Timer").notStored(),
    fw::field<&Self::Counter>("Counter").notStored())

void TUniversalInterpret::SetScript(TInterpretScript* script) {
    TInterpretScript* previous = script_.get();
    // Without this return, writing the same script again would free it while it is still in use.
    if (previous == script) return;
    script_ = script;
    if (previous) FreeElement(previous);
    if (script) AddElement(script);
}

TTileDevice* TUniversalInterpret::GetTileDevice() {
    if (!tileDevice_) {
        auto* device = new TTileDevice;
        tileDevice_ = device;
        AddElement(device);
    }
    return tileDevice_.get();
}

void TUniversalInterpret::SetTileDevice(TTileDevice* device) {
    // Null is ignored, so a tile device once present can be replaced but not removed.
    if (!device || device == tileDevice_.get()) return;
    if (TTileDevice* previous = tileDevice_.get()) FreeElement(previous);
    tileDevice_ = device;
    AddElement(device);
}

TTickElement* TUniversalInterpret::Timer() {
    if (!timer_) {
        auto* timer = new TTickElement;
        timer->Interval = 200;
        UseTimer(timer);
    }
    return timer_.get();
}

void TUniversalInterpret::UseTimer(TTickElement* timer) {
    // Passing the current timer again must not free it. Null removes the timer, and Timer() makes
    // a new one when next asked.
    if (TTickElement* previous = timer_.get(); previous && previous != timer) FreeElement(previous);
    timer_ = timer;
    if (timer) AddElement(timer);
}

bool TUniversalInterpret::LayerVisible(TInterpretLayer* layer) {
    if (!layer || layer->SwitchedOff) return false;
    TDevice* device = GetDevice();
    // Without a projection the scale counts as 0, which hides layers with a positive minimum.
    const double scale = device && device->Projection() ? device->Projection()->GetScale() : 0;
    // A limit of 0 means no limit, and both limits are exclusive: with 1000 and 5000 the layer
    // shows at 1001 and 4999 but not at 1000 or 5000.
    if (layer->MinScaleNumber != 0 && !(scale > layer->MinScaleNumber)) return false;
    if (layer->MaxScaleNumber != 0 && !(scale < layer->MaxScaleNumber)) return false;
    return true;
}

void TUniversalInterpret::BeforeDraw() {
    if (TInterpretScript* script = GetScript()) script->AttachDevice(GetDevice());
    Timer()->Start();
    Counter = 0;
}

void TUniversalInterpret::AfterDraw() {
    if (TInterpretScript* script = GetScript()) script->DetachDevice();
    PostToOwners(graphics::msg::WorkFinished);
}

void TUniversalInterpret::SetBreakWork(bool value) {
    // The own flag is set first, so it holds even if passing the break to the interpret now
    // drawing throws.
    TInterpret::SetBreakWork(value);
    try {
        if (TInterpret* current = GetInterpret()) current->SetBreakWork(value);
    } catch (...) {
    }
}

void TUniversalInterpret::OnRedraw(TVamirMessage*& message, bool& handled) {
    platform::ui::processEvents();
    // Read after the events, since a handler run by them may change the device.
    TDevice* device = GetDevice();
    const bool whole = !message || !message->GetData();
    if (whole && device) device->BeginDraw();
    TInterpret::OnRedraw(message, handled);
    if (device) device->EndDraw();
}

void TUniversalInterpret::OnRedrawArea(TVamirMessage*& message, bool& handled) {
    platform::ui::processEvents();
    auto* area = dynamic_cast<TRectEntity*>(message ? message->GetData() : nullptr);
    TDevice* device = GetDevice();
    if (!area || !device || !device->Page()) return;
    T_Page* page = device->Page();
    device->Projection()->SetDrawRectFromWorld(area->Rectangle()->BoxWithMargin());
    page->UseDrawRect = true;
    device->BeginDraw();
    // From here the message looks like one for a whole redraw; the limit to the area lies in the
    // page's draw rectangle alone, and area is not used again.
    message->SetData(nullptr);
    // The base handler is called directly, as the own OnRedraw would begin and end the drawing a
    // second time.
    TInterpret::OnRedraw(message, handled);
    // Lifts the limit again, so that later drawing covers the full page.
    page->UseDrawRect = false;
    page->DrawRect = page->Page;
    device->EndDraw();
}

bool TUniversalInterpret::ShouldGoInside(TElement* element) {
    if (auto* layer = dynamic_cast<TInterpretLayer*>(element)) return LayerVisible(layer);
    return CanGoInside && dynamic_cast<TEntity*>(element) != nullptr;
}

bool TUniversalInterpret::ShouldProcessBefore(TElement* element) {
    auto* layer = dynamic_cast<TInterpretLayer*>(element);
    if (!layer) return true;
    if (!LayerVisible(layer)) return false;
    // A layer lacking either the interpret or the class leaves its elements to the script.
    if (layer->GetInterpret() && layer->LayerClass()) {
        SetInterpret(layer->GetInterpret());
        layer->GetInterpret()->AttachDevice(GetDevice());
        layerClass_ = layer->LayerClass();
        InterpretByLayer = true;
    }
    return true;
}

// Serves only to leave a layer, so it answers false in every case. The InterpretByLayer test keeps
// an interpret that was never attached, such as that of a hidden layer, from being detached.
bool TUniversalInterpret::ShouldProcessAfter(TElement* element) {
    auto* layer = dynamic_cast<TInterpretLayer*>(element);
    if (!layer) return false;
    if (InterpretByLayer && layer->GetInterpret()) layer->GetInterpret()->DetachDevice();
    InterpretByLayer = false;
    layerClass_ = nullptr;
    return false;
}

void TUniversalInterpret::RunOn(TInterpret* interpret, TElement* element) {
    interpret->SetInput(element);
    interpret->Printing = Printing;
    interpret->Execute();
    // Asked after Execute, so the answer can depend on what was drawn.
    CanGoInside = interpret->GoInsideAfterDraw(element);
}

// Going inside is allowed anew for each element, so one that no interpret takes still has its
// members walked. Under the script the interpret is set only while it runs; under a layer it stays
// set, and elements of other classes are passed over.
void TUniversalInterpret::ProcessElement(TElement* element) {
    CanGoInside = true;
    if (!InterpretByLayer) {
        TInterpretScript* script = GetScript();
        if (script && script->Matches(element)) {
            if (TInterpret* interpret = script->InterpretFor(element)) {
                SetInterpret(interpret);
                RunOn(interpret, element);
            }
            SetInterpret(nullptr);
        }
    } else if (TInterpret* interpret = GetInterpret(); interpret && layerClass_ && element->InheritsFrom(*layerClass_)) {
        RunOn(interpret, element);
    }
    KeepResponsive();
}

// Called after each element, but window messages run only once the timer has rung. The timer is
// paused meanwhile, so time spent in handlers does not count. A click on an abort button arrives
// in processEvents, which is why the break flag is tested right after it.
void TUniversalInterpret::KeepResponsive() {
    ++Counter;
    TTickElement* timer = Timer();
    if (!timer->GetAlarm()) return;
    timer->Pause = true;
    platform::ui::processEvents();
    if (GetBreakWork()) throw EBreakInterpret();
    timer->Start();
}

void TUniversalInterpret::RunPasses() {
    TInterpretScript* script = GetScript();
    if (!script) return;
    const std::int32_t passes = script->GetPassesCount();
    for (std::int32_t pass = 0; pass < passes; ++pass) {
        script->SetPass(pass);
        if (script->Error > 0) break;
        // The base version does one walk; calling the own DoExecute here would recurse.
        TInterpret::DoExecute();
        if (WasBroken()) break;
    }
}

// In tile mode the tile device takes the target's place while the strips are drawn, and the target
// is put back at the end.
void TUniversalInterpret::DoExecute() {
    if (!Tile) {
        RunPasses();
        return;
    }
    TDevice* target = GetDevice();
    if (!target) return;
    BeginProgress("Interpretace Bitmapových Dlaždic", 0, 0);
    ReportProgressText("Inicializace....");
    TTileDevice* tiles = GetTileDevice();
    tiles->Start(target);
    SetDevice(tiles);
    for (int n = 1; !tiles->Done; ++n) {
        ReportProgressText("Interpretace " + std::to_string(n) + ". dlaždice z " + std::to_string(tiles->TileCount));
        tiles->BeginDraw();
        RunPasses();
        tiles->EndDraw();
        // Leaving before NextTile keeps Done false, by which the code below knows a broken run and
        // drops its bitmap.
        if (WasBroken()) break;
        tiles->NextTile();
    }
    if (!tiles->Done) tiles->SetBitmap(nullptr);
    SetDevice(target);
    EndProgress();
}
