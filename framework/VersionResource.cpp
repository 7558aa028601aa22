// The version information of the suite's programs: a section of its own in
// every executable that links the framework (registerFramework refers to it,
// so it is always linked in), read back by TFileVersion.
#include "framework/FileVer.h"

#define FP_STR2(x) #x
#define FP_STR(x) FP_STR2(x)

namespace {
// Lines "name=value"; the fixed version in FileVersion, the language and code
// page of the texts in Translation.
[[gnu::used, gnu::section(".fpversion")]] const char versionResource[] =
    "FileVersion=" FP_STR(FP_VERSION_MAJOR) "." FP_STR(FP_VERSION_MINOR) "." FP_STR(FP_VERSION_PATCH) ".0\n"
    "ProductVersion=" FP_STR(FP_VERSION_MAJOR) "." FP_STR(FP_VERSION_MINOR) "." FP_STR(FP_VERSION_PATCH) "\n"
    "ProductName=" FP_PRODUCT_NAME "\n"
    "FileFlags=0\n"
    "FileFlagsMask=63\n"
    "Translation=0405 04E2\n";
}  // namespace

namespace fw {
std::string_view buildVersionResource() { return std::string_view(versionResource, sizeof versionResource - 1); }
}  // namespace fw
