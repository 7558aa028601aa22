/*
 * Runs the text window, a form that shows listings and lets the user edit, search, open and save
 * them, and the device that feeds it. Renderers write to the device, which passes the text to the
 * form; the form gathers the unfinished line in line_ until WriteLineText ends it. Form and device
 * point at each other and either may go first, so each cuts the link when it dies and the device
 * checks form_ before every use. modified_ decides whether to ask about saving, and writing_
 * blocks closing while a listing runs.
 */
#include "graphics/ui/StdTxt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "graphics/RtfText.h"
#include "graphics/UniversalInterpret.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace ui = platform::ui;

FP_DEFINE_CLASS(TMemoFormDevice,
    fw::prop<&Self::GetLeft, &Self::SetLeft>("Left").notStored(),
    fw::prop<&Self::GetTop, &Self::SetTop>("Top").notStored(),
    fw::prop<&Self::GetWidth, &Self::SetWidth>("Width").notStored(),
    fw::prop<&Self::GetHeight, &Self::SetHeight>("Height").notStored(),
    fw::prop<&Self::GetCaption, &Self::SetCaption>("Caption").notStored())

namespace {

constexpr const char* kAskSave = "Obsah souboru byl změněn ... uložit?";

QString q(const std::string& s) { return QString::fromStdString(s); }

// Goes by the name alone and ignores case: "a.Txt" is text, a name without an extension is not.
bool isTxt(const std::string& file) {
    return platform::text::asciiUpper(std::filesystem::path(file).extension().string()) == ".TXT";
}

// Opened as binary, so line ends and code page bytes reach the caller unchanged.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Soubor \"" + file + "\" nelze otevřít");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// --- TStdtxtForm ------------------------------------------------------------------------

TStdtxtForm::TStdtxtForm(QWidget* parent) : QWidget(parent) {
    // Qt deletes the form after an accepted close, so nobody may keep a plain pointer to it beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    auto action = [&](const char* caption, const char* hint, auto handler) {
        QAction* a = bar->addAction(QString::fromUtf8(caption));
        a->setStatusTip(QString::fromUtf8(hint));
        a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Open = action("Otevřít", "Otevření souboru", [this] { OpenExecute(); });
    Save = action("Uložit", "Uložení do souboru", [this] { SaveExecute(); });
    FindText = action("Najít text", "Vyhledání textu", [this] { FindTextExecute(); });
    SetFont = action("Změna písma", "Nastavení písma", [this] { SetFontExecute(); });
    Abort = action("Přerušit", "Přerušení výpisu", [this] { AbortExecute(); });
    Abort->setToolTip(QString::fromUtf8("Přerušit výpis"));
    CloseForm = action("Zavřít", "Zavření formuláře", [this] { close(); });
    cb_WrapLines = new QCheckBox(QString::fromUtf8("Zalamovat řádky"), bar);
    bar->addWidget(cb_WrapLines);
    layout->addWidget(bar);
    RichEdit = new QTextEdit(this);
    // Pasted text loses its formatting, which fits saving, where only the plain text is taken.
    RichEdit->setAcceptRichText(false);
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setFont(QFont("Courier New", 10));
    layout->addWidget(RichEdit, 1);
    StatusPanel = new QLabel(this);
    layout->addWidget(StatusPanel);
    connect(cb_WrapLines, &QCheckBox::toggled, this, [this](bool on) {
        RichEdit->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    });
    // Text set by LoadFrom is not a change by the user, so it must not lead to the question about
    // saving.
    connect(RichEdit, &QTextEdit::textChanged, this, [this] {
        if (!loading_) modified_ = true;
    });
    connect(RichEdit, &QTextEdit::cursorPositionChanged, this, [this] { UpdateStatus(); });
    resize(600, 400);
}

TStdtxtForm::~TStdtxtForm() {
    // Reached with a device only when the form dies without closeEvent having released it.
    if (device_) device_->Forget();
}

void TStdtxtForm::UpdateStatus() {
    // Both numbers count from 0, so the start of the text shows "0/0".
    const QTextCursor c = RichEdit->textCursor();
    StatusPanel->setText(QString::number(c.blockNumber()) + "/" + QString::number(c.positionInBlock()));
}

// Selects the last paragraph and replaces it with the whole of line_: "ab" followed by "cd" leaves
// one line "abcd". Whatever the user typed into that paragraph is overwritten. The separate cursor
// leaves the user's own one under the control of the editor.
void TStdtxtForm::WriteText(const std::string& text) {
    line_ += text;
    QTextCursor c(RichEdit->document());
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    c.insertText(q(line_));
    modified_ = true;
}

void TStdtxtForm::WriteLineText(const std::string& text) {
    WriteText(text);
    line_.clear();
    QTextCursor c(RichEdit->document());
    c.movePosition(QTextCursor::End);
    // Opens the next line with a single space as a placeholder, which the next WriteText replaces.
    // Moving the visible cursor there keeps the newest line in view.
    c.insertBlock();
    c.insertText(" ");
    RichEdit->setTextCursor(c);
    RichEdit->ensureCursorVisible();
}

void TStdtxtForm::BeginWriting() {
    // Set before the events run, so a click on the close button handled there is already refused.
    writing_ = true;
    ui::processEvents();
}

void TStdtxtForm::Clear() {
    RichEdit->clear();
    // Otherwise the next write would bring back the unfinished line just cleared.
    line_.clear();
}

// Any answer but Yes goes on without saving, and so does cancelling the file dialog; modified_
// then stays set.
void TStdtxtForm::AskToSave() {
    if (modified_ && ui::ask(kAskSave, ui::YesNo) == ui::Yes) SaveExecute();
}

void TStdtxtForm::SaveTo(const std::string& file) {
    const std::string text = RichEdit->toPlainText().toStdString();
    std::string bytes;
    // The extension chooses the format: .txt becomes Windows-1250 with CR LF, so "a\nb" is written
    // as "a\r\nb", and every other name becomes RTF in the editor's font.
    if (isTxt(file)) {
        std::string crlf;
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        bytes = platform::text::toCodePage(crlf, platform::text::CodePage::Cp1250,
                                           platform::text::Unmapped::C1Control);
    } else {
        const QFont font = RichEdit->font();
        // Qt reports a point size of -1 for a font sized in pixels, hence the lower bound of 1.
        bytes = graphics::rtf::Write(text, {font.family().toStdString(), std::max(1, font.pointSize())});
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may fail only when they are flushed.
    // modified_ is cleared only once the file is complete.
    out.close();
    if (!out) throw std::runtime_error("Soubor \"" + file + "\" nelze uložit");
    modified_ = false;
}

// The file is read and converted in full before the editor is touched, so a failed load leaves the
// old text in place.
void TStdtxtForm::LoadFrom(const std::string& file) {
    const std::string bytes = readAll(file);
    std::string text;
    try {
        // A file without the RTF signature is read as plain text even if it is named .rtf, and a
        // .txt file is plain text even if it has the signature.
        text = isTxt(file) || bytes.rfind("{\\rtf", 0) != 0
                   ? platform::text::fromCodePage(bytes, platform::text::CodePage::Cp1250,
                                                  platform::text::Unmapped::C1Control)
                   : graphics::rtf::Read(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error("Soubor \"" + file + "\" nelze načíst: " + e.what());
    }
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    // setPlainText emits textChanged at once, so the flag has to surround the call.
    loading_ = true;
    RichEdit->setPlainText(q(plain));
    loading_ = false;
    line_.clear();
    modified_ = false;
}

void TStdtxtForm::OpenExecute() {
    // Asked before the dialog opens, so the question comes even if the user then chooses no file.
    AskToSave();
    ui::FileDialog dialog;
    dialog.filter = "Text, RTF|*.txt;*.rtf";
    dialog.folder = folder_;
    const auto choice = ui::chooseOpenFile(dialog);
    if (!choice) return;
    try {
        LoadFrom(choice->file().string());
        // Remembered only after a successful load; the open and save dialogs share this folder.
        folder_ = choice->file().parent_path().string();
    } catch (const std::exception& e) {
        ui::message(e.what(), ui::Kind::Error);
    }
}

void TStdtxtForm::SaveExecute() {
    ui::FileDialog dialog;
    dialog.title = "Uložení protokolu do souboru";
    dialog.filter = "textový soubor (*.TXT)|*.txt|RTF soubor (RTF)|*.rtf";
    dialog.defaultExtension = "TXT";
    dialog.folder = folder_;
    const auto choice = ui::chooseSaveFile(dialog);
    if (!choice) return;
    std::filesystem::path file = choice->file();
    // A bare name gets the extension of the chosen filter, "log" becoming "log.TXT" for the first
    // one; SaveTo then picks the format from it.
    if (!file.has_extension()) file += choice->filterIndex == 0 ? ".TXT" : ".RTF";
    try {
        SaveTo(file.string());
        folder_ = file.parent_path().string();
    } catch (const std::exception& e) {
        // The error is shown, not passed on. modified_ stays set, so the question about saving
        // comes again.
        ui::message(e.what(), ui::Kind::Error);
    }
}

// Searches from one past the start of the selection, so a repeated search leaves the last hit:
// found at 5, the next search starts at 6. It is case-sensitive and does not wrap to the top.
// Empty text counts as not found.
bool TStdtxtForm::FindNext(const std::string& text) {
    const QString all = RichEdit->toPlainText();
    const int from = RichEdit->textCursor().selectionStart() + 1;
    const int at = text.empty() ? -1 : all.indexOf(q(text), from);
    if (at < 0) {
        ui::message("Text " + text + " Nenalezen !");
        return false;
    }
    QTextCursor c = RichEdit->textCursor();
    c.setPosition(at);
    // The length is that of the QString, not of the UTF-8 text: "č" is two bytes but one position.
    // Selecting the hit also gives the next search its starting point.
    c.setPosition(at + static_cast<int>(q(text).size()), QTextCursor::KeepAnchor);
    RichEdit->setTextCursor(c);
    RichEdit->ensureCursorVisible();
    RichEdit->setFocus();
    return true;
}

void TStdtxtForm::FindTextExecute() {
    if (const auto text = ui::inputText("Najít text", "Hledaný text:")) FindNext(*text);
}

void TStdtxtForm::SetFontExecute() {
    const QFont current = RichEdit->font();
    ui::FontChoice initial;
    initial.family = current.family().toStdString();
    // A font sized in pixels has no point size, so the dialog starts at 10.
    initial.pointSize = current.pointSize() > 0 ? current.pointSize() : 10;
    initial.bold = current.bold();
    initial.italic = current.italic();
    initial.underline = current.underline();
    initial.strikeOut = current.strikeOut();
    const auto chosen = ui::chooseFont("Písmo", initial);
    if (!chosen) return;
    QFont font(q(chosen->family), chosen->pointSize);
    font.setBold(chosen->bold);
    font.setItalic(chosen->italic);
    font.setUnderline(chosen->underline);
    font.setStrikeOut(chosen->strikeOut);
    RichEdit->setFont(font);
}

// Looks for the interpret among the device's owners and only sets its break flag; the drawing
// stops at its own next check. Without a device or such an owner just the notice is written.
void TStdtxtForm::AbortExecute() {
    try {
        if (device_)
            if (auto* interpret = device_->OwnerOfClass<TUniversalInterpret>()) interpret->SetBreakWork(true);
        WriteLineText("***** Přerušeno uživatelem !!!!!! *****");
        WriteLineText("  ");
    } catch (...) {
        // A break that cannot be delivered leaves the listing as it is.
    }
}

void TStdtxtForm::closeEvent(QCloseEvent* event) {
    // A renderer is still using the device while writing_ is set, and closing would delete that
    // device under it.
    if (writing_) {
        event->ignore();
        return;
    }
    AskToSave();
    closing_ = true;
    event->accept();
    ui::processEvents();
    if (TMemoFormDevice* device = device_) {
        // The link is cut on both sides before the delete: the form's destructor then finds no
        // device to call, and the device no longer calls back into the form.
        device_ = nullptr;
        device->Forget();
        try {
            delete device;
        } catch (...) {
        }
    }
}

// --- TMemoFormDevice ----------------------------------------------------------------------

TMemoFormDevice::TMemoFormDevice() : form_(new TStdtxtForm) { form_->SetDevice(this); }

// The form is not deleted here; the window stays open with its text and merely loses its device.
TMemoFormDevice::~TMemoFormDevice() {
    if (TStdtxtForm* form = form_.data()) form->SetDevice(nullptr);
}

// Once the form is gone, output is dropped without an error, so a renderer need not check for it.
void TMemoFormDevice::Write(const std::string& text) {
    if (form_) form_->WriteText(text);
}
void TMemoFormDevice::WriteLine(const std::string& text) {
    if (form_) form_->WriteLineText(text);
}
void TMemoFormDevice::ClearPage() {
    if (form_) form_->Clear();
}
void TMemoFormDevice::BeginDraw() {
    if (form_) form_->BeginWriting();
}
void TMemoFormDevice::EndDraw() {
    if (form_) form_->EndWriting();
}
void TMemoFormDevice::SetVisible(bool visible) {
    if (form_) form_->setVisible(visible);
}

// The geometry is read from the live window, and a closed form gives 0. In Qt a window's x and y
// include its frame, while width and height do not.
std::int32_t TMemoFormDevice::GetLeft() const { return form_ ? form_->x() : 0; }
std::int32_t TMemoFormDevice::GetTop() const { return form_ ? form_->y() : 0; }
std::int32_t TMemoFormDevice::GetWidth() const { return form_ ? form_->width() : 0; }
std::int32_t TMemoFormDevice::GetHeight() const { return form_ ? form_->height() : 0; }
std::string TMemoFormDevice::GetCaption() const { return form_ ? form_->windowTitle().toStdString() : std::string(); }
// Qt moves and resizes by pairs, so each setter passes the other value back unchanged.
void TMemoFormDevice::SetLeft(std::int32_t v) {
    if (form_) form_->move(v, form_->y());
}
void TMemoFormDevice::SetTop(std::int32_t v) {
    if (form_) form_->move(form_->x(), v);
}
void TMemoFormDevice::SetWidth(std::int32_t v) {
    if (form_) form_->resize(v, form_->height());
}
void TMemoFormDevice::SetHeight(std::int32_t v) {
    if (form_) form_->resize(form_->width(), v);
}
void TMemoFormDevice::SetCaption(const std::string& caption) {
    if (form_) form_->setWindowTitle(q(caption));
}
