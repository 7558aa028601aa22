#pragma once
// The help window of morvik: how the row of a stand's management set is
// found among overlapping categories and special statutes.
#include <QWidget>

class QPlainTextEdit;

namespace morvik {

class TFSP_Help : public QWidget {
    Q_OBJECT
public:
    explicit TFSP_Help(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
};

}  // namespace morvik
