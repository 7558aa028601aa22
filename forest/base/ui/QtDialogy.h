#pragma once
// The shared dialogs of the forest programs as Qt windows, and the window
// controls that show a line of text.
#include <QPointer>

#include <memory>

#include "forest/base/LesniProstredi.h"
#include "forest/base/SdileneDialogy.h"

class QLabel;
class QLineEdit;

namespace forest {

class TdotazF1;
class TFdotazZad;

// Shows the question in the form TdotazF1, the entry in TFdotazZad and the
// table of differences in TFZobrTable.  While
// the installed platform::ui backend is the scripted one the forms are not
// shown and the base class asks through it.  A program that runs unattended
// (dialogs answered from an answers file) does not install these forms.
class QtSdileneDialogy : public SdileneDialogy {
public:
    OdpovedF1 dotazF1(const DotazF1& dotaz) override;
    bool dotazZad(DotazZad& dotaz) override;
    void zobrazTabulku(platform::db::Table& tabulka, const PopisTabulky& popis) override;
    void zadejTabulku(platform::db::Table& tabulka, std::string_view popis) override;
};

// Installs QtSdileneDialogy; a QApplication must exist.
void InstalujQtDialogy();

// The form filled from the question's description, not yet shown.
std::unique_ptr<TdotazF1> VytvorDotazF1(const DotazF1& dotaz);
std::unique_ptr<TFdotazZad> VytvorDotazZad(const DotazZad& dotaz);

// An edit box or a label as a control showing a line of text; a control
// already freed is passed over.
class PoleTextu : public TextovePole {
public:
    explicit PoleTextu(QLineEdit* edit);
    explicit PoleTextu(QLabel* label);
    void zobrazText(std::string_view text) override;

private:
    QPointer<QLineEdit> edit_;
    QPointer<QLabel> label_;
};

}  // namespace forest
