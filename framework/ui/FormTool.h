#pragma once
// A tool with a window: the window's position, size and caption published as
// the tool's properties Left, Top, Width, Height and Caption.
#include <QWidget>

#include <cstdint>
#include <string>

#include "framework/Tools.h"

class TFormTool : public TTool {
    FP_CLASS(TFormTool, TTool)
public:
    using TTool::TTool;

    // The window, created on first use.
    virtual QWidget* FormWidget() = 0;

    virtual std::int32_t GetLeft();
    virtual std::int32_t GetTop();
    virtual std::int32_t GetWidth();
    virtual std::int32_t GetHeight();
    virtual void SetLeft(std::int32_t value);
    virtual void SetTop(std::int32_t value);
    virtual void SetWidth(std::int32_t value);
    virtual void SetHeight(std::int32_t value);
    virtual std::string GetCaption();
    virtual void SetCaption(const std::string& caption);
};
