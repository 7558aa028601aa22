#pragma once
// The framework message: a small element carrying a code, a sender, a
// receiver and an optional data element.
#include <cstdint>

#include "framework/Elements.h"

class TVamirMessage : public TElement {
    FP_CLASS(TVamirMessage, TElement)
public:
    TVamirMessage();
    TVamirMessage(std::int32_t code, TElement* sender, TElement* receiver, TElement* data);
    // Destroys Data when KillData is set.
    ~TVamirMessage() override;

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

private:
    fw::Weak<TElement> sender_;
    fw::Weak<TElement> receiver_;
    std::int32_t code_ = 0;
    fw::Weak<TElement> data_;
    bool killData_ = false;
    double time_ = 0;
};
