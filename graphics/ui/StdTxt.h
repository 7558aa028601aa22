#pragma once
// The text window that renderers write listings into (TMemoFormDevice), and
// where the user reads, searches, saves them as TXT or RTF and breaks off
// the work.
#include <QPointer>
#include <QWidget>
#include <string>

#include "graphics/Devices.h"

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTextEdit;
class TMemoFormDevice;

class TStdtxtForm : public QWidget {
    Q_OBJECT
public:
    explicit TStdtxtForm(QWidget* parent = nullptr);
    ~TStdtxtForm() override;

    QTextEdit* RichEdit;
    QCheckBox* cb_WrapLines;
    QLabel* StatusPanel;
    QAction *Open, *Save, *FindText, *SetFont, *Abort, *CloseForm;

    TMemoFormDevice* Device() const { return device_; }
    void SetDevice(TMemoFormDevice* device) { device_ = device; }
    bool Modified() const { return modified_; }
    bool Writing() const { return writing_; }

    // The text since the last line end replaces the editor's last line.
    void WriteText(const std::string& text);
    // WriteText, then a new last line holding one space.
    void WriteLineText(const std::string& text);
    void BeginWriting();
    void EndWriting() { writing_ = false; }
    // Empties the editor and the line being written.
    void Clear();

    // The handlers (the actions call them; tests call them directly).
    void OpenExecute();
    void SaveExecute();
    void FindTextExecute();
    // The font chooser starts with the editor's font; on OK the editor takes
    // the chosen one.
    void SetFontExecute();
    void AbortExecute();
    // Saves the editor's text to the file: plain text in Windows-1250 when
    // the extension is ".TXT" (any case), otherwise RTF.  Throws naming the
    // file when it cannot be written.
    void SaveTo(const std::string& file);
    // Loads a TXT (Windows-1250) or RTF file; throws naming the file when it
    // cannot be read or is damaged.
    void LoadFrom(const std::string& file);
    // Searches the find text after the selection start; false and a message
    // when it is not there.
    bool FindNext(const std::string& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks to save a modified text; false when the user cancelled.
    void AskToSave();
    void UpdateStatus();

    TMemoFormDevice* device_ = nullptr;
    std::string line_;
    std::string folder_;
    bool modified_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool loading_ = false;
};

// A device that writes into a text window of its own.  The window usually
// frees the device when it closes; a device freed first leaves the window
// open on its own.
class TMemoFormDevice : public TDevice {
    FP_CLASS(TMemoFormDevice, TDevice)
public:
    TMemoFormDevice();
    ~TMemoFormDevice() override;

    TStdtxtForm* Form() const { return form_.data(); }
    void Forget() { form_ = nullptr; }

    void Write(const std::string& text) override;
    void WriteLine(const std::string& text) override;
    void ClearPage() override;
    void BeginDraw() override;
    void EndDraw() override;
    void SetVisible(bool visible) override;

    std::int32_t GetLeft() const;
    std::int32_t GetTop() const;
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    std::string GetCaption() const;
    void SetLeft(std::int32_t v);
    void SetTop(std::int32_t v);
    void SetWidth(std::int32_t v);
    void SetHeight(std::int32_t v);
    void SetCaption(const std::string& caption);

private:
    QPointer<TStdtxtForm> form_;
};
