#pragma once
// The framework message: a small element carrying a code, a sender, a
// receiver and an optional data element, sent (delivered before the call
// returns) or posted (queued behind what is already waiting) through the
// application's message queue (platform::ui).  The world (Worlds.h) hands
// each delivered message to its receiver, or to its main tool when it has
// none, and frees it afterwards.
//
// Ownership: messages are created with new.  Send and Post hand the message
// over to the delivering side, which frees it after delivery — or undelivered,
// when no world delivers messages, or when the receiver or the sender has
// been destroyed since the message was made (a message is never delivered to
// a destroyed element).  Sender, receiver and data are weak references: they
// read as null once their element is gone.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Elements.h"
#include "platform/ui/ui.h"

// The message codes the framework uses (other subsystems add their own; one
// number means one thing throughout).
namespace fw::msg {
inline constexpr std::int32_t Generic = 0;         // handled (and ignored) by every tool
inline constexpr std::int32_t ToolClosed = 1;      // the sender, a tool, has closed
inline constexpr std::int32_t Close = 2;           // close request to a tool
inline constexpr std::int32_t WorkFinished = 3;
inline constexpr std::int32_t ErrorText = 8;       // TVamirTextMessage shown by the main tool
inline constexpr std::int32_t ProgressBegin = 10;  // TProgressMessage
inline constexpr std::int32_t ProgressPosition = 11;
inline constexpr std::int32_t ProgressEnd = 12;
inline constexpr std::int32_t ProgressText = 13;   // TVamirTextMessage
inline constexpr std::int32_t ScriptNextLine = 22;
inline constexpr std::int32_t SaveData = 25;
inline constexpr std::int32_t LoadData = 26;
inline constexpr std::int32_t ShowData = 30;
inline constexpr std::int32_t ExploreData = 36;
inline constexpr std::int32_t ExploreOwners = 37;
inline constexpr std::int32_t EditProperties = 56;
inline constexpr std::int32_t GridDoubleClick = 66;
inline constexpr std::int32_t ScriptCommand = 71;
}  // namespace fw::msg

class TVamirMessage : public TElement, public platform::ui::Message {
    FP_CLASS(TVamirMessage, TElement)
public:
    TVamirMessage();
    TVamirMessage(std::int32_t code, TElement* sender, TElement* receiver, TElement* data);
    // Destroys Data when KillData is set (a failure there is ignored).
    ~TVamirMessage() override;
    // Clears KillData when `keep` answers true for Data.
    void KeepReferencedAlive(const std::function<bool(const TElement*)>& keep) override;

    TElement* GetSender() const { return sender_.get(); }
    void SetSender(TElement* sender) { sender_ = sender; }
    // Null: the world's main tool.
    TElement* GetReceiver() const { return receiver_.get(); }
    void SetReceiver(TElement* receiver) { receiver_ = receiver; }
    std::int32_t GetMessage() const { return code_; }
    void SetMessage(std::int32_t code) { code_ = code; }
    TElement* GetData() const { return data_.get(); }
    void SetData(TElement* data) { data_ = data; }
    bool GetKillData() const { return killData_; }
    void SetKillData(bool kill) { killData_ = kill; }
    // Days since 30.12.1899.
    double GetTime() const { return time_; }
    void SetTime(double time) { time_ = time; }

    // True when a receiver or sender was set and has been destroyed since:
    // such a message is dropped, never delivered.
    bool Orphaned() const { return receiver_.dangling() || sender_.dangling(); }

    // Delivers the message now through the application's queue and answers
    // the delivery's answer (0 when nothing handled it).
    static long Send(std::unique_ptr<TVamirMessage> message);
    // Queues the message; answers whether it was queued.
    static bool Post(std::unique_ptr<TVamirMessage> message);

    // The script commands PostIt and SendIt: a non-zero value becomes the
    // code, then this message (which must have been created with new) is
    // posted or sent and belongs to the delivering side.  A message already
    // handed over ignores them.
    void SetPostIt(std::int32_t code);
    void SetSendIt(std::int32_t code);

private:
    fw::Weak<TElement> sender_;
    fw::Weak<TElement> receiver_;
    std::int32_t code_ = 0;
    fw::Weak<TElement> data_;
    bool killData_ = false;
    double time_ = 0;
    bool handedOver_ = false;
};

// A message with a text: error texts (code 8) and progress texts (code 13).
class TVamirTextMessage : public TVamirMessage {
    FP_CLASS(TVamirTextMessage, TVamirMessage)
public:
    TVamirTextMessage() = default;
    TVamirTextMessage(std::int32_t code, TElement* sender, TElement* receiver, const std::string& text)
        : TVamirMessage(code, sender, receiver, nullptr), Text(text) {}

    std::string Text;
};

namespace fw {
// The framework message carried by a queued platform message; null for any
// other message.
TVamirMessage* asFrameworkMessage(platform::ui::Message* message);
}  // namespace fw
