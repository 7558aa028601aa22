/*
 * Registers the message classes, hands messages to the platform queue and gives elements their
 * helpers for reaching a receiver or their owners. The helpers build a message and go through Send
 * or Post, which take it off its member lists, mark it handed over and release it; the caller must
 * not touch it afterwards. PassMessageToOwners works without the queue and walks an existing
 * message through the owners directly.
 */
#include "framework/VamirMessage.h"

#include <exception>

#include "platform/os/os.h"

FP_DEFINE_CLASS(TVamirMessage,
    fw::prop<&Self::GetSender, &Self::SetSender>("Sender"),
    fw::prop<&Self::GetReceiver, &Self::SetReceiver>("Receiver"),
    fw::prop<&Self::GetMessage, &Self::SetMessage>("Message"),
    fw::prop<&Self::GetData, &Self::SetData>("Data"),
    fw::prop<&Self::GetKillData, &Self::SetKillData>("KillData").def(0),
    fw::prop<&Self::GetTime, &Self::SetTime>("Time").ofType(fw::types::DateTime()),
    fw::wo<&Self::SetPostIt>("PostIt").notStored(),
    fw::wo<&Self::SetSendIt>("SendIt").notStored())

FP_DEFINE_CLASS(TVamirTextMessage,
    fw::field<&Self::Text>("Text"))

TVamirMessage::TVamirMessage() : time_(platform::os::nowSerial()) {}

TVamirMessage::TVamirMessage(std::int32_t code, TElement* sender, TElement* receiver, TElement* data)
    : sender_(sender), receiver_(receiver), code_(code), data_(data), time_(platform::os::nowSerial()) {}

TVamirMessage::~TVamirMessage() {
    // Teardown starts before Data is dealt with. killData_ is then cleared before Destroy runs, so
    // code reaching this message meanwhile no longer sees a claim on the data.
    BeginDestroy();
    if (!killData_) return;
    killData_ = false;
    // The data may be this message itself or an element being freed already
    // (messages whose data lead round in a circle): those are left alone.
    TElement* data = data_.get();
    if (!data) return;
    try {
        TEntity::Destroy(data);
    } catch (...) {
        // A failure while freeing the data does not stop freeing the message.
    }
}

void TVamirMessage::KeepReferencedAlive(const std::function<bool(const TElement*)>& keep) {
    if (killData_ && data_.get() && keep(data_.get())) killData_ = false;
}

long TVamirMessage::Send(std::unique_ptr<TVamirMessage> message) {
    if (!message) return 0;
    // From now on the queue owns it: no entity may free it any more.
    message->LeaveMemberLists();
    // Set before release, because a handler may run inside send and assign SendIt or PostIt; the
    // flag makes those do nothing.
    message->handedOver_ = true;
    return platform::ui::send(std::unique_ptr<platform::ui::Message>(message.release()));
}

bool TVamirMessage::Post(std::unique_ptr<TVamirMessage> message) {
    if (!message) return false;
    message->LeaveMemberLists();
    message->handedOver_ = true;
    platform::ui::post(std::unique_ptr<platform::ui::Message>(message.release()));
    return true;
}

void TVamirMessage::SetPostIt(std::int32_t code) {
    // Without this check a second unique_ptr would take an object the queue already owns. After
    // Post, `this` may be gone, so no member may be used below it.
    if (handedOver_) return;
    if (code != 0) code_ = code;
    Post(std::unique_ptr<TVamirMessage>(this));
}

void TVamirMessage::SetSendIt(std::int32_t code) {
    if (handedOver_) return;
    if (code != 0) code_ = code;
    Send(std::unique_ptr<TVamirMessage>(this));
}

namespace fw {
TVamirMessage* asFrameworkMessage(platform::ui::Message* message) {
    return dynamic_cast<TVamirMessage*>(message);
}
}  // namespace fw

// --- The element's message operations ----------------------------------------------

void TElement::PassMessageToOwners(TVamirMessage*& message, bool& handled) {
    if (GetOwnersCount() == 0) {
        handled = true;
        return;
    }
    // Read up front because handlers get the pointer by reference and may null it, while the catch
    // block still needs the code.
    const std::int32_t code = message ? message->GetMessage() : 0;
    // The count is read afresh: a handler may have changed the owners.
    for (int i = 0; i < GetOwnersCount() && !handled && message; ++i) {
        TEntity* owner = GetOwner(i);
        if (!owner) continue;
        try {
            owner->HandleMessage(message, handled);
        } catch (const std::exception&) {
            platform::ui::message(std::to_string(code));
        }
    }
    // Reports handled even if no owner accepted the message. An owner that throws a std::exception
    // only has the code shown, and the next owner is still tried.
    handled = true;
}

long TElement::SendMessage(std::int32_t code, TElement* receiver, TElement* data) {
    return TVamirMessage::Send(std::make_unique<TVamirMessage>(code, this, receiver, data));
}

bool TElement::PostMessage(std::int32_t code, TElement* receiver, TElement* data, bool killData) {
    auto message = std::make_unique<TVamirMessage>(code, this, receiver, data);
    message->SetKillData(killData);
    return TVamirMessage::Post(std::move(message));
}

void TElement::PostTextMessage(std::int32_t code, const std::string& text, TElement* receiver) {
    TVamirMessage::Post(std::make_unique<TVamirTextMessage>(code, this, receiver, text));
}

void TElement::SendToOwners(std::int32_t code, TElement* data) {
    // The owners as they are now: a handler may change them.
    std::vector<fw::Weak<TEntity>> owners;
    // Weak references, so an owner destroyed by an earlier handler reads as null and is skipped.
    // Each owner gets its own message without KillData, so freeing one message leaves the shared
    // data for the next.
    for (int i = 0, n = GetOwnersCount(); i < n; ++i) owners.emplace_back(GetOwner(i));
    for (auto& owner : owners)
        if (TEntity* o = owner.get()) SendMessage(code, o, data);
}

void TElement::PostToOwners(std::int32_t code, TElement* data) {
    // Posting only queues, so no handler changes the owners during this loop and no snapshot is
    // taken.
    for (int i = 0, n = GetOwnersCount(); i < n; ++i)
        if (TEntity* owner = GetOwner(i)) PostMessage(code, owner, data);
}
