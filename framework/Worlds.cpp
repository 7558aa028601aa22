/*
 * Sets up the program-wide application object and the root element, whose parts are held by weak
 * references. Reading the system register or the object model creates a missing part, while
 * writing one frees the old part before the new one is added. A message travels from the window
 * system's handler through HandleAppMessage to a receiver or the main tool, and the caller's
 * unique_ptr frees it unless the receiver claimed it. The handlers belong to the world that
 * installed them last, and RemoveApplicationHooks does nothing for another world.
 */
#include "framework/Worlds.h"

#include <filesystem>
#include <system_error>

#include "framework/E_Class.h"
#include "framework/Tools.h"
#include "framework/VamirMessage.h"
#include "framework/e_SysReg.h"
#include "platform/fs/fs.h"

namespace {
fw::Weak<TWorld> globalWorld;
fw::Weak<TWorld> hooksOwner;
fw::Weak<TOwnerElement> testElement;

// The error_code form keeps a failed read of the link from throwing; the path is then empty, and
// so are ExeName and an unset title.
std::filesystem::path exePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}
}  // namespace

// --- TApplication ------------------------------------------------------------------------

FP_DEFINE_CLASS(TApplication,
    fw::ro<&Self::ExeName>("ExeName"),
    fw::prop<&Self::GetTitle, &Self::SetTitle>("Title"),
    fw::field<&Self::HelpFile>("HelpFile"),
    fw::field<&Self::Hint>("Hint"),
    fw::field<&Self::ShowHint>("ShowHint"),
    fw::field<&Self::HintPause>("HintPause"),
    fw::field<&Self::HintColor>("HintColor"),
    fw::ro<&Self::GetMainForm>("MainForm"))

std::string TApplication::ExeName() const { return exePath().string(); }

// The slash is added only when missing: "/opt/app" becomes "/opt/app/", "/" stays as it is, and an
// empty folder becomes "/".
std::string TApplication::ExeDir() const {
    std::string dir = platform::fs::programDir().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string TApplication::GetTitle() const {
    return title_.empty() ? exePath().stem().string() : title_;
}

bool TApplication::HelpJump(std::string_view keyword) {
    if (HelpFile.empty()) return false;
    std::filesystem::path file;
    try {
        file = platform::fs::toNative(HelpFile);
    } catch (const platform::fs::PathError&) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    return platform::ui::showHelp(file, keyword);
}

TApplication& Application() {
    static TApplication application;
    return application;
}

bool ShowHelpKeyword(std::string_view keyword) { return Application().HelpJump(keyword); }

// --- TObjectModel, TWorld ----------------------------------------------------------------------

FP_DEFINE_CLASS(TObjectModel)

FP_DEFINE_CLASS(TWorld,
    fw::ro<&Self::GetApplication>("Application").notStored(),
    fw::prop<&Self::GetMainTool, &Self::SetMainTool>("MainTool").notStored(),
    fw::prop<&Self::GetSystemRegister, &Self::SetSystemRegister>("SystemRegister").notStored(),
    fw::prop<&Self::GetObjectClasses, &Self::SetObjectClasses>("ObjectClasses").notStored(),
    fw::prop<&Self::GetObjectModel, &Self::SetObjectModel>("ObjectModel").notStored(),
    fw::ro<&Self::ApplicExeName>("ApplicExeName").notStored(),
    fw::ro<&Self::ApplicDir>("ApplicDir").notStored(),
    fw::prop<&Self::GetApplicHelpFile, &Self::SetApplicHelpFile>("ApplicHelpFile").notStored(),
    fw::prop<&Self::GetApplicHint, &Self::SetApplicHint>("ApplicHint").notStored(),
    fw::prop<&Self::GetApplicShowHint, &Self::SetApplicShowHint>("ApplicShowHint").notStored(),
    fw::prop<&Self::GetApplicHintPause, &Self::SetApplicHintPause>("ApplicHintPause").notStored(),
    fw::prop<&Self::GetApplicHintColor, &Self::SetApplicHintColor>("ApplicHintColor").notStored(),
    fw::ro<&Self::ApplicMainForm>("ApplicMainForm").notStored(),
    fw::prop<&Self::GetApplicTitle, &Self::SetApplicTitle>("ApplicTitle").notStored(),
    fw::wo<&Self::SetTestElement>("TestElement").notStored())

TWorld::TWorld() { GetObjectClasses(); }

TWorld::~TWorld() {
    BeginDestroy();
    RemoveApplicationHooks();
    // The class registry lives as long as the program: the world only lists it.
    if (TVamirClasses* registry = VamirClasses(); registry && IndexOf(registry) >= 0) RemoveElement(registry);
}

// The base CreateMainTool stores nothing, so the result can be null, and creation is tried again
// at each read until a tool is set. An override has to store its tool through SetMainTool, as
// mainTool_ is private.
TTechnology* TWorld::GetMainTool() {
    if (!mainTool_) CreateMainTool();
    return mainTool_.get();
}

namespace {
// Frees the part held in the field through the world, then keeps and adds
// the new one.
template <class T>
void replacePart(TWorld& world, fw::Weak<T>& field, T* element) {
    // Writing the part already held has to stop here: going on would free the element and then add
    // the freed pointer. The field is set before AddElement, so code that runs during the adding
    // already finds the new part.
    T* current = field.get();
    if (current == element) return;
    if (current) world.FreeElement(current);
    field = element;
    world.AddElement(element);
}
}  // namespace

void TWorld::SetMainTool(TTechnology* tool) { replacePart(*this, mainTool_, tool); }

// The field only observes the part. Once the register is destroyed the field reads as null, and
// the next call makes and adds a fresh one.
TSystemRegister* TWorld::GetSystemRegister() {
    if (!systemRegister_) {
        auto* reg = new TSystemRegister;
        reg->SetName("System register");
        AddElement(reg);
        systemRegister_ = reg;
    }
    return systemRegister_.get();
}

void TWorld::SetSystemRegister(TSystemRegister* reg) { replacePart(*this, systemRegister_, reg); }

// Can be called repeatedly: the IndexOf test keeps the registry from being listed twice, and one
// taken out through FreeElement is listed again at the next read.
TOwnerEntity* TWorld::GetObjectClasses() {
    TVamirClasses* registry = VamirClasses();
    if (registry && IndexOf(registry) < 0) {
        registry->SetName("ObjectClasses");
        AddElement(registry);
    }
    return registry;
}

TObjectModel* TWorld::GetObjectModel() {
    if (!objectModel_) {
        auto* model = new TObjectModel("Object model");
        AddElement(model);
        objectModel_ = model;
    }
    return objectModel_.get();
}

void TWorld::SetObjectModel(TObjectModel* model) { replacePart(*this, objectModel_, model); }

void TWorld::SetTestElement(TOwnerElement* element) { testElement = element; }

void TWorld::CreateMainTool() {}

void TWorld::HandleAppMessage(std::unique_ptr<platform::ui::Message>& message, bool& handled) {
    TVamirMessage* m = fw::asFrameworkMessage(message.get());
    if (!m) return;
    // Its receiver or sender is gone: freed by the caller, undelivered.
    if (m->Orphaned()) return;
    // A separate pointer, passed by reference so that a handler can claim the message by clearing
    // it. The unique_ptr must then let go, or the message would be freed under its new owner.
    TVamirMessage* ref = m;
    if (TElement* receiver = m->GetReceiver()) {
        receiver->HandleMessage(ref, handled);
    } else if (TTechnology* mainTool = GetMainTool()) {
        m->SetReceiver(mainTool);
        mainTool->HandleMessage(ref, handled);
    }
    // A handler that kept the message cleared the reference: it owns it now.
    if (!ref) (void)message.release();
}

void TWorld::HandleError(TPersistent*, const std::exception& error) {
    platform::ui::message(std::string("World Level Error :") + error.what(), platform::ui::Kind::Error);
}

// Both handlers capture a weak reference, not this, because they may be called when the world is
// gone: a message is then answered with 0 and an error is shown directly, without HandleError.
void TWorld::InstallApplicationHooks() {
    fw::Weak<TWorld> self(this);
    platform::ui::setMessageHandler([self](std::unique_ptr<platform::ui::Message>& message) -> long {
        TWorld* world = self.get();
        if (!world) return 0;
        bool handled = false;
        world->HandleAppMessage(message, handled);
        return handled ? 1 : 0;
    });
    platform::ui::setErrorHandler([self](std::exception_ptr error) {
        TWorld* world = self.get();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            if (world) world->HandleError(nullptr, e);
            else platform::ui::message(e.what(), platform::ui::Kind::Error);
        } catch (...) {
            const std::runtime_error unknown("Neznámá chyba.");
            if (world) world->HandleError(nullptr, unknown);
            else platform::ui::message(unknown.what(), platform::ui::Kind::Error);
        }
    });
    hooksOwner = this;
}

void TWorld::RemoveApplicationHooks() {
    // If world A installs its hooks and world B does so later, destroying A must leave B's
    // handlers in place. The test also makes a second call do nothing.
    if (hooksOwner.get() != this) return;
    platform::ui::setMessageHandler({});
    platform::ui::setErrorHandler({});
    hooksOwner.reset();
}

// The null test matters when there is no registry: a null element would otherwise compare equal to
// it and take the registry's path.
void TWorld::FreeElement(TElement* element) {
    // Never frees the class registry.
    if (element && element == VamirClasses()) {
        RemoveElement(element);
        return;
    }
    TEntity::FreeElement(element);
}

TWorld* World() { return globalWorld.get(); }
void SetWorld(TWorld* world) { globalWorld = world; }

TOwnerElement* TestElement() { return testElement.get(); }

namespace fw {
void registerWorlds() {
    RegisterElementClass(TObjectModel::staticClass());
    registerSystemRegister();
}
}  // namespace fw
