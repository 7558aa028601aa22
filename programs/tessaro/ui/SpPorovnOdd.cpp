/*
 * Lets the user tick the properties to compare, working directly on the caller's groups and not on
 * a copy. Each box refers to its property and a toggle writes straight into it; after a change
 * made the other way, Obnov() brings the box into line. Showing the dialog loads the ticks and
 * closing it saves them. The caller's vectors must outlive the dialog and must not be resized
 * meanwhile, or the references would dangle.
 */
#include "programs/tessaro/ui/SpPorovnOdd.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

TCheckBoxPorovn::TCheckBoxPorovn(tessaro::TPorovnavanaProperta& properta, QWidget* parent)
    : QCheckBox(QString::fromStdString(properta.PorProperta), parent), properta_(properta) {
    // Done before the connection, so taking over the initial state causes no write back.
    Obnov();
    connect(this, &QCheckBox::toggled, this, [this](bool zapnuto) { properta_.Porovnavat = zapnuto; });
}

void TCheckBoxPorovn::Obnov() { setChecked(properta_.Porovnavat); }

TFPorovnOdd::TFPorovnOdd(std::vector<tessaro::TPorovnavanaPropertaMN>& skupiny, QWidget* parent)
    : QDialog(parent), skupiny_(skupiny) {
    setObjectName("FPorovnOdd");
    setWindowTitle(QStringLiteral("FPorovnOdd"));
    resize(999, 734);
    move(5, 19);
    auto* hlavni = new QVBoxLayout(this);
    auto* tlacitka = new QHBoxLayout;
    hlavni->addLayout(tlacitka);
    auto tlacitko = [&](QPushButton*& b, const char* jmeno, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(jmeno);
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
    };
    tlacitko(ButUloz, "ButUloz", QStringLiteral("Ulož"));
    tlacitko(ButNacti, "ButNacti", QStringLiteral("Načti"));
    tlacitko(Button1, "Button1", QStringLiteral("Nic neprováděj a ukonči "));
    tlacitko(ButPorovn, "ButPorovn", QStringLiteral("Porovnej"));
    tlacitko(ButZapVse, "ButZapVse", QStringLiteral("Zapni vše"));
    tlacitko(ButVypVse, "ButVypVse", QStringLiteral("Vypni vše"));

    // The groups at their columns; a group placed below another starts
    // under the last box of that column.
    auto* plocha = new QScrollArea(this);
    auto* obsah = new QWidget;
    std::map<int, int> volnaPozice;  // column -> the next free box position
    int vyska = 0;
    const int posledniSloupec = 810;
    for (tessaro::TPorovnavanaPropertaMN& s : skupiny_) {
        int yPopisku = 0, y = 23;
        // Pod has an effect only if an earlier group used the same column; otherwise the label is
        // at 0 and the boxes start at 23. Three boxes from 23 leave 71 free, so a group below gets
        // its label at 91 and first box at 109, or 81 and 97 in column 810.
        if (s.Pod && volnaPozice.count(s.Sloupec)) {
            const bool posledni = s.Sloupec == posledniSloupec;
            yPopisku = volnaPozice[s.Sloupec] + (posledni ? 10 : 20);
            y = volnaPozice[s.Sloupec] + (posledni ? 26 : 38);
        }
        auto* popisek = new QLabel(QString::fromStdString(s.Popisek), obsah);
        QFont tucne = popisek->font();
        tucne.setBold(true);
        tucne.setPointSize(10);
        popisek->setFont(tucne);
        popisek->setGeometry(s.Sloupec, yPopisku, 151, 28);
        for (tessaro::TPorovnavanaProperta& p : s.Property) {
            auto* box = new TCheckBoxPorovn(p, obsah);
            QString jmeno = QString::fromStdString(s.Predpona + p.PorProperta);
            // Box() compares whole names, so it must be asked for prefix and property joined
            // without spaces.
            jmeno.remove(QLatin1Char(' '));
            box->setObjectName(jmeno);
            box->setGeometry(s.Sloupec, y, s.Sirka, 21);
            boxy_.push_back(box);
            y += 16;
        }
        volnaPozice[s.Sloupec] = y;
        vyska = std::max(vyska, y + 21);
    }
    // The boxes are placed by hand without a layout, so this minimum is what gives the scroll area
    // its range.
    obsah->setMinimumSize(999, vyska);
    plocha->setWidget(obsah);
    hlavni->addWidget(plocha, 1);

    connect(ButUloz, &QPushButton::clicked, this, [this] { Uloz(); });
    connect(ButNacti, &QPushButton::clicked, this, [this] { Nacti(); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        vysledek_ = false;
        reject();
    });
    connect(ButPorovn, &QPushButton::clicked, this, [this] {
        vysledek_ = true;
        accept();
    });
    connect(ButZapVse, &QPushButton::clicked, this, [this] { Zaskrtni(true); });
    connect(ButVypVse, &QPushButton::clicked, this, [this] { Zaskrtni(false); });
}

TCheckBoxPorovn* TFPorovnOdd::Box(const QString& jmeno) const {
    for (TCheckBoxPorovn* b : boxy_)
        if (b->objectName() == jmeno) return b;
    return nullptr;
}

void TFPorovnOdd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Nacti();
    vysledek_ = false;
    // The flag is still set from the last close; clearing it lets this showing save again.
    ulozeno_ = false;
}

void TFPorovnOdd::Nacti() {
    tessaro::NactiPorovnavat(skupiny_, tessaro::SouborPorovnavat());
    for (TCheckBoxPorovn* b : boxy_) b->Obnov();
}

void TFPorovnOdd::Uloz() { tessaro::UlozPorovnavat(skupiny_, tessaro::SouborPorovnavat()); }

void TFPorovnOdd::Zaskrtni(bool zapnout) {
    for (TCheckBoxPorovn* b : boxy_) {
        b->Properta().Porovnavat = zapnout;
        b->Obnov();
    }
}

void TFPorovnOdd::done(int r) {
    // Runs for accept() and reject() alike, so leaving by Button1 saves the ticks as well. ButUloz
    // does not set the flag, so a manual save is followed by another at closing.
    if (!ulozeno_) {
        ulozeno_ = true;
        Uloz();
    }
    QDialog::done(r);
}

void TFPorovnOdd::closeEvent(QCloseEvent* event) {
    vysledek_ = false;
    QDialog::closeEvent(event);
    // QDialog::closeEvent normally goes through done(), which has then saved already; this covers
    // a close that did not.
    if (!ulozeno_) {
        ulozeno_ = true;
        Uloz();
    }
}
