/*
 * Reads the binary record files and text files of a block folder through POSIX descriptors.
 * BlockFile turns a folder and a file name into a native path, and OpenReadOnly opens that path
 * for both readers. RecordFile serves raw record bytes out of cached chunks, which the Decode
 * functions turn into structs using fixed byte offsets. TextLineFile splits a buffered stream into
 * lines, and ReadBlockInfo scans those lines for its two keys. Failures surface as empty paths,
 * null pointers, false or default values rather than as exceptions raised here.
 */
#include "map/FerumFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/StrHelpers.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace ferum {

namespace {

// Assembled in unsigned arithmetic so that the shift into bit 31 is well defined and the result
// does not depend on the machine's byte order; FF FF FF FF gives -1.
std::int32_t I32(const unsigned char* p) {
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                            std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

std::int16_t I16(const unsigned char* p) {
    return static_cast<std::int16_t>(std::uint16_t(p[0]) | std::uint16_t(p[1]) << 8);
}

FileBox Box(const unsigned char* p) {
    return {Real48(p), Real48(p + 6), Real48(p + 12), Real48(p + 18)};
}

// Gives a descriptor the caller must close, or -1. The type is checked on the opened descriptor
// because a directory can also be opened read-only.
int OpenReadOnly(const std::filesystem::path& file) {
    if (file.empty()) return -1;
    int fd;
    do fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to `size` bytes at `offset`; the number read (short at the end of
// the file or on an error).
std::size_t ReadAt(int fd, unsigned char* into, std::size_t size, std::int64_t offset) {
    // pread may deliver less than asked, so the loop continues behind the bytes already read. It
    // leaves the descriptor's own offset alone.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t r = ::pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

}  // namespace

double Real48(const unsigned char* b) {
    if (b[0] == 0) return 0.0;
    std::uint64_t m = 0;
    for (int i = 5; i >= 1; --i) m = (m << 8) | b[i];
    // Drops bit 39, which is the sign bit of byte 5, so that it does not count as part of the
    // fraction.
    m &= (std::uint64_t(1) << 39) - 1;
    // The leading 1 is not stored. Bytes 84 00 00 00 00 20 give a fraction of 0.25, a mantissa of
    // 1.25 and an exponent of 132 - 129 = 3, hence 10.
    const double mantissa = 1.0 + std::ldexp(static_cast<double>(m), -39);
    const double value = std::ldexp(mantissa, int(b[0]) - 129);
    return (b[5] & 0x80) ? -value : value;
}

CrdRecord DecodeCrd(const unsigned char* p) { return {Real48(p), Real48(p + 6)}; }

// The caller must supply a whole record, since the last field, Angle, ends exactly at byte 102 of
// 103. The offsets are unaligned and have gaps, so the struct cannot be overlaid on the bytes.
LinRecord DecodeLin(const unsigned char* p) {
    LinRecord r;
    r.Cislo = I32(p);
    r.Druh = I16(p + 4);
    r.Presnost = p[6];
    r.Flags = p[7];
    r.Barva = I16(p + 9);
    r.Znacka = I16(p + 11);
    r.Symbol = I16(p + 13);
    r.FirstCoord = I32(p + 19);
    r.LastCoord = I32(p + 23);
    // Copies bytes 27 to 46, so Links also holds the raw form of the four next-line fields decoded
    // just below.
    std::memcpy(r.Links.data(), p + 27, r.Links.size());
    r.NextForward = I32(p + 32);
    r.NextForwardDir = p[36] != 0;
    r.NextReversed = I32(p + 37);
    r.NextReversedDir = p[41] != 0;
    r.LeftArea = I32(p + 47);
    r.RightArea = I32(p + 51);
    r.Box = Box(p + 61);
    r.Ref1 = Real48(p + 85);
    r.Ref2 = Real48(p + 91);
    r.Angle = Real48(p + 97);
    return r;
}

AreRecord DecodeAre(const unsigned char* p) {
    AreRecord r;
    r.Cislo = I32(p);
    r.Druh = I16(p + 4);
    r.Flags = p[6];
    r.Barva = I16(p + 8);
    r.Znacka = I16(p + 10);
    r.LineNo = I32(p + 16);
    r.HasChildren = p[24] != 0;
    r.PaterNo = I32(p + 25);
    r.Ref1 = Real48(p + 29);
    r.Ref2 = Real48(p + 35);
    r.Box = Box(p + 41);
    r.Area = Real48(p + 65);
    return r;
}

PntRecord DecodePnt(const unsigned char* p) {
    PntRecord r;
    r.Cislo = I32(p);
    r.Druh = I16(p + 4);
    r.Presnost = p[6];
    r.Flags = p[7];
    r.Barva = I16(p + 9);
    r.Znacka = I16(p + 11);
    r.Axis1 = Real48(p + 17);
    r.Axis2 = Real48(p + 23);
    r.Angle = Real48(p + 29);
    return r;
}

// Byte 44, between Direction and Slope, is skipped, and nothing after byte 60 is read although the
// record has 85 bytes.
TbxRecord DecodeTbx(const unsigned char* p) {
    TbxRecord r;
    r.Cislo = I32(p);
    r.Druh = I16(p + 4);
    r.TextAtrib = p[11];
    r.TextMode = p[12];
    r.FerumFont = p[13];
    r.Start1 = Real48(p + 14);
    r.Start2 = Real48(p + 20);
    r.Height = Real48(p + 26);
    r.WidthCoef = Real48(p + 32);
    r.Direction = Real48(p + 38);
    r.Slope = Real48(p + 45);
    r.Distance = Real48(p + 51);
    r.Barva = I16(p + 57);
    r.Znacka = I16(p + 59);
    return r;
}

std::filesystem::path BlockFile(std::string_view blockDir, std::string_view fileName) {
    try {
        const std::filesystem::path dir = platform::fs::toNative(blockDir);
        // Exceptions from the path conversion or the lookup become an empty path, which
        // OpenReadOnly rejects, so callers need only one failure check.
        return platform::fs::findNoCase(dir, fileName);
    } catch (const std::exception&) {
        return {};
    }
}

// --- RecordFile -----------------------------------------------------------------


RecordFile::RecordFile(const std::filesystem::path& file, int recordSize) { Open(file, recordSize); }

RecordFile::~RecordFile() { Close(); }

namespace {
constexpr std::size_t kChunkBytes = 8 * 1024;
constexpr std::size_t kChunks = 16;
}  // namespace

bool RecordFile::Open(const std::filesystem::path& file, int recordSize) {
    if (IsOpen()) return true;
    path_ = file;
    recordSize_ = recordSize;
    count_ = 0;
    position_ = 0;
    chunks_.clear();
    last_ = nullptr;
    fd_ = OpenReadOnly(file);
    if (fd_ < 0) return false;
    struct stat st{};
    if (::fstat(fd_, &st) == 0 && recordSize_ > 0) count_ = static_cast<std::int64_t>(st.st_size) / recordSize_;
    // A chunk holds whole records, so none straddles two chunks: 103-byte records give 8192 / 103
    // = 79 per chunk. A record larger than a chunk still gets one.
    chunkRecords_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(kChunkBytes) / std::max(1, recordSize_));
    return true;
}

void RecordFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    count_ = 0;
    chunks_.clear();
    chunks_.shrink_to_fit();
    last_ = nullptr;
}

// Expects an index already checked by ReadNext. Null means the file delivered too few bytes to
// hold that record.
const RecordFile::Chunk* RecordFile::ChunkOf(std::int64_t index) {
    // This shortcut can skip the time stamp: the last chunk already carries the newest one, as
    // stamping a chunk also makes it the last.
    if (last_ && index >= last_->first && index < last_->first + last_->count) return last_;
    ++clock_;
    for (Chunk& c : chunks_)
        if (index >= c.first && index < c.first + c.count) {
            c.used = clock_;
            return last_ = &c;
        }
    Chunk* slot = nullptr;
    if (chunks_.size() < kChunks) {
        // Reserving the full number up front keeps last_ valid while chunks are added.
        chunks_.reserve(kChunks);  // the chunks never move
        slot = &chunks_.emplace_back();
    } else {
        slot = &chunks_.front();
        for (Chunk& c : chunks_)
            if (c.used < slot->used) slot = &c;
    }
    // Chunks start at multiples of chunkRecords_, so they don't partly overlap. With 79 records
    // per chunk, index 200 loads records 158 to 236.
    const std::int64_t first = index - index % chunkRecords_;
    const std::int64_t wanted = std::min(chunkRecords_, count_ - first);
    slot->data.resize(static_cast<std::size_t>(wanted * recordSize_));
    const std::size_t got = ReadAt(fd_, slot->data.data(), slot->data.size(), first * recordSize_);
    slot->first = first;
    // Counts only the records that really arrived, so a short read never exposes the rest of the
    // buffer.
    slot->count = static_cast<std::int64_t>(got) / recordSize_;
    slot->used = clock_;
    last_ = slot;
    return index < first + slot->count ? slot : nullptr;
}

const unsigned char* RecordFile::ReadNext() {
    const std::int64_t index = position_;
    if (fd_ < 0 || recordSize_ <= 0 || index < 0 || index >= count_) return nullptr;
    const Chunk* chunk = ChunkOf(index);
    if (!chunk) return nullptr;
    // The position advances only on success; after a null result it still names the record that
    // failed.
    ++position_;
    return chunk->data.data() + (index - chunk->first) * recordSize_;
}

// --- TextLineFile ---------------------------------------------------------------

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
}

TextLineFile::~TextLineFile() { Close(); }

bool TextLineFile::Open(const std::filesystem::path& file) {
    Close();
    fd_ = OpenReadOnly(file);
    eof_ = fd_ < 0;
    if (fd_ >= 0) {
        // A buffer no larger than the file.
        struct stat st{};
        const auto size = ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : kBufferBytes;
        // At least one byte is needed, because a read into an empty buffer returns 0 and would
        // look like the end of the file.
        buffer_.resize(std::max<std::size_t>(1, std::min(size, kBufferBytes)));
    }
    return fd_ >= 0;
}

void TextLineFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    begin_ = end_ = 0;
    eof_ = true;
    pendingCr_ = false;
    buffer_.clear();
}

bool TextLineFile::Refill() {
    if (eof_) return false;
    for (;;) {
        const ssize_t r = ::read(fd_, buffer_.data(), buffer_.size());
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            eof_ = true;
            return false;
        }
        begin_ = 0;
        end_ = static_cast<std::size_t>(r);
        return true;
    }
}

// Appends piece by piece, so a line may span several buffers. A last line without a terminator is
// still returned, while a terminator at the very end adds no extra empty line.
bool TextLineFile::NextLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Refill()) return any;
        // The LF of a CR LF pair is dropped at the start of the next call, which also works when
        // the pair is split between two buffers. For "a\r\nb" the calls give "a", then "b".
        if (pendingCr_) {
            pendingCr_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
                continue;
            }
        }
        any = true;
        const char* start = buffer_.data() + begin_;
        const std::size_t n = end_ - begin_;
        std::size_t i = 0;
        while (i < n && start[i] != '\n' && start[i] != '\r') ++i;
        line.append(start, i);
        begin_ += i;
        if (i < n) {
            pendingCr_ = start[i] == '\r';
            ++begin_;
            return true;
        }
    }
}

// --- INFO.TXT -------------------------------------------------------------------

int CodePageNumber(std::string_view value) {
    const std::string v = platform::text::trim(value);
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole trimmed text must be a number that fits an int; "852 x" and an overflowing value
    // both give 0.
    if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return 0;
    switch (n) {
    case 1:
    case 867: return 2;
    case 2:
    case 852: return 1;
    case 1250: return 3;
    default: return 0;
    }
}

BlockInfo ReadBlockInfo(std::string_view blockDir) {
    BlockInfo info;
    TextLineFile file(BlockFile(blockDir, "INFO.TXT"));
    std::string line, name, value;
    bool haveCodePage = false;
    while (file.NextLine(line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        name = platform::text::trim(std::string_view(line).substr(0, eq));
        value = std::string_view(line).substr(eq + 1);
        // The first occurrence of each key wins, and later duplicates are ignored. HasBox is set
        // before the numbers are parsed, so it only says that the key was present.
        if (!info.HasBox && platform::text::equalAsciiNoCase(name, "OPSANYOBDELNIKBLOKU")) {
            info.HasBox = true;
            double numbers[4] = {0, 0, 0, 0};
            std::size_t pos = 0;
            for (double& number : numbers) {
                while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t')) ++pos;
                const std::size_t start = pos;
                while (pos < value.size() && value[pos] != ' ' && value[pos] != '\t') ++pos;
                const std::string token = value.substr(start, pos - start);
                // Once the value runs out, the tokens are empty and the remaining numbers become
                // 0: "1 2" gives the box 1, 2, 0, 0.
                const double d = token.empty() ? 0.0 : StrToFloatDotOrComma(token);
                number = std::isfinite(d) ? d : 0.0;
            }
            info.Box = {numbers[0], numbers[1], numbers[2], numbers[3]};
        } else if (!haveCodePage && platform::text::equalAsciiNoCase(name, "CODEPAGE")) {
            haveCodePage = true;
            info.CodePage = CodePageNumber(value);
        }
    }
    return info;
}

}  // namespace ferum
