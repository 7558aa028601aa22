/*
 * Lays out five pages of grids and buttons in the constructor and ties the buttons to methods of
 * jadro_, the SpMorv core that does the data work. A press that changes data runs through spust,
 * which shows an exception as a message and then sets the radio buttons from the core's state.
 * FormShow loads that state and has to run before the user works with the window; closeEvent runs
 * the core's closing step and keeps its result in ulozeno_. Tlacitka lists what can be pressed on
 * the current page, so an unattended run can drive the window.
 */
#include "programs/morvik/ui/SP_MORV.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "forest/model/ui/U_Zobraz.h"
#include "platform/ui/ui.h"
#include "programs/morvik/ui/SP_Help.h"

namespace morvik {

namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

// The parent owns the button and the layout only places it; the object name equals the member's
// name, so the button can be found by it.
QPushButton* tlacitko(QWidget* rodic, QLayout* rozlozeni, const char* jmeno, const char* titulek) {
    auto* b = new QPushButton(q(titulek), rodic);
    b->setObjectName(q(jmeno));
    rozlozeni->addWidget(b);
    return b;
}

// A group box filled by its grid.
QGroupBox* skupina(QWidget* rodic, const char* jmeno, const char* titulek,
                   forest::TStringGridMuj* mrizka) {
    auto* g = new QGroupBox(q(titulek), rodic);
    g->setObjectName(q(jmeno));
    auto* r = new QVBoxLayout(g);
    // The grid was created as a child of the window; from here on the group box owns it.
    mrizka->setParent(g);
    r->addWidget(mrizka);
    return g;
}

}  // namespace

TFSp_MORV::TFSp_MORV(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FSp_MORV"));
    setWindowTitle(QStringLiteral("FSp_MORV"));
    resize(1100, 700);

    // The grid shows what the core hands over for the set m, and takes its object name from that
    // model, so the name is not repeated here.
    auto mrizka = [this](SpMorv::Mrizka m) {
        auto* g = new forest::TStringGridMuj(this, jadro_.PredejMrizku(m));
        g->setObjectName(QString::fromStdString(g->model().Jmeno()));
        return g;
    };
    StGrmHSZasahMrv = mrizka(SpMorv::HSZasah);
    StGrmHospSoubMrv = mrizka(SpMorv::HospSoub);
    StGrmLesTypMrv = mrizka(SpMorv::LesTyp);
    StGrmSpecPodHSMrv = mrizka(SpMorv::SpecPodHS);
    StGrmDrKtgMrv = mrizka(SpMorv::DrKtg);

    pageContMRV = new QTabWidget(this);
    pageContMRV->setObjectName(QStringLiteral("pageContMRV"));
    auto* hlavni = new QVBoxLayout(this);
    hlavni->setContentsMargins(0, 0, 0, 0);
    hlavni->addWidget(pageContMRV);

    // The order of these calls is the tab order, and with it the index by which a page is
    // selected.
    auto stranka = [this](const char* jmeno, const char* titulek) {
        auto* s = new QWidget(pageContMRV);
        s->setObjectName(q(jmeno));
        pageContMRV->addTab(s, q(titulek));
        return s;
    };
    TabSHSZasah = stranka("TabSHSZasah", "Pěstební a těžební zásahy v hosp.souborech");
    TabSHS_LT = stranka("TabSHS_LT", "Hospodářské soubory podle typů");
    TabSDrKtg = stranka("TabSDrKtg", "Dřeviny a kategorie pro řádek hosp.souborů");
    TabSSpecPodHS = stranka("TabSSpecPodHS", "Speciální podminky pro hs");
    TabSDalFUN = stranka("TabSDalFUN", "Daší funkce");

    // Treatments.
    {
        auto* r = new QVBoxLayout(TabSHSZasah);
        GroupHSZasahMrv =
            skupina(TabSHSZasah, "GroupHSZasahMrv",
                    "Pěstební a těžěbní zásahy v hospodářských souborech", StGrmHSZasahMrv);
        // Only the grid gets a stretch factor, so it takes the spare height and the button row
        // keeps its natural one.
        r->addWidget(GroupHSZasahMrv, 1);
        auto* panel = new QHBoxLayout();
        r->addLayout(panel);
        ButZkopHSZasah = tlacitko(TabSHSZasah, panel, "ButZkopHSZasah", "Zkopíruj řádek");
        ButPridHSZasah = tlacitko(TabSHSZasah, panel, "ButPridHSZasah", "Přidej řádek");
        ButUbHSZasah = tlacitko(TabSHSZasah, panel, "ButUbHSZasah", "Uber řádek");
        panel->addStretch();
    }
    // Forest types above, decision rows below.
    {
        auto* r = new QVBoxLayout(TabSHS_LT);
        GroupLesTypMrv = skupina(TabSHS_LT, "GroupLesTypMrv", "Lesní typy", StGrmLesTypMrv);
        GroupHospSoubMrv = skupina(TabSHS_LT, "GroupHospSoubMrv", "HS", StGrmHospSoubMrv);
        // Equal stretch factors split the spare height evenly between the two grids.
        r->addWidget(GroupLesTypMrv, 1);
        r->addWidget(GroupHospSoubMrv, 1);
        auto* panel = new QHBoxLayout();
        r->addLayout(panel);
        ButCopRadHS = tlacitko(TabSHS_LT, panel, "ButCopRadHS", "Zkopiruj řádek HS");
        ButPridRadHS = tlacitko(TabSHS_LT, panel, "ButPridRadHS", "Přidej řádek HS");
        ButUbRadHS = tlacitko(TabSHS_LT, panel, "ButUbRadHS", "Uber řádek HS");
        ButPridRadLT = tlacitko(TabSHS_LT, panel, "ButPridRadLT", "Přidej řádek LT");
        ButUbRadLT = tlacitko(TabSHS_LT, panel, "ButUbRadLT", "Uber řádek LT");
        Button2 = tlacitko(TabSHS_LT, panel, "Button2", "Button2");
        ButSetr = tlacitko(TabSHS_LT, panel, "ButSetr", "Setřid rádky");
        panel->addStretch();
    }
    // Species and categories.
    {
        auto* r = new QVBoxLayout(TabSDrKtg);
        GroupDrKtgMrv = skupina(TabSDrKtg, "GroupDrKtgMrv",
                                "Dřeviny a kategorie pro řádek hosp.souboru", StGrmDrKtgMrv);
        r->addWidget(GroupDrKtgMrv, 1);
        auto* panel = new QHBoxLayout();
        r->addLayout(panel);
        ButZkopRadDrKtg = tlacitko(TabSDrKtg, panel, "ButZkopRadDrKtg", "Zkopíruj řádek");
        ButPridRadKtgDr = tlacitko(TabSDrKtg, panel, "ButPridRadKtgDr", "Přidej řádek");
        ButUbRadKtgDr = tlacitko(TabSDrKtg, panel, "ButUbRadKtgDr", "Uber řádek");
        ButSetr1 = tlacitko(TabSDrKtg, panel, "ButSetr1", "Setřid rádky");
        Button4 = tlacitko(TabSDrKtg, panel, "Button4",
                           "Help pro vyplňování řádků při překryvech kategorií a zvl.statutů");
        // Radio buttons with the same parent exclude each other, so both must stay direct children
        // of this page.
        RadioKtgZvl = new QRadioButton(q("Kategorie a zvl.st. dohromady (původní)"), TabSDrKtg);
        RadioKtgZvl->setObjectName(QStringLiteral("RadioKtgZvl"));
        // A starting state only; obnovRadia replaces it with the core's mode in FormShow.
        RadioKtgZvl->setChecked(true);
        RadioOchrPrir = new QRadioButton(q("Kategorie , zvl.st. a ochr.přír. zvlášť "), TabSDrKtg);
        RadioOchrPrir->setObjectName(QStringLiteral("RadioOchrPrir"));
        panel->addWidget(RadioKtgZvl);
        panel->addWidget(RadioOchrPrir);
        panel->addStretch();
    }
    // Special conditions.
    {
        auto* r = new QVBoxLayout(TabSSpecPodHS);
        GroupSpecPodHSMrv =
            skupina(TabSSpecPodHS, "GroupSpecPodHSMrv",
                    "Speciální podmínky pro určení hospodářského souboru", StGrmSpecPodHSMrv);
        r->addWidget(GroupSpecPodHSMrv, 1);
        auto* panel = new QHBoxLayout();
        r->addLayout(panel);
        Button1 = tlacitko(TabSSpecPodHS, panel, "Button1", "Proveď kontrolu");
        ButZkopSpPodm = tlacitko(TabSSpecPodHS, panel, "ButZkopSpPodm", "Zkopíruj řádek");
        ButPridSpPodm = tlacitko(TabSSpecPodHS, panel, "ButPridSpPodm", "Přidej řádek");
        ButUbSpPodm = tlacitko(TabSSpecPodHS, panel, "ButUbSpPodm", "Uber řádek");
        panel->addStretch();
    }
    // Further functions.
    {
        auto* r = new QVBoxLayout(TabSDalFUN);
        auto* panel = new QHBoxLayout();
        r->addLayout(panel);
        Button3 = tlacitko(TabSDalFUN, panel, "Button3", "Načti z původního textového MRV.POM");
        panel->addStretch();
        r->addStretch();
    }
    pageContMRV->setCurrentWidget(TabSHSZasah);

    // Created once and kept hidden until Button4 is pressed; as a child it goes with the window.
    FSP_Help = new TFSP_Help(this);

    // The outer lambda keeps akce by value because it outlives this call. The inner one may refer
    // to it, since spust runs the work before it returns.
    auto spoj = [this](QPushButton* b, void (SpMorv::*akce)()) {
        connect(b, &QPushButton::clicked, this, [this, akce] { spust([&] { (jadro_.*akce)(); }); });
    };
    spoj(ButPridRadLT, &SpMorv::ButPridRadLTClick);
    spoj(ButUbRadLT, &SpMorv::ButUbRadLTClick);
    spoj(ButPridRadHS, &SpMorv::ButPridRadHSClick);
    spoj(ButUbRadHS, &SpMorv::ButUbRadHSClick);
    spoj(ButCopRadHS, &SpMorv::ButCopRadHSClick);
    spoj(ButPridRadKtgDr, &SpMorv::ButPridRadKtgDrClick);
    spoj(ButUbRadKtgDr, &SpMorv::ButUbRadKtgDrClick);
    spoj(ButZkopRadDrKtg, &SpMorv::ButZkopRadDrKtgClick);
    spoj(ButPridHSZasah, &SpMorv::ButPridHSZasahClick);
    spoj(ButUbHSZasah, &SpMorv::ButUbHSZasahClick);
    spoj(ButZkopHSZasah, &SpMorv::ButZkopHSZasahClick);
    spoj(ButPridSpPodm, &SpMorv::ButPridSpPodmClick);
    spoj(ButUbSpPodm, &SpMorv::ButUbSpPodmClick);
    spoj(ButZkopSpPodm, &SpMorv::ButZkopSpPodmClick);
    spoj(Button1, &SpMorv::Button1Click);
    // Button2 and ButSetr share one handler, while ButSetr1 on the species page has its own.
    spoj(Button2, &SpMorv::Button2Click);
    spoj(ButSetr, &SpMorv::Button2Click);
    spoj(ButSetr1, &SpMorv::ButSetr1Click);
    spoj(Button3, &SpMorv::Button3Click);
    // The help touches no data, so it bypasses spust. raise brings it forward when it is already
    // open behind another window.
    connect(Button4, &QPushButton::clicked, this, [this] {
        FSP_Help->show();
        FSP_Help->raise();
    });
    // The clicked signal comes from a press or from click(), not from setChecked, so obnovRadia
    // can set these buttons without starting the handlers again.
    connect(RadioKtgZvl, &QRadioButton::clicked, this, [this] {
        if (RadioKtgZvl->isChecked()) spust([&] { jadro_.NastavKtgZvlStDohromady(true); });
    });
    connect(RadioOchrPrir, &QRadioButton::clicked, this, [this] {
        if (RadioOchrPrir->isChecked()) spust([&] { jadro_.NastavKtgZvlStDohromady(false); });
    });
}

// Members go before the base class: jadro_ is destroyed first, the pages, grids and help window,
// as Qt children, after it.
TFSp_MORV::~TFSp_MORV() = default;

template <class F>
void TFSp_MORV::spust(F&& prace) {
    try {
        prace();
    } catch (const std::exception& e) {
        platform::ui::message(e.what(), platform::ui::Kind::Error);
    }
    // Done after a failure too. If switching to separate columns throws and the core stays in the
    // joint mode, the mark the user has just moved to RadioOchrPrir returns to RadioKtgZvl.
    obnovRadia();
    update();
}

// Both calls are needed: Qt ignores the unchecking of the checked button in an exclusive group,
// and it is the checking of the other one that moves the mark.
void TFSp_MORV::obnovRadia() {
    const bool dohromady = jadro_.KtgZvlStDohromady();
    RadioKtgZvl->setChecked(dohromady);
    RadioOchrPrir->setChecked(!dohromady);
}

// An exception from the core is not caught here, unlike in spust; it reaches the caller, and in
// main it ends the program.
void TFSp_MORV::FormShow() {
    jadro_.FormShow();
    obnovRadia();
}

std::vector<QWidget*> TFSp_MORV::Tlacitka() const {
    std::vector<QWidget*> v;
    QWidget* stranka = pageContMRV->currentWidget();
    for (QWidget* w : stranka->findChildren<QWidget*>()) {
        // Callers cast the results to QAbstractButton without a check, so nothing but these two
        // button classes may pass.
        if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QRadioButton*>(w)) continue;
        // Visibility is asked relative to this window, so a button counts even while the window
        // itself is not shown, but not when it or a parent below the window is hidden.
        if (w->isVisibleTo(const_cast<TFSp_MORV*>(this))) v.push_back(w);
    }
    return v;
}

void TFSp_MORV::closeEvent(QCloseEvent* event) {
    // Cleared first, so that a close that throws reads as not saved, whatever an earlier close
    // left here.
    ulozeno_ = false;
    try {
        ulozeno_ = jadro_.FormClose();
    } catch (const std::exception& e) {
        platform::ui::message(e.what(), platform::ui::Kind::Error);
    }
    // The help is a separate window and is closed together with this one.
    FSP_Help->close();
    // Accepted even after an error: the user has seen the message and the window closes all the
    // same.
    event->accept();
}

}  // namespace morvik
