#pragma once
// Edit controls in which Enter moves the focus to the next control in tab
// order, as Tab does.
#include <QComboBox>
#include <QLineEdit>

namespace forest {

class TKEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TKEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The mask edit: a line edit with an input mask.
class TKMaskEdit : public TKEdit {
    Q_OBJECT
public:
    explicit TKMaskEdit(QWidget* parent = nullptr) : TKEdit(parent) {}
};

// The edit of a field of the current record.
class TKDBEdit : public TKEdit {
    Q_OBJECT
public:
    explicit TKDBEdit(QWidget* parent = nullptr) : TKEdit(parent) {}
};

class TKComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TKComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The combo box of a field of the current record.
class TKDBComboBox : public TKComboBox {
    Q_OBJECT
public:
    explicit TKDBComboBox(QWidget* parent = nullptr) : TKComboBox(parent) {}
};

}  // namespace forest
