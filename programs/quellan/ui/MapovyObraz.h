#pragma once
// The picture a map panel lies on: the image panel of the map windows,
// whose pointer events and resizes go to the panel.
#include "map/ui/ImagePanel.h"
#include "programs/quellan/VamirPanel.h"

namespace quellan::ui {

class MapovyObraz : public TImagePanel, public quellan::PanelovyObraz {
    Q_OBJECT
public:
    explicit MapovyObraz(QWidget* parent = nullptr);
    ~MapovyObraz() override;

    // The panel the events go to (not owned; null: none).
    void NastavPanel(TVamirPanel* panel) { panel_ = panel; }

    void PointerEvent(int kind, std::uint8_t button, std::uint8_t shift, int x, int y) override;

    // --- quellan::PanelovyObraz
    map::PictureControl* Obraz() override { return this; }
    std::int32_t PixelX() const override { return TImagePanel::PixelX; }
    std::int32_t PixelY() const override { return TImagePanel::PixelY; }
    void NastavPixelX(std::int32_t x) override { TImagePanel::PixelX = x; }
    void NastavPixelY(std::int32_t y) override { TImagePanel::PixelY = y; }
    int Sirka() const override { return width(); }
    int Vyska() const override { return height(); }
    void ZmenVelikostObrazu(int sirka, int vyska) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TVamirPanel* panel_ = nullptr;
};

}  // namespace quellan::ui
