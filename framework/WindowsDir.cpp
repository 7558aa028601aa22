// Kept apart from the other text helpers: only its callers need the file-system layer.
#include "framework/StrHelpers.h"
#include "platform/fs/fs.h"

std::string GetWindowsDir() { return platform::fs::windowsDir().string(); }
