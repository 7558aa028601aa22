#pragma once
// The world: the single root element of a running program.  It owns the main
// tool (the program's main technology), the system register and the object
// model (named entities the subsystems share: "DATA", "DATAMODEL",
// "TLesniCelek" ...), exposes the class registry and the application's
// settings as published properties, and delivers framework messages: once
// its hooks are installed (InstallApplicationHooks), every framework message
// sent or posted goes to its receiver, or to the main tool when it has none,
// and is freed afterwards.  Programs that do not install the hooks have their
// messages freed undelivered.
//
// Each program creates one world and makes it the global one (SetWorld).
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Elements.h"
#include "platform/ui/ui.h"

class TTechnology;
class TSystemRegister;
class TVamirMessage;

// The program's application object: its file, title, help file and hints.
class TApplication : public TPersistent {
    FP_CLASS(TApplication, TPersistent)
public:
    // Full path of the program file, and its folder with a trailing "/".
    std::string ExeName() const;
    std::string ExeDir() const;
    // The program's file name without extension unless set.
    std::string GetTitle() const;
    void SetTitle(const std::string& title) { title_ = title; }
    // The help file (a native or Windows path); empty: the program has none.
    std::string HelpFile;
    std::string Hint;
    bool ShowHint = true;
    std::int32_t HintPause = 500;                                  // milliseconds
    std::int32_t HintColor = static_cast<std::int32_t>(0x80000018);  // the system's tooltip colour
    // The main form, when the program registers one as an object.
    TPersistent* GetMainForm() const { return mainForm_.get(); }
    void SetMainForm(TPersistent* form) { mainForm_ = form; }

    // Opens the help file at the topic of the keyword through the window
    // system; without a help file (or when it does not exist) nothing
    // happens and the answer is false.
    bool HelpJump(std::string_view keyword);

private:
    std::string title_;
    fw::Weak<TPersistent> mainForm_;
};

// The application object of this program.
TApplication& Application();

// Jumps to the help topic of the keyword; the application's answer.
bool ShowHelpKeyword(std::string_view keyword);

// A plain named entity holding the shared models.
class TObjectModel : public TOwnerEntity {
    FP_CLASS(TObjectModel, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};

class TWorld : public TEntity {
    FP_CLASS(TWorld, TEntity)
public:
    // Attaches the class registry as the member "ObjectClasses".
    TWorld();
    ~TWorld() override;

    // The main tool; CreateMainTool is asked first when there is none.
    TTechnology* GetMainTool();
    // Frees the current main tool (when the world is its last owner), then
    // keeps and adds the new one (null releases it).
    void SetMainTool(TTechnology* tool);
    // Created on first read, named "System register".
    TSystemRegister* GetSystemRegister();
    void SetSystemRegister(TSystemRegister* reg);
    // The global class registry, named "ObjectClasses"; writing is ignored.
    TOwnerEntity* GetObjectClasses();
    void SetObjectClasses(TOwnerEntity*) {}
    // Created on first read, named "Object model".
    TObjectModel* GetObjectModel();
    void SetObjectModel(TObjectModel* model);

    // The application's settings.
    TApplication* GetApplication() const { return &::Application(); }
    std::string ApplicExeName() const { return ::Application().ExeName(); }
    std::string ApplicDir() const { return ::Application().ExeDir(); }
    std::string GetApplicHelpFile() const { return ::Application().HelpFile; }
    void SetApplicHelpFile(const std::string& file) { ::Application().HelpFile = file; }
    std::string GetApplicHint() const { return ::Application().Hint; }
    void SetApplicHint(const std::string& hint) { ::Application().Hint = hint; }
    bool GetApplicShowHint() const { return ::Application().ShowHint; }
    void SetApplicShowHint(bool show) { ::Application().ShowHint = show; }
    std::int32_t GetApplicHintPause() const { return ::Application().HintPause; }
    void SetApplicHintPause(std::int32_t ms) { ::Application().HintPause = ms; }
    std::int32_t GetApplicHintColor() const { return ::Application().HintColor; }
    void SetApplicHintColor(std::int32_t color) { ::Application().HintColor = color; }
    TPersistent* ApplicMainForm() const { return ::Application().GetMainForm(); }
    std::string GetApplicTitle() const { return ::Application().GetTitle(); }
    void SetApplicTitle(const std::string& title) { ::Application().SetTitle(title); }
    // Keeps the element in the framework-wide test element (TestElement()).
    void SetTestElement(TOwnerElement* element);

    // Base: nothing (the main tool stays null until set); a program's world
    // or start-up code provides one.
    virtual void CreateMainTool();
    // The hook for the application's queued and sent messages: a framework
    // message goes to its receiver, or (as its receiver) to the main tool,
    // and is freed afterwards unless the handler kept it; a message to or
    // from a destroyed element is freed undelivered.  Other messages are
    // left alone.
    virtual void HandleAppMessage(std::unique_ptr<platform::ui::Message>& message, bool& handled);
    // The hook for failures no one caught: "World Level Error :" + the text.
    virtual void HandleError(TPersistent* sender, const std::exception& error);

    // Makes this world the application's message and exception hooks; they
    // are removed again when the world is destroyed.
    void InstallApplicationHooks();
    void RemoveApplicationHooks();

    void FreeElement(TElement* element) override;

private:
    fw::Weak<TTechnology> mainTool_;
    fw::Weak<TSystemRegister> systemRegister_;
    fw::Weak<TObjectModel> objectModel_;
};

// The global world of the program (null until set, and once it is destroyed).
TWorld* World();
void SetWorld(TWorld* world);

// The element last written to a world's TestElement.
TOwnerElement* TestElement();

namespace fw {
void registerWorlds();
}  // namespace fw
