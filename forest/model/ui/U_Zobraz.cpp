/*
 * Shows a TStringGridMujModel in a Qt scroll area and passes the user's input to it. Keys, clicks
 * and focus changes become calls on the model, which decides what they mean; the window then reads
 * the state back to place one shared line editor, scroll and repaint. The model calls back through
 * OknoMrizky when its contents or sizes change. synchronizujEditor ties the two together: it has
 * to run after whatever may move the current cell, show or hide the editor, or shift the cells.
 * The free function at the end moves the focus to a control by name and, in a grid, to a cell.
 */
#include "forest/model/ui/U_Zobraz.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <exception>

#include "forest/base/Casomira.h"
#include "platform/gfx/qt/qt_gfx.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace txt = platform::text;

namespace forest {

namespace {

// The colour of the lines between cells.
const QColor BarvaCar(192, 192, 192);

QString qtext(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

// A null model is replaced by a plain TStringGridMujModel, so model_ is set from here on.
TStringGridMuj::TStringGridMuj(QWidget* parent, std::unique_ptr<TStringGridMujModel> model)
    : QAbstractScrollArea(parent), model_(model ? std::move(model) : std::make_unique<TStringGridMujModel>()) {
    // The model keeps only a raw pointer to this window; the destructor takes it back.
    model_->NastavOkno(this);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports mouse moves only while a button is held, and the model's
    // MouseMove would miss the rest.
    viewport()->setMouseTracking(true);
    // As a child of the viewport the editor shares its coordinates with obdelnikBunky, is clipped
    // at its edge and is deleted by Qt.
    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    // textEdited does not fire for setText, so putting the old text back after a refusal does not
    // start a second check.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        chran([&] {
            if (!model_->SetEditText(editorSloupec_, editorRadek_, text.toStdString()))
                editor_->setText(qtext(model_->Cell(editorSloupec_, editorRadek_)));
        });
        viewport()->update();
    });
    // The grid's name in its controls' names is its object name.
    connect(this, &QObject::objectNameChanged, this,
            [this](const QString& jmeno) { model_->NastavJmeno(jmeno.toStdString()); });
    resize(400, 200);
    ZmenaRozmeru();
}

// The model is a member and outlives this body, so it must not call a window that is being taken
// apart.
TStringGridMuj::~TStringGridMuj() { model_->NastavOkno(nullptr); }

// Runs one step and turns an exception into a message box, because exceptions must not travel
// through Qt's event loop. The step ends where it threw and the caller goes on, so results it was
// to set keep their starting values.
template <class F>
void TStringGridMuj::chran(F&& krok) {
    try {
        krok();
    } catch (const std::exception& e) {
        platform::ui::message(e.what(), platform::ui::Kind::Error);
    } catch (...) {
        platform::ui::message("Neznámá chyba.", platform::ui::Kind::Error);
    }
}

// --- Geometry ------------------------------------------------------------------------------

int TStringGridMuj::vyskaPevnych() const {
    // Each row takes its height plus one pixel for the line below: one title row of 24 gives 25.
    // The minimum guards RowHeight, which throws for a row that does not exist.
    int v = 0;
    for (int r = 0; r < std::min(model_->FixedRows(), model_->RowCount()); ++r) v += model_->RowHeight(r) + 1;
    return v;
}

int TStringGridMuj::sirkaPevnych() const {
    int s = 0;
    for (int c = 0; c < std::min(model_->FixedCols(), model_->ColCount()); ++c) s += model_->ColWidth(c) + 1;
    return s;
}

// The cell in viewport coordinates, without its line; empty for a cell outside the grid. Fixed
// cells ignore the scroll bars, the others start after the fixed ones and are shifted. With one
// fixed row, all heights 24 and a scroll value of 50, row 3 lies at 25 - 50 + 2 * 25 = 25, just
// below the title. The result may lie outside the view or under the fixed cells.
QRect TStringGridMuj::obdelnikBunky(int sloupec, int radek) const {
    const TStringGridMujModel& m = *model_;
    if (sloupec < 0 || radek < 0 || sloupec >= m.ColCount() || radek >= m.RowCount()) return {};
    int x = 0;
    if (sloupec >= m.FixedCols()) {
        x = sirkaPevnych() - horizontalScrollBar()->value();
        for (int c = m.FixedCols(); c < sloupec; ++c) x += m.ColWidth(c) + 1;
    } else {
        for (int c = 0; c < sloupec; ++c) x += m.ColWidth(c) + 1;
    }
    int y = 0;
    if (radek >= m.FixedRows()) {
        y = vyskaPevnych() - verticalScrollBar()->value();
        for (int r = m.FixedRows(); r < radek; ++r) y += m.RowHeight(r) + 1;
    } else {
        for (int r = 0; r < radek; ++r) y += m.RowHeight(r) + 1;
    }
    return {x, y, m.ColWidth(sloupec), m.RowHeight(radek)};
}

// Rows and columns are tried from 0, so a fixed cell wins over a scrolled one lying beneath it.
// The line right of and below a cell counts as part of it. A point beyond the cells gives (-1,
// -1).
QPoint TStringGridMuj::bunkaNa(QPoint bod) const {
    const TStringGridMujModel& m = *model_;
    for (int r = 0; r < m.RowCount(); ++r)
        for (int c = 0; c < m.ColCount(); ++c) {
            const QRect o = obdelnikBunky(c, r);
            // All cells of a row share their height range, so one miss rules out the whole row.
            if (bod.y() < o.top() || bod.y() > o.bottom() + 1) break;
            if (bod.x() >= o.left() && bod.x() <= o.right() + 1) return {c, r};
        }
    return {-1, -1};
}

void TStringGridMuj::nastavPosuvniky() {
    const TStringGridMujModel& m = *model_;
    int vyska = 0, sirka = 0;
    for (int r = m.FixedRows(); r < m.RowCount(); ++r) vyska += m.RowHeight(r) + 1;
    for (int c = m.FixedCols(); c < m.ColCount(); ++c) sirka += m.ColWidth(c) + 1;
    const QSize okno = viewport()->size();
    // The range is what does not fit below the fixed rows: ten data rows of 24 take 250, a
    // viewport of 200 with a 25 title leaves 175, so the bar runs from 0 to 75.
    verticalScrollBar()->setRange(0, std::max(0, vyska - (okno.height() - vyskaPevnych())));
    // A viewport smaller than the fixed part would give a negative page step.
    verticalScrollBar()->setPageStep(std::max(1, okno.height() - vyskaPevnych()));
    verticalScrollBar()->setSingleStep(m.DefaultRowHeight() + 1);
    horizontalScrollBar()->setRange(0, std::max(0, sirka - (okno.width() - sirkaPevnych())));
    horizontalScrollBar()->setPageStep(std::max(1, okno.width() - sirkaPevnych()));
    horizontalScrollBar()->setSingleStep(20);
}

// --- What the model asks ------------------------------------------------------------------------

bool TStringGridMuj::JeAktivni() {
    // The window's own focus child, which it remembers even while another window is active, so the
    // selection stays drawn then.
    QWidget* aktivni = window()->focusWidget();
    return aktivni == this || aktivni == editor_;
}

void TStringGridMuj::Prekresli() {
    synchronizujEditor();
    viewport()->update();
}

void TStringGridMuj::PrekresliFormular() { window()->update(); }

void TStringGridMuj::ZmenaRozmeru() {
    setFrameShape(model_->Ploche ? QFrame::Box : QFrame::StyledPanel);
    nastavPosuvniky();
    synchronizujEditor();
    viewport()->update();
}

void TStringGridMuj::UdrzRadekVOkne() {
    const QRect o = obdelnikBunky(model_->Col(), model_->Row());
    // Fixed rows do not scroll and are left alone.
    if (o.isNull() || model_->Row() < model_->FixedRows()) return;
    const int horni = vyskaPevnych();
    const int dolni = viewport()->height();
    // Scrolls by the least amount needed. With a title of 25 and a viewport height of 200, a row
    // at 190 of height 24 ends at 214 and moves up by 14. The minimum below keeps the top of a row
    // taller than the view from sliding under the title.
    if (o.top() < horni) verticalScrollBar()->setValue(verticalScrollBar()->value() - (horni - o.top()));
    else if (o.bottom() + 1 > dolni)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + std::min(o.bottom() + 1 - dolni, o.top() - horni));
    if (model_->Col() >= model_->FixedCols()) {
        const int levy = sirkaPevnych();
        const int pravy = viewport()->width();
        if (o.left() < levy) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (levy - o.left()));
        else if (o.right() + 1 > pravy)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                            std::min(o.right() + 1 - pravy, o.left() - levy));
    }
}

void TStringGridMuj::PresunNaOkynko(const std::string& cil, bool rozbalit) {
    // The qualifier is needed: this method hides the free function of the same name.
    forest::PresunNaOkynko(window(), cil, rozbalit);
}

// --- The editor ---------------------------------------------------------------------------------

void TStringGridMuj::synchronizujEditor() {
    const TStringGridMujModel& m = *model_;
    if (!m.EditorViditelny()) {
        // Read before hiding, since a hidden widget loses the focus; the grid then takes it over
        // so that keys still arrive here.
        const bool mel = editor_->hasFocus();
        editor_->hide();
        editorSloupec_ = editorRadek_ = -1;
        if (mel) setFocus(Qt::OtherFocusReason);
        return;
    }
    // The text is loaded only when the editor comes to another cell or was hidden. Scrolling and
    // repainting also lead here, and reloading then would discard the selection and caret of
    // someone typing.
    if (editorSloupec_ != m.Col() || editorRadek_ != m.Row() || editor_->isHidden()) {
        editorSloupec_ = m.Col();
        editorRadek_ = m.Row();
        editor_->setText(qtext(m.Cell(editorSloupec_, editorRadek_)));
        editor_->selectAll();
    }
    QFont pismo(qtext(m.Pismo.jmeno), m.Pismo.velikost);
    pismo.setBold(m.Pismo.tucne);
    editor_->setFont(pismo);
    // Set on every call, because scrolling and new column widths move the cell under an unchanged
    // editor.
    editor_->setGeometry(obdelnikBunky(editorSloupec_, editorRadek_));
    editor_->show();
    // Focus is passed on only from the grid itself, so a repaint requested while another control
    // has it does not steal it.
    if (hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
}

void TStringGridMuj::presun(int sloupec, int radek) {
    const TStringGridMujModel& m = *model_;
    // The inner minimum keeps the lower bound from passing the upper one, which std::clamp does
    // not allow: with only a title row, both row bounds are 0. Steps past the edge stop there, so
    // page down from row 3 of 8 rows asks for 13 and gets 7.
    sloupec = std::clamp(sloupec, std::min(m.FixedCols(), m.ColCount() - 1), m.ColCount() - 1);
    radek = std::clamp(radek, std::min(m.FixedRows(), m.RowCount() - 1), m.RowCount() - 1);
    chran([&] { model_->SelectCell(sloupec, radek); });
    // Scrolls to the model's current cell, which need not be the requested one after SelectCell.
    UdrzRadekVOkne();
    synchronizujEditor();
    viewport()->update();
}

// --- Events -------------------------------------------------------------------------------------

void TStringGridMuj::paintEvent(QPaintEvent*) {
    TStringGridMujModel& m = *model_;
    platform::gfx::qt::QtCanvas platno;
    platno.begin(viewport());
    QPainter& p = platno.painter();
    const QRect okno = viewport()->rect();
    p.fillRect(okno, palette().color(QPalette::Window));
    const int pevneRadky = std::min(m.FixedRows(), m.RowCount());
    const int pevneSloupce = std::min(m.FixedCols(), m.ColCount());
    const int hp = vyskaPevnych(), sp = sirkaPevnych();
    // Draws rows r0 to r1 and columns c0 to c1 from (x0, y), clipped to vyrez; cells before it are
    // skipped and the loops stop behind it. The clip keeps scrolled cells from painting over the
    // fixed ones.
    auto kresli = [&](int r0, int r1, int y, int c0, int c1, int x0, QRect vyrez) {
        if (vyrez.isEmpty()) return;
        p.setClipRect(vyrez);
        for (int r = r0; r < r1 && y <= vyrez.bottom(); ++r) {
            const int h = m.RowHeight(r);
            if (y + h >= vyrez.top()) {
                int x = x0;
                for (int c = c0; c < c1 && x <= vyrez.right(); ++c) {
                    const int w = m.ColWidth(c);
                    if (x + w >= vyrez.left()) {
                        // Filled one pixel larger than the cell, so what the cell does not cover
                        // remains as the line on its right and lower side.
                        p.fillRect(QRect(x, y, w + 1, h + 1), BarvaCar);
                        m.KresliBunku(platno, c, r, {x, y, x + w, y + h});
                    }
                    x += w + 1;
                }
            }
            y += h + 1;
        }
    };
    const int vs = verticalScrollBar()->value(), hs = horizontalScrollBar()->value();
    // Four blocks: the data scrolls both ways, the title row only sideways, the fixed columns only
    // up and down, the corner not at all.
    kresli(pevneRadky, m.RowCount(), hp - vs, pevneSloupce, m.ColCount(), sp - hs,
           QRect(sp, hp, okno.width() - sp, okno.height() - hp));
    kresli(0, pevneRadky, 0, pevneSloupce, m.ColCount(), sp - hs, QRect(sp, 0, okno.width() - sp, hp));
    kresli(pevneRadky, m.RowCount(), hp - vs, 0, pevneSloupce, 0, QRect(0, hp, sp, okno.height() - hp));
    kresli(0, pevneRadky, 0, 0, pevneSloupce, 0, QRect(0, 0, sp, hp));
    platno.end();
}

// True means the key is used up; false leaves it to the editor or to Qt's default handling.
bool TStringGridMuj::klavesa(QKeyEvent* event, bool zEditoru) {
    TStringGridMujModel& m = *model_;
    m.KeyDown();
    const int c = m.Col(), r = m.Row();
    switch (event->key()) {
    case Qt::Key_Up:
        presun(c, r - 1);
        return true;
    case Qt::Key_Down:
        presun(c, r + 1);
        return true;
    case Qt::Key_PageUp:
        presun(c, r - 10);
        return true;
    case Qt::Key_PageDown:
        presun(c, r + 10);
        return true;
    case Qt::Key_Tab:
        presun(c + 1, r);
        return true;
    case Qt::Key_Backtab:
        presun(c - 1, r);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Inside the editor these keys move the text caret.
        if (zEditoru) return false;
        presun(event->key() == Qt::Key_Left ? c - 1 : c + 1, r);
        return true;
    default:
        break;
    }
    char32_t znak = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        znak = U'\r';
    } else {
        // Converted to whole code points, so a character stored as two UTF-16 units arrives as
        // one. Keys without text, such as Shift alone, are not the model's concern.
        const QList<uint> ucs = event->text().toUcs4();
        if (ucs.isEmpty()) return false;
        znak = static_cast<char32_t>(ucs.front());
    }
    const std::string upravovany = zEditoru ? editor_->text().toStdString() : std::string();
    // Counted in code points as well, to match the character passed to the model.
    const int vybrano = zEditoru ? static_cast<int>(editor_->selectedText().toUcs4().size()) : 0;
    // Stays 0 if KeyPress throws, so the key then counts as consumed.
    char32_t dal = 0;
    chran([&] { dal = m.KeyPress(znak, upravovany, vybrano); });
    synchronizujEditor();
    viewport()->update();
    if (dal == 0) return true;
    if (zEditoru) return false;
    // A character typed into the grid opens the editor with it.
    if (dal >= U' ' && m.Editace()) {
        m.SetEditorMode(true);
        synchronizujEditor();
        // Editor mode alone does not guarantee a visible editor; the model decides in
        // EditorViditelny.
        if (editor_->isVisible()) {
            // synchronizujEditor has just selected the whole text, so the typed character replaces
            // the cell's contents.
            editor_->insert(event->text());
            emit editor_->textEdited(editor_->text());
            return true;
        }
    }
    return false;
}

void TStringGridMuj::keyPressEvent(QKeyEvent* event) {
    if (!klavesa(event, false)) QAbstractScrollArea::keyPressEvent(event);
}

bool TStringGridMuj::eventFilter(QObject* objekt, QEvent* event) {
    if (objekt == editor_) {
        // The filter sees keys before the editor does, so arrows and Enter can act on the grid
        // while a cell is edited.
        if (event->type() == QEvent::KeyPress) return klavesa(static_cast<QKeyEvent*>(event), true);
        if (event->type() == QEvent::FocusOut) opusteni(static_cast<QFocusEvent*>(event));
    }
    return QAbstractScrollArea::eventFilter(objekt, event);
}

void TStringGridMuj::mousePressEvent(QMouseEvent* event) {
    model_->MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
    // Focus comes first, so that synchronizujEditor inside presun finds it on the grid and can
    // hand it to the editor.
    setFocus(Qt::MouseFocusReason);
    const QPoint bunka = bunkaNa(event->position().toPoint());
    if (bunka.x() >= 0) presun(bunka.x(), bunka.y());
}

void TStringGridMuj::mouseMoveEvent(QMouseEvent*) { model_->MouseMove(); }

void TStringGridMuj::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    opusteni(event);
}

void TStringGridMuj::opusteni(QFocusEvent* event) {
    // Switching windows or opening a popup does not count as leaving the grid.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    // Qt has already set the new focus widget here, so a move between the grid and its editor is
    // recognised and does not run Exit.
    QWidget* nove = QApplication::focusWidget();
    if (nove == this || nove == editor_ || nove == viewport()) return;
    chran([&] { model_->Exit(); });
}

void TStringGridMuj::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    nastavPosuvniky();
    synchronizujEditor();
}

void TStringGridMuj::scrollContentsBy(int, int) {
    // The editor has to follow its cell, and the full repaint keeps fixed cells in place while the
    // others move.
    synchronizujEditor();
    viewport()->update();
}

// --- Moving the focus ---------------------------------------------------------------------------

void PresunNaOkynko(QWidget* formular, const std::string& cil, bool rozbalit) {
    // "Grid1#Vek" gives the name "GRID1" and the column "Vek"; without '#' the whole target is the
    // name. Names are compared in upper case.
    const std::size_t krizek = cil.find('#');
    const std::string jmeno = txt::upper(cil.substr(0, krizek));
    const std::string sloupec = krizek == std::string::npos ? std::string() : cil.substr(krizek + 1);
    // An empty name names nothing: a form's unnamed children are the toolkit's own.
    if (formular && !jmeno.empty()) {
        for (QObject* objekt : formular->findChildren<QObject*>()) {
            if (txt::upper(objekt->objectName().toStdString()) != jmeno) continue;
            auto* prvek = qobject_cast<QWidget*>(objekt);
            if (!prvek) {
                platform::ui::message("Nastavovaná kontrola \"" + jmeno + "\" neni typu TWinControl");
                // The search goes on, as a later child of the same name may be a widget.
                continue;
            }
            prvek->setFocus(Qt::OtherFocusReason);
            if (auto* mrizka = qobject_cast<TStringGridMuj*>(prvek)) {
                TStringGridMujModel& m = mrizka->model();
                int c = m.SloupecProperty(sloupec);
                // An unknown property keeps the current column, and below, a set without a current
                // element keeps the current row.
                if (c < 0) c = m.Col();
                int r = m.RadekAktualnihoPrvku();
                if (r < 1) r = m.Row();
                mrizka->presun(c, r);
                // The focus returns to the grid itself; Prekresli then passes it on to the editor
                // if that is to be seen.
                mrizka->setFocus(Qt::OtherFocusReason);
                mrizka->Prekresli();
            } else if (auto* seznam = qobject_cast<QComboBox*>(prvek); seznam && rozbalit) {
                seznam->showPopup();
            }
            // The first widget with the name ends the search.
            break;
        }
    }
    // Runs whether or not a target was found.
    ZobrazCasomir();
}

}  // namespace forest
