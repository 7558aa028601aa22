#include "forest/base/ui/KEdit.h"

#include <QKeyEvent>

namespace forest {

namespace {

bool jeEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

// Enter is taken as Tab: the focus moves to the next control in tab order.

void TKEdit::keyPressEvent(QKeyEvent* event) {
    if (!jeEnter(event)) return QLineEdit::keyPressEvent(event);
    focusNextChild();
    event->accept();
}

void TKComboBox::keyPressEvent(QKeyEvent* event) {
    if (!jeEnter(event)) return QComboBox::keyPressEvent(event);
    focusNextChild();
    event->accept();
}

}  // namespace forest
