// The object-script interpreter, run on a script file in the scratch folder
// with a fresh world per input.  The process can write nowhere but the
// scratch folder (and libFuzzer's own folders): scripts save models, rename
// and remove files through the file-system elements, and so on.
#include "framework/E_type.h"
#include "framework/Framework.h"
#include "framework/T_cmdln.h"
#include "framework/Worlds.h"
#include "platform/fs/settings.h"
#include "platform/text/text.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

bool initScript(const std::vector<std::filesystem::path>& writable) {
    initPlain(writable);
    fw::registerFramework();
    // Drive letters and relative names lead into the scratch folder.
    platform::SuiteSettings& settings = platform::SuiteSettings::current();
    settings.drives.clear();
    settings.drives['C'] = scratch();
    settings.windowsDir = scratch();
    std::vector<std::filesystem::path> folders = writable;
    folders.push_back(scratch());
    return confineWrites(folders);
}

void runScript(std::string_view bytes) {
    clearScratch();
    writeFile(scratch() / "s.Qtl", bytes);
    // Relative names lead into the scratch folder while the script runs (and
    // to libFuzzer's folders between inputs).
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(scratch());
    fw::Weak<TWorld> world(new TWorld);
    SetWorld(world.get());
    auto* root = new TOwnerEntity("root");
    world->AddElement(root);
    root->AddElement(new TOwnerElement("Novy"));
    root->AddElement(new TStringElement("hodnota"));
    auto* sub = new TOwnerEntity("sub");
    root->AddElement(sub);
    sub->AddElement(new TIntegerElement(5));
    fw::Weak<TCommandLine> cmd(new TCommandLine("Hlavní interpret jazyka QTL"));
    cmd->ByDDE = true;
    cmd->SetActiveElement(root);
    cmd->SetActualDirectory(scratch().string());
    cmd->SetFileName("s.Qtl");
    cmd->Execute();
    delete cmd.get();
    delete world.get();
    SetWorld(nullptr);
    dropPostedMessages();
    std::filesystem::current_path(before);
}

void seedsScript(const std::filesystem::path& folder) {
    const char* scripts[] = {
        ";komentář\r\nCREATEELEMENT(OwnerElement, Novy)\r\nX : TElement;\r\nX = Novy\r\nX.Name = \"Jiny\"\r\n"
        "ELEMENT.Name\r\nACTIVEELEMENT = Jiny\r\nACTIVEELEMENT = WORLD\r\nWORLD.MainTool.Name\r\n",
        "*\r\nNovy.Name = \"preskoceno\"\r\n*\r\nNovy.Name = \"a=b\"\r\nsub.ELEMENT.Value = '7'\r\n"
        "Y : TElement;\r\nY = CREATE(Element)\r\nY.FREE()\r\nsub.FINDELEMENTBYCLASS(IntegerElement).Value\r\n",
        "Save(FileName:\"C:\\model.vmr\")\r\nM : TElement;\r\nM = Load(\"C:\\model.vmr\")\r\nM.Name\r\n"
        "CREATEELEMENT(StringElement, s)\r\nsub.FREEALL()\r\nNovy.FREE().Name\r\n",
        "CALL(s.Qtl)\r\nSELF.DOIT()\r\nSELF.Line = \"SELF.Name\"\r\nFINDELEMENTBYNAME(Novy\r\nNeznama(x)\r\n",
        "T : TElement;\r\nT = CREATE(CommandLine, t)\r\nT.Line = \"Novy.Name = 'z'\"\r\nT.DOIT()\r\nT.FREE()\r\n"
        "ACTIVEELEMENT\r\nACTIVEELEMENT = ELEMENT.Name\r\nCLOSE()\r\n",
    };
    int n = 0;
    for (const char* s : scripts) writeSeed(folder, "script-" + std::to_string(++n), platform::text::to1250(s));
}

}  // namespace fuzz
