/*
 * Builds the read-only help window that explains in which order the row for a stand is looked up,
 * from the full overlap of categories and statutes down to a single category.
 */
#include "programs/morvik/ui/SP_Help.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace morvik {

// Qt::Window makes this a window of its own even when it has a parent, which still owns it and
// deletes it.
TFSP_Help::TFSP_Help(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FSP_Help"));
    setWindowTitle(QStringLiteral("Help"));
    resize(760, 240);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QString::fromUtf8(
        "Při určení řádku pro hospodářský soubor se postupje takto:\n"
        "Hledá se, zda není v některém řádku uveden celý překryv kategorií a zvláštních stautů  \n"
        "Např pro porost kde je překryv kategorií 21b, 32a a násobný  zvl.statut  2 a 16 bude "
        "napřed hledat :   "
        "21b/32a:2/16\n"
        "Pokud ho nenajde bude hledat 21b/32a:2 pokud nenajde tak bude hledat  21b/32a:16, \n"
        "pokud nenajde ani to, bude hledat všechny jednoduché  kombinace kategorie a zvl. statutu, "
        "\n"
        "tedy 21b:2  pak  21b:16 pak  32a:2 pak  32a:16 \n"
        "Když nenajde žádný z nich, pak bude hledat pouze jednoduché kategorie: 21b pak  32a.\n"
        "Pokud nenajde ani žádnou jednoduchou kategorii, oznámí, že neumí nalézt řádek katgorie "
        "pro určení hosp. "
        "souboru.  \n"));
    // The layout without margins keeps the memo as large as the window when the user resizes it.
    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    rozlozeni->addWidget(Memo1);
}

}  // namespace morvik
