/*
 * Builds the window, connects its controls to the core object jadro_ and keeps the core's settings
 * equal to what the controls show. A changed setting goes through Prevezmi; a pressed button goes
 * through Spust, which copies the settings once more and then runs the core's export, import or
 * other action. In the other direction the core reports through two callbacks, Stav for the status
 * text and NastavLHO for one check box. The picture, the panel on it and the core depend on each
 * other in that order, which fixes how they are built and taken down.
 */
#include "programs/quellan/ui/F_Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "programs/quellan/ui/MapovyObraz.h"

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("Quellan"));
    resize(762, 227);
    auto* hlavni = new QVBoxLayout(this);
    auto* mrizka = new QGridLayout;
    hlavni->addLayout(mrizka);
    // Both helpers also fill the member pointer passed by reference, so each control must be
    // created here before a later connect uses it.
    auto tlacitko = [&](QPushButton*& b, const char* jmeno, const QString& text, int radek, int sloupec) {
        b = new QPushButton(text, this);
        b->setObjectName(jmeno);
        mrizka->addWidget(b, radek, sloupec);
    };
    auto box = [&](QCheckBox*& b, const char* jmeno, const QString& text, bool zaskrtnuto, int radek, int sloupec) {
        b = new QCheckBox(text, this);
        b->setObjectName(jmeno);
        b->setChecked(zaskrtnuto);
        mrizka->addWidget(b, radek, sloupec);
    };
    tlacitko(ButSvet, "ButSvet", QStringLiteral("Svět"), 0, 0);
    tlacitko(ButExpNumer, "ButExpNumer", QStringLiteral("XML Export numerika"), 0, 1);
    tlacitko(btXMLExport, "btXMLExport", QStringLiteral("XML Export včetně mapy pro státní správu."), 0, 2);
    tlacitko(Button4, "Button4", QStringLiteral("XML Export numerika pro KPV"), 1, 1);
    tlacitko(ButXMLExpiOst, "ButXMLExpiOst", QStringLiteral("XML Export včetně mapy a ost. pozemků"), 1, 2);
    tlacitko(Button3, "Button3", QStringLiteral("XML Export včetně mapy a ost. pozemků  pro KPV"), 2, 2);
    tlacitko(Button1, "Button1", QStringLiteral("XML import numerika"), 2, 1);
    Label1 = new QLabel(QStringLiteral("Typ ISHUL"), this);
    mrizka->addWidget(Label1, 0, 3);
    CombTypIS = new QComboBox(this);
    CombTypIS->setObjectName("CombTypIS");
    // The defaults are set before any signal is connected, so filling the boxes does not call
    // Prevezmi; the call at the end of the constructor does that once.
    for (int rok = 2001; rok <= 2008; ++rok) CombTypIS->addItem(QString::number(rok));
    CombTypIS->setCurrentText(QStringLiteral("2008"));
    mrizka->addWidget(CombTypIS, 0, 4);
    Label3 = new QLabel(QStringLiteral("Datum vydání číselníku KÚ"), this);
    mrizka->addWidget(Label3, 1, 3);
    CombKU_DATUM = new QComboBox(this);
    CombKU_DATUM->setObjectName("CombKU_DATUM");
    // The chosen text itself becomes KU_DATUM, including the leading space of the first item, so
    // rewording an item changes what the core receives.
    CombKU_DATUM->addItems({QStringLiteral(" 1.1.2001"), QStringLiteral("30.6.2004"), QStringLiteral("30.6.2005"),
                            QStringLiteral("30.6.2006"), QStringLiteral("30.6.2007"), QStringLiteral("Dle Kevu")});
    CombKU_DATUM->setCurrentText(QStringLiteral("30.6.2007"));
    mrizka->addWidget(CombKU_DATUM, 1, 4);
    Label2 = new QLabel(QStringLiteral("Snižování etatu o induktivní těžbu se provádí vždy"), this);
    mrizka->addWidget(Label2, 3, 0, 1, 3);
    box(Ch_32eDedEt, "Ch_32eDedEt", QStringLiteral("Kateg. 32e zahrnout do induktivního etátu"), false, 4, 0);
    box(Ch_Odkor, "Ch_Odkor", QStringLiteral("V XML odkorněno"), true, 4, 1);
    box(Ch_mzdPod80let, "Ch_mzdPod80let", QStringLiteral("Exportovat mzd pod 80 let, je-li těžební procento"), true,
        4, 2);
    box(Ch_LHO, "Ch_LHO", QStringLiteral("Lesní hospodářské osnovy"), true, 5, 0);
    box(Ch_SmazZvlSt, "Ch_SmazZvlSt", QStringLiteral("Neexportovat zrušene statuty ochany přirody"), true, 5, 1);
    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    Edit1->setObjectName("Edit1");
    hlavni->addWidget(Edit1);
    PanelProHel = new QFrame(this);
    PanelProHel->setObjectName("PanelProHel");
    hlavni->addWidget(PanelProHel, 1);
    auto* vPanelu = new QVBoxLayout(PanelProHel);
    vPanelu->setContentsMargins(0, 0, 0, 0);

    // FormCreate: the forest map panel fills PanelProHel.
    obraz_ = new quellan::ui::MapovyObraz(PanelProHel);
    obraz_->setObjectName("vostPan");
    obraz_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    obraz_->setLineWidth(1);
    obraz_->resize(685, 491);
    vPanelu->addWidget(obraz_);
    // The panel is made on the picture and the core on the panel, so both must exist before the
    // next one is built.
    panel_ = std::make_unique<TVostrakPanel>(obraz_);
    panel_->NoReviewOnResize = true;
    obraz_->NastavPanel(panel_.get());
    jadro_ = std::make_unique<quellan::HlavniOkno>(*panel_);
    jadro_->Stav = [this](const std::string& text) {
        Edit1->setText(QString::fromStdString(text));
        // A button's action runs inside the click handler, without returning to the event loop, so
        // the text is painted at once; a plain update would wait until the action ends.
        Edit1->repaint();
    };
    jadro_->NastavLHO = [this](bool zaskrtnuto) {
        // The core sets the box itself here, so no signal of the box may carry the change back to
        // it.
        const QSignalBlocker blok(Ch_LHO);
        Ch_LHO->setChecked(zaskrtnuto);
    };

    using quellan::DruhExportu;
    // The flag of Export is true for the two buttons labelled KPV, Button4 and Button3, which
    // otherwise use the same kinds as ButExpNumer and ButXMLExpiOst.
    connect(ButSvet, &QPushButton::clicked, this, [this] { Spust([this] { jadro_->ButSvetClick(); }); });
    connect(ButExpNumer, &QPushButton::clicked, this,
            [this] { Spust([this] { jadro_->Export(DruhExportu::Numerika, false); }); });
    connect(btXMLExport, &QPushButton::clicked, this,
            [this] { Spust([this] { jadro_->Export(DruhExportu::Mapa, false); }); });
    connect(Button4, &QPushButton::clicked, this,
            [this] { Spust([this] { jadro_->Export(DruhExportu::Numerika, true); }); });
    connect(ButXMLExpiOst, &QPushButton::clicked, this,
            [this] { Spust([this] { jadro_->Export(DruhExportu::MapaOstatniPozemky, false); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { Spust([this] { jadro_->Export(DruhExportu::MapaOstatniPozemky, true); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Spust([this] { jadro_->Import(); }); });
    // Ch_LHO is left out because its change goes to the core by a handler of its own.
    for (QCheckBox* b : {Ch_32eDedEt, Ch_Odkor, Ch_mzdPod80let, Ch_SmazZvlSt})
        connect(b, &QCheckBox::toggled, this, [this] { Prevezmi(); });
    // Qt sends clicked only for a press, not for setChecked, so Ch_LHOExit answers the user and
    // not the program.
    connect(Ch_LHO, &QCheckBox::clicked, this, [this](bool zaskrtnuto) { jadro_->Ch_LHOExit(zaskrtnuto); });
    connect(CombTypIS, &QComboBox::currentTextChanged, this, [this] { Prevezmi(); });
    connect(CombKU_DATUM, &QComboBox::currentTextChanged, this, [this] { Prevezmi(); });
    Prevezmi();
}

// The picture lets go of the panel first, so that late resizes and pointer events no longer reach
// it. The core refers to the panel and must go before it. The picture itself is a child widget and
// is deleted last, by the QWidget destructor, after panel_ is gone.
TMainForm::~TMainForm() {
    obraz_->NastavPanel(nullptr);
    jadro_.reset();
    panel_->Done();
}

// Copies all settings, not just the changed one, and only then lets the core act on them. It needs
// jadro_, so nothing may call it before the core is made.
void TMainForm::Prevezmi() {
    quellan::OvladaniOkna& o = jadro_->Ovladani;
    o.TypIshul = CombTypIS->currentText().toStdString();
    o.KU_DATUM = CombKU_DATUM->currentText().toStdString();
    o.Ch_32eDedEt = Ch_32eDedEt->isChecked();
    o.Ch_Odkor = Ch_Odkor->isChecked();
    o.Ch_mzdPod80let = Ch_mzdPod80let->isChecked();
    o.Ch_LHO = Ch_LHO->isChecked();
    o.Ch_SmazZvlSt = Ch_SmazZvlSt->isChecked();
    jadro_->PrevezmiPrepinace();
}

std::vector<QPushButton*> TMainForm::Tlacitka() const {
    return {ButSvet, ButExpNumer, btXMLExport, Button4, ButXMLExpiOst, Button3, Button1};
}

void TMainForm::Spust(const std::function<void()>& akce) {
    const auto tlacitka = Tlacitka();
    // An action may open dialogs that process events; with the buttons disabled no second action
    // can start inside the first.
    for (QPushButton* b : tlacitka) b->setEnabled(false);
    Prevezmi();
    akce();
    for (QPushButton* b : tlacitka) b->setEnabled(true);
}

bool TMainForm::FormShow() {
    // A call that arrives while the core's FormShow is still running returns true at once instead
    // of starting it again. The flag is cleared on the exception path too, so a later showing can
    // run.
    if (zobrazuje_) return true;
    zobrazuje_ = true;
    Prevezmi();
    bool dal = false;
    try {
        dal = jadro_->FormShow();
    } catch (...) {
        zobrazuje_ = false;
        throw;
    }
    zobrazuje_ = false;
    return dal;
}
