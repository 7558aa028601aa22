#pragma once
// The model-file writer: stores an element tree in a model file (".VMR").
//
// The file is a stream of tagged values (framework/VamirStream.h): the magic
// "VMR0", the writing program's name, the format version "2000.01 " and a
// comment, then one list of records.  Every class is defined inline just
// before its first element by the names and kinds of its published
// properties; every element is written once, after its members and after the
// elements its stored references name, with its stored property values and
// the numbers of its members.  Element numbers are the order of the element
// records (0, 1, 2 ...) and stay in the elements' ID after the save.
//
// What is written so that the file reads back the same tree:
//   - a value equal to zero (0, false, empty text, nil) is left out only when
//     a new element of the class starts with zero there; otherwise the zero
//     is written, since the reader starts from the constructor's values;
//   - a reference names the number of an element written earlier; where the
//     order runs in a circle (a member refers to its owner, two elements to
//     each other) the element is written inline inside the reference, as a
//     nested list of records ending with it, and is not written again;
//   - the root is the last element whose record begins (readers take that
//     element for the root);
//   - a structure the format cannot hold (an entity that is its member's
//     member, two members that both refer to their owner, which would have
//     to be written inline inside each of them) fails the save with
//     EModelSave naming the element; nothing is written then.
// No random value reaches a file: two saves of one tree give the same bytes.
//
// The older component-stream form ("TPF0": class names, IDs, names and member
// lists, no property values) is written by WriteLegacy.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/T_Recurs.h"
#include "framework/VamirStream.h"

// Raised when a tree cannot be stored or its file cannot be written; the
// previous file is then left as it was.
class EModelSave : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace fw {

// The program name written into the header of model files: "Quellan" in
// quellan, "TESSARO99" in tessaro, morvik and brandel, "OSTREL00" in ostrel.
// Programs set it at start-up; "TESSARO99" until they do.
const std::string& ModelProgramName();
void SetModelProgramName(std::string name);

inline constexpr std::string_view kModelMagic = "VMR0";
inline constexpr std::string_view kLegacyMagic = "TPF0";
inline constexpr std::string_view kModelVersion = "2000.01 ";

// Where an element writes its payload of the older form (TElement::WriteData).
class LegacyWriter {
public:
    explicit LegacyWriter(vamir::Writer& out) : out(out) {}
    virtual ~LegacyWriter() = default;
    vamir::Writer& out;
    // The number of an element written earlier in this file; -1 otherwise.
    virtual std::int32_t NumberOf(const TElement* element) const = 0;
    // The number of a member of `owner`, which must have been written before
    // it; raises EModelSave otherwise.
    virtual std::int32_t MemberNumber(TElement* owner, TElement* member) const = 0;
    // A string value; raises EModelSave, naming the element and the property,
    // for text without a Windows-1250 form.
    virtual void Text(std::string_view text, std::string_view property, TElement* element) = 0;
};

class ModelWriter {
public:
    // The file name only names the file in the progress texts.
    explicit ModelWriter(std::string fileName = {});
    ~ModelWriter();
    ModelWriter(const ModelWriter&) = delete;
    ModelWriter& operator=(const ModelWriter&) = delete;

    std::string ProgramName;
    std::string Comment = "No comment";
    // Called with the number of elements written every 500 elements.
    std::function<void(int)> OnProgress;

    // The whole file for the tree below `root` (only the header and the empty
    // record list without a root).  Raises EModelSave for a tree the format
    // cannot hold and for text without a Windows-1250 form.
    std::string Write(TElement* root);
    // The older form: "TPF0", then one payload per element in post-order.
    std::string WriteLegacy(TElement* root);

    // The warnings of the last run (framework text messages, code 8).
    const std::vector<std::string>& Messages() const;
    // Number of element records written by the last run.
    int Count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string fileName_;
};

// Writes the model file of the tree below `root`: the bytes go to a temporary
// file in the same folder, which replaces `file` only when it is complete.
// Raises EModelSave (the old file untouched).  The warnings are appended to
// `messages` when given.
void SaveModelFile(TElement* root, const std::filesystem::path& file,
                   std::vector<std::string>* messages = nullptr);

}  // namespace fw

// --- Writer tools ------------------------------------------------------------------------

// The model-file writer as a walker tool (it walks with a walk of its own:
// members and referenced elements first): Input is the root of the tree to store,
// FileName (a Windows or native path) the file.  Execute writes the file
// (replacing it only once it is complete) or raises EModelSave; the warnings
// go out as text messages (code 8).  Positional parameter 0 of scripts is
// "FileName".
class TVamirSaver : public TRecursor {
    FP_CLASS(TVamirSaver, TRecursor)
public:
    TVamirSaver() = default;
    explicit TVamirSaver(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& GetFileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    std::string ParameterName(int index) override;

protected:
    void DoExecute() override;
    // The writer's settings before a run (TStreamSaver adds the comment).
    virtual void Prepare(fw::ModelWriter& writer);

private:
    std::string fileName_;
};

class TStreamSaver : public TVamirSaver {
    FP_CLASS(TStreamSaver, TVamirSaver)
public:
    using TVamirSaver::TVamirSaver;
    // Written into the header; "No comment" when empty.
    std::string Comment;

protected:
    void Prepare(fw::ModelWriter& writer) override;
};

// The name under which programs and scripts create the writer.
class TSave : public TStreamSaver {
    FP_CLASS(TSave, TStreamSaver)
public:
    using TStreamSaver::TStreamSaver;
};

// The writer of the older "TPF0" form; the file is the tool's own name.
class TSaver : public TRecursor {
    FP_CLASS(TSaver, TRecursor)
public:
    TSaver();
    explicit TSaver(std::string fileName) : TRecursor(std::move(fileName)) {}

protected:
    void DoExecute() override;
};

namespace fw {
// The built-in file name of TSaver and TLoader.
inline constexpr std::string_view kLegacyDefaultName = "Model.Vmr";
// Registers the model-file tools.
void registerModelFiles();
}  // namespace fw
