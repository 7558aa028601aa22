#pragma once
// The object property editor: shows every published property of an object in
// the property inspector window (TFProp), lets the user write values and
// opens further editors on object-valued properties, or a data view on a
// database table.
#include <QPointer>

#include <cstdint>
#include <string>

#include "framework/Tools.h"
#include "framework/ui/FormTool.h"

class TFProp;

class TObjectPropertyEditor : public TFormTool {
    FP_CLASS(TObjectPropertyEditor, TFormTool)
public:
    using TFormTool::TFormTool;
    ~TObjectPropertyEditor() override;

    // The record number shown when the edited object is a GIS attribute table.
    std::int32_t IntegerProp = 0;

    // The window, created on first use.
    TFProp* Form();
    QWidget* FormWidget() override;
    // The edited object (null when none or gone).
    TPersistent* Edited() const { return edited_.get(); }
    // Edits any object (elements come through Input and Execute).
    void Edit(TPersistent* object);
    // Fills the window's grids from the edited object and shows it.
    void Fill();

    // A new editor on the object, one of the main tool's tools when there is
    // one (otherwise it frees itself when its window closes).
    static TObjectPropertyEditor* OpenOn(TPersistent* object, std::int32_t integerProp = 0);


    // Code 66: a grid cell was chosen.
    void HandleMessage(TVamirMessage*& message, bool& handled) override;
    // Code 1 from the editor's own window: the editor frees itself.
    void HandleToolClosed(TVamirMessage*& message, bool& handled) override;

protected:
    void DoExecute() override;

private:
    void CellChosen(int row);

    QPointer<TFProp> form_;
    fw::Weak<TPersistent> edited_;
    bool filling_ = false;
};
