#pragma once
// Delivery of framework messages for tests that run without a world: each
// message goes to its receiver, or to `fallback` when it has none; messages
// to or from a destroyed element are dropped.
#include <memory>

#include "framework/VamirMessage.h"
#include "platform/ui/ui.h"

inline void deliverToReceivers(TElement* fallback = nullptr) {
    fw::Weak<TElement> other(fallback);
    platform::ui::setMessageHandler([other](std::unique_ptr<platform::ui::Message>& m) -> long {
        TVamirMessage* message = fw::asFrameworkMessage(m.get());
        if (!message || message->Orphaned()) return 0;
        TElement* receiver = message->GetReceiver();
        if (!receiver) {
            receiver = other.get();
            message->SetReceiver(receiver);
        }
        TVamirMessage* ref = message;
        bool handled = false;
        if (receiver) receiver->HandleMessage(ref, handled);
        if (!ref) (void)m.release();
        return handled ? 1 : 0;
    });
}
