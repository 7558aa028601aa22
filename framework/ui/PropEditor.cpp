/*
 * Shows an object's properties in the grids of a TFProp window and acts on the cell the user
 * chooses. Edit stores the object and Fill reads it into a property sheet and from there into the
 * grids. A double click on a grid arrives in HandleMessage and goes on to CellChosen, which opens
 * a data view or a further editor, or writes the value and fills the grids again. The object is
 * held by a weak reference, so Fill and CellChosen look it up afresh and stop when it is gone.
 */
#include "framework/ui/PropEditor.h"

#include <QLabel>
#include <QTabWidget>

#include <vector>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/InputEvents.h"
#include "framework/ModelExplorer.h"
#include "framework/Worlds.h"
#include "framework/ui/F_ViewData.h"
#include "framework/ui/F_prop.h"
#include "platform/ui/ui.h"

FP_DEFINE_CLASS(TObjectPropertyEditor,
    fw::field<&Self::IntegerProp>("IntegerProp").def(0))

namespace {

QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

using Rows = std::vector<std::pair<std::string, std::string>>;
Rows pairs(const std::vector<fw::PropertySheet::Row>& rows) {
    Rows out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.emplace_back(row.name, row.text);
    return out;
}

// The GIS attribute table of the map engine, known here by its class name.
bool isAttributeTable(const TPersistent& object) {
    // Looking the class up by name avoids a dependency on the map engine; while it is not
    // registered, no object counts as such a table.
    const fw::ClassInfo* cls = FindElementClass("TFerumDBFTable");
    return cls && object.InheritsFrom(*cls);
}

}  // namespace

TObjectPropertyEditor::~TObjectPropertyEditor() { delete form_.data(); }

TFProp* TObjectPropertyEditor::Form() {
    // form_ turns null when the window is destroyed elsewhere, and the next call then makes a new
    // one.
    if (!form_) form_ = new TFProp(this);
    return form_.data();
}

QWidget* TObjectPropertyEditor::FormWidget() { return Form(); }

void TObjectPropertyEditor::DoExecute() {
    MarkRun();
    if (TElement* input = GetInput()) Edit(input);
}

void TObjectPropertyEditor::Edit(TPersistent* object) {
    edited_ = object;
    Fill();
}

void TObjectPropertyEditor::Fill() {
    TPersistent* object = edited_.get();
    // filling_ stops a nested call, for example from code that runs while the properties are read.
    if (!object || filling_) return;
    filling_ = true;
    const fw::PropertySheet sheet = fw::ReadPropertySheet(*object);
    TFProp* form = Form();
    form->lbClassName->setText(qs(sheet.classLabel));
    form->tsElementProperties->setEnabled(sheet.elementPage);
    form->PageControl->setTabEnabled(0, sheet.elementPage);
    if (sheet.elementPage) form->PageControl->setTabText(0, qs(sheet.elementPageCaption));
    TFProp::FillGrid(form->sgElementProperties, pairs(sheet.elementRows));
    TFProp::FillGrid(form->sgAscProperties, pairs(sheet.propertyRows));
    TFProp::FillGrid(form->sgMethods, pairs(sheet.methodRows));
    // Cleared before the message, so that a Fill started while it is shown is not dropped.
    filling_ = false;
    if (sheet.error) platform::ui::message(*sheet.error, platform::ui::Kind::Error);
    form->show();
}

// An element goes in as the tool's input, so DoExecute picks it up; other objects cannot be an
// input and go straight to Edit. A null object also ends there, and Fill then returns without
// showing a window.
TObjectPropertyEditor* TObjectPropertyEditor::OpenOn(TPersistent* object, std::int32_t integerProp) {
    auto* editor = new TObjectPropertyEditor;
    editor->IntegerProp = integerProp;
    if (TWorld* world = World())
        if (TTechnology* main = world->GetMainTool()) main->AddTool(editor);
    if (auto* element = dynamic_cast<TElement*>(object)) {
        editor->SetInput(element);
        editor->Execute();
    } else {
        editor->Edit(object);
    }
    return editor;
}

void TObjectPropertyEditor::HandleMessage(TVamirMessage*& message, bool& handled) {
    TTool::HandleMessage(message, handled);
    if (handled || !message || message->GetMessage() != fw::msg::GridDoubleClick) return;
    handled = true;
    auto* cell = dynamic_cast<TVamirMouseEvent*>(message);
    // A message without mouse data counts as row 0, the object itself.
    CellChosen(cell ? cell->Y : 0);
}

void TObjectPropertyEditor::CellChosen(int row) {
    TPersistent* object = edited_.get();
    if (!object) return;
    if (row <= 0) {
        // The first row stands for the object itself.
        platform::ui::message(object->ClassName());
        fw::OpenDataView(*object, isAttributeTable(*object) ? IntegerProp : 0);
        return;
    }
    TFProp* form = Form();
    const std::string name = form->PropName();
    const std::string text = form->PropString();
    const fw::PropInfo* prop = object->classInfo().findProp(name);
    if (!prop) return;
    fw::Weak<TObjectPropertyEditor> self(this);
    // An object-valued property is opened in another editor, not written.
    if (prop->kind() == tkClass) {
        TPersistent* value = prop->readable() ? prop->getObj(*object, *prop) : nullptr;
        if (!value) return;
        auto* element = dynamic_cast<TElement*>(object);
        // The edited element's CISLO goes along as the record number; the new editor passes it to
        // the data view when its row 0 is chosen.
        if (isAttributeTable(*value) && element)
            OpenOn(value, element->GetPropertyInt("CISLO"));
        else
            OpenOn(value);
    } else if (auto* element = dynamic_cast<TElement*>(object)) {
        element->SetPropertyValue(name, text);
    } else {
        SetPropByName(object, name, text);
    }
    // The write may have freed the edited object, or this editor.
    if (self) Fill();
}

// After delete this no member may be touched, so it has to stay the last step. The owner count
// decides: an editor that OpenOn added to no tool has nobody else to free it.
void TObjectPropertyEditor::HandleToolClosed(TVamirMessage*& message, bool& handled) {
    if (message->GetSender() != this) return;
    handled = true;
    if (form_) form_->hide();
    if (GetOwnersCount() > 0)
        Close();  // the owners free it
    else
        delete this;
}

