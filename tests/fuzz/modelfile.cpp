// The model-file reader, both forms ("VMR0" and the older "TPF0").
#include "framework/E_type.h"
#include "framework/Framework.h"
#include "framework/T_cmdln.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "framework/VamirMessage.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/free_read_tree.h"

namespace fuzz {

// The result is true whatever folders are given, so this target never reports that it cannot be
// confined.
bool initFramework(const std::vector<std::filesystem::path>& writable) {
    initPlain(writable);
    fw::registerFramework();
    return true;
}

// Reads the input once and frees whatever tree comes out, since nothing else here holds it.
// EBadStream is the one refusal accepted; an exception of another type leaves the function and
// counts as a failure.
void runModelFile(std::string_view bytes) {
    fw::ModelReader reader("fuzz.vmr");
    try {
        fptest::FreeReadTree(reader.Read(bytes));
    } catch (const EBadStream&) {
    }
    // Reached after a refusal as well, so messages posted during one input do not pile up into the
    // next.
    dropPostedMessages();
}

void seedsModelFile(const std::filesystem::path& folder) {
    fw::ModelWriter writer;
    // Members, references among them and a reference to an element outside
    // the tree, written inline.
    TOwnerEntity root("kořen");
    auto* a = new TOwnerEntity("a");
    root.AddElement(a);
    a->AddElement(new TStringElement("Žluťoučký kůň"));
    root.AddElement(new TFloatElement(-1.5));
    root.AddElement(new TIntegerElement(300000));
    root.AddElement(new TCharElement('Z'));
    root.AddElement(new TBooleanElement(true));
    root.AddElement(TStringListElement::CreateFromStrings({"x=1", "y=2"}));
    auto* var = new TVar("V");
    var->SetElement(a);
    root.AddElement(var);
    // V above points at an element already inside root. This message is never added to root, so it
    // has to be deleted by hand below.
    auto* outside = new TVamirMessage(7, a, nullptr, a);
    outside->SetKillData(true);
    auto* ref = new TVar("R");
    ref->SetElement(outside);
    root.AddElement(ref);
    auto* script = new TCommandLine("skript");
    script->Line = "X.Name = \"a\"";
    root.AddElement(script);
    writeSeed(folder, "tree.vmr", writer.Write(&root));
    writeSeed(folder, "tree-legacy.vmr", writer.WriteLegacy(&root));
    // The flag is on only while the two forms are written. Since a also hangs in root, the flag
    // goes off before the delete, so that the message does not take a with it. The stack object
    // data further down needs the same care.
    outside->SetKillData(false);
    delete outside;

    // A message as the root, its data written inline.
    TOwnerEntity data("data");
    data.AddElement(new TStringElement("s"));
    TVamirMessage message(3, nullptr, nullptr, &data);
    message.SetKillData(true);
    writeSeed(folder, "message.vmr", writer.Write(&message));
    message.SetKillData(false);
    writeSeed(folder, "empty.vmr", writer.Write(nullptr));
}

}  // namespace fuzz
