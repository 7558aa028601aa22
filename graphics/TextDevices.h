#pragma once
// The text-file device: renderers that write listings instead of drawing
// send their text through Write / WriteLine into a file.  The device writes
// the bytes it is given (the caller converts to the file's code page) and
// ends lines with CR LF; its graphic operations do nothing.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "graphics/Devices.h"

// An input/output failure of a text file; the message names the file.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TTextFileDevice : public TDevice {
    FP_CLASS(TTextFileDevice, TDevice)
public:
    using TDevice::TDevice;
    ~TTextFileDevice() override;

    // The file's name while it is open for output, otherwise empty.
    std::string GetFileName() const { return IsOpen() ? fileName_ : std::string(); }
    // Closes an open file, then creates (or empties) the named file and
    // opens it for output.  Throws EInOutError when it cannot.
    void SetFileName(const std::string& name);
    bool IsOpen() const { return file_ != nullptr; }

    // Nothing while closed; failures throw EInOutError.
    void Write(const std::string& text) override;
    void WriteLine(const std::string& text) override;
    // The file stays open for output between BeginDraw and EndDraw.
    void BeginDraw() override {}
    // Closes the file.
    void EndDraw() override;

private:
    void put(const std::string& bytes);
    void close();
    std::FILE* file_ = nullptr;
    std::string fileName_;
};
