/*
 * Main window that shows a bitmap and turns menu, mouse, key, drag and close events into messages
 * for its tool manager. The constructor builds the widgets and wires them to a few posting
 * helpers, which do nothing when there is no manager. In the other direction, plain setters update
 * the caption, labels, cursor, tool menu and bitmap. Two flags link the handlers: windowActive_
 * goes out with the mouse messages, and closeAllowed_ decides whether a close request passes.
 */
#include "map/ui/F_STDImg.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "framework/ui/Explorer.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace gmsg = graphics::msg;

TStandardImageForm::TStandardImageForm(TFormToolManager* manager, QWidget* parent)
    : QMainWindow(parent), manager_(manager) {
    setObjectName(QStringLiteral("StandardImageForm"));
    setWindowTitle(QStringLiteral("Zobrazovač"));
    setGeometry(530, 200, 400, 354);
    setAcceptDrops(true);

    // The widgets get parents, so Qt deletes them with the window and the pointers kept in members
    // need no delete.
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    Image = new map::ui::ImageView(central);
    row->addWidget(Image, 1);
    ToolBar = new QWidget(central);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto* tools = new QVBoxLayout(ToolBar);
    b_QuickView = new QToolButton(ToolBar);
    b_QuickView->setObjectName(QStringLiteral("b_QuickView"));
    b_QuickView->setCheckable(true);
    b_QuickView->setAutoRaise(true);
    b_QuickView->setToolTip(QStringLiteral("Rychlé, informativní zobrazení"));
    btn_Link = new QPushButton(QStringLiteral("Link"), ToolBar);
    btn_Link->setObjectName(QStringLiteral("btn_Link"));
    btn_Link->hide();
    tools->addWidget(b_QuickView);
    tools->addWidget(btn_Link);
    tools->addStretch();
    ToolBar->hide();
    row->addWidget(ToolBar);
    setCentralWidget(central);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("Panel1"));
    auto label = [status](const QString& name, const QString& text) {
        auto* l = new QLabel(text, status);
        l->setObjectName(name);
        status->addWidget(l);
        return l;
    };
    label(QStringLiteral("Label_x"), QStringLiteral("x:"));
    l_x = label(QStringLiteral("l_x"), QString());
    label(QStringLiteral("Label_y"), QStringLiteral("y:"));
    l_y = label(QStringLiteral("l_y"), QString());
    label(QStringLiteral("Label_M"), QStringLiteral("M 1 :"));
    l_M = label(QStringLiteral("l_M"), QString());
    setStatusBar(status);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("&Soubor"));
    Item(file, "Otevrit", "&Otevřít", [this] { Post(gmsg::MenuOpen); });
    Item(file, "UlozitPodNazvem", "&Uložit pod názvem", [this] { Post(gmsg::MenuSaveAs); });
    QMenu* print = bar->addMenu(QStringLiteral("&Tisk"));
    Item(print, "Tiskni", "&Tiskni", [this] { Post(gmsg::Print); });
    Item(print, "Nastaveni", "&Nastavení", [] { map::Dialogs().PrinterSetup(); });
    // The action is empty because the item only holds a state, its check mark, which PrintAsBitmap
    // reads when asked.
    PrintAsBitmapItem = Item(print, "TisknoutJakoBitmapu", "Tisknout jako bitmapu", [] {});
    PrintAsBitmapItem->setCheckable(true);
    QMenu* view = bar->addMenu(QStringLiteral("&Zobrazení"));
    Item(view, "Prezobraz", "&Přezobraz", [this] { StopThenPost(gmsg::Redraw); });
    Item(view, "Meritko", "&Měřítko", [this] { StopThenPost(gmsg::AskScale); });
    Item(view, "VseVeVyrezu", "&Vše ve výřezu", [this] { StopThenPost(gmsg::ShowAll); });
    // Zooming from the menu sends the same key message as the keyboard, so both ways share one
    // path in the manager.
    Item(view, "Zvetseni", "Zvětšení      F5", [this] { PostKey(map::kKeyF5); });
    Item(view, "Zmenseni", "Zmenšení    F6", [this] { PostKey(map::kKeyF6); });
    Item(view, "Struktura", "&Struktura", [this] {
        // The manager itself is the data to explore here, while the Model item below passes the
        // manager's input.
        if (TFormToolManager* m = manager_.get()) m->PostMessage(gmsg::ExploreData, nullptr, m);
    });
    Tools = bar->addMenu(QStringLiteral("&Nástroje"));
    Tools->setObjectName(QStringLiteral("Tools"));
    auto* model = bar->addAction(QStringLiteral("&Model"));
    model->setObjectName(QStringLiteral("Model"));
    connect(model, &QAction::triggered, this, [this] {
        if (TFormToolManager* m = manager_.get()) m->PostMessage(gmsg::ExploreData, nullptr, m->GetInput());
    });
    auto* cancel = bar->addAction(QStringLiteral("&Storno"));
    cancel->setObjectName(QStringLiteral("Storno"));
    connect(cancel, &QAction::triggered, this, [this] { PostKey(map::kKeyEscape); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Item(PopupMenu1, "PopPrezobraz", "Přezobraz", [this] { StopThenPost(gmsg::Redraw); });
    Item(PopupMenu1, "PopMeritko", "Měřítko", [this] { StopThenPost(gmsg::AskScale); });
    Item(PopupMenu1, "PopVseVeVyrezu", "Vše ve výřezu", [this] { StopThenPost(gmsg::ShowAll); });

    connect(b_QuickView, &QToolButton::clicked, this, [this] { Post(gmsg::ToggleQuickView); });

    Image->onPress = [this](QMouseEvent* e) { PostMouse(gmsg::MouseDown, e, map::ui::ButtonOf(e->button())); };
    Image->onRelease = [this](QMouseEvent* e) {
        PostMouse(gmsg::MouseUp, e, map::ui::ButtonOf(e->button()));
        // Set only after the release is posted. When the window has lost activation, the next
        // press and release still go out with false, so a receiver can tell the click that brought
        // the window forward; the press after that carries true.
        windowActive_ = true;
    };
    Image->onMove = [this](QMouseEvent* e) { PostMouse(gmsg::MouseMove, e, 0); };
    Image->onResized = [this] {
        // Resizes of a window not yet visible are skipped; the last line of the constructor gives
        // the bitmap its first size.
        if (!isVisible()) return;
        try {
            // The bitmap is resized before the message, so a redraw it triggers already has the
            // new size. Exceptions stop here because they must not escape into Qt's event
            // handling.
            Image->Bitmap().resize(Image->width(), Image->height());
            Post(gmsg::SurfaceResized);
        } catch (...) {
        }
    };
    Image->Bitmap().resize(Image->width(), Image->height());
}

TStandardImageForm::~TStandardImageForm() = default;

QAction* TStandardImageForm::Item(QMenu* menu, const QString& name, const QString& text,
                                  std::function<void()> action) {
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    // The window is the context object, so the connection ends with it. The inner lambda takes no
    // argument and thereby drops the checked state that the signal carries.
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return item;
}

void TStandardImageForm::Post(std::int32_t code, TElement* data) {
    if (TFormToolManager* m = manager_.get()) m->PostMessage(code, m, data);
}

void TStandardImageForm::StopThenPost(std::int32_t code) {
    Post(gmsg::StopDrawing);
    // Handling events between the two messages gives a running drawing the chance to stop before
    // the new request comes. Other handlers may run here as well, which is why each Post asks for
    // the manager again.
    platform::ui::processEvents();
    Post(code);
}

void TStandardImageForm::PostKey(std::uint16_t key) {
    if (TFormToolManager* m = manager_.get()) m->PostKeyEvent(gmsg::Key, m, key, 0);
}

void TStandardImageForm::PostMouse(std::int32_t code, QMouseEvent* event, std::uint8_t button) {
    TFormToolManager* m = manager_.get();
    if (!m) return;
    // Image events carry positions relative to the image, so no mapping is needed. Fractions are
    // rounded: 10.6 becomes 11.
    const QPoint p = event->position().toPoint();
    m->PostMouseEvent(code, m, button, map::ui::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y(),
                      windowActive_);
}

void TStandardImageForm::keyPressEvent(QKeyEvent* event) {
    if (TFormToolManager* m = manager_.get())
        m->PostKeyEvent(gmsg::Key, m, map::ui::VirtualKeyOf(event->key()),
                        map::ui::ShiftOf(event->modifiers(), Qt::NoButton));
}

void TStandardImageForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends this event both when activation is gained and when it is lost. Only the loss is
    // handled; the flag comes back with a mouse release on the image.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) windowActive_ = false;
}

void TStandardImageForm::closeEvent(QCloseEvent* event) {
    // Closing takes two requests. The first is refused and turned into a Close message, the next
    // one is accepted. Without a manager the message goes nowhere, but a second request still
    // closes the window.
    if (closeAllowed_) {
        event->accept();
        return;
    }
    // The manager closes the window (at once, or once its drawing stops).
    event->ignore();
    // Set before posting, as the manager may close the window from within that call; the nested
    // request would otherwise be refused as well.
    closeAllowed_ = true;
    Post(gmsg::Close);
}

// Every drag is accepted on entry; DropFrom sorts out the source at the end.
void TStandardImageForm::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void TStandardImageForm::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
    if (TFormToolManager* m = manager_.get()) {
        // Drag events arrive at the window, not at the image, so the position has to be mapped to
        // match the mouse messages.
        const QPoint p = Image->mapFrom(this, event->position().toPoint());
        m->PostMouseEvent(gmsg::DragOver, m, 0, 0, p.x(), p.y(), windowActive_);
    }
}

void TStandardImageForm::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // The drop message carries 0, 0; the position was last given by DragOver. It goes out before
    // the element itself is handed over.
    if (TFormToolManager* m = manager_.get()) m->PostMouseEvent(gmsg::DragDrop, m, 0, 0, 0, 0, windowActive_);
    DropFrom(event->source());
}

void TStandardImageForm::DropFrom(QObject* source) {
    // The source is null for a drag from another application, and the cast then gives null too.
    // Only a tree inside an explorer window can deliver an element.
    auto* tree = qobject_cast<QTreeView*>(source);
    TFormToolManager* m = manager_.get();
    if (!tree || !m) return;
    auto* explorer = qobject_cast<TExplorerForm*>(tree->window());
    if (!explorer) return;
    m->DropElement(explorer->Selected());
}

std::string TStandardImageForm::Caption() const { return windowTitle().toStdString(); }

void TStandardImageForm::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

TRect TStandardImageForm::Bounds() const {
    const QRect g = geometry();
    // Right and bottom are the position plus the size, one more than QRect's own right() and
    // bottom(). The initial geometry 530, 200, 400, 354 gives 530, 200, 930, 554.
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void TStandardImageForm::SetBounds(int left, int top, int width, int height) {
    // Takes a width and height, so the right and bottom from Bounds must first be reduced by left
    // and top.
    setGeometry(left, top, width, height);
}

void TStandardImageForm::AddToolItem(const std::string& name, const std::string& caption,
                                     std::function<void()> onChoose) {
    QAction* item = Item(Tools, QString::fromStdString(name), QString::fromStdString(caption), std::move(onChoose));
    item->setCheckable(true);
}

bool TStandardImageForm::RemoveToolItem(const std::string& name) {
    // Names are compared without regard to case, and only the first match is removed.
    const std::string wanted = platform::text::upper(name);
    for (QAction* item : Tools->actions())
        if (platform::text::upper(item->objectName().toStdString()) == wanted) {
            Tools->removeAction(item);
            // Deletion waits for the event loop, because the item may be the one whose handler is
            // running now.
            item->deleteLater();
            return true;
        }
    return false;
}

std::vector<std::string> TStandardImageForm::ToolItemNames() const {
    std::vector<std::string> names;
    for (QAction* item : Tools->actions()) names.push_back(item->objectName().toStdString());
    return names;
}

void TStandardImageForm::SetToolItemChecked(const std::string& name, bool checked) {
    // The name must match exactly here. Setting the mark in code does not emit triggered, so the
    // item's onChoose is not run.
    for (QAction* item : Tools->actions())
        if (item->objectName().toStdString() == name) item->setChecked(checked);
}

void TStandardImageForm::SetScaleText(const std::string& text) { l_M->setText(QString::fromStdString(text)); }

void TStandardImageForm::SetCoordinates(const std::string& x, const std::string& y) {
    l_x->setText(QString::fromStdString(x));
    l_y->setText(QString::fromStdString(y));
}

void TStandardImageForm::Popup(int x, int y) {
    // A running drawing is stopped before the menu opens. x and y are image pixels, and popup
    // returns at once without waiting for a choice.
    Post(gmsg::StopDrawing);
    platform::ui::processEvents();
    PopupMenu1->popup(Image->mapToGlobal(QPoint(x, y)));
}

// setChecked does not emit clicked, so showing the state here sends no ToggleQuickView message
// back.
void TStandardImageForm::SetQuickViewDown(bool down) { b_QuickView->setChecked(down); }

void TStandardImageForm::SetCursor(int cursor) {
    cursor_ = cursor;
    Image->setCursor(map::ui::CursorOf(cursor));
}

void TStandardImageForm::LoadImage(const std::filesystem::path& file) {
    // Loaded into a separate image first, so a file that cannot be read leaves the shown bitmap as
    // it was.
    QImage image;
    if (!image.load(QString::fromStdString(file.string())))
        throw std::runtime_error("Soubor " + file.string() + " nejde načíst jako obrázek");
    Image->Bitmap().assign(image);
    Image->update();
}

bool TStandardImageForm::SaveImage(const std::filesystem::path& file) {
    const QString name = QString::fromStdString(file.string());
    // With a null format Qt goes by the extension, so plan.png is written as PNG; a bare plan has
    // none and is written as BMP. A failed save returns false, whereas LoadImage throws.
    const char* format = file.has_extension() ? nullptr : "BMP";
    return Image->Bitmap().image().save(name, format);
}

bool TStandardImageForm::PrintAsBitmap() const { return PrintAsBitmapItem->isChecked(); }

// Only schedules a paint: the picture changes once events are handled, and several calls may merge
// into one.
void TStandardImageForm::Repaint() { Image->update(); }
