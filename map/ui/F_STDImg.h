#pragma once
// The viewer window of a tool manager: the picture filling the window, a
// status line with the world point under the mouse and the scale, the menus
// and the popup menu.  Every user action becomes a framework message to the
// manager; the window acts on nothing itself.
#include <QMainWindow>

#include <string>
#include <vector>

#include "map/T_InterA.h"
#include "map/ui/ImageSurface.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

class TStandardImageForm : public QMainWindow, public map::ImageWindow {
    Q_OBJECT
public:
    explicit TStandardImageForm(TFormToolManager* manager, QWidget* parent = nullptr);
    ~TStandardImageForm() override;

    map::ui::ImageView* Image;
    QWidget* ToolBar;
    QToolButton* b_QuickView;
    QPushButton* btn_Link;
    QLabel *l_x, *l_y, *l_M;
    QMenu* Tools;
    QMenu* PopupMenu1;
    QAction* PrintAsBitmapItem;

    bool WindowActive() const { return windowActive_; }
    bool CloseAllowed() const { return closeAllowed_; }
    // A drop whose source is `source`: only the model explorer's tree view
    // is taken (its selected element is drawn alone).
    void DropFrom(QObject* source);

    // --- map::ImageWindow
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    TRect Bounds() const override;
    void SetBounds(int left, int top, int width, int height) override;
    bool Visible() const override { return isVisible(); }
    void SetVisible(bool visible) override { setVisible(visible); }
    void AddToolItem(const std::string& name, const std::string& caption, std::function<void()> onChoose) override;
    bool RemoveToolItem(const std::string& name) override;
    std::vector<std::string> ToolItemNames() const override;
    void SetToolItemChecked(const std::string& name, bool checked) override;
    void SetScaleText(const std::string& text) override;
    void SetCoordinates(const std::string& x, const std::string& y) override;
    void Popup(int x, int y) override;
    void SetQuickViewDown(bool down) override;
    int Cursor() const override { return cursor_; }
    void SetCursor(int cursor) override;
    void LoadImage(const std::filesystem::path& file) override;
    bool SaveImage(const std::filesystem::path& file) override;
    bool PrintAsBitmap() const override;
    platform::gfx::Bitmap* Surface() override { return &Image->Bitmap(); }
    void Repaint() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Post(std::int32_t code, TElement* data = nullptr);
    // Stops the drawing, lets pending messages run, then posts the code.
    void StopThenPost(std::int32_t code);
    void PostKey(std::uint16_t key);
    void PostMouse(std::int32_t code, QMouseEvent* event, std::uint8_t button);
    QAction* Item(QMenu* menu, const QString& name, const QString& text, std::function<void()> action);

    fw::Weak<TFormToolManager> manager_;
    bool windowActive_ = true;
    bool closeAllowed_ = false;
    int cursor_ = 0;
};
