// The code lists of a generation-98 data set: the hub pointed at the data
// module's tables, the code-list container filled from the management-set
// tables and written back into them.
#include <set>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/Lescisel.h"
#include "forest/db/dtbles98.h"
#include "forest/db/dtbles98Sloupce.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace txt = platform::text;
using gen98::Cele;
using gen98::Text;

namespace {

// A module table handed to the hub: the module owns it and outlives the hub's use.
TTabulka odkaz(db::Table& t) { return TTabulka(&t, [](db::Table*) {}); }

// A table of the management-set folder read on its own cursor.
struct Cteni {
    // A table object separate from the module's own, so walking it does not move the cursor that
    // the module or the hub may be using.
    db::Table t;
    Cteni(const TOvr98& m, const char* soubor, TOvr98::Databaze d = TOvr98::Databaze::MRV)
        : t(m.JmenoDatabaze(d), soubor) {
        // Set before the opening, so the table is opened for reading from the start.
        t.setReadOnly(true);
        t.open();
    }
};

// Trimmed, runs of blanks as one "$", commas as "$", a final "$X" cut off.
std::string SeznamLT(const std::string& text) {
    std::string s;
    // A run of blanks is only remembered here and becomes a single "$" when the next other
    // character arrives. For example "1A  2B,3C X" turns into "1A$2B$3C$X", and the cut at the end
    // leaves "1A$2B$3C".
    bool mezera = false;
    for (char c : txt::trim(text)) {
        if (c == ' ') {
            mezera = true;
            continue;
        }
        if (mezera) s += '$';
        mezera = false;
        s += c == ',' ? '$' : c;
    }
    // Only one ending is cut, and only together with its "$": a text that is just "X" stays as it
    // is.
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "$X") == 0) s.resize(s.size() - 2);
    return s;
}

// Adds an element to the set and then fetches it back as the set's current one, so nothing may
// change the current element between the two calls. The result is null when the element is not a
// T, which is why each caller tests it before filling it in. The pointer is for filling in only;
// callers do not free it.
template <class T>
T* novy(TLesniMnozina* mn, const std::string& jmeno) {
    mn->NovyPrvekVzdy(jmeno);
    return JakoTrida<T>(mn->AktualniPrvek());
}

}  // namespace

void PripojCiselnik98(tciselnik& hub, TOvr98& m) {
    using K = TabulkaCiselniku;
    // Unlike the generation-97 list, the 98 and 99 variants of tb_LeOb and tb_imise have a table
    // each here, and the third organisation level is included. The pairs are addresses of the
    // module's members, so the module has to outlive their use by the hub.
    const std::pair<K, db::Table*> tabulky[] = {
        {K::Tb_HS, &m.TB_HS},           {K::Tb_LT, &m.Tb_LT},               {K::Tb_SLT, &m.Tb_SLT},
        {K::Tb_Ktg, &m.Tb_kategorie},   {K::Tb_PorKtg1, &m.TB_porKTG1},     {K::tb_PLT_LT, &m.Tb_PLT_LT},
        {K::Tb_PorZvlSt, &m.Tb_porZvlSt}, {K::tb_nal, &m.Tb_Nal},           {K::tb_tvar, &m.Tb_tvar},
        {K::tb_HZ, &m.TB_HZ},           {K::tb_ZJZ, &m.TB_ZJZ},             {K::tb_ZVL_Stat, &m.Tb_Zvl_Stat},
        {K::tb_Druh_vla, &m.Tb_DRUH_VLA}, {K::Tb_PaOh, &m.Tb_paoh},         {K::tb_LeOb98, &m.Tb_leob98},
        {K::tb_LeOb99, &m.Tb_leob99},   {K::tb_sdr_por, &m.Tb_sdr_por},     {K::tb_Druh_poz, &m.Tb_druh_poz},
        {K::tb_Pot_vla, &m.Tb_pot_vla}, {K::tb_TeTy1, &m.Tb_tety1},         {K::tb_LDU, &m.TB_LDU},
        {K::tb_Kval_P, &m.Tb_kval_p},   {K::tb_Duv_tezb, &m.Tb_duv_tezb},   {K::tb_Druh_Zal, &m.Tb_druh_zal},
        {K::tb_Dan, &m.Tb_dan},         {K::tb_Majetky, &m.TB_Majetky},     {K::tb_Katastry, &m.TB_KATAStry},
        {K::tb_OLH, &m.TB_OLH},         {K::tb_genKl, &m.TB_GenKL},         {K::tb_imise98, &m.tb_imise98},
        {K::tb_imise99, &m.TB_Imise99}, {K::Tb_puvod, &m.Tb_Puvod},         {K::tb_posk, &m.TB_POSK},
        {K::tb_DrevCis, &m.Tb_DrevCis}, {K::Tb_OrgUr1, &m.TB_OrgUr1},       {K::Tb_OrgUr2, &m.TB_OrgUr2},
        {K::Tb_OrgUr3, &m.Tb_OrgUr3},   {K::TB_Mel_Drev, &m.TB_MEL_DREV},   {K::TB_Cis_Bezl, &m.Tb_CIS_BEZL},
        {K::TB_Cis_Jine, &m.TB_Cis_Jine}, {K::TB_Zp_TEZBY, &m.Tb_ZP_TEZBY}, {K::TB_ODVOZ_TEZ, &m.Tb_ODVOZ_TEZ},
        {K::Tb_RustTab, &m.Tb_RustTab}};
    for (const auto& [vlastnost, tabulka] : tabulky) hub.SetTabulka(vlastnost, odkaz(*tabulka));
}

// Steps 1 and 2 fill only an empty set, so managers and management-set codes already in the
// container are kept. The later steps append without looking, so a second call on the same
// container doubles their rows. An error in steps 1 to 5, apart from the third organisation level,
// leaves the function with the container partly filled.
void NactiCiselniky_DB98(TCiselVamir& k, TOvr98& m) {
    // 1. Forest managers, when the set is empty.
    TOLHMN* olh = k.SeznamOLH();
    if (olh->MemberCount() == 0) {
        Cteni c(m, "OLH.DB");
        // Counts table rows rather than managers: it moves on in the loop header, so a row skipped
        // by `continue` is counted too.
        std::int32_t radek = 0;
        for (c.t.first(); !c.t.eof(); c.t.next(), ++radek) {
            const std::string kod = Text(c.t, "KOD");
            TOLH* o = novy<TOLH>(olh, kod);
            if (!o) continue;
            o->KOD = kod;
            o->JMENO = Text(c.t, "POPIS");
            // The licence number is taken from OLH_LIC in tables that have no CIS_LIC column.
            o->CIS_LIC = c.t.hasField("CIS_LIC") ? Text(c.t, "CIS_LIC") : Text(c.t, "OLH_LIC");
            o->OKR_URAD = Text(c.t, "OKR_URAD");
            o->ICO_RC = Text(c.t, "ICO_RC");
            // The row it came from: its ICO_RC goes back when the list is written.
            o->RId = radek;
        }
    }
    // 2. Management-set codes, when the set is empty.
    TCisHsMN* hs = k.CisHsMN();
    if (hs && hs->MemberCount() == 0) {
        Cteni c(m, "TAB_HS.DB");
        for (c.t.first(); !c.t.eof(); c.t.next()) {
            TCisHs* h = novy<TCisHs>(hs, Text(c.t, "Cislo_HS"));
            if (!h) continue;
            h->CISLO_HS = static_cast<std::int32_t>(Cele(c.t, "CISLO_HS"));
            h->NAZEV_HS = Text(c.t, "NAZEV_HS");
            h->OBMYTI = static_cast<std::int32_t>(Cele(c.t, "OBMYTI"));
            h->OBN_DOBA = static_cast<std::int32_t>(Cele(c.t, "OBN_DOBA"));
            h->MZD = static_cast<std::int32_t>(Cele(c.t, "POD_MEL_DR"));
            h->ODVOZ_TEZ = Text(c.t, "ODVOZ_TEZ");
        }
    }
    // 3. MZD rows, always appended, then expanded.
    if (TMZDHospSoubMN* mzd = k.MZDHospSoubMN()) {
        Cteni c(m, "MEL_DREV.DB");
        for (c.t.first(); !c.t.eof(); c.t.next()) {
            TMZDHospSoub* r = novy<TMZDHospSoub>(mzd, Text(c.t, "Cislo_HS") + " - " + Text(c.t, "MZD"));
            if (!r) continue;
            r->CISLO_HS = static_cast<std::int32_t>(Cele(c.t, "Cislo_HS"));
            r->MZD = static_cast<std::int32_t>(Cele(c.t, "MZD"));
            // The first species starts the list and the others join it with "$", blank columns
            // being left out. With "BK" in MEL_DR1, nothing in MEL_DR2 and "JD" in MEL_DR3 the
            // result is "BK$JD".
            r->DR_ZKR = Text(c.t, "MEL_DR1");
            for (int i = 2; i <= 10; ++i) {
                const std::string dr = Text(c.t, "MEL_DR" + std::to_string(i));
                if (!txt::trim(dr).empty()) r->DR_ZKR += "$" + dr;
            }
            r->LT_SLT = SeznamLT(Text(c.t, "LT"));
        }
        // Called once, after the loop, so that the expansion works on the complete set and not on
        // a part of it.
        mzd->RozvinKombinace();
    }
    // 4. SCHU codes, always appended; code 0 added when missing.
    if (TCisSCHUMN* schu = k.CisSCHUMN()) {
        Cteni c(m, "CisSCHU.db");
        // Shared by the rows of the table and by the built-in code 0 below, so both get a name of
        // the same form, the code and the title joined by " - ".
        auto pridej = [&](std::int32_t kod, const std::string& nazev, const std::string& sml, const std::string& popis) {
            TCisSCHU* s = novy<TCisSCHU>(schu, std::to_string(kod) + " - " + nazev);
            if (!s) return;
            s->SCHU_KOD = kod;
            s->SCHU_NAZEV = nazev;
            s->SCHU_SML = sml;
            s->SCHU_POPIS = popis;
        };
        for (c.t.first(); !c.t.eof(); c.t.next())
            pridej(static_cast<std::int32_t>(Cele(c.t, "SCHU_KOD")), Text(c.t, "SCHU_NAZEV"), Text(c.t, "SCHU_SML"),
                   Text(c.t, "SCHU_POPIS"));
        // The search goes through the whole set and not just the rows read now. A code 0 that came
        // from the table or from an earlier call therefore prevents a second one.
        bool nula = false;
        for (TElement* e : schu->Members())
            if (auto* s = JakoTrida<TCisSCHU>(e); s && s->SCHU_KOD == 0) nula = true;
        if (!nula)
            pridej(0, "Není SCHU", "Není", "Plocha není součástí žádného smluvně chráněného území");
    }
    // 5. Organisation units, always appended.
    auto urovne = [&](int uroven, const char* soubor, TOvr98::Databaze d) {
        // The set is tested before the table is opened, so a container without this level needs no
        // table for it.
        TOrgUrMN* mn = k.OrgUrMN(uroven);
        if (!mn) return;
        Cteni c(m, soubor, d);
        for (c.t.first(); !c.t.eof(); c.t.next()) {
            TOrgUr* u = novy<TOrgUr>(mn, Text(c.t, "KOD") + " - " + Text(c.t, "Popis"));
            if (!u) continue;
            u->Kod = Text(c.t, "KOD");
            u->Popis = Text(c.t, "Popis");
        }
    };
    urovne(1, "ORGUR1.DB", TOvr98::Databaze::MRV);
    urovne(2, "ORGUR2.DB", TOvr98::Databaze::MRV);
    // The third level lives beside the programs, among the code lists.
    auto ciselnik = db::Database::open(m.JmenoDatabaze(TOvr98::Databaze::Ciselnik), true);
    // The third level is optional. A missing database or table is passed over here, and an error
    // while reading is swallowed below, with the units added before it staying in the set. Levels
    // 1 and 2 have no such cover: their errors reach the caller.
    if (ciselnik->exists() && ciselnik->tableExists("ORGUR3")) {
        try {
            urovne(3, "ORGUR3.DB", TOvr98::Databaze::Ciselnik);
        } catch (const std::exception&) {
            // a third level that cannot be read is left out
        }
    }
    // 6. Thinning rows, always appended; an error ends the step.
    if (TProbirkaMrvMN* prob = k.ProbirkaMrvMN()) {
        try {
            // Opened inside the try, so a failure to open the table also just ends this step. An
            // element is added to the set before its fields are read, so an error in the middle of
            // a row leaves that element partly filled.
            Cteni c(m, "Probir.DB");
            // The naming of the percentage columns is decided once for the whole table, by the
            // presence of ProcTV1.
            const bool sloupceTV = c.t.hasField("ProcTV1");
            for (c.t.first(); !c.t.eof(); c.t.next()) {
                TProbirkaMrv* p = novy<TProbirkaMrv>(prob, Text(c.t, "DREVINA"));
                if (!p) continue;
                p->Drevina = Text(c.t, "DREVINA");
                p->Podminka = Text(c.t, "PODMINKA");
                for (int n = 1; n <= PocetProcentTV; ++n) {
                    // Without the ProcTV columns the name is built from a range five wide, each
                    // bound padded to two digits. For n = 1 the bounds are 6 and 10, giving
                    // "Proc06_10"; for n = 3 they are 16 and 20, giving "Proc16_20".
                    const std::string sloupec =
                        sloupceTV ? "ProcTV" + std::to_string(n)
                                  : "Proc" + DoplnZleva(std::to_string(5 * n + 1), 2, U'0') + "_" +
                                        DoplnZleva(std::to_string(5 * n + 5), 2, U'0');
                    p->SetProcTV(n, static_cast<std::int32_t>(Cele(c.t.field(sloupec).value())));
                }
            }
        } catch (const std::exception&) {
            // the rows read so far stay
        }
    }
}

namespace {

// Rewrites one management-set table in one transaction: emptied, the rows
// of `zapis` appended; the table stays open exclusively.  A failure leaves
// the old rows and reaches the caller.
template <class F>
void prepis(db::Table& t, F&& zapis) {
    if (t.active()) t.close();
    t.setExclusive(true);
    t.open();
    // There is no handler here: an exception from `zapis` skips the commit, and the old rows
    // survive because the transaction ends uncommitted. A caller that wants to lose one row
    // instead of the whole rewrite has to catch the error inside `zapis`, as the management-set
    // codes do.
    db::Transaction tx(*t.database());
    SmazVsechnyRadky(t);
    zapis();
    tx.commit();
    t.refresh();
}

}  // namespace

// The tables are rewritten one after another, each on its own, so an exception in a later step
// leaves the earlier tables with their new content. A level 1 or 2 set without members empties its
// table; a null set leaves it untouched.
void UlozCiselniky_DB98(TCiselVamir& k, TOvr98& m) {
    // 1. Management-set codes; a row the table refuses is named and skipped.
    if (TCisHsMN* hs = k.CisHsMN()) {
        prepis(m.TB_HS, [&] {
            for (TElement* e : hs->Members()) {
                auto* h = JakoTrida<TCisHs>(e);
                if (!h) continue;
                // The try surrounds a single row, so a refusal does not reach `prepis` and the
                // remaining codes are still committed. Only database errors are handled this way;
                // any other exception undoes the whole table.
                try {
                    m.TB_HS.append();
                    m.TB_HS.field("CISLO_HS").setInteger(h->CISLO_HS);
                    m.TB_HS.field("NAZEV_HS").setString(h->NAZEV_HS);
                    m.TB_HS.field("OBMYTI").setInteger(h->OBMYTI);
                    m.TB_HS.field("OBN_DOBA").setInteger(h->OBN_DOBA);
                    m.TB_HS.field("POD_MEL_DR").setInteger(h->MZD);
                    m.TB_HS.post();
                } catch (const db::DbError& chyba) {
                    // The refused row is still pending and has to be dropped before the next
                    // append().
                    m.TB_HS.cancel();
                    ui::message("Hospodářský soubor " + std::to_string(h->CISLO_HS) + " nelze uložit: " + chyba.what());
                }
            }
        });
    }
    // 2, 3. Organisation units; an empty description becomes "-".
    auto urovne = [&](int uroven, db::Table& t) {
        TOrgUrMN* mn = k.OrgUrMN(uroven);
        if (!mn) return;
        prepis(t, [&] {
            for (TElement* e : mn->Members()) {
                auto* u = JakoTrida<TOrgUr>(e);
                if (!u) continue;
                // This changes the element in the container as well as the stored row, so the "-"
                // stays in memory even if the transaction fails later.
                if (BezMezer(u->Popis).empty()) u->Popis = "-";
                t.append();
                t.field("KOD").setString(u->Kod);
                t.field("POPIS").setString(u->Popis);
                t.post();
            }
        });
    };
    urovne(1, m.TB_OrgUr1);
    urovne(2, m.TB_OrgUr2);
    // An empty third level is not written, unlike the first two. Loading may have left this level
    // out because it could not be read, and rewriting from an empty set would then erase the
    // table's rows.
    if (TOrgUrMN* treti = k.OrgUrMN(3); treti && treti->MemberCount() > 0) urovne(3, m.Tb_OrgUr3);
    // 4. Cadastral units with a code.
    if (TKodPopisMN* ku = k.KatastryMN()) {
        prepis(m.TB_KATAStry, [&] {
            for (TElement* e : ku->Members()) {
                auto* r = JakoTrida<TKodPopis>(e);
                // A unit without a code is left out silently and the others are still written.
                if (!r || r->Kod.empty()) continue;
                m.TB_KATAStry.append();
                m.TB_KATAStry.field("KOD").setString(r->Kod);
                m.TB_KATAStry.field("POPIS").setString(r->Popis);
                m.TB_KATAStry.post();
            }
        });
    }
    // 5. Forest managers numbered from 0; a manager read from the table keeps
    // the row's ICO_RC, any other gives its code.
    {
        auto mrv = db::Database::open(m.JmenoDatabaze(TOvr98::Databaze::MRV));
        // ICO_RC alone decides whether the table is extended; when it is present, the other two
        // columns are not looked at.
        if (mrv->tableExists("OLH") && !mrv->tableDef("OLH").field("ICO_RC")) {
            // The structure is changed while the module's table is closed and before any
            // transaction starts; `prepis` opens the table again afterwards.
            if (m.TB_OLH.active()) m.TB_OLH.close();
            bool vse = true;
            for (const db::FieldDef& f : {db::FieldDef{"ICO_RC", db::FieldType::Alpha, 12},
                                          db::FieldDef{"OKR_URAD", db::FieldType::Alpha, 4},
                                          db::FieldDef{"CIS_LIC", db::FieldType::Alpha, 12}}) {
                try {
                    // The definition is asked for anew for each column, so a table that already
                    // has some of them gets only the missing ones. A column that cannot be added
                    // does not stop the attempt at the next.
                    if (!mrv->tableDef("OLH").field(f.name)) mrv->addFields("OLH", {f});
                } catch (const std::exception&) {
                    vse = false;
                }
            }
            ui::message(vse ? "Do tabulky OLH se přidávají kolonky ICO_RC,OKR_URAD,CIS_LIC."
                            : "Nelze rozšířit tabulku OLH");
        }
        TOLHMN* olh = k.SeznamOLH();
        prepis(m.TB_OLH, [&] {
            // The codes are given out again on each save from the order in the list: managers
            // loaded with codes 3 and 7 are stored as 0 and 1.
            int cislo = 0;
            for (TElement* e : olh->Members()) {
                auto* o = JakoTrida<TOLH>(e);
                if (!o) continue;
                m.TB_OLH.append();
                m.TB_OLH.field("KOD").setString(std::to_string(cislo++));
                m.TB_OLH.field("POPIS").setString(o->JMENO);
                // Row 0 is a valid origin, so the test is >= 0 and a manager that did not come
                // from the table must carry a negative RId.
                m.TB_OLH.field("ICO_RC").setString(o->RId >= 0 ? o->ICO_RC : o->KOD);
                m.TB_OLH.field("OKR_URAD").setString(o->OKR_URAD);
                m.TB_OLH.field("CIS_LIC").setString(o->CIS_LIC);
                m.TB_OLH.post();
            }
        });
    }
    // 6. Owners, the first of a code.
    if (TmajetkyMN* maj = k.MajetkyMN()) {
        prepis(m.TB_Majetky, [&] {
            std::set<std::string> zapsane;
            for (TElement* e : maj->Members()) {
                auto* o = JakoTrida<Tmajetky>(e);
                // Codes are compared as text with the blanks removed, so "12" and " 12" are one
                // owner and the first is kept, while the code is stored as it was entered. The
                // null test has to come first, because the insertion already reads the element. An
                // empty code counts like any other: the first owner without a code is written,
                // later ones are not.
                if (!o || !zapsane.insert(BezMezer(o->MAJ_KOD_C)).second) continue;
                m.TB_Majetky.append();
                m.TB_Majetky.field("MAJ_KOD").setString(o->MAJ_KOD_C);
                m.TB_Majetky.field("MAJ_DRUH").setString(o->MAJ_DRUH_C);
                m.TB_Majetky.field("MAJ_NAZ").setString(o->MAJ_NAZ_C);
                m.TB_Majetky.post();
            }
        });
    }
}

}  // namespace forest
