#pragma once
// What the print-run tests share: a renderer that counts its runs and a
// drawing page added to a model.
#include <functional>
#include <stdexcept>
#include <vector>

#include "graphics/Interpret.h"
#include "map/E_desktp.h"

namespace printtest {

// A renderer that counts its runs, remembers its inputs and what it was
// centred on, and can fail or let a test act on a chosen run.
class TCountingInterpret : public TInterpret {
public:
    int runs = 0;
    int failOnRun = 0;
    std::function<void(int)> onRun;
    std::vector<TElement*> inputs;
    std::vector<double> centresX;

protected:
    void DoExecute() override {
        ++runs;
        inputs.push_back(GetInput());
        centresX.push_back(GetDevice()->Projection()->GetCenterX());
        if (onRun) onRun(runs);
        if (runs == failOnRun) throw std::runtime_error("disk full");
    }
};

// A drawing page from (minX, 0), `width` x `height` metres, added to the owner.
inline TDesktop* addPage(TEntity* owner, double minX, double width, double height) {
    auto* page = new TDesktop;
    page->SetRectangle(new TRectangle(minX, 0, minX + width, height));
    owner->AddElement(page);
    return page;
}

}  // namespace printtest
