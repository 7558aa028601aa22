/*
 * Builds the checker's windows and turns button clicks into calls of the core. The check boxes of
 * both windows are the working copy of the check set: a settings file is loaded into them, and the
 * set for saving or running is gathered from them again. Both windows share one changed flag,
 * raised when a box gets the focus and looked at before a run and on closing. The main window owns
 * the world, the forest unit's progress field, the error table and the other two windows; the
 * second box window must exist before a set is applied or gathered.
 */
#include "programs/brandel/ui/SP_Kont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "forest/base/SdileneDialogy.h"
#include "forest/base/ui/DatasetModel.h"
#include "forest/base/ui/QtDialogy.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/unit/E_lesCel.h"
#include "framework/Worlds.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"
#include "programs/brandel/SP_Kont.h"
#include "programs/brandel/ui/SesKont.h"

namespace brandel {

namespace ui = platform::ui;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Buttons stand in one row by their order from 0, 115 pixels apart: number 2 starts at 8 + 2 * 115
// = 238.
QPushButton* Tlacitko(QWidget* rodic, const char* titulek, int poradi) {
    auto* b = new QPushButton(QString::fromUtf8(titulek), rodic);
    b->setGeometry(8 + poradi * 115, 8, 110, 25);
    return b;
}

// The number a box stands for, fixed by the program.
int CisloZaskrtavatka(const QCheckBox* b) { return b->property("cislo").toInt(); }

// The number is kept as a property of the box, so gathering the set does not depend on the
// caption, which the windows replace afterwards.
QCheckBox* NoveZaskrtavatko(const Zaskrtavatko& z, QWidget* rodic) {
    auto* b = new QCheckBox(QString::fromUtf8(z.titulek), rodic);
    b->setObjectName(QString::fromLatin1(z.jmeno));
    b->setProperty("cislo", z.cislo);
    b->setChecked(true);
    b->setStyleSheet(QStringLiteral("background-color: aqua"));
    const Poloha p = PolohaZaskrtavatka(z.cislo, z.druheOkno);
    b->setGeometry(p.levy, p.horni, p.sirka, p.vyska);
    return b;
}

// The boxes of a window laid out by the numbers of their captions; a box
// whose caption has none is hidden.
void Rozmisti(const std::vector<QCheckBox*>& boxy, bool druheOkno, const TMnozinaKontrol& mnozina) {
    // Only the position comes from the caption's number; the size given at creation stays. A
    // caption starting with "12." puts the box at the place of 12.
    for (QCheckBox* b : boxy) {
        const int n = CisloKontrolyZTextu(b->text().toStdString());
        if (n != 0) {
            const Poloha p = PolohaZaskrtavatka(n, druheOkno);
            b->setGeometry(p.levy, p.horni, b->width(), b->height());
        } else {
            b->hide();
        }
        // Hidden boxes get their state too, since gathering the set asks every box whether it is
        // visible or not.
        b->setChecked(mnozina.Obsahuje(CisloNaPrvekKontroly(n)));
    }
}

}  // namespace

// Handed out by reference, so callers both read and assign it. It belongs to no window and
// outlives them all.
bool& NastaveniZmeneno() {
    static bool zmeneno = false;
    return zmeneno;
}

// --- The error list --------------------------------------------------------------------------

TSpx_Chyby::TSpx_Chyby(platform::db::Table& tabulka, QWidget* parent) : QDialog(parent), tabulka_(tabulka) {
    setWindowTitle(QStringLiteral("Seznam chyb"));
    DBGrid1 = new forest::DataGrid(this);
    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    rozlozeni->addWidget(DBGrid1);
    resize(700, 400);
}

// Must run before the dialog is shown, as the constructor gives the grid no data. A table already
// open is used as it stands.
void TSpx_Chyby::FormShow() {
    try {
        if (!tabulka_.active()) tabulka_.open();
        DBGrid1->nastavData(&tabulka_);
    } catch (const std::exception&) {
        DBGrid1->nastavData(nullptr);
    }
}

// --- The second window -------------------------------------------------------------------------

TSPXKoKPV::TSPXKoKPV(QWidget* parent) : QWidget(parent, Qt::Window) {
    // The loop below names the function with its namespace because the member vector of the same
    // name would hide it.
    setWindowTitle(QStringLiteral("SPXKoKPV"));
    for (const Zaskrtavatko& z : brandel::Zaskrtavatka())
        if (z.druheOkno) {
            QCheckBox* b = NoveZaskrtavatko(z, this);
            b->setText(q(CislovanyTitulek(z)));
            b->installEventFilter(this);
            Zaskrtavatka.push_back(b);
        }
    resize(3 * 206 + 16, 260);
}

// Getting the focus is enough to raise the flag, even if the box is then left as it was. The event
// is only watched and still reaches the box.
bool TSPXKoKPV::eventFilter(QObject* objekt, QEvent* udalost) {
    if (udalost->type() == QEvent::FocusIn) NastaveniZmeneno() = true;
    return QWidget::eventFilter(objekt, udalost);
}

// --- The main window ---------------------------------------------------------------------------

TSPX_Kont::TSPX_Kont(std::unique_ptr<forest::TOvr98> modul, QWidget* parent)
    : QWidget(parent), modul_(std::move(modul)), Tb_Chyb("DB_KV98", "TB_CHYBY.DB") {
    setWindowTitle(QStringLiteral("Kontroly"));
    ButVse = Tlacitko(this, "Kontrolovat", 0);
    ButChyb = Tlacitko(this, "Chyby - databáze", 1);
    ButSest = Tlacitko(this, "Chyby sestava", 2);
    ButOdpojVse = Tlacitko(this, "Odpoj vše", 3);
    ButPripojVse = Tlacitko(this, "Připoj vše", 4);
    ButKPV = Tlacitko(this, "Kontroly KPV", 5);
    ButUlNast = Tlacitko(this, "Ulož nasatvení kontrol", 6);
    ButNactKont = Tlacitko(this, "Načti nastavení kontrol", 7);
    Label1 = new QLabel(QStringLiteral("Soubor kontrol :"), this);
    Label1->setGeometry(8, 44, 100, 21);
    EdAdrKont = new QLineEdit(this);
    EdAdrKont->setGeometry(110, 42, 580, 23);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(8, 72, 905, 23);
    Edit1->setReadOnly(true);
    // Wraps Edit1 for progress texts. Each forest unit gets a plain pointer to it, so it has to
    // outlive the unit.
    poleStavu_ = std::make_unique<forest::PoleTextu>(Edit1);

    // FormCreate: every box's caption numbered, the world, the changed flag
    // and the watch of every box.
    for (const Zaskrtavatko& z : brandel::Zaskrtavatka())
        if (!z.druheOkno) {
            QCheckBox* b = NoveZaskrtavatko(z, this);
            b->setText(q(CislovanyTitulek(z)));
            b->installEventFilter(this);
            Zaskrtavatka.push_back(b);
        }
    // The world is installed before any forest unit is made, since units are added to its object
    // model.
    svet_ = std::make_unique<TWorld>();
    SetWorld(svet_.get());
    // The flag is static and could still be set from an earlier window.
    NastaveniZmeneno() = false;
    // Four columns of 230 pixels and the margins make 936 pixels; the height follows from the
    // place of number 128.
    resize(4 * 230 + 16, PolohaZaskrtavatka(128, false).horni + 30);

    connect(ButVse, &QPushButton::clicked, this, [this] { ButVseClick(); });
    connect(ButChyb, &QPushButton::clicked, this, [this] { ButChybClick(); });
    connect(ButSest, &QPushButton::clicked, this, [this] { ButSestClick(); });
    connect(ButOdpojVse, &QPushButton::clicked, this, [this] { ButOdpojVseClick(); });
    connect(ButPripojVse, &QPushButton::clicked, this, [this] { ButPripojVseClick(); });
    connect(ButKPV, &QPushButton::clicked, this, [this] { ButKPVClick(); });
    connect(ButUlNast, &QPushButton::clicked, this, [this] { ButUlNastClick(); });
    connect(ButNactKont, &QPushButton::clicked, this, [this] { ButNactKontClick(); });

    // The error list, then the second window, whose creation applies the
    // stored set to both windows.
    Spx_Chyby = std::make_unique<TSpx_Chyby>(Tb_Chyb, this);
    // Created without a parent, so it is a top-level window of its own and has to be closed
    // separately.
    SPXKoKPV = std::make_unique<TSPXKoKPV>();
    // The path comes first because the next call reads it. Both box windows exist by now, and
    // checking boxes from code gives them no focus, so the flag stays down.
    NastavSouborKontrol(SouborKontrolZIni());
    MnozinaDoZaskrtnuti(cestaNastaveni_);
}

TSPX_Kont::~TSPX_Kont() {
    // The unit is freed here in the body, while the world and the progress field it points to
    // still exist; the members go only afterwards. The global world is cleared only if it is still
    // this window's.
    Tb_Chyb.close();
    if (forest::TLesniCelek* celek = celek_.get()) svet_->GetObjectModel()->FreeElement(celek);
    if (World() == svet_.get()) SetWorld(nullptr);
}

forest::TLesniCelek* TSPX_Kont::Celek() const { return celek_.get(); }

void TSPX_Kont::FormShow() {
    Tb_Chyb.setDatabaseName("DB_KV98");
    NovyLesniCelek();
}

// Replaces the unit: the old one is freed through the object model before the new one is added, so
// the window keeps one at a time. The progress field is attached before the unit joins the model.
void TSPX_Kont::NovyLesniCelek() {
    if (forest::TLesniCelek* stary = celek_.get()) svet_->GetObjectModel()->FreeElement(stary);
    auto* celek = new forest::TLesniCelek();
    celek->PolePrubehu = poleStavu_.get();
    svet_->GetObjectModel()->AddElement(celek);
    celek_ = celek;
}

// A fresh list of pointers, main window first; the boxes stay owned by their windows.
std::vector<QCheckBox*> TSPX_Kont::vsechnaZaskrtavatka() const {
    std::vector<QCheckBox*> v = Zaskrtavatka;
    v.insert(v.end(), SPXKoKPV->Zaskrtavatka.begin(), SPXKoKPV->Zaskrtavatka.end());
    return v;
}

// Built from the boxes at each call, so it reflects their state at that moment.
TMnozinaKontrol TSPX_Kont::ZaskrtnutiDoMnoziny() const {
    TMnozinaKontrol m;
    for (QCheckBox* b : vsechnaZaskrtavatka())
        if (b->isChecked()) m.Pridej(CisloZaskrtavatka(b));
    return m;
}

void TSPX_Kont::MnozinaDoZaskrtnuti(const std::string& cesta) {
    // Starting from the full set means that a missing or too short file leaves every check in it;
    // the result of reading is therefore not asked for.
    TMnozinaKontrol mnozina = TMnozinaKontrol::Vse();
    NactiNastaveniKontrol(cesta, mnozina);
    Rozmisti(Zaskrtavatka, false, mnozina);
    Rozmisti(SPXKoKPV->Zaskrtavatka, true, mnozina);
}

// The order matters: the flag falls and the path goes to the ini file only once the set is
// written. False stands for a refusal as well as a failed write.
bool TSPX_Kont::UlozNastaveniKontrol(const TMnozinaKontrol& mnozina, const std::string& cesta, bool zeptat) {
    if (zeptat) {
        forest::DotazF1 dotaz;
        dotaz.radky = {"Bylo měněno nastavení kontrol.", "Mám jej uložit?", ""};
        dotaz.zobrazAnoVsem = false;
        dotaz.zobrazNeVsem = false;
        dotaz.aktivniAno = true;
        // A refusal leaves the flag up, so the question returns at the next run or on closing.
        if (!forest::ZeptejSe(dotaz).ano) return false;
    }
    try {
        ZapisSouborKontrol(mnozina, cesta);
    } catch (const std::exception& e) {
        // The flag stays set, so the set is offered again.
        ui::message(e.what(), ui::Kind::Error);
        return false;
    }
    NastaveniZmeneno() = false;
    ZapisSouborKontrolDoIni(cesta);
    EdAdrKont->setText(q(cesta));
    ui::message("Uloženo do souboru \"" + cesta + "\"");
    return true;
}

// Changes the path in memory and on screen only; the ini file is written by the callers that want
// it remembered. The repaint shows the path at once, without waiting for the event loop.
void TSPX_Kont::NastavSouborKontrol(const std::string& cesta) {
    cestaNastaveni_ = cesta;
    EdAdrKont->setText(q(cesta));
    EdAdrKont->repaint();
}

void TSPX_Kont::nastavVse(bool zaskrtnout) {
    for (QCheckBox* b : vsechnaZaskrtavatka()) b->setChecked(zaskrtnout);
}

void TSPX_Kont::ButOdpojVseClick() { nastavVse(false); }
void TSPX_Kont::ButPripojVseClick() { nastavVse(true); }
// The window exists from the start and is merely shown here, so its boxes count in a run even if
// it was never opened.
void TSPX_Kont::ButKPVClick() { SPXKoKPV->show(); }

void TSPX_Kont::ButChybClick() {
    Spx_Chyby->FormShow();
    // Unattended, the dialog must not block, or the script could not press the next button;
    // otherwise exec waits until it is closed.
    if (bezObsluhy_)
        Spx_Chyby->show();
    else
        Spx_Chyby->exec();
}

void TSPX_Kont::ButSestClick() {
    if (!bezObsluhy_) {
        NahledChyb(Tb_Chyb, this);
        return;
    }
    // Unattended, the report goes to a PDF file instead of the preview; without a chosen file
    // nothing is written.
    ui::FileDialog d;
    d.title = "Chyby sestava";
    d.filter = "PDF (*.pdf)|*.pdf";
    d.defaultExtension = "pdf";
    if (auto volba = ui::chooseSaveFile(d)) UlozChybyDoPdf(Tb_Chyb, volba->file());
}

void TSPX_Kont::ButUlNastClick() {
    ui::FileDialog d;
    d.title = "Adresář a soubor kam chceš uložit nastavení kontrol";
    d.filter = "Nastavení kontrol (*.VBK)|*.VBK";
    const std::filesystem::path start = platform::fs::toNative(cestaNastaveni_);
    d.folder = start.parent_path();
    d.fileName = start.filename().string();
    d.confirmOverwrite = false;
    const auto volba = ui::chooseSaveFile(d);
    if (!volba) return;
    // The choice may name a folder: "C:\sety" becomes "C:\sety\Brandel.VBK", while "C:\sety\a.vbk"
    // is kept.
    const std::string jmeno = SouborKontrolZVyberu(volba->file().string());
    // Saved without the question, as the user has just asked for it. If writing fails, the
    // previous path stays in force.
    if (!UlozNastaveniKontrol(ZaskrtnutiDoMnoziny(), jmeno, false)) return;
    NastavSouborKontrol(jmeno);
    NastaveniZmeneno() = false;
}

void TSPX_Kont::ButNactKontClick() {
    ui::FileDialog d;
    d.title = "Adresář a soubor ze kterého chceš načítat nastavení kontrol";
    d.filter = "Nastavení kontrol (*.VBK)|*.VBK";
    d.folder = platform::fs::toNative(cestaNastaveni_).parent_path();
    const auto volba = ui::chooseOpenFile(d);
    if (!volba) return;
    const std::string jmeno = volba->file().string();
    std::error_code chyba;
    // Tested first because loading a missing file would check every box instead of reporting it.
    // With the error code a failing test does not throw and counts as missing.
    if (!std::filesystem::exists(platform::fs::toNative(jmeno), chyba)) {
        ui::message("Soubor \"" + jmeno + "\" neexistuje.");
        return;
    }
    NastavSouborKontrol(jmeno);
    MnozinaDoZaskrtnuti(jmeno);
    // Remembered in the ini file, so the next start loads the same set.
    ZapisSouborKontrolDoIni(cestaNastaveni_);
    NastaveniZmeneno() = true;
}

void TSPX_Kont::ButVseClick() {
    try {
        // Every run begins with a new unit, so nothing loaded by an earlier run is left in it.
        NovyLesniCelek();
        ProstrediBehu p;
        p.ulozZmeny = [this] {
            if (NastaveniZmeneno()) UlozNastaveniKontrol(ZaskrtnutiDoMnoziny(), cestaNastaveni_, true);
        };
        p.stav = [this](const std::string& s) { poleStavu_->zobrazText(s); };
        // Asks the boxes anew at each call, so a box changed during the run takes effect from the
        // next time the set is fetched.
        p.mnozina = [this] { return ZaskrtnutiDoMnoziny(); };
        ProvedKontroly(*celek_.get(), *modul_, Tb_Chyb, p);
    } catch (const std::exception& e) {
        // The run ends here; the rows written so far stay in the table.
        ui::message(e.what(), ui::Kind::Error);
    }
}

void TSPX_Kont::closeEvent(QCloseEvent* event) {
    // The answer does not hold up the closing: the window closes also after a refusal or a failed
    // write.
    if (NastaveniZmeneno()) UlozNastaveniKontrol(ZaskrtnutiDoMnoziny(), cestaNastaveni_, true);
    // Left open, this parentless window would keep the application running, since Qt by default
    // quits when the last window closes.
    SPXKoKPV->close();
    event->accept();
}

// Raises the same flag as the second window's filter, so a change in either window leads to one
// question.
bool TSPX_Kont::eventFilter(QObject* objekt, QEvent* udalost) {
    if (udalost->type() == QEvent::FocusIn) NastaveniZmeneno() = true;
    return QWidget::eventFilter(objekt, udalost);
}

}  // namespace brandel
