#pragma once
// The element grid on screen: TStringGridMuj shows what its model
// (forest/model/U_Zobraz.h) describes, cell by cell through the canvas on
// QPainter, with an in-place line editor over the current cell, and hands
// keys, clicks and the focus leaving it to the model.  Whatever a cursor
// rule raises while a key or click is handled is shown as an error message
// and the grid stays usable.
//
// PresunNaOkynko moves the focus of a form to the control a cursor rule
// names: "<object name>#<column property>" for a grid column, or an object
// name (compared upper-cased).
#include <QAbstractScrollArea>
#include <memory>
#include <string>

#include "forest/model/U_Zobraz.h"

class QLineEdit;

namespace forest {

class TStringGridMuj : public QAbstractScrollArea, public OknoMrizky {
    Q_OBJECT
public:
    // The object name is the grid's name; a form may give a model of its own
    // (one that builds its columns in PoVytvoreniSloupcu).
    explicit TStringGridMuj(QWidget* parent = nullptr, std::unique_ptr<TStringGridMujModel> model = nullptr);
    ~TStringGridMuj() override;

    TStringGridMujModel& model() { return *model_; }
    QLineEdit* editor() const { return editor_; }
    // The cell's rectangle in the viewport; the cell at a point of it (-1, -1 outside).
    QRect obdelnikBunky(int sloupec, int radek) const;
    QPoint bunkaNa(QPoint bod) const;
    // Moves the current cell as a click or an arrow key does.
    void presun(int sloupec, int radek);

    // --- OknoMrizky
    bool JeAktivni() override;
    void Prekresli() override;
    void PrekresliFormular() override;
    void ZmenaRozmeru() override;
    void UdrzRadekVOkne() override;
    void PresunNaOkynko(const std::string& cil, bool rozbalit) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    // Runs a step of the model; a failure is shown, not passed on.
    template <class F>
    void chran(F&& krok);
    // Handles a key of the grid or its editor; false: the editor takes it.
    bool klavesa(QKeyEvent* event, bool zEditoru);
    void synchronizujEditor();
    void nastavPosuvniky();
    int vyskaPevnych() const;
    int sirkaPevnych() const;
    void opusteni(QFocusEvent* event);

    std::unique_ptr<TStringGridMujModel> model_;
    QLineEdit* editor_ = nullptr;
    int editorSloupec_ = -1;
    int editorRadek_ = -1;
};

// Moves the focus in the form to the target (see above) and shows the
// stopwatch's reading; a combo box drops its list down when asked.
void PresunNaOkynko(QWidget* formular, const std::string& cil, bool rozbalit);

}  // namespace forest
