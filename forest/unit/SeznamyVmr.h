#pragma once
// Lists of lines kept in model files: the root is a string-list element with
// one string element per line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forest {

// Saves the lines (Windows or native path; no numbered backups); false after
// the saver's message.
bool UlozSeznamDoSouboru(const std::vector<std::string>& radky, std::string_view soubor);
// The lines of the file, sorted; nullopt when the file is missing, cannot be
// read (the reader reports it) or holds no string list.
std::optional<std::vector<std::string>> NactiSeznamZeSouboru(std::string_view soubor);
// The name part of every "name=value" line padded on the left with blanks to
// 3 characters, then sorted again.
std::vector<std::string> DoplnJmenaSeznamu(std::vector<std::string> radky);

}  // namespace forest
