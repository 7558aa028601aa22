/*
 * Tests the shared dialogs through the functions that callers use: the question with up to four
 * buttons, its remembered answer, the input form and the display of a difference table. Answers
 * are queued in a scripted backend before each call and taken in order, and the dialogs shown are
 * then read back from it. The dialog implementation can be replaced for the whole program, so the
 * fixture resets it, together with the backend, after each test.
 */
#include "forest/base/SdileneDialogy.h"

#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

using namespace forest;
namespace ui = platform::ui;

namespace {

class SdileneDialogyTest : public testing::Test {
protected:
    void SetUp() override { scripted_ = ui::installScripted(); }
    void TearDown() override {
        // Drops an implementation that a test has set, so that the next test starts with the
        // standard dialogs even if this one ended early.
        NastavDialogy(nullptr);
        ui::installBackend(nullptr);
    }

    // Sets only the lines of text; the buttons keep their defaults, which show all four.
    static DotazF1 dotazZamku() {
        DotazF1 d;
        d.radky = {"Soubor \"C:\\data\\model.Vmr\"", "je uživatelem \"PC2\" již otevřen pro zápis.",
                   "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?"};
        return d;
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(SdileneDialogyTest, CtyriOdpovediDotazuF1) {
    struct P {
        std::string odpoved;
        bool ano, vsem;
    };
    // Each answer splits into two flags, yes or no and for all or once. Cancelling and the default
    // button both come out as a single no.
    for (const P& p : std::vector<P>{{"Ano", true, false},
                                     {"Ne", false, false},
                                     {"Ano všem", true, true},
                                     {"Ne všem", false, true},
                                     {"<cancel>", false, false},
                                     {"<default>", false, false}}) {
        scripted_->answer(p.odpoved);
        const OdpovedF1 o = ZeptejSe(dotazZamku());
        EXPECT_EQ(o.ano, p.ano) << p.odpoved;
        EXPECT_EQ(o.vsem, p.vsem) << p.odpoved;
    }
    const auto& shown = scripted_->shown().front();
    EXPECT_EQ(shown.text,
              "Soubor \"C:\\data\\model.Vmr\"\nje uživatelem \"PC2\" již otevřen pro zápis.\n"
              "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?");
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Ano", "Ne", "Ano všem", "Ne všem"}));
}

TEST_F(SdileneDialogyTest, SkrytaTlacitkaTitulekAAktivniAno) {
    DotazF1 d;
    d.titulek = "Dotaz na změnu zastoupení.";
    // The empty last line adds no line break to the text shown.
    d.radky = {"Po přepočtu bude zastoupení dřeviny SM záporné.", "Má se zastoupení přesto změnit?", ""};
    d.zobrazAnoVsem = d.zobrazNeVsem = false;
    d.aktivniAno = true;
    scripted_->answer("<default>");
    // With aktivniAno set the default button is yes, whereas the same default answer gave no in
    // the test above.
    EXPECT_TRUE(ZeptejSe(d).ano);
    const auto& shown = scripted_->shown().back();
    EXPECT_EQ(shown.title, "Dotaz na změnu zastoupení.");
    EXPECT_EQ(shown.text, "Po přepočtu bude zastoupení dřeviny SM záporné.\nMá se zastoupení přesto změnit?");
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Ano", "Ne"}));

    // An answer that is not a shown button is an error of the script, not a "no".
    scripted_->answer("Ano všem");
    EXPECT_THROW(ZeptejSe(d), ui::AnswerError);

    // A re-captioned button answers as the button it stands for.
    DotazF1 k = d;
    // The button with the new caption still returns both flags, as Ano všem does.
    k.zobrazAnoVsem = true;
    k.textAnoVsem = "ukončit";
    scripted_->answer("ukončit");
    const OdpovedF1 o = ZeptejSe(k);
    EXPECT_TRUE(o.ano);
    EXPECT_TRUE(o.vsem);
}

TEST_F(SdileneDialogyTest, OdpovedVsemZustavaDoKonceBehu) {
    PametOdpovedi pamet;
    scripted_->answer("Ano");
    EXPECT_TRUE(ZeptejSe(dotazZamku(), pamet));
    // A plain yes is not remembered, so the next call asks again and can be answered differently.
    EXPECT_FALSE(pamet.vsem);
    scripted_->answer("Ne všem");
    EXPECT_FALSE(ZeptejSe(dotazZamku(), pamet));
    EXPECT_TRUE(pamet.vsem);
    // No answer is queued any more: the remembered one is taken without asking.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ZeptejSe(dotazZamku(), pamet));
    // Five calls were made but only the first two reached the user.
    EXPECT_EQ(scripted_->shown().size(), 2u);
}

TEST_F(SdileneDialogyTest, ZadaniAplikujAStorno) {
    DotazZad d;
    d.titulek = "Vyhledání řetězce";
    d.radky[0] = "Zadej název nového adresáře:";
    d.edit1 = "zdroj";
    // With the second text and the check box hidden the form takes a single answer.
    d.zobrazEdit2 = false;
    d.zobrazZaskrtnuti = false;

    scripted_->answer("novy");
    EXPECT_TRUE(ZeptejSe(d));
    EXPECT_EQ(d.edit1, "novy");
    EXPECT_EQ(scripted_->shown().back().text, "Zadej název nového adresáře:");

    scripted_->answer("<cancel>");
    EXPECT_FALSE(ZeptejSe(d));
    // Cancelling keeps the value from the last confirmed call, not the original zdroj.
    EXPECT_EQ(d.edit1, "novy");

    // Every field shown: two texts and the check box; cancelling the last keeps all as offered.
    DotazZad v;
    v.edit1 = "a";
    v.edit2 = "b";
    v.textZaskrtnuti = "Rozlišovat velikost písmen";
    // One answer is used for each visible field, in the order first text, second text, check box;
    // Ano ticks the box.
    scripted_->answer("x");
    scripted_->answer("y");
    scripted_->answer("Ano");
    EXPECT_TRUE(ZeptejSe(v));
    EXPECT_EQ(v.edit1, "x");
    EXPECT_EQ(v.edit2, "y");
    EXPECT_TRUE(v.zaskrtnuto);
    // The first field is answered with z, yet edit1 stays x, because values are written back only
    // once the last field is confirmed.
    scripted_->answer("z");
    scripted_->answer("<default>");
    scripted_->answer("<cancel>");
    EXPECT_FALSE(ZeptejSe(v));
    EXPECT_EQ(v.edit1, "x");
}

TEST_F(SdileneDialogyTest, VlastniImplementace) {
    struct Vzdy : SdileneDialogy {
        OdpovedF1 dotazF1(const DotazF1&) override { return {true, true}; }
    };
    // The replaced implementation is returned, which lets the test put it back and have the
    // scripted answers used again.
    auto predchozi = NastavDialogy(std::make_shared<Vzdy>());
    EXPECT_TRUE(ZeptejSe(dotazZamku()).vsem);
    EXPECT_TRUE(scripted_->shown().empty());
    NastavDialogy(predchozi);
    scripted_->answer("Ne");
    EXPECT_FALSE(ZeptejSe(dotazZamku()).ano);
}

#include "platform/db/table.h"
#include "tests/support/support.h"

TEST_F(SdileneDialogyTest, TabulkaRozdiluOtevrenaJenPoDobuZobrazeni) {
    namespace db = platform::db;
    fptest::TempDir dir;
    db::TableDef def;
    def.fields = {{"Poznamka", db::FieldType::Alpha, 40}, {"Odd", db::FieldType::Alpha, 3}};
    db::Database::openFolder(dir.path())->createTable("ROZDILY", def);
    db::Table t(dir.path().string(), "ROZDILY.DB");

    // The table is passed in closed: it is opened for the display and closed again afterwards.
    ZobrazTabulku(t, "C:\\data\\zdroj", "C:\\data\\cil");
    ASSERT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(scripted_->shown()[0].title, "Tabulka rozdílů");
    EXPECT_EQ(scripted_->shown()[0].text,
              "Tabulka uložena v :\"ROZDILY.DB\"\nZdroj1 :\"C:\\data\\zdroj\"\nZdroj2 :\"C:\\data\\cil\"");
    EXPECT_FALSE(t.active());

    // Notes whether the table is open at the moment of display, which cannot be seen once the call
    // has returned.
    struct Zaznam : SdileneDialogy {
        bool otevrena = false;
        void zobrazTabulku(db::Table& tabulka, const PopisTabulky&) override { otevrena = tabulka.active(); }
    };
    // The test keeps its own shared pointer so that it can read the flag after handing the object
    // over.
    auto zaznam = std::make_shared<Zaznam>();
    NastavDialogy(zaznam);
    ZobrazTabulku(t, "a", "b");
    EXPECT_TRUE(zaznam->otevrena);
    EXPECT_FALSE(t.active());
    t.open();
    ZobrazTabulku(t, "a", "b");
    EXPECT_TRUE(t.active());  // an open table stays open
}
