#include "framework/VamirMessage.h"

#include "platform/text/regional.h"

namespace {
double nowSerial() {
    const platform::text::DateTime t = platform::text::now();
    return platform::text::dateToSerial(t.date) +
           ((t.hour * 60 + t.minute) * 60 + t.second + t.millisecond / 1000.0) / 86400.0;
}
}  // namespace

FP_DEFINE_CLASS(TVamirMessage,
    fw::prop<&Self::GetSender, &Self::SetSender>("Sender"),
    fw::prop<&Self::GetReceiver, &Self::SetReceiver>("Receiver"),
    fw::prop<&Self::GetMessage, &Self::SetMessage>("Message"),
    fw::prop<&Self::GetData, &Self::SetData>("Data"),
    fw::prop<&Self::GetKillData, &Self::SetKillData>("KillData").def(0),
    fw::prop<&Self::GetTime, &Self::SetTime>("Time").ofType(fw::types::DateTime()))

TVamirMessage::TVamirMessage() : time_(nowSerial()) {}

TVamirMessage::TVamirMessage(std::int32_t code, TElement* sender, TElement* receiver, TElement* data)
    : sender_(sender), receiver_(receiver), code_(code), data_(data), time_(nowSerial()) {}

TVamirMessage::~TVamirMessage() {
    if (killData_) delete data_.get();
}
