#pragma once
// The chooser of a data set's folder, "Vyhledávání souboru": a folder list
// with the files of the chosen folder beside it, the path edit and, in the
// wide form, the grid of recently used data sources.
#include <QDialog>

#include <filesystem>
#include <memory>

#include "forest/db/Sp_vyhso.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

namespace forest {

class TS_VyhlSoub1 : public QDialog {
    Q_OBJECT
public:
    explicit TS_VyhlSoub1(QWidget* parent = nullptr);
    ~TS_VyhlSoub1() override;

    QWidget* PanelDole;
    QComboBox* DriveComboBox1;
    QPushButton* ButNovAdr;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* ButAlias;
    QPushButton* ButUbRad;
    QLineEdit* Edit1;
    QListWidget* DirectoryListBox1;
    QListWidget* FileListBox1;
    QWidget* PanelStrGrm;
    QTableWidget* StGrmZdroje;

    // Flags read by the caller after the modal run.
    bool Vybrano = false;
    bool AliasVybran = false;
    bool NovyAdresarVytvoren = false;

    // The form as the chooser is asked to show it.
    void nastav(const VolbaAdresare& volba);
    // The folder the folder list shows.
    const std::filesystem::path& adresar() const { return adresar_; }
    void nastavAdresar(const std::filesystem::path& adresar);
    void nastavMasku(const QString& maska);
    TZdrojeMN& seznam() { return *seznam_; }
    // The grid filled again from the list.
    void obnovMrizku();

    // The buttons' actions (also reached by clicking them).
    void vybrat();
    void opustit();
    void alias();
    void uberRadek();
    void novyAdresar();
    void radekMrizky(int radek);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void naplnSeznamy();

    std::filesystem::path adresar_;
    QString maska_ = QStringLiteral("*.db");
    std::unique_ptr<TZdrojeMN> seznam_;
};

// The chooser as the window above; under the scripted backend (tests,
// unattended runs) the default chooser asks through it instead.
class QtVyberAdresare : public VyberAdresareDialog {
public:
    std::string vyber(const VolbaAdresare& volba) override;
};

// Installs QtVyberAdresare; a QApplication must exist.
void InstalujQtVyberAdresare();

}  // namespace forest
