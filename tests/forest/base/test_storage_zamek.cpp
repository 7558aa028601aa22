/*
 * Checks the lock file by which one computer claims a model set for writing. The file lies beside
 * the set with the ending .UZI and names its holder, or "nikdo" when it is free.
 * SetPouzeCteni(false) takes the lock and makes the set writable, asking first if another computer
 * holds it; SetPouzeCteni(true) makes the set read only and gives up a lock this computer holds.
 * The last tests check that the steps of taking the lock exclude other programs.
 */
#include "forest/base/SdileniZapisu.h"

#include "forest/base/ELesObec.h"
#include "forest/base/LesniProstredi.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"
#include "tests/platform/unprivileged.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Fixture with a set whose sharing check is on and whose file lies in a temporary folder. The
// set's file need not exist, since only its name is used to find the lock; zamek_ must match the
// name that JmenoSouboruZamku derives from it.
class Zamek : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        scripted_ = ui::installScripted();
        mn_.AdresaVmru = (dir_ / "HsMrv.Vmr").string();
        mn_.KontrolovatSdileni = true;
        zamek_ = dir_ / "HsMrv.UZI";
    }
    void TearDown() override {
        // The waiting time is static and outlives a test, so the short wait set in
        // ZabraniJeVyhradni has to be put back here for the tests that follow.
        PristupKZamku::NastavCekani(std::chrono::milliseconds(10000));
        ui::installBackend(nullptr);
    }

    // Writes the lock file directly, past the set, to play another computer that took or released
    // the lock.
    void zapisDrzitele(const std::string& drzitel) {
        fptest::writeFile(zamek_, "[Sdileni]\r\nPrave_uziva=" + drzitel + "\r\n");
    }
    std::string obsah() { return fptest::readFile(zamek_); }
    std::string drzitel() { return CtiDrziteleZamku(zamek_.string()); }

    fptest::TempDir dir_;
    TLesniMnozina mn_;
    std::filesystem::path zamek_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST(ZamekJmeno, ZJmenaSouboru) {
    struct P {
        const char* vmr;
        const char* uzi;
    };
    // The ending after the last dot of the file name is replaced, so "a.b.Vmr" gives "a.b.UZI".
    // Without a dot in the name itself .UZI is appended, even when a folder such as "data.v1" has
    // one.
    for (const P& p : std::vector<P>{{"D:\\data\\HsMrv.Vmr", "D:\\data\\HsMrv.UZI"},
                                     {"C:\\x\\a.b.Vmr", "C:\\x\\a.b.UZI"},
                                     {"D:\\data.v1\\HsMrv", "D:\\data.v1\\HsMrv.UZI"},
                                     {"/data.v1/sady/HsMrv", "/data.v1/sady/HsMrv.UZI"},
                                     {"HsMrv", "HsMrv.UZI"}})
        EXPECT_EQ(JmenoSouboruZamku(p.vmr), p.uzi) << p.vmr;
}

TEST_F(Zamek, BezKontrolyNevznikaSoubor) {
    mn_.KontrolovatSdileni = false;
    mn_.SetPouzeCteni(true);
    // With the check off, switching only changes the flag: no lock file is made and nothing is
    // asked.
    mn_.SetPouzeCteni(false);
    EXPECT_FALSE(mn_.GetPouzeCteni());
    EXPECT_FALSE(std::filesystem::exists(zamek_));
    EXPECT_TRUE(scripted_->shown().empty());
}

TEST_F(Zamek, ZabraniAUvolneni) {
    // A missing file reads as free; taking it writes this computer's name.
    mn_.SetPouzeCteni(false);
    EXPECT_FALSE(mn_.GetPouzeCteni());
    EXPECT_EQ(obsah(), "[Sdileni]\r\nPrave_uziva=" + JmenoPocitace() + "\r\n");
    // Taken again without asking while this computer holds it.
    mn_.SetPouzeCteni(false);
    EXPECT_TRUE(scripted_->shown().empty());

    // Through the published property, as the grid switches it.
    ASSERT_TRUE(mn_.SetPropertyValue("PouzeCteni", "True"));
    EXPECT_TRUE(mn_.GetPouzeCteni());
    // Releasing writes "nikdo" into the file and does not delete it.
    EXPECT_EQ(drzitel(), "nikdo");

    // A free lock written by someone else is taken too.
    zapisDrzitele("nikdo");
    mn_.SetPouzeCteni(false);
    EXPECT_EQ(drzitel(), JmenoPocitace());
    EXPECT_TRUE(scripted_->shown().empty());
}

TEST_F(Zamek, CiziDrzitelOdmitnutAPrevzatVolbou) {
    mn_.SetPouzeCteni(true);
    zapisDrzitele("PC2");
    const std::string pred = obsah();
    // Answers are queued before the call that asks. After "Ne" the set stays read only and the
    // lock file keeps its bytes.
    scripted_->answer("Ne");
    mn_.SetPouzeCteni(false);
    EXPECT_TRUE(mn_.GetPouzeCteni());
    EXPECT_EQ(obsah(), pred);
    ASSERT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(scripted_->shown()[0].text, "Soubor \"" + mn_.AdresaVmru + "\"\nje uživatelem \"PC2\" již otevřen pro zápis.\n"
                                          "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?");

    // Closing the question refuses too.
    scripted_->answer("<cancel>");
    mn_.SetPouzeCteni(false);
    EXPECT_TRUE(mn_.GetPouzeCteni());
    EXPECT_EQ(obsah(), pred);

    // "Ano všem" counts as consent here, and PC2 is overwritten as the holder.
    scripted_->answer("Ano všem");
    mn_.SetPouzeCteni(false);
    EXPECT_FALSE(mn_.GetPouzeCteni());
    EXPECT_EQ(drzitel(), JmenoPocitace());
}

TEST_F(Zamek, JinaVelikostPismenJeJinyPocitac) {
    std::string jinak = JmenoPocitace();
    for (char& c : jinak) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    // A name without letters comes through the swap of case unchanged; the added X makes it differ
    // all the same.
    if (jinak == JmenoPocitace()) jinak += "X";
    zapisDrzitele(jinak);
    mn_.SetPouzeCteni(true);
    scripted_->answer("Ne");
    mn_.SetPouzeCteni(false);
    EXPECT_TRUE(mn_.GetPouzeCteni());
    EXPECT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(drzitel(), jinak);
    // UvolniSdileni of a writable set leaves another holder's lock alone.
    zapisDrzitele("PC2");
    scripted_->answer("Ano");
    mn_.SetPouzeCteni(false);
    // PC2 writes itself back after this set took the lock, so the set is writable while the lock
    // is no longer its own. Releasing must compare the holder first, or it would free a lock that
    // PC2 relies on.
    zapisDrzitele("PC2");
    mn_.UvolniSdileni();
    EXPECT_EQ(drzitel(), "PC2");
}

TEST_F(Zamek, VzdaniVeSlozceBezZapisu) {
    // A set on a medium that cannot be written becomes read only without a
    // word when this computer does not hold its lock.
    for (const char* obsahZamku : {"", "PC2", "nikdo"}) {
        // The empty text stands for no lock file at all; the other two are a foreign holder and a
        // free lock.
        fptest::TempDir dir;
        if (*obsahZamku) fptest::writeFile(dir / "HsMrv.UZI", std::string("[Sdileni]\r\nPrave_uziva=") + obsahZamku + "\r\n");
        using std::filesystem::perms;
        // Without the write right no file can be created in the folder. Root is not bound by these
        // bits, so the check below runs in an unprivileged child, which needs the read and search
        // rights given to others.
        std::filesystem::permissions(dir.path(),
                                     perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
        TLesniMnozina mn;
        mn.AdresaVmru = (dir / "HsMrv.Vmr").string();
        mn.KontrolovatSdileni = true;
        EXPECT_TRUE(fptest::inUnprivilegedChild([&] {
            mn.SetPouzeCteni(true);
            return mn.GetPouzeCteni() && scripted_->texts().empty();
        })) << obsahZamku;
        // The write right is given back so that the temporary folder can be emptied and removed.
        std::filesystem::permissions(dir.path(), perms::owner_all);
    }
}

TEST_F(Zamek, ChybaKrokuHlasiTriZpravy) {
    mn_.Historie = "h/test";
    mn_.SetPouzeCteni(true);
    zapisDrzitele("PC2");
    // No answer queued: the question fails.
    mn_.SetPouzeCteni(false);
    // A failure in the middle of taking the lock leaves the set read only. The report gives the
    // step number, the address of the set and its Historie, one message each.
    EXPECT_TRUE(mn_.GetPouzeCteni());
    const auto texty = scripted_->texts();
    ASSERT_EQ(texty.size(), 4u);  // the question, then the report
    EXPECT_EQ(texty[1], " chyba v TLesniMnozina.SetPouzeCteni chy=8");
    EXPECT_EQ(texty[2], "AO=" + mn_.AdresaVmru);
    EXPECT_EQ(texty[3], "historie=h/test");
}

TEST_F(Zamek, ZabraniJeVyhradni) {
    // While another program holds the access, taking the lock waits and
    // then gives up without touching the file.
    mn_.SetPouzeCteni(true);
    zapisDrzitele("nikdo");
    PristupKZamku::NastavCekani(std::chrono::milliseconds(100));
    {
        // Holds the access until the closing brace; the same call that fails inside the block
        // succeeds after it.
        PristupKZamku jiny(zamek_.string());
        mn_.SetPouzeCteni(false);
    }
    EXPECT_TRUE(mn_.GetPouzeCteni());
    EXPECT_EQ(drzitel(), "nikdo");
    // Three messages are the report alone: the holder was not asked about, because the attempt
    // stopped at step 6, before the question at step 8.
    ASSERT_EQ(scripted_->texts().size(), 3u);
    EXPECT_EQ(scripted_->texts()[0], " chyba v TLesniMnozina.SetPouzeCteni chy=6");
    mn_.SetPouzeCteni(false);
    EXPECT_FALSE(mn_.GetPouzeCteni());
}

TEST_F(Zamek, SoubezniZajemciNezabirajiOba) {
    // Several programs try at once: exactly one of them takes the lock.
    const std::string soubor = zamek_.string();
    for (int kolo = 0; kolo < 5; ++kolo) {
        zapisDrzitele("nikdo");
        // The pipe is a starting gate. Nothing is ever written to it; the children's reads end
        // when its last write end is closed.
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> deti;
        for (int i = 0; i < 6; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // Each child must close its own copy of the write end, or its read would wait for
                // ever.
                close(start[1]);
                char c;
                (void)!read(start[0], &c, 1);  // wait until all are ready
                std::string drzitel;
                bool zabral = false;
                try {
                    zabral = ZaberZamek(soubor, "PC" + std::to_string(i), drzitel);
                } catch (...) {
                    // Code 2 keeps an error apart from 1, the orderly answer that someone else has
                    // the lock. _exit ends the child without running the clean-up of the test it
                    // was copied from.
                    _exit(2);
                }
                _exit(zabral ? 0 : 1);
            }
            deti.push_back(pid);
        }
        close(start[0]);
        close(start[1]);  // releases them all at once
        int zabralo = 0;
        for (pid_t pid : deti) {
            int stav = 0;
            ASSERT_EQ(waitpid(pid, &stav, 0), pid);
            ASSERT_TRUE(WIFEXITED(stav));
            ASSERT_NE(WEXITSTATUS(stav), 2);
            if (WEXITSTATUS(stav) == 0) ++zabralo;
        }
        // Reading the holder and writing a new one must be a single step for others. If two
        // children could both read "nikdo" before either wrote, both would exit with 0.
        EXPECT_EQ(zabralo, 1) << "kolo " << kolo;
        EXPECT_NE(drzitel(), "nikdo");
    }
}
