#pragma once
// The files of a GIS block directory (a folder whose name ends in ".BLK"):
// fixed-length binary record files TN.CRD (coordinates), TN.LIN (lines),
// TN.ARE (areas), TN.PNT (points) and TN.TBX (text boxes), the text file
// TN.TTX (line i is the text of text box i) and the key file INFO.TXT.
//
// Block files come from outside: every read is bounded by the file's size,
// record indexes are checked against the record count, and a damaged or
// truncated file reads as fewer records, never as a crash.
//
// Integers are little-endian and signed; reals are 6-byte Real48 values.
// Record i begins at byte i * record size; record 0 is a header.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ferum {

// Record sizes of the record files.
inline constexpr int kCrdSize = 12;
inline constexpr int kLinSize = 103;
inline constexpr int kAreSize = 71;
inline constexpr int kPntSize = 35;
inline constexpr int kTbxSize = 85;

// A Real48 value: byte 0 the exponent biased by 129 (0: the value 0), bytes
// 1 to 5 the mantissa, least significant byte first, the top bit of byte 5
// the sign.
double Real48(const unsigned char* bytes);

// A box as the files store it: minimum of axis 1, of axis 2, maximum of axis
// 1, of axis 2 (S-JTSK values).
struct FileBox {
    double Min1 = 0, Min2 = 0, Max1 = 0, Max2 = 0;
};

struct CrdRecord {
    double Axis1 = 0, Axis2 = 0;
};

struct LinRecord {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t Presnost = 0;
    std::uint8_t Flags = 0;  // bit 0 deleted; bits 2, 3: no line to read
    std::int16_t Barva = 0, Znacka = 0, Symbol = 0;
    std::int32_t FirstCoord = 0, LastCoord = 0;  // record indexes in TN.CRD
    std::array<std::uint8_t, 20> Links{};         // neighbour-link bytes, as stored
    std::int32_t NextForward = 0;                 // next line walking forwards (TN.LIN index)
    bool NextForwardDir = false;                  // ... used forwards
    std::int32_t NextReversed = 0;                // next line walking reversed
    bool NextReversedDir = false;
    std::int32_t LeftArea = 0, RightArea = 0;  // area numbers
    FileBox Box;
    double Ref1 = 0, Ref2 = 0, Angle = 0;

    bool Deleted() const { return Flags & 1; }
};

struct AreRecord {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t Flags = 0;  // any of bits 0 to 2: invalid
    std::int16_t Barva = 0, Znacka = 0;
    std::int32_t LineNo = 0;  // first boundary line (TN.LIN index)
    bool HasChildren = false;
    std::int32_t PaterNo = 0;  // parent area (TN.ARE index), 0 for none
    double Ref1 = 0, Ref2 = 0;
    FileBox Box;
    double Area = 0;

    // Flag bits 0 to 2 clear and the area value above 0.001.
    bool Valid() const { return (Flags & 7) == 0 && Area > 0.001; }
};

struct PntRecord {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t Presnost = 0;
    std::uint8_t Flags = 0;  // bit 0 deleted
    std::int16_t Barva = 0, Znacka = 0;
    double Axis1 = 0, Axis2 = 0, Angle = 0;

    bool Deleted() const { return Flags & 1; }
};

struct TbxRecord {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t TextAtrib = 0;  // bit 0 deleted
    std::uint8_t TextMode = 0;
    std::uint8_t FerumFont = 0;
    double Start1 = 0, Start2 = 0;
    double Height = 0, WidthCoef = 0, Direction = 0, Slope = 0, Distance = 0;
    std::int16_t Barva = 0, Znacka = 0;

    bool Deleted() const { return TextAtrib & 1; }
};

// Decoding of one record from its bytes (the record size of its file).
CrdRecord DecodeCrd(const unsigned char* bytes);
LinRecord DecodeLin(const unsigned char* bytes);
AreRecord DecodeAre(const unsigned char* bytes);
PntRecord DecodePnt(const unsigned char* bytes);
TbxRecord DecodeTbx(const unsigned char* bytes);

// A file of the block folder, its name matched case-insensitively; the block
// folder may be a Windows or a native path.  Empty when there is none.
std::filesystem::path BlockFile(std::string_view blockDir, std::string_view fileName);

// A record file read through a few buffers of whole records (the least
// recently used one is refilled), so that a sequential pass and the jumps of
// a boundary walk both read each part of the file about once.  A file that is
// missing or cannot be opened gives a reader without a stream (IsOpen false,
// no records).  The record count is fixed when the file is opened: a partial
// last record is not counted, and a file that shrinks afterwards reads as
// ending early.
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const std::filesystem::path& file, int recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens the file once; nothing when it is already open or missing.
    bool Open(const std::filesystem::path& file, int recordSize);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }
    int RecordSize() const { return recordSize_; }
    std::int64_t RecordCount() const { return count_; }

    // The index of the record ReadNext reads.
    std::int64_t Position() const { return position_; }
    void Seek(std::int64_t index) { position_ = index; }
    // The bytes of the record at the position (valid until the next read),
    // and the position moves on; null beyond the last record, for a
    // negative position, or when the file cannot be read there.
    const unsigned char* ReadNext();
    const unsigned char* Read(std::int64_t index) {
        Seek(index);
        return ReadNext();
    }

private:
    struct Chunk {
        std::vector<unsigned char> data;
        std::int64_t first = 0;  // index of its first record
        std::int64_t count = 0;  // whole records held
        std::uint64_t used = 0;  // when it was last read
    };
    const Chunk* ChunkOf(std::int64_t index);

    int fd_ = -1;
    std::filesystem::path path_;
    int recordSize_ = 0;
    std::int64_t count_ = 0;
    std::int64_t position_ = 0;
    std::vector<Chunk> chunks_;
    std::int64_t chunkRecords_ = 1;
    std::uint64_t clock_ = 0;
    const Chunk* last_ = nullptr;
};

// A text file read line by line (LF, CR LF or a lone CR ends a line); the
// bytes of each line as stored.  A missing file reads as no lines.
class TextLineFile {
public:
    TextLineFile() = default;
    explicit TextLineFile(const std::filesystem::path& file) { Open(file); }
    ~TextLineFile();
    TextLineFile(const TextLineFile&) = delete;
    TextLineFile& operator=(const TextLineFile&) = delete;

    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The next line; false (and an empty line) at the end of the file.
    bool NextLine(std::string& line);

private:
    bool Refill();

    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = true;
    bool pendingCr_ = false;  // a line ended on CR: a following LF belongs to it
};

// INFO.TXT of the block: the box of key "OPSANYOBDELNIKBLOKU" (four numbers
// separated by blanks, as stored; a missing or unreadable number counts as
// 0) and the code-page number of key "CODEPAGE" (1 and 867 give 2, 2 and 852
// give 1, 1250 gives 3, anything else 0).  A missing file or key gives zeros.
struct BlockInfo {
    bool HasBox = false;
    FileBox Box;
    int CodePage = 0;
};
BlockInfo ReadBlockInfo(std::string_view blockDir);
int CodePageNumber(std::string_view value);

}  // namespace ferum
