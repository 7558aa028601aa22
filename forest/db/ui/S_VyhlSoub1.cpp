/*
 * Runs a modal window for choosing a folder and returns the choice as a string, with separate
 * results for an alias and for leaving without a choice. Drive box, folder list, source grid and
 * new-folder action all lead to nastavAdresar, which changes adresar_, Edit1 and both lists
 * together. The closing buttons set flags and end the dialog, after which QtVyberAdresare::vyber
 * reads the flags and Edit1. Each showing clears the flags and refills the grid from seznam_,
 * while nastav has to run before exec so that the window opens with the requested title, mask and
 * folder.
 */
#include "forest/db/ui/S_VyhlSoub1.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forest/base/SdileneDialogy.h"
#include "platform/fs/fs.h"
#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"

namespace forest {

namespace stdfs = std::filesystem;

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string s(const QString& text) { return text.toUtf8().toStdString(); }

// Tells by the run-time type of the active backend, asked anew on each call, so a backend swapped
// in later is noticed.
bool skriptovane() { return dynamic_cast<platform::ui::ScriptedBackend*>(&platform::ui::backend()) != nullptr; }

// The grid's columns: property, caption, width, editable.
struct Sloupec {
    const char* vlastnost;
    const char* titulek;
    int sirka;
    bool upravitelny;
};
// The position here is the grid's column number. The constructor and obnovMrizku walk indexes 0 to
// 3, and radekMrizky reads the path from column 2, ZDROJ_ADR, so adding or moving an entry means
// changing those numbers too.
constexpr Sloupec kSloupce[] = {{"LHC_KOD", "LHC_KOD", 35, false},
                                {"LHC_NAZ", "LHC_NAZ", 140, false},
                                {"ZDROJ_ADR", "Adresář zdroje dat LHC", 511, true},
                                {"SDateTime", "Poslední přihlášení", 140, false}};

}  // namespace

TS_VyhlSoub1::TS_VyhlSoub1(QWidget* parent) : QDialog(parent), seznam_(NactiSeznamZdroju()) {
    setObjectName("S_VyhlSoub1");
    setWindowTitle(q("Vyhledávání souboru"));
    resize(665, 420);

    auto* hlavni = new QVBoxLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    hlavni->addWidget(Edit1);

    auto* stred = new QHBoxLayout;
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName("FileListBox1");
    stred->addWidget(DirectoryListBox1);
    stred->addWidget(FileListBox1);
    PanelStrGrm = new QWidget(this);
    PanelStrGrm->setObjectName("PanelStrGrm");
    auto* mrizkaLayout = new QVBoxLayout(PanelStrGrm);
    mrizkaLayout->setContentsMargins(0, 0, 0, 0);
    StGrmZdroje = new QTableWidget(0, 4, PanelStrGrm);
    StGrmZdroje->setObjectName("StGrmZdroje");
    StGrmZdroje->verticalHeader()->hide();
    for (int i = 0; i < 4; ++i) {
        StGrmZdroje->setHorizontalHeaderItem(i, new QTableWidgetItem(q(kSloupce[i].titulek)));
        StGrmZdroje->setColumnWidth(i, kSloupce[i].sirka);
    }
    // The whole row is selected because a row stands for one source, and uberRadek works on the
    // current row whatever column was clicked.
    StGrmZdroje->setSelectionBehavior(QAbstractItemView::SelectRows);
    mrizkaLayout->addWidget(StGrmZdroje);
    stred->addWidget(PanelStrGrm, 1);
    hlavni->addLayout(stred, 1);

    PanelDole = new QWidget(this);
    auto* dole = new QHBoxLayout(PanelDole);
    DriveComboBox1 = new QComboBox(PanelDole);
    DriveComboBox1->setObjectName("DriveComboBox1");
    for (const QFileInfo& koren : QDir::drives()) DriveComboBox1->addItem(koren.absoluteFilePath());
    auto tlacitko = [&](const char* jmeno, const char* text) {
        auto* b = new QPushButton(q(text), PanelDole);
        b->setObjectName(jmeno);
        // Push buttons in a QDialog are auto-default, so Enter pressed in Edit1 would otherwise
        // click one of them.
        b->setAutoDefault(false);
        return b;
    };
    ButNovAdr = tlacitko("ButNovAdr", "Vytvoř nový adresář");
    OKBtn = tlacitko("OKBtn", "Vybrat");
    CancelBtn = tlacitko("CancelBtn", "Opustit");
    ButAlias = tlacitko("ButAlias", "ALIAS");
    ButUbRad = tlacitko("ButUbRad", "Uber řádek");
    ButAlias->hide();
    dole->addWidget(DriveComboBox1);
    for (auto* b : {ButNovAdr, OKBtn, CancelBtn, ButAlias, ButUbRad}) dole->addWidget(b);
    hlavni->addWidget(PanelDole);

    connect(OKBtn, &QPushButton::clicked, this, [this] { vybrat(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { opustit(); });
    connect(ButAlias, &QPushButton::clicked, this, [this] { alias(); });
    connect(ButUbRad, &QPushButton::clicked, this, [this] { uberRadek(); });
    connect(ButNovAdr, &QPushButton::clicked, this, [this] { novyAdresar(); });
    // The activated signal comes only from the user's choice, also when the same drive is picked
    // again, which leads back to its root.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int i) { nastavAdresar(s(DriveComboBox1->itemText(i))); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const std::string jmeno = s(item->text());
        nastavAdresar(jmeno == ".." ? adresar_.parent_path() : adresar_ / jmeno);
    });
    // With no current item the text is empty. Joining that to adresar_ would put the folder with a
    // trailing separator into Edit1, so it is ignored.
    connect(FileListBox1, &QListWidget::currentTextChanged, this, [this](const QString& jmeno) {
        if (!jmeno.isEmpty()) Edit1->setText(q((adresar_ / s(jmeno)).string()));
    });
    connect(StGrmZdroje, &QTableWidget::cellClicked, this, [this](int radek, int) { radekMrizky(radek); });
    // Must come after the widgets exist, since it writes Edit1 and fills both lists. It also gives
    // adresar_ its first value, which stays in force if nastav later gets a start folder that does
    // not exist.
    nastavAdresar(stdfs::current_path());
}

TS_VyhlSoub1::~TS_VyhlSoub1() = default;

// The mask is set before the folder, so the last listing uses both new values. The narrow form
// hides the grid with its row button and takes width 360 instead of 665; the height is kept.
void TS_VyhlSoub1::nastav(const VolbaAdresare& volba) {
    setWindowTitle(q(volba.titulek));
    nastavMasku(q(volba.maska));
    ButAlias->setVisible(volba.alias);
    ButNovAdr->setVisible(volba.novyAdresar);
    PanelStrGrm->setVisible(!volba.uzky);
    ButUbRad->setVisible(!volba.uzky);
    resize(volba.uzky ? 360 : 665, height());
    nastavAdresar(StartovniAdresar(volba.start));
}

void TS_VyhlSoub1::nastavMasku(const QString& maska) {
    maska_ = maska;
    naplnSeznamy();
}

// A path that is not an existing folder leaves adresar_, Edit1 and the lists as they were. The
// error_code overload turns an unreadable path into that same quiet refusal instead of an
// exception.
void TS_VyhlSoub1::nastavAdresar(const stdfs::path& adresar) {
    std::error_code ec;
    if (!stdfs::is_directory(adresar, ec)) return;
    adresar_ = adresar;
    Edit1->setText(q(adresar_.string()));
    naplnSeznamy();
}

void TS_VyhlSoub1::naplnSeznamy() {
    DirectoryListBox1->clear();
    FileListBox1->clear();
    // A root counts as its own parent: for "/" has_parent_path is true and parent_path gives "/"
    // again. The comparison with root_path therefore keeps ".." out of the list there.
    if (adresar_.has_parent_path() && adresar_ != adresar_.root_path()) DirectoryListBox1->addItem("..");
    try {
        for (const auto& e : platform::fs::list(adresar_, "*", platform::fs::AttrDirectory))
            if (e.isDirectory) DirectoryListBox1->addItem(q(e.name));
        // The mask applies to files only; folders were listed with "*" so that one can still walk
        // through them under a mask such as "*.db". If this second listing throws, the folders
        // already added remain.
        for (const auto& e : platform::fs::list(adresar_, s(maska_))) FileListBox1->addItem(q(e.name));
    } catch (const std::exception&) {
        // a folder that cannot be listed shows nothing
    }
}

void TS_VyhlSoub1::showEvent(QShowEvent* event) {
    // Cleared on each showing, so a form run again does not report the previous result, and
    // closing it by Escape leaves Vybrano false.
    Vybrano = AliasVybran = NovyAdresarVytvoren = false;
    obnovMrizku();
    QDialog::showEvent(event);
}

// Rebuilds all rows from seznam_. Items that are not TZdroje get no row, so a grid row number can
// be smaller than the item's index in the list; uberRadek counts the same way.
void TS_VyhlSoub1::obnovMrizku() {
    StGrmZdroje->setRowCount(0);
    for (int i = 0; i < seznam_->GetCount(); ++i) {
        auto* z = dynamic_cast<TZdroje*>(seznam_->GetItem(i));
        if (!z) continue;
        const int radek = StGrmZdroje->rowCount();
        StGrmZdroje->insertRow(radek);
        for (int c = 0; c < 4; ++c) {
            auto* bunka = new QTableWidgetItem(q(z->GetPropertyValue(kSloupce[c].vlastnost)));
            if (!kSloupce[c].upravitelny) bunka->setFlags(bunka->flags() & ~Qt::ItemIsEditable);
            StGrmZdroje->setItem(radek, c, bunka);
        }
    }
}

// The stored text goes into Edit1 first. If the folder exists, nastavAdresar replaces it with the
// native form of the path; if not, the stored text stays visible while the lists keep the former
// folder.
void TS_VyhlSoub1::radekMrizky(int radek) {
    auto* bunka = StGrmZdroje->item(radek, 2);
    if (!bunka) return;
    Edit1->setText(bunka->text());
    nastavAdresar(platform::fs::toNative(s(bunka->text())));
}

// Translates the grid row to a list index by counting only TZdroje items. With a list of source,
// other item, source, grid row 1 is reached at k = 2. Without a current row radek is -1, which i
// never equals after its increment, so nothing is removed.
void TS_VyhlSoub1::uberRadek() {
    const int radek = StGrmZdroje->currentRow();
    int i = -1;
    for (int k = 0; k < seznam_->GetCount(); ++k) {
        if (!dynamic_cast<TZdroje*>(seznam_->GetItem(k))) continue;
        if (++i == radek) {
            seznam_->FreeElement(seznam_->GetItem(k));
            // The search ends here because the removal has changed the list that k indexes.
            break;
        }
    }
    obnovMrizku();
}

// Cancelling the question changes nothing. The new folder is created under adresar_, and only a
// successful creation sets the flag, which vybrat later passes to the confirmation, and moves the
// form into that folder.
void TS_VyhlSoub1::novyAdresar() {
    DotazZad dotaz;
    dotaz.titulek = "Vyhledání řetězce";
    dotaz.radky = {"Zadej název nového adresáře:", "", "", ""};
    dotaz.edit1 = "zdroj";
    dotaz.zobrazEdit2 = false;
    dotaz.zobrazZaskrtnuti = false;
    if (!ZeptejSe(dotaz)) return;
    if (auto novy = VytvorNovyAdresar(adresar_, dotaz.edit1)) {
        NovyAdresarVytvoren = true;
        nastavAdresar(*novy);
    }
}

void TS_VyhlSoub1::vybrat() {
    // Edit1 holds the folder, or a file chosen in it.
    std::string adresar = s(Edit1->text());
    std::error_code ec;
    const stdfs::path cesta = platform::fs::toNative(adresar);
    if (stdfs::is_regular_file(cesta, ec)) adresar = cesta.parent_path().string();
    // A refused confirmation returns with the dialog still open and Vybrano untouched, so the user
    // can choose another folder.
    if (!PotvrdVyberZdroje(*seznam_, adresar, NovyAdresarVytvoren)) return;
    Vybrano = true;
    accept();
}

void TS_VyhlSoub1::opustit() {
    Vybrano = false;
    reject();
}

void TS_VyhlSoub1::alias() {
    Vybrano = AliasVybran = true;
    accept();
}

// The scripted backend is checked before any widget is built, so such a run never waits in exec.
std::string QtVyberAdresare::vyber(const VolbaAdresare& volba) {
    if (skriptovane()) return VyberAdresareDialog::vyber(volba);
    TS_VyhlSoub1 form;
    form.nastav(volba);
    form.exec();
    // Tested before Vybrano because alias() sets both flags; in the other order an alias would be
    // returned as the text of Edit1.
    if (form.AliasVybran) return std::string(VybranAlias);
    if (!form.Vybrano) return std::string(NicSeNevybralo);
    return s(form.Edit1->text());
}

void InstalujQtVyberAdresare() { NastavVyberAdresare(std::make_shared<QtVyberAdresare>()); }

}  // namespace forest
