#pragma once
// The Qt forms of the plan database dialogs: the login (TFVybBase, the
// password edit masked), the unit code and ID (TFVybLHCID), the end of a
// transaction (TFUkonTrans) and the compartment ID (TFVyODDID).
// InstalujQtDialogyServeru puts them in place of the platform::ui questions.
#include <QDialog>

#include <string>
#include <vector>

#include "forest/db/UVybBase.h"

class QLineEdit;
class QPushButton;
class QLabel;
class QListWidget;

namespace forest {

class TFVybBase : public QDialog {
    Q_OBJECT
public:
    explicit TFVybBase(QWidget* parent = nullptr);
    QLineEdit* EUserName;
    QLineEdit* EPassword;
    QLineEdit* EAlias;
    QPushButton* ButOK;
    QPushButton* ButStorno;
    bool Potvrzeno = false;
};

class TFVybLHCID : public QDialog {
    Q_OBJECT
public:
    explicit TFVybLHCID(QWidget* parent = nullptr);
    QLineEdit* ELHC_KOD;
    QLineEdit* ELHC_KOD_ID;
    QPushButton* ButOK;
    QPushButton* ButStorno;
    bool Potvrzeno = false;
    // OK: trims both edits; closes when both are whole numbers, else shows
    // "Zadání není v pořádku." and stays open.
    void ok();
};

class TFUkonTrans : public QDialog {
    Q_OBJECT
public:
    explicit TFUkonTrans(QWidget* parent = nullptr);
    QPushButton* ButOK;
    QPushButton* ButStorno;
    bool Potvrzeno = false;
};

class TFVyODDID : public QDialog {
    Q_OBJECT
public:
    explicit TFVyODDID(QWidget* parent = nullptr);
    QLabel* LODD;
    QListWidget* DBGrid1;
    QLineEdit* EODD_IDNove;
    QPushButton* Button1;
    // OK: closes when the ODD_ID is a whole number.
    void ok();
};

// The dialogs above as the implementation of DialogyOra.
class QtDialogyOra : public DialogyOra {
public:
    bool VybBase(PrihlaseniOra& prihlaseni) override;
    bool VybLHCID(std::string& lhcKod, std::string& lhcKodId) override;
    bool UkonTrans() override;
    std::string VyODDID(std::string_view odd, const std::vector<std::string>& idcka) override;
};

void InstalujQtDialogyServeru();

}  // namespace forest
