/*
 * Writes listings to a file through C stdio. Setting FileName opens the file, every write is
 * flushed at once so that errors show immediately, and EndDraw closes it. Failures raise
 * EInOutError with the system's reason, except in the destructor, which must not throw.
 */
#include "graphics/TextDevices.h"

#include <cerrno>
#include <cstring>

FP_DEFINE_CLASS(TTextFileDevice,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName").notStored())

namespace {
std::string ioMessage(const std::string& what, const std::string& name, int error) {
    return what + " \"" + name + "\": " + std::strerror(error);
}
}  // namespace

TTextFileDevice::~TTextFileDevice() {
    if (file_) std::fclose(file_);
}

void TTextFileDevice::close() {
    if (!file_) return;
    std::FILE* file = file_;
    // Cleared before fclose, because the stream is gone even when fclose fails and must not be
    // closed again.
    file_ = nullptr;
    if (std::fclose(file) != 0) throw EInOutError(ioMessage("Nelze uzavřít soubor", fileName_, errno));
}

void TTextFileDevice::SetFileName(const std::string& name) {
    close();
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) throw EInOutError(ioMessage("Nelze vytvořit soubor", name, errno));
    // Set only after fopen succeeds; after a failure the device stays closed.
    file_ = file;
    fileName_ = name;
}

void TTextFileDevice::put(const std::string& bytes) {
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
        throw EInOutError(ioMessage("Chyba zápisu do souboru", fileName_, errno));
}

void TTextFileDevice::Write(const std::string& text) {
    if (file_) put(text);
}

void TTextFileDevice::WriteLine(const std::string& text) {
    if (file_) put(text + "\r\n");
}

void TTextFileDevice::EndDraw() { close(); }
