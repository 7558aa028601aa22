#pragma once
// The model-file reader: turns a model file (framework/T_saver.h gives the
// format) back into an element tree.
//
// Classes and properties are matched by name against the classes as they are
// now, so files of older or other programs load: an unknown class loads as a
// named TOwnerEntity with its name and members; a property the class no
// longer has, or whose kind changed, is read and dropped; each such case is
// reported by a warning (a framework text message, code 8).  A value that
// cannot be set shows "Property Set Error <class> <property>" and reading goes
// on; a malformed record is abandoned and reading goes on with the next value.
//
// The root is the element of the last record of the file's record list.  The
// caller takes the tree over.  Elements the file creates that end up neither
// in the tree nor referenced by a property are freed.  A file that ends
// early or holds no records where records must be raises EBadStream, and
// nothing it created survives.
//
// Loading only reads the file: no stored property of the framework touches
// the disk when it is set.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Tools.h"
#include "framework/VamirStream.h"

class EBadStreamName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EBadStream : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace fw {

// Where an element reads its payload of the older form (TElement::ReadData).
class LegacyReader {
public:
    explicit LegacyReader(vamir::Reader& in) : in(in) {}
    virtual ~LegacyReader() = default;
    vamir::Reader& in;
    // The element the file numbers so among those read before the current
    // one; null for any other number.
    virtual TElement* ElementAt(std::int32_t number) const = 0;
    // A string value in UTF-8; raises vamir::StreamError for bytes without a
    // character in Windows-1250.
    std::string Text();
};

class ModelReader {
public:
    // The file name names the file in messages.
    explicit ModelReader(std::string fileName = {});

    // Called with the position and the size of the data whenever the
    // position is a multiple of 200 bytes after a record.
    std::function<void(std::size_t, std::size_t)> OnStep;
    ~ModelReader();
    ModelReader(const ModelReader&) = delete;
    ModelReader& operator=(const ModelReader&) = delete;

    // The tree of a file's bytes: "VMR0" files and the older "TPF0" form;
    // null when the file holds no element.  Raises EBadStream for other bytes
    // (file name + " ... neznámý typ souboru") and for a damaged file.
    TElement* Read(std::string_view bytes);

    // One class definition of the last file read, in file order (its
    // position is its class number).
    struct DefinedProperty {
        std::string name;
        int kind = 0;      // as stored in the file
        int index = -1;    // the property of that name in the class now; -1 when lost or changed
        bool lost = false;
    };
    struct Definition {
        std::string name;  // the class name, with " ?" for an unknown class
        const ClassInfo* cls = nullptr;  // TOwnerEntity for an unknown class
        std::vector<DefinedProperty> properties;
    };
    const std::vector<Definition>& Definitions() const;
    // The warnings of the last run (framework text messages, code 8).
    const std::vector<std::string>& Messages() const;
    // The header of the last "VMR0" file: program name, version, comment.
    const std::vector<std::string>& Header() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string fileName_;
    std::vector<Definition> definitions_;
    std::vector<std::string> messages_;
    std::vector<std::string> header_;
};

// Reads the model file.  An empty name raises EBadStreamName ("Chybné jméno
// souboru : " + name + " !"), a missing file EBadStream ("Soubor " + name +
// " neexistuje!").  The warnings are appended to `messages` when given.
TElement* LoadModelFile(const std::filesystem::path& file, std::vector<std::string>* messages = nullptr);

}  // namespace fw

// --- Reader tools ------------------------------------------------------------------------

// The model-file reader as a tool: FileName (a Windows or native path) names
// the file; Execute leaves the file's root in Output (null when the file
// holds no element), which the caller takes over.  The warnings go out as
// text messages (code 8).  Positional parameter 0 of scripts is "FileName".
class TVamirLoader : public TTool {
    FP_CLASS(TVamirLoader, TTool)
public:
    TVamirLoader() = default;
    explicit TVamirLoader(std::string fileName) : FileName(std::move(fileName)) {}

    std::string FileName;
    std::string ParameterName(int index) override;
    // The class definitions of the last file read.
    const std::vector<fw::ModelReader::Definition>& Definitions() const { return definitions_; }

protected:
    // Raises EBadStreamName, EBadStream.
    void DoExecute() override;

private:
    std::vector<fw::ModelReader::Definition> definitions_;
};

class TStreamLoader : public TVamirLoader {
    FP_CLASS(TStreamLoader, TVamirLoader)
public:
    using TVamirLoader::TVamirLoader;
};

// The name under which programs and scripts create the reader.
class TLoad : public TStreamLoader {
    FP_CLASS(TLoad, TStreamLoader)
public:
    using TStreamLoader::TStreamLoader;
};

// The reader of the older "TPF0" form only; the file is the tool's own name.
class TLoader : public TTool {
    FP_CLASS(TLoader, TTool)
public:
    TLoader();
    explicit TLoader(std::string fileName) : TTool(std::move(fileName)) {}

protected:
    // Raises EBadStreamName ("Chybné jméno streamu : " + name + " !") and
    // EBadStream.
    void DoExecute() override;
};
