/*
 * Extracts version information from a section of an ELF executable and answers queries about it.
 * Assigning a file name runs the whole read: the section is located through the ELF tables, its
 * key=value lines go into a map, and the version numbers, flags and language are parsed from that
 * map. The parsed values stay in locals until the last check has passed, so a read ends either
 * with complete data and an empty error_, or with everything reset by Drop and a reason set. The
 * accessors test error_ first and yield zero or an empty text while it is set.
 */
#include "framework/FileVer.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/text/text.h"

FP_DEFINE_CLASS(TFileVersion,
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName"),
    fw::ro<&Self::Error>("Error"),
    fw::ro<&Self::MajorVersion>("MajorVersion"),
    fw::ro<&Self::MinorVersion>("MinorVersion"),
    fw::ro<&Self::Release>("Release"),
    fw::ro<&Self::Build>("Build"),
    fw::ro<&Self::FileFlags>("FileFlags"),
    fw::ro<&Self::FileFlagsMask>("FileFlagsMask"),
    fw::ro<&Self::Language>("Language"),
    fw::ro<&Self::CompanyName>("CompanyName"),
    fw::ro<&Self::FileDescription>("FileDescription"),
    fw::ro<&Self::FileVersion>("FileVersion"),
    fw::ro<&Self::InternalName>("InternalName"),
    fw::ro<&Self::LegalCopyright>("LegalCopyright"),
    fw::ro<&Self::OriginalFilename>("OriginalFilename"),
    fw::ro<&Self::ProductName>("ProductName"),
    fw::ro<&Self::ProductVersion>("ProductVersion"))

namespace {

constexpr std::string_view sectionName = ".fpversion";

// Builds the value from single bytes, lowest first, so neither the host's byte order nor alignment
// matters: the bytes 34 12 read as 16 bits give 0x1234. Nothing is bounds-checked here; the caller
// guarantees sizeof(T) bytes from at on.
template <class T>
T readLe(const std::string& bytes, std::size_t at) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(bytes[at + i])) << (8 * i));
    return value;
}

// Bytes [offset, offset + size) of the file; nothing when it has fewer.
std::optional<std::string> readAt(std::ifstream& in, std::uint64_t offset, std::uint64_t size) {
    // The size comes from the file being read, so the 64 MiB limit has to be tested before memory
    // is allocated for it.
    if (size > (64u << 20)) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // An earlier short read leaves the stream in a failed state, in which seeking and reading
    // would fail too.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

struct Section {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The version section of a 64-bit little-endian ELF file; size 0 when the
// file is none or has no such section.
Section findVersionSection(std::ifstream& in) {
    auto header = readAt(in, 0, 64);
    if (!header || header->compare(0, 4, "\x7f" "ELF") != 0 || (*header)[4] != 2 || (*header)[5] != 1) return {};
    const auto shoff = readLe<std::uint64_t>(*header, 0x28);
    const auto shentsize = readLe<std::uint16_t>(*header, 0x3a);
    const auto shnum = readLe<std::uint16_t>(*header, 0x3c);
    const auto shstrndx = readLe<std::uint16_t>(*header, 0x3e);
    // sectionAt reads fields up to byte 0x28 of an entry, so entries of 64 bytes or more keep it
    // inside the table; the name section's index must lie in the table as well.
    if (shentsize < 64 || shnum == 0 || shstrndx >= shnum) return {};
    auto table = readAt(in, shoff, static_cast<std::uint64_t>(shentsize) * shnum);
    if (!table) return {};
    auto sectionAt = [&](std::size_t index) {
        // With 64-byte entries, entry 3 starts at 192, its offset field is at 216 and its size
        // field at 224.
        const std::size_t at = index * shentsize;
        return std::pair{readLe<std::uint32_t>(*table, at),
                         Section{readLe<std::uint64_t>(*table, at + 0x18), readLe<std::uint64_t>(*table, at + 0x20)}};
    };
    const Section names = sectionAt(shstrndx).second;
    auto nameTable = readAt(in, names.offset, names.size);
    if (!nameTable) return {};
    for (std::size_t i = 0; i < shnum; ++i) {
        auto [nameOffset, section] = sectionAt(i);
        // Name offsets are file data too: one past the name table is skipped, and strnlen stops at
        // the table's end if a name lacks its terminator.
        if (nameOffset >= nameTable->size()) continue;
        const char* name = nameTable->c_str() + nameOffset;
        if (std::string_view(name, strnlen(name, nameTable->size() - nameOffset)) == sectionName) return section;
    }
    return {};
}

std::optional<std::uint32_t> number(std::string_view text, int base = 10) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be a number: an empty text, "12a" and a value beyond 32 bits all give
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

TFileVersion::TFileVersion() = default;

// Resets everything but fileName_. The error must not be empty, because the accessors take an
// empty error_ as a successful read.
void TFileVersion::Drop(const std::string& error) {
    strings_.clear();
    for (auto& part : version_) part = 0;
    fileFlags_ = fileFlagsMask_ = 0;
    language_ = 0;
    error_ = error;
}

void TFileVersion::SetFileName(const std::string& fileName) {
    fileName_ = fileName;
    strings_.clear();
    std::ifstream in(fileName, std::ios::binary);
    const Section section = in ? findVersionSection(in) : Section{};
    if (section.size == 0) {
        Drop("InfoSize=0");
        return;
    }
    auto block = readAt(in, section.offset, section.size);
    if (!block) {
        Drop("No FileVersionInfo");
        return;
    }
    std::map<std::string, std::string> strings;
    std::size_t start = 0;
    while (start < block->size()) {
        // The length 2 is given explicitly, since the view would otherwise end before the NUL.
        // Lines may thus end in a newline or a NUL, and the last one needs neither.
        auto end = block->find_first_of(std::string_view("\n\0", 2), start);
        if (end == std::string::npos) end = block->size();
        const std::string line = block->substr(start, end - start);
        start = end + 1;
        const auto equals = line.find('=');
        // The split is at the first '=', so a value may itself contain one. For a repeated key
        // emplace keeps the first value; lines without '=' are ignored.
        if (equals != std::string::npos) strings.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    auto fixed = strings.find("FileVersion");
    if (fixed == strings.end()) {
        Drop("No FixedInfo");
        return;
    }
    // The fixed record: four numbers of the file version.
    std::uint16_t version[4] = {0, 0, 0, 0};
    std::string_view rest = fixed->second;
    for (int i = 0; i < 4; ++i) {
        const auto dot = rest.find('.');
        auto part = number(rest.substr(0, dot));
        if (!part || *part > 0xffff || (i < 3 && dot == std::string_view::npos) || (i == 3 && dot != std::string_view::npos)) {
            Drop("Bad size of FixedInfo");
            return;
        }
        version[i] = static_cast<std::uint16_t>(*part);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    std::uint16_t language = 0;
    if (auto translation = strings.find("Translation"); translation != strings.end()) {
        const std::string& words = translation->second;
        auto lang = number(std::string_view(words).substr(0, 4), 16);
        // The first four characters are the language in hexadecimal, so "0405" at the start gives
        // 0x0405. Four digits cannot exceed 16 bits, which makes the cast below lossless.
        if (words.size() < 9 || !lang) {
            Drop("No Language Info");
            return;
        }
        language = static_cast<std::uint16_t>(*lang);
    }
    error_.clear();
    for (int i = 0; i < 4; ++i) version_[i] = version[i];
    // Indexing adds an empty entry for a missing key, which number rejects, so the flag becomes 0.
    // The erase calls below remove these entries again and keep them out of InfoString;
    // "FileVersion" stays, as it is also served as text.
    fileFlags_ = number(strings["FileFlags"]).value_or(0);
    fileFlagsMask_ = number(strings["FileFlagsMask"]).value_or(0);
    language_ = language;
    strings.erase("FileFlags");
    strings.erase("FileFlagsMask");
    strings.erase("Translation");
    strings_ = std::move(strings);
}

std::string TFileVersion::Language() const {
    if (!error_.empty()) return {};
    switch (language_) {
        case 0x0405: return "Čeština";
        case 0x041b: return "Slovenština";
        case 0x0409: return "Angličtina (Spojené státy)";
        case 0x0407: return "Němčina (Německo)";
        // Also reached when the file has no "Translation" line, since the language then stays 0.
        case 0x0000: return "Jazykově neutrální";
        default: return {};
    }
}

std::string TFileVersion::InfoString(std::string_view name) const {
    if (!error_.empty()) return {};
    // The map orders its keys case-sensitively, so a lookup that ignores case has to walk through
    // all entries.
    for (const auto& [key, value] : strings_) {
        if (platform::text::equalAsciiNoCase(key, name)) return value.empty() ? "No " + std::string(name) : value;
    }
    return {};
}
