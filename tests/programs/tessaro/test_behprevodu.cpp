// The run frame: opening a source and a target side by side, the walk over
// the compartments, and what becomes of the folders at the end.
#include "programs/tessaro/BehPrevodu.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using tessaro::DotazNaZalohu;
using tessaro::OtevreniZdroje;
using tessaro::StejnyAdresar;
using tessaro::TBehPrevodu;

// Drives complete conversion runs on small data sets in sibling folders: S() is the source, and
// vedle names the folders next to it. Tests compare the content of the folders afterwards through
// obsah98, and marker files show which folder was moved where.
class BehPrevodu : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        // Sends the unit's progress texts to pole_, where tests look them up with ma.
        celek_.PolePrubehu = &pole_;
    }
    void TearDown() override {
        // The backup question is a global hook, and the tests install lambdas that capture their
        // locals by reference, so it must not survive the test.
        tessaro::NastavOtazkuZalohy(nullptr);
        TessaroFixture::TearDown();
    }
    stdfs::path S() const { return data(); }
    stdfs::path vedle(const std::string& jmeno) const { return data().parent_path() / jmeno; }
    // Source and target as qdn.ini names them; MANAGER "NE": nothing asked.
    void cesty(const stdfs::path& zdroj, const stdfs::path& cil) {
        // The source is read from DataNacist, while the target is the ordinary DATA entry that
        // zapisQdn writes.
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + zdroj.string());
        zapisQdn("PATH=" + cil.string(), "NE");
    }
    // A whole run; the work ages every storey by 100 years.
    bool beh(StejnyAdresar varianta, int zastavitNa = -1) {
        TBehPrevodu b(celek_);
        b.OtevriZdroj(OtevreniZdroje::Hlavicka);
        // A refused target skips the walk, and the run is closed as unsuccessful.
        if (!b.OtevriCil(varianta, true)) return b.Ukonci(false);
        b.ProjdiOddeleni([&](forest::TOddeleni& odd, forest::TOvr98&) {
            // Returning false stops the walk before this compartment is aged or saved. With
            // zastavitNa 2, compartment 1 reaches the target and 2 does not; the default -1
            // matches no compartment.
            if (odd.GetODD() == zastavitNa) return false;
            odd.DilecDlePoradi(0)->PorostDlePoradi(0)->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0)->VEK += 100;
            return true;
        });
        // Called without an argument even after a stopped walk: the frame itself knows that the
        // walk was cut short and returns false.
        return b.Ukonci();
    }

    forest::TLesniCelek celek_;
};

// zalozData gives compartment n the age 40 + n and the share 100, so compartment 1 reads
// "1:41/100", and "1:141/100" once the run has added 100 years.
const std::vector<std::string> puvodni = {"41 Lhota", "1:41/100", "2:42/100"};
const std::vector<std::string> prevedene = {"41 Lhota", "1:141/100", "2:142/100"};

TEST_F(BehPrevodu, ACopyIntoAnotherFolderWalksEveryCompartmentAndLeavesTheSource) {
    zalozData(S(), {1, 2});
    const stdfs::path cil = vedle("cil");
    zalozData(cil, {7});  // emptied by the run, after its question
    cesty(S(), cil);
    // Queued in advance, since the question about the filled target comes up inside the run.
    scripted_->answer("Ano");
    EXPECT_TRUE(beh(StejnyAdresar::Odmitnout));
    // Compartment 7 of the old target is absent from the expected list, which proves that the
    // target was emptied and not merged.
    EXPECT_EQ(obsah98(cil), prevedene);
    EXPECT_EQ(obsah98(S()), puvodni);
    for (const char* t : {"Z kevu 98 načteno oddělení 1", "Ukládám oddělení 1", "Z kevu 98 načteno oddělení 2",
                          "Ukládám oddělení 2"})
        EXPECT_TRUE(pole_.ma(t)) << t;
}

TEST_F(BehPrevodu, ASourceWithoutCompartmentsWritesOnlyTheHeader) {
    zalozData(S(), {});
    const stdfs::path cil = vedle("cil");
    zalozData(cil, {7});
    cesty(S(), cil);
    scripted_->answer("Ano");
    EXPECT_TRUE(beh(StejnyAdresar::Odmitnout));
    // The header is written even though the walk visits nothing, and the old compartment 7 is
    // still removed.
    EXPECT_EQ(obsah98(cil), std::vector<std::string>{"41 Lhota"});
}

TEST_F(BehPrevodu, TheSourceFolderAsTargetIsRefusedAndNothingIsWritten) {
    zalozData(S(), {1, 2});
    cesty(S(), S());
    EXPECT_FALSE(beh(StejnyAdresar::Odmitnout));
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat."});
    EXPECT_EQ(obsah98(S()), puvodni);
    // "zdroj(1)" is the first name a run into a new folder would take; the refusal must come
    // before any such folder is made.
    EXPECT_FALSE(stdfs::exists(vedle("zdroj(1)")));
}

// The folders after a run into a new folder, by the siblings present and
// the answer: the marker of the source ends where its data went.
TEST_F(BehPrevodu, TheBackupAnswerSettlesTheFolders) {
    struct Pripad {
        const char* nazev;
        bool starsiZaloha;  // "zdroj(1)" present with its marker
        const char* odpoved;
        const char* zal1;   // caption of ButZal1
        const char* zalX;   // caption of ButZalX, empty: hidden
        const char* vS;     // markers of S, "zdroj(1)", "zdroj(2)" afterwards
        const char* v1;
        const char* v2;
    };
    // "" means that the folder exists without a marker, "-" that it is missing. Without an older
    // backup ZALX ends like ZAL1, with the source in "zdroj(1)". With one, ZAL1 replaces
    // "stary.txt" there, while ZALX keeps it and puts the source into "zdroj(2)".
    const Pripad pripady[] = {
        {"first, BEZZAL", false, "BEZZAL", "Původní zdroj ponechat v \"@(1)\"", "", "", "-", "-"},
        {"first, ZAL1", false, "ZAL1", "Původní zdroj ponechat v \"@(1)\"", "", "", "zdroj.txt", "-"},
        {"first, closed", false, "ZALX", "Původní zdroj ponechat v \"@(1)\"", "", "", "zdroj.txt", "-"},
        {"second, BEZZAL", true, "BEZZAL", "Původním zdrojem přemazat \"@(1)\"", "Původní zdroj ponechat v \"@(2)\"",
         "", "stary.txt", "-"},
        {"second, ZAL1", true, "ZAL1", "Původním zdrojem přemazat \"@(1)\"", "Původní zdroj ponechat v \"@(2)\"", "",
         "zdroj.txt", "-"},
        {"second, ZALX", true, "ZALX", "Původním zdrojem přemazat \"@(1)\"", "Původní zdroj ponechat v \"@(2)\"", "",
         "stary.txt", "zdroj.txt"},
    };
    // The captions hold the full source path, known only at run time, so "@" stands for it in the
    // table. The search restarts from the beginning each time, which requires a path without "@".
    auto sZnakem = [&](std::string s) {
        for (auto i = s.find('@'); i != std::string::npos; i = s.find('@')) s.replace(i, 1, S().string());
        return s;
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Backups left by the previous case would shift the numbering of the next, so all siblings
        // are removed.
        stdfs::remove_all(S().parent_path());
        zalozData(S(), {1, 2});
        // The conversion does not carry this file over, so it marks the original folder wherever
        // that is moved.
        znacka(S(), "zdroj.txt");
        if (p.starsiZaloha) {
            stdfs::create_directories(vedle("zdroj(1)"));
            znacka(vedle("zdroj(1)"), "stary.txt");
        }
        cesty(S(), S());
        std::vector<DotazNaZalohu> dotazy;
        tessaro::NastavOtazkuZalohy([&](const DotazNaZalohu& d) {
            dotazy.push_back(d);
            return std::string(p.odpoved);
        });
        EXPECT_TRUE(beh(StejnyAdresar::NovyAdresar));
        ASSERT_EQ(dotazy.size(), 1u);
        EXPECT_EQ(dotazy[0].Label2, "\"" + S().string() + "\"");
        EXPECT_EQ(dotazy[0].ButZal1, sZnakem(p.zal1));
        EXPECT_EQ(dotazy[0].ButZalX, sZnakem(p.zalX));
        EXPECT_EQ(znacky(S()), p.vS);
        EXPECT_EQ(znacky(vedle("zdroj(1)")), p.v1);
        EXPECT_EQ(znacky(vedle("zdroj(2)")), p.v2);
        EXPECT_EQ(obsah98(S()), prevedene);
        // The converted data was written to a numbered folder but has taken over the source's
        // name, so DATA must point to the original path again.
        EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "DATA", ""), "PATH=" + S().string());
        EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "MANAGER", ""), "NE");
        // "zdrojFF" is an interim name used while folders are exchanged and must not remain.
        EXPECT_FALSE(stdfs::exists(vedle("zdrojFF")));
    }
}

TEST_F(BehPrevodu, ARunEndedHalfWayKeepsEveryFolderAndNamesThePartialTarget) {
    zalozData(S(), {1, 2});
    znacka(S(), "zdroj.txt");
    stdfs::create_directories(vedle("zdroj(1)"));
    znacka(vedle("zdroj(1)"), "stary.txt");
    cesty(S(), S());
    int otazek = 0;
    tessaro::NastavOtazkuZalohy([&](const DotazNaZalohu&) {
        ++otazek;
        return std::string("BEZZAL");
    });
    // Stops at compartment 2, after 1 has been saved. As "zdroj(1)" is taken, the partial target
    // is "zdroj(2)".
    EXPECT_FALSE(beh(StejnyAdresar::NovyAdresar, 2));
    // The question belongs to settling a finished run; here even the BEZZAL answer must get no
    // chance to discard the source.
    EXPECT_EQ(otazek, 0);
    EXPECT_EQ(znacky(S()), "zdroj.txt");
    EXPECT_EQ(znacky(vedle("zdroj(1)")), "stary.txt");
    EXPECT_EQ(obsah98(S()), puvodni);
    EXPECT_EQ(obsah98(vedle("zdroj(2)")), (std::vector<std::string>{"41 Lhota", "1:141/100"}));
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "DATA", ""), "PATH=" + S().string());
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Převod nebyl dokončen. Zdroj \"" + S().string() +
                                                           "\" zůstal beze změny, částečně převedená data jsou v \"" +
                                                           vedle("zdroj(2)").string() + "\"."});
}

TEST_F(BehPrevodu, AnFFFolderPresentIsLeftAloneAndAFailedMoveIsUndone) {
    zalozData(S(), {1, 2});
    znacka(S(), "zdroj.txt");
    // Occupies the interim name, so the exchange has to find another one without touching this
    // folder.
    stdfs::create_directories(vedle("zdrojFF"));
    znacka(vedle("zdrojFF"), "ff.txt");
    cesty(S(), S());
    tessaro::NastavOtazkuZalohy([](const DotazNaZalohu&) { return std::string("ZALX"); });
    EXPECT_TRUE(beh(StejnyAdresar::NovyAdresar));
    EXPECT_EQ(znacky(S()), "");
    EXPECT_EQ(znacky(vedle("zdroj(1)")), "zdroj.txt");
    EXPECT_EQ(znacky(vedle("zdrojFF")), "ff.txt");

    // The new folder gone before the moves: the source's move is undone.
    scripted_->clearShown();
    // "chybi(3)" does not exist, so the second move fails after the source has already been moved
    // away. Both answers must bring the source back and leave the backup in "zdroj(1)" as it was.
    for (const char* odpoved : {"BEZZAL", "ZALX"}) {
        EXPECT_FALSE(tessaro::PresunAdresaru(odpoved, S().string(), vedle("chybi(3)").string())) << odpoved;
        EXPECT_EQ(znacky(vedle("zdroj(1)")), "zdroj.txt");
        EXPECT_EQ(obsah98(S()), prevedene);
        EXPECT_FALSE(stdfs::exists(vedle("zdrojFF1")));
    }
    // One message for each of the two failed calls.
    EXPECT_EQ(scripted_->texts().size(), 2u);
}

}  // namespace
}  // namespace fptest
