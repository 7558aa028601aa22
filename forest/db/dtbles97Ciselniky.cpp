// The code lists of a generation-97 data set (the hub pointed at the data
// module's tables, the management-set tables rewritten from a code-list
// container) and the stand description files of old plan records.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/Lescisel.h"
#include "forest/db/Dtb_les.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles97.h"
#include "platform/db/database.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace stdfs = std::filesystem;

namespace {

// A module table handed to the hub: the module owns it and outlives the hub's use.
TTabulka odkaz(db::Table& t) { return TTabulka(&t, [](db::Table*) {}); }

// Rewrites the table in one transaction: its rows go, the new ones are
// written; a refused row rolls the table back and reaches the caller.  The
// table stays open exclusively.
template <class F>
void prepis(db::Table& t, F&& zapis) {
    // An open table is closed first, so the exclusive mode is already set when the table opens
    // again.
    if (t.active()) t.close();
    t.setExclusive(true);
    t.open();
    // Emptying the table and writing the new rows share this transaction. If `zapis` throws
    // halfway, the deletion is undone together with the rows already posted.
    db::Transaction tx(*t.database());
    try {
        SmazVsechnyRadky(t);
        zapis();
        tx.commit();
    } catch (...) {
        // An exception between append() and post() leaves a half-filled row pending, so it is
        // dropped before the rollback. The refresh then shows the old rows again, and the
        // exception goes on to the caller.
        if (t.state() == db::TableState::Insert || t.state() == db::TableState::Edit) t.cancel();
        tx.rollback();
        t.refresh();
        throw;
    }
    t.refresh();
}

}  // namespace

void PripojCiselnik97(tciselnik& hub, TOvr& m) {
    using K = TabulkaCiselniku;
    // Two tables here serve two keys each: Tb_leob answers for both tb_LeOb98 and tb_LeOb99, and
    // tb_imise for both tb_imise98 and tb_imise99. The pairs hold addresses of the module's own
    // members, so the hub must not use them once the module is gone.
    const std::pair<K, db::Table*> tabulky[] = {
        {K::Tb_HS, &m.TB_HS},             {K::Tb_LT, &m.Tb_LT},             {K::Tb_SLT, &m.Tb_SLT},
        {K::Tb_Ktg, &m.Tb_kategorie},     {K::Tb_PorKtg1, &m.TB_porKTG},    {K::tb_nal, &m.Tb_Nal},
        {K::tb_tvar, &m.Tb_tvar},         {K::tb_HZ, &m.TB_HZ},             {K::tb_ZJZ, &m.TB_ZJZ},
        {K::tb_ZVL_Stat, &m.Tb_Zvl_Stat}, {K::tb_Druh_vla, &m.Tb_DRUH_VLA}, {K::Tb_PaOh, &m.Tb_paoh},
        {K::tb_LeOb98, &m.Tb_leob},       {K::tb_LeOb99, &m.Tb_leob},       {K::tb_sdr_por, &m.Tb_sdr_por},
        {K::tb_Druh_poz, &m.Tb_druh_poz}, {K::tb_Pot_vla, &m.Tb_pot_vla},   {K::tb_TeTy1, &m.Tb_tety},
        {K::tb_LDU, &m.TB_LDU},           {K::tb_Kval_P, &m.Tb_kval_p},     {K::tb_Duv_tezb, &m.Tb_duv_tezb},
        {K::tb_Druh_Zal, &m.Tb_druh_zal}, {K::tb_Dan, &m.Tb_dan},           {K::tb_Majetky, &m.TB_Majetky},
        {K::tb_Katastry, &m.Tb_katastry}, {K::tb_OLH, &m.TB_OLH},           {K::tb_genKl, &m.TB_GenKL},
        {K::tb_imise98, &m.tb_imise},     {K::tb_imise99, &m.tb_imise},     {K::Tb_puvod, &m.Tb_Puvod},
        {K::tb_posk, &m.TB_POSK},         {K::tb_DrevCis, &m.Tb_DrevCis},   {K::Tb_OrgUr1, &m.TB_OrgUr1},
        {K::Tb_OrgUr2, &m.TB_OrgUr2},     {K::TB_Mel_Drev, &m.TB_MEL_DREV}, {K::TB_Cis_Bezl, &m.Tb_CIS_BEZL},
        {K::TB_Cis_Jine, &m.TB_Cis_Jine}, {K::TB_Zp_TEZBY, &m.Tb_ZP_TEZBY}};
    for (const auto& [vlastnost, tabulka] : tabulky) hub.SetTabulka(vlastnost, odkaz(*tabulka));
}

// Each table has its own transaction and nothing spans them. If a row of KATASTRY is refused,
// TAB_HS, ORGUR1 and ORGUR2 already hold their new content, KATASTRY keeps its old rows, and OLH
// and MAJETKY are not reached. Where a set is tested for null, a null set leaves its table alone,
// while an existing set without members empties it.
void UlozCiselniky_db(TCiselVamir& k, TOvr& m) {
    if (TCisHsMN* hs = k.CisHsMN()) {
        prepis(m.TB_HS, [&] {
            for (TElement* e : hs->Members()) {
                auto* h = JakoTrida<TCisHs>(e);
                if (!h) continue;
                m.TB_HS.append();
                m.TB_HS.field("CISLO_HS").setInteger(h->CISLO_HS);
                m.TB_HS.field("NAZEV_HS").setString(h->NAZEV_HS);
                m.TB_HS.field("OBMYTI").setInteger(h->OBMYTI);
                m.TB_HS.field("OBN_DOBA").setInteger(h->OBN_DOBA);
                m.TB_HS.field("POD_MEL_DR").setInteger(h->MZD);
                m.TB_HS.post();
            }
        });
    }
    // Takes the general set type, so organisation units and cadastral units go through the same
    // code. Members that are not TKodPopis are passed over without a row.
    auto kodPopis = [](db::Table& t, TLesniMnozina* mn) {
        if (!mn) return;
        prepis(t, [&] {
            for (TElement* e : mn->Members()) {
                auto* r = JakoTrida<TKodPopis>(e);
                if (!r) continue;
                t.append();
                t.field("KOD").setString(r->Kod);
                t.field("POPIS").setString(r->Popis);
                t.post();
            }
        });
    };
    kodPopis(m.TB_OrgUr1, k.OrgUrMN(1));
    kodPopis(m.TB_OrgUr2, k.OrgUrMN(2));
    kodPopis(m.Tb_katastry, k.KatastryMN());
    // Forest managers numbered from 0 by their place in the list.
    prepis(m.TB_OLH, [&] {
        // The counter moves only when a row is written, so the codes have no gaps: of three
        // members whose second is of another class, the first gets "0" and the third "1". The
        // manager's own KOD is not lost, it goes into ICO_RC.
        int poradi = 0;
        for (TElement* e : k.SeznamOLH()->Members()) {
            auto* o = JakoTrida<TOLH>(e);
            if (!o) continue;
            m.TB_OLH.append();
            m.TB_OLH.field("KOD").setString(std::to_string(poradi++));
            m.TB_OLH.field("POPIS").setString(o->JMENO);
            m.TB_OLH.field("ICO_RC").setString(o->KOD);
            m.TB_OLH.field("OKR_URAD").setString(o->OKR_URAD);
            m.TB_OLH.field("CIS_LIC").setString(o->CIS_LIC);
            m.TB_OLH.post();
        }
    });
    // Owners: the first of a code.
    if (TmajetkyMN* maj = k.MajetkyMN()) {
        prepis(m.TB_Majetky, [&] {
            for (TElement* e : maj->Members()) {
                auto* o = JakoTrida<Tmajetky>(e);
                if (!o) continue;
                const std::int32_t kod = CeleCisloZTextu(o->MAJ_KOD_C);
                // The table was emptied at the start of this transaction, so a hit can only be an
                // owner posted earlier in this loop. The comparison is by number, so two code
                // texts that convert to the same number count as one owner and the later one is
                // dropped.
                if (m.TB_Majetky.findKey({db::Value(kod)})) continue;
                m.TB_Majetky.append();
                m.TB_Majetky.field("MAJ_KOD").setInteger(kod);
                m.TB_Majetky.field("MAJ_DRUH").setInteger(CeleCisloZTextu(o->MAJ_DRUH_C));
                m.TB_Majetky.field("MAJ_NAZ").setString(o->MAJ_NAZ_C);
                m.TB_Majetky.post();
            }
        });
    }
}

// --- Stand descriptions --------------------------------------------------------------------------

std::vector<std::string> VyberSouboryTLH() {
    const std::string qdn = (AdresarProgramu() / "qdn.ini").string();
    const std::string slozka = CtiZIni(qdn, "DATABASE", "Popisy_TLH", "C:\\");
    ui::FileDialog d;
    d.title = "Vyhledej a označ(vymodři) soubory textů v popisu porostů - TLH .";
    d.filter = "TLH|*.tlh";
    d.multiple = true;
    // Gives an empty path for anything that is not an existing directory, including a path whose
    // conversion or test throws. A remembered folder that has since disappeared therefore cannot
    // stop the dialog from opening.
    auto slozkaNebo = [](std::string_view cesta) -> stdfs::path {
        try {
            stdfs::path p = platform::fs::toNative(cesta);
            if (stdfs::is_directory(p)) return p;
        } catch (const std::exception&) {
        }
        return {};
    };
    d.folder = slozkaNebo(slozka);
    if (d.folder.empty()) d.folder = slozkaNebo("C:\\");
    const auto volba = ui::chooseOpenFile(d);
    // Cancelling returns before the ini file is written, so the folder remembered earlier stays.
    if (!volba) return {};
    std::vector<std::string> cesty;
    for (const stdfs::path& f : volba->files) cesty.push_back(f.string());
    ZapisDoIni(qdn, "DATABASE", "Popisy_TLH", volba->file().parent_path().string());
    return cesty;
}

std::vector<std::unique_ptr<TOwPopisText>> NactiPopisyTLH(TextovePole* prubeh) {
    std::vector<std::unique_ptr<TOwPopisText>> bloky;
    for (const std::string& cesta : VyberSouboryTLH()) {
        // The handle closes itself on every way out of the loop body, including the throws below;
        // for a null handle fclose is not called.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(cesta.c_str(), "rb"), &std::fclose);
        if (!f) throw std::runtime_error("Nelze otevřít soubor popisů \"" + cesta + "\".");
        unsigned char blok[TUnivStareLHP::DelkaBloku];
        for (;;) {
            // With an element size of 1, fread counts bytes, which tells a finished file from a
            // cut one. A file of 1700 bytes gives 801, 801 and then 98, and the 98 raises the
            // error; an empty file simply adds no blocks. The throw also discards the blocks
            // gathered from the earlier files.
            const std::size_t n = std::fread(blok, 1, sizeof blok, f.get());
            if (n == 0) break;
            if (n != sizeof blok)
                throw std::runtime_error("Soubor popisů \"" + cesta + "\" končí neúplným záznamem.");
            auto p = std::make_unique<TOwPopisText>();
            const auto texty = TUnivStareLHP::TextyBloku(blok);
            p->Texty.assign(texty.begin(), texty.end());
            ZobrazPrubeh(p->Texty[0], prubeh);
            bloky.push_back(std::move(p));
        }
    }
    return bloky;
}

}  // namespace forest
