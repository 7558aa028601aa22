/*
 * Exports a forest unit as a folder of .FST files in one of four variants. The public functions
 * all go through export_, which opens the unit, checks the column lists before anything is written
 * and then drives Beh. Beh reads the compartments in a single pass, spooling the rows of each data
 * file, then writes the code lists and the owners file, joins each head with its spooled rows, and
 * writes the catalogue last because it records the sizes of the other files. Files are built under
 * temporary names and renamed into place when complete.
 */
#include "exchange/ExportyDoStandardu.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "exchange/ExportyStandardu.h"
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/Lescisel.h"
#include "forest/base/E_dclass.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/OperaceStandardu.h"
#include "framework/E_type.h"
#include "graphics/TextDevices.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"

namespace forest {

namespace stdfs = std::filesystem;

namespace {

enum class Verze { S97, S98, S2000, S97Do98 };

// S97Do98 counts as 98 too: it opens its source as S97 does but gets the file set and headings of
// the later variants.
bool je98(Verze v) { return v != Verze::S97; }

// The temporary files of a run, removed unless they were placed.
class DocasneSoubory {
public:
    // Runs after success and after an exception alike. The error code keeps it from throwing, and
    // a file that is already gone is not an error.
    ~DocasneSoubory() {
        std::error_code chyba;
        for (const stdfs::path& p : soubory_) stdfs::remove(p, chyba);
    }
    stdfs::path Novy(const stdfs::path& cil) {
        // The temporary file lies beside its target, "MAJ.FST.tmp" for "MAJ.FST", so the rename
        // stays within one folder. Its ending also keeps it out of the "*.FST" listing of the
        // catalogue.
        soubory_.push_back(stdfs::path(cil.string() + ".tmp"));
        return soubory_.back();
    }
    // The temporary file takes the place of the target.
    void Umisti(const stdfs::path& docasny, const stdfs::path& cil) {
        // The entry is dropped only after the rename has succeeded; if the rename throws, the
        // destructor still removes the temporary file.
        stdfs::rename(docasny, cil);
        std::erase(soubory_, docasny);
    }

private:
    std::vector<stdfs::path> soubory_;
};

// A text-file device on a file of the folder, detached from its renderer
// before it is freed.
struct Zarizeni {
    std::unique_ptr<TTextFileDevice> device = std::make_unique<TTextFileDevice>();
    TInterpret* interpret = nullptr;
    // Keeps a pointer to the renderer, so the renderer must outlive this object. Declare it first,
    // as ciselnik and DatovySoubor do.
    Zarizeni(TInterpret& i, const stdfs::path& soubor) : interpret(&i) {
        device->SetFileName(soubor.string());
        i.SetDevice(device.get());
    }
    ~Zarizeni() {
        if (interpret) interpret->SetDevice(nullptr);
    }
    // Ends the output. Callers do this before the file is read back or renamed.
    void Zavri() { device->EndDraw(); }
};

// State of one export run. It is initialised by position in export_, so the order of the fields
// matters. It lives outside the try block there, so the temporary files are removed only after the
// devices writing to them are gone.
struct Beh {
    TLesniCelek& celek;
    Verze verze;
    stdfs::path slozka;
    bool kpv;
    DocasneSoubory docasne;

    stdfs::path cesta(const std::string& jmeno) const { return slozka / jmeno; }

    void zapisSoubor(const std::string& jmeno, const std::string& obsah) {
        const stdfs::path cil = cesta(jmeno);
        const stdfs::path tmp = docasne.Novy(cil);
        {
            // Binary mode, because the contents already carry their own CR LF line ends.
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(obsah.data(), static_cast<std::streamsize>(obsah.size()));
            // Closed before the check so that a failure while flushing the last data is noticed
            // too, and an incomplete file never replaces the target.
            f.close();
            if (!f) throw EInOutError("Chyba zápisu do souboru \"" + tmp.string() + "\"");
        }
        docasne.Umisti(tmp, cil);
    }

    // One code list through the code-list exporter.
    void ciselnik(const std::string& jmeno, TDatabaseClass* tabulka, const std::string& nazev,
                  std::vector<std::pair<std::string, std::string>> sloupce, bool sKodemLHC) {
        const stdfs::path cil = cesta(jmeno);
        const stdfs::path tmp = docasne.Novy(cil);
        {
            TExportStandardCis_FST exporter;
            exporter.JmenoCiselniku = nazev;
            if (sKodemLHC) exporter.KodLHC = std::to_string(celek.GetLHC()->LHC_KOD);
            // Each pair is a table field and the heading it gets in the file, for example
            // POD_MEL_DR under the heading MZD.
            for (const auto& [pole, popisek] : sloupce) exporter.Sloupce()->AddNameValue(pole, popisek);
            // The inner block ends before the file is placed: the device is detached and freed
            // first, then the exporter, and only then comes the rename.
            Zarizeni z(exporter, tmp);
            if (tabulka) {
                exporter.SetInput(tabulka);
                exporter.Execute();
            }
            z.Zavri();
        }
        docasne.Umisti(tmp, cil);
    }

    // Writes the owners file by hand: two marker lines, the number of columns, their 12 names, the
    // number of rows and the rows. It needs the owner grouping filled during the pass in
    // radkySouboru, so it must run after that.
    void maj() {
        std::string obsah = "@\r\n&\r\n12\r\n";
        for (const char* s : {"LHC_KOD", "MAJ_KOD", "KU_KOD", "MAJ_NAZ", "MAJ_DRUH", "LV", "PARCIS", "PARPOD", "PARDIL",
                              "PARVYM", "DRUH_POZ", "PUPFL"})
            obsah += std::string(s) + "\r\n";
        const std::vector<MajitelKatastru> radky = MajiteleKatastru(*KatDleMaj(celek));
        obsah += std::to_string(radky.size()) + "\r\n";
        TTabulka majetky = celek.Ciselnik()->tb_Majetky();
        const std::string lhc = std::to_string(celek.GetLHC()->LHC_KOD);
        for (const MajitelKatastru& r : radky) {
            const std::string nazev = HodnotaZCiselniku(majetky, "MAJ_KOD", r.majKod, "MAJ_NAZ");
            // The row has to match the 12 headings: five filled fields, "0" for LV and six empty
            // ones from PARCIS to PUPFL, which makes 11 separators.
            obsah += lhc + "@" + r.majKod + "@" + r.kuKod + "@" + DoStandardu852(nazev) + "@" + r.majDruh + "@0@@@@@@\r\n";
        }
        zapisSoubor("MAJ.FST", obsah);
    }

    void lhc018() {
        const TLHC& lhc = *celek.GetLHC();
        // A list with a single row, the unit itself. It is composed here because the code and the
        // name come from the unit's own record and not from a code table.
        zapisSoubor("cis_018.FST", "LHC\r\n2\r\nKOD\r\nPOPIS\r\n@\r\n1\r\n" + std::to_string(lhc.LHC_KOD) + "@" +
                                       DoStandardu852(lhc.LHC_NAZ) + "\r\n");
    }

    // All the exporters are handled through the PP base class, so the later steps need not know
    // which file they write. A new kind of file needs a case here, since radkySouboru uses the
    // result without a null check.
    std::unique_ptr<TExportStandardPP_FST> exporter(SouborStandardu s) {
        switch (s) {
            case SouborStandardu::PP: return std::make_unique<TExportStandardPP_FST>();
            case SouborStandardu::LHC: return std::make_unique<TExportStandardLHC_FST>();
            case SouborStandardu::BZL: return std::make_unique<TExportStandardBZL_FST>();
            case SouborStandardu::JP: return std::make_unique<TExportStandardJP_FST>();
            case SouborStandardu::OST: return std::make_unique<TExportStandardOST_FST>();
            case SouborStandardu::CPP: return std::make_unique<TExportStandardCPP_FST>();
            case SouborStandardu::CPB: return std::make_unique<TExportStandardCPB_FST>();
            case SouborStandardu::CPJ: return std::make_unique<TExportStandardCPJ_FST>();
        }
        return nullptr;
    }

    // A data file being written: its exporter, and the rows of every
    // compartment spooled while they are counted.
    struct DatovySoubor {
        SouborStandardu soubor;
        // Progress text shown before the compartment number; empty means no progress is shown for
        // this file.
        std::string prubeh;
        // Declared before the device on purpose: members are destroyed in reverse order, so the
        // device can still detach itself from a living exporter.
        std::unique_ptr<TExportStandardPP_FST> exporter;
        // Spool file of the rows; empty for the LHC file, which has none.
        stdfs::path radky;
        // Held by pointer because Zarizeni cannot be moved, while this struct is moved into the
        // vector. Null when the file has no spool.
        std::unique_ptr<Zarizeni> zarizeni;
    };

    // One pass over the compartments of the source for every data file and
    // the owner grouping: each compartment is read once.
    std::vector<DatovySoubor> radkySouboru(const std::vector<SouborStandardu>& soubory, const char* const* prubehy,
                                           TEntity* katDleMaj) {
        std::vector<DatovySoubor> datove;
        bool parcely = false;
        for (SouborStandardu s : soubory) {
            // The progress texts are indexed by the enum's numeric value, so the table in export_
            // must keep the order of SouborStandardu.
            DatovySoubor d{s, prubehy[static_cast<int>(s)], exporter(s), {}, nullptr};
            d.exporter->PripravSloupce(celek);
            // The LHC file describes the unit as a whole and takes nothing from the compartments,
            // so it gets neither spool nor device and the pass skips it.
            if (s != SouborStandardu::LHC) {
                d.radky = docasne.Novy(cesta(std::string(ZkratkaSouboru(s)) + ".FST.radky"));
                d.zarizeni = std::make_unique<Zarizeni>(*d.exporter, d.radky);
            }
            parcely = parcely || s == SouborStandardu::CPP || s == SouborStandardu::CPB || s == SouborStandardu::CPJ;
            datove.push_back(std::move(d));
        }
        ProjdiOddeleniZdroje(celek, [&](TOddeleni& o) {
            const std::string odd = std::to_string(o.GetODD());
            if (katDleMaj) {
                if (celek.PolePrubehu)
                    ZobrazPrubeh(" Načítám majitele a katastry z oddělení " + odd, celek.PolePrubehu);
                ZaradDleMajitele(*katDleMaj, o);
            }
            // Done once per compartment and before the exporters run, as the three parcel files
            // all need the parts. Variants without these files skip the work.
            if (parcely) o.ZajistiCastiParcel();
            for (DatovySoubor& d : datove) {
                if (!d.zarizeni) continue;
                if (celek.PolePrubehu && !d.prubeh.empty()) ZobrazPrubeh(d.prubeh + odd, celek.PolePrubehu);
                // The device stays attached from one compartment to the next, so the rows collect
                // in one spool while the exporter goes on counting them.
                d.exporter->SetInput(&o);
                d.exporter->Execute();
            }
        });
        // Every spool is closed here, before datovySoubor reads it back.
        for (DatovySoubor& d : datove)
            if (d.zarizeni) d.zarizeni->Zavri();
        return datove;
    }

    // The head with the count of the spooled rows, then the rows.
    void datovySoubor(DatovySoubor& d) {
        const std::string jmeno = std::string(ZkratkaSouboru(d.soubor)) + ".FST";
        const stdfs::path cil = cesta(jmeno);
        const stdfs::path tmp = docasne.Novy(cil);
        TExportStandardPP_FST& e = *d.exporter;
        // The spool device must go before the new one is attached: its destructor sets the
        // exporter's device to null and would otherwise cut off the head's output.
        d.zarizeni.reset();
        {
            // The count is known only after the whole pass, which is why the rows were spooled. It
            // is taken before the exporter runs again for the head; the LHC file always has one
            // row.
            e.PocetRadkuHlavicky = d.soubor == SouborStandardu::LHC ? 1 : e.ZapsanoRadku();
            Zarizeni z(e, tmp);
            // The same exporter writes the head when its input is the unit, and rows when its
            // input is a compartment.
            e.SetInput(&celek);
            e.Execute();
            if (!d.radky.empty()) {
                std::ifstream f(d.radky, std::ios::binary);
                std::string blok(1 << 16, '\0');
                // The last read is usually short and sets the fail state, yet gcount still tells
                // how much arrived. A spool of 150,000 bytes gives two blocks of 65,536 and a tail
                // of 18,928; an exact multiple ends with a read of 0 bytes.
                while (f.read(blok.data(), static_cast<std::streamsize>(blok.size())) || f.gcount() > 0) {
                    z.device->Write(blok.substr(0, static_cast<std::size_t>(f.gcount())));
                    if (!f) break;
                }
            }
            z.Zavri();
        }
        // The spool is deleted as soon as it has been copied, so that the rows of all the files do
        // not lie on the disk twice until the end.
        if (!d.radky.empty()) {
            std::error_code chyba;
            stdfs::remove(d.radky, chyba);
        }
        docasne.Umisti(tmp, cil);
    }

    void katalog() {
        std::string obsah;
        // The leading line depends on the variant: "2000" for S2000, "1999" for S98 and S97Do98,
        // and no such line for S97.
        if (je98(verze)) obsah += verze == Verze::S2000 ? "2000\r\n" : "1999\r\n";
        obsah += ",\r\n";
        // Lists whatever .FST files the folder holds, including any that were there before this
        // run.
        std::vector<platform::fs::Entry> soubory = platform::fs::list(slozka, "*.FST", platform::fs::AttrAny);
        // Folders are left out, and so is a catalogue from an earlier run, which is about to be
        // replaced. The name is compared in upper case, so its spelling does not matter.
        std::erase_if(soubory, [](const platform::fs::Entry& e) {
            std::string j = e.name;
            for (char& c : j) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return e.isDirectory || j == "KATALOG.FST";
        });
        obsah += std::to_string(soubory.size()) + "\r\n";
        for (const platform::fs::Entry& e : soubory) {
            const auto systemovy = std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(e.time));
            const std::time_t t = std::chrono::system_clock::to_time_t(systemovy);
            std::tm tm{};
            localtime_r(&t, &tm);
            // Day and month are written without leading zeros, in local time. tm_mon counts from 0
            // and tm_year from 1900, so mday 5, mon 2 and year 124 give "5.3.2024".
            obsah += e.name + "," + std::to_string(e.size) + "," + std::to_string(tm.tm_mday) + "." +
                     std::to_string(tm.tm_mon + 1) + "." + std::to_string(tm.tm_year + 1900) + "\r\n";
        }
        zapisSoubor("KATALOG.FST", obsah);
    }
};

using Sloupce = std::vector<std::pair<std::string, std::string>>;
const Sloupce KodPopis = {{"KOD", "KOD"}, {"POPIS", "POPIS"}};

void ciselniky97(Beh& b, tciselnik& h) {
    const Sloupce kp = {{"KOD", "Kód"}};
    // Pairs the usual KOD and POPIS fields with the headings of this variant, where only the
    // heading of the description differs from list to list.
    auto s = [&](const char* popis) { return Sloupce{{"KOD", "Kód"}, {"POPIS", popis}}; };
    b.ciselnik("cis_003.FST", h.Tb_DrevCisClass(), "DREVINY",
               {{"NKOD", "Kód"}, {"CKOD", "Zkratka"}, {"POPIS_CS", "Český název"}, {"POPIS_INT", "Vědecký název"}},
               false);
    b.ciselnik("cis_004.FST", h.Tb_Druh_pozClass(), "", s("Druh pozemku dle KN"), false);
    b.ciselnik("cis_006.FST", h.Tb_Druh_vlaClass(), "", s("Druh vlastnictví"), false);
    b.ciselnik("cis_007.FST", h.Tb_Druh_zalClass(), "", s("Druh zalesnění"), false);
    b.ciselnik("cis_008.FST", h.Tb_Duv_tezbClass(), "", KodPopis, false);
    b.ciselnik("cis_009.FST", h.Tb_GenKLClass(), "", s("Genetická klasifikace"), false);
    b.ciselnik("cis_010.FST", h.Tb_TvarClass(), "", s("Hospodářský tvar"), false);
    b.ciselnik("cis_011.FST", h.Tb_HZClass(), "", s("Hospodářský způsob"), false);
    b.ciselnik("cis_013.FST", h.Tb_Imise98Class(), "", s("Stupeň poškození dřeviny imisemi"), false);
    b.ciselnik("cis_014.FST", h.Tb_KTGClass(), "", s("SubKategorie"), false);
    b.ciselnik("cis_015.FST", h.Tb_Kval_PClass(), "", s("Způsob zjištění plochy"), false);
    b.ciselnik("cis_016.FST", h.Tb_LeOb98Class(), "", s("Název lesní oblasti"), false);
    b.ciselnik("cis_017.FST", h.Tb_LDUClass(), "", s("Orgán státní správy lesů - OkÚ"), false);
    b.ciselnik("cis_019.FST", h.Tb_NalClass(), "", s("Naléhavost hospodářského zásahu"), false);
    b.ciselnik("cis_020.FST", h.Tb_PaOhClass(), "", s("Charakteristika"), false);
    b.ciselnik("cis_022.FST", h.Tb_PuvodClass(), "", s(""), false);
    b.ciselnik("cis_023.FST", h.Tb_PoskClass(), "", s("Druh poškození dřeviny"), false);
    b.ciselnik("cis_024.FST", h.Tb_SLTClass(), "", s("Název soboru lesních typů"), false);
    b.ciselnik("cis_025.FST", h.Tb_TetyClass(), "", s("Charakter,sklon v %"), false);
    b.ciselnik("cis_026.FST", h.Tb_ZVL_StatClass(), "", s("Území vyžadující zvláštní zřetel"), false);
    (void)kp;
}

// Code lists of the three later variants. Unlike in S97, every list carries a name and the
// headings are plain column names; S2000 swaps two source tables and adds two lists.
void ciselniky98(Beh& b, tciselnik& h) {
    const bool s2000 = b.verze == Verze::S2000;
    b.ciselnik("cis_003.FST", h.Tb_DrevCisClass(), "DREVINY",
               {{"NKOD", "KOD"}, {"CKOD", "ZKRATKA"}, {"POPIS_CS", "CESKY_NAZEV"}, {"POPIS_INT", "VEDECKY_NAZEV"}},
               false);
    b.ciselnik("cis_004.FST", h.Tb_Druh_pozClass(), "DRUH_POZ", KodPopis, false);
    b.ciselnik("cis_006.FST", h.Tb_Druh_vlaClass(), "DRUH_VLAST", KodPopis, false);
    b.ciselnik("cis_007.FST", h.Tb_Druh_zalClass(), "DRUH_ZAL", KodPopis, false);
    b.ciselnik("cis_008.FST", h.Tb_Duv_tezbClass(), "DUV_TEZBY", KodPopis, false);
    b.ciselnik("cis_009.FST", h.Tb_GenKLClass(), "GEN_KLAS", KodPopis, false);
    b.ciselnik("cis_010.FST", h.Tb_TvarClass(), "HOSP_TV", KodPopis, false);
    b.ciselnik("cis_011.FST", h.Tb_HZClass(), "HOSP_ZP", KodPopis, false);
    // S2000 takes the 99 tables for immissions and, further down, for forest regions; the other
    // variants take the 98 ones. The code is read from KOD_ST here, not from KOD.
    b.ciselnik("cis_013.FST", s2000 ? h.Tb_Imise99Class() : h.Tb_Imise98Class(), "IMISE",
               {{"KOD_ST", "KOD"}, {"POPIS", "POPIS"}}, false);
    // The description goes out as SUBKATEGORIE, and the category it belongs to gets a column of
    // its own.
    b.ciselnik("cis_014.FST", h.Tb_KTGClass(), "KATEGORIE",
               {{"KOD", "KOD"}, {"POPIS", "SUBKATEGORIE"}, {"KATEGOR", "KATEGORIE"}}, false);
    b.ciselnik("cis_015.FST", h.Tb_Kval_PClass(), "KVAL_P", KodPopis, false);
    b.ciselnik("cis_016.FST", s2000 ? h.Tb_LeOb99Class() : h.Tb_LeOb98Class(), "LES_OBL", KodPopis, false);
    b.ciselnik("cis_017.FST", h.Tb_LDUClass(), "LES_URADY", KodPopis, false);
    b.lhc018();
    b.ciselnik("cis_019.FST", h.Tb_NalClass(), "NALEHAVOST", KodPopis, false);
    b.ciselnik("cis_020.FST", h.Tb_PaOhClass(), "PASMA_OHR", KodPopis, false);
    b.ciselnik("cis_022.FST", h.Tb_PuvodClass(), "PUVOD_DR", KodPopis, false);
    b.ciselnik("cis_023.FST", h.Tb_PoskClass(), "SKODY", KodPopis, false);
    b.ciselnik("cis_024.FST", h.Tb_SLTClass(), "SLT", KodPopis, false);
    b.ciselnik("cis_025.FST", h.Tb_TetyClass(), "TER_TYPY", {{"KOD", "KOD"}, {"SKLON", "SKLON"}, {"CHARAKTER", "POPIS"}},
               false);
    b.ciselnik("cis_026.FST", h.Tb_ZVL_StatClass(), "ZVL_STATUT", KodPopis, false);
    b.ciselnik("cis_028.FST", h.TB_Cis_BezlClass(), "DRUH_BZL", KodPopis, false);
    b.ciselnik("cis_029.FST", h.TB_Cis_JineClass(), "DRUH_JP", KodPopis, false);
    b.ciselnik("cis_030.FST", h.TB_Zp_TEZBYClass(), "ZPUS_TEZBY", KodPopis, false);
    if (s2000) {
        b.ciselnik("cis_031.FST", h.Tb_ZJZClass(), "M_Z_ZASOBY", KodPopis, false);
        b.ciselnik("cis_032.FST", h.TB_ODVOZ_TEZClass(), "ODVOZ_TEZ", KodPopis, false);
    }
}

// Lists belonging to the unit itself. They are written with the unit's code, except for the
// cadastres, and S97 leaves their names empty.
void ciselnikyCelku(Beh& b, tciselnik& h) {
    const bool s98 = je98(b.verze), s2000 = b.verze == Verze::S2000;
    Sloupce hs = {{"CISLO_HS", "CISLO_HS"}, {"NAZEV_HS", "NAZEV_HS"}, {"OBMYTI", "OBMYTI"}, {"OBN_DOBA", "OBN_DOBA"},
                  {"POD_MEL_DR", "MZD"}};
    // Appended last, so the columns before it keep the same positions in all the variants.
    if (s2000) hs.emplace_back("ODVOZ_TEZ", "ODVOZ_TEZ");
    b.ciselnik("cis_051.FST", h.Tb_HSClass(), s98 ? "HS" : "", hs, true);
    b.ciselnik("cis_052.FST", h.Tb_OrgUr1Class(), s98 ? "ORG_UR1" : "", KodPopis, true);
    b.ciselnik("cis_053.FST", h.Tb_OrgUr2Class(), s98 ? "ORG_UR2" : "", KodPopis, true);
    const Sloupce olh98 = {{"ICO_RC", "KOD"}, {"POPIS", "JMENO"}, {"OKR_URAD", "OKR_URAD"}, {"CIS_LIC", "CIS_LIC"}};
    if (!s98)
        b.ciselnik("cis_054.FST", h.Tb_OLHClass(), "", {{"KOD", "KOD"}, {"POPIS", "JMENO"}}, true);
    else if (!s2000)
        b.ciselnik("cis_054.FST", h.Tb_OLHClass(), "OLH", olh98, true);
    else
        b.ciselnik("cis_054.FST", h.Tb_Mel_DrevClass(), "MZD",
                   {{"CISLO_HS", "CISLO_HS"}, {"MZD", "MZD"}, {"DR_ZKR", "DR_ZKR"}, {"LT_SLT", "LT_SLT"}}, true);
    b.ciselnik("cis_055.FST", h.Tb_KatastryClass(), s98 ? "KATASTRY" : "",
               s98 ? KodPopis : Sloupce{{"KOD", "Kód"}, {"POPIS", "Název katastrálního území"}}, false);
    // In S2000 number 054 is taken by the MZD list, so the OLH list moves to 056 with the same
    // columns as in S98.
    if (s2000) b.ciselnik("cis_056.FST", h.Tb_OLHClass(), "OLH", olh98, true);
}

bool export_(TLesniCelek& celek, Verze verze) {
    if (verze == Verze::S97 || verze == Verze::S97Do98)
        celek.OtevriKev97();
    else
        celek.OtevriKev98();
    // The value -1 stands for a maximum felling that was not entered. The export stops here with a
    // message, before any file is touched.
    if (celek.GetLHC()->ETAT_TO == -1) {
        platform::ui::message("Na datech \"" + celek.AdresarStandardu +
                              "\" není zadana maximální těžba. Použij program Zorda.");
        return false;
    }
    std::vector<SouborStandardu> soubory = {SouborStandardu::BZL, SouborStandardu::JP, SouborStandardu::PP};
    if (je98(verze)) {
        soubory.insert(soubory.begin(), SouborStandardu::LHC);
        // The position counts on LHC having just been put in front: LHC, BZL, JP, PP becomes LHC,
        // BZL, JP, OST, PP. S2000 then appends CPB, CPJ and CPP.
        if (verze != Verze::S97Do98) soubory.insert(soubory.begin() + 3, SouborStandardu::OST);
        if (verze == Verze::S2000)
            soubory.insert(soubory.end(), {SouborStandardu::CPB, SouborStandardu::CPJ, SouborStandardu::CPP});
    }
    // The header and the rows of a file disagree unless its list is sound:
    // every list is checked before anything is written.
    TOddeleniMN* oddeleni = celek.GetLHC()->OddeleniMN();
    while (oddeleni->MemberCount() > 0) oddeleni->FreeElement(oddeleni->Member(oddeleni->MemberCount() - 1));
    try {
        for (SouborStandardu s : soubory) {
            TExportStandardPP_FST zkouska;
            ZkontrolujSeznamSloupcu(s, SeznamSloupcuSouboru(celek, s), celek.AdrStandardIniFile);
        }
        // A missing or empty list is thrown as the same error as an unsound column list, so both
        // end in the handler below with a message and false.
        TLesniStringListElement* exportni = celek.SeznamExportStandard();
        if (!exportni || !exportni->GetStringListElement() || exportni->GetStringListElement()->GetCount() == 0)
            throw ChybaExportuStandardu("Chybí soubor \"" + celek.MRVNazev() + "\\MRV.INI\" nebo v něm sekce "
                                        "\"PolozkyStandardu_ExportDoStandardu\".");
    } catch (const ChybaExportuStandardu& e) {
        platform::ui::message(e.what());
        return false;
    }

    // The folder and the owners file follow the column-choice file as the
    // unit names it now (reading the export's list upper-cased it).
    const bool kpv = celek.AdrStandardIniFile.find("\\KPV.INI") != std::string::npos;
    Beh beh{celek, verze, platform::fs::toNative(celek.AdresarIshulu()), kpv, {}};
    try {
        stdfs::create_directories(beh.slozka);
        // One text per value of SouborStandardu, in the enum's order; the empty second entry
        // belongs to the LHC file.
        static const char* const prubehy[] = {"exportuji do PP.FST ",  "",
                                              "exportuji do BZL.FST ", " Exportuji do JP.FST ",
                                              " Exportuji do OST.FST ", "exportuji do CPP.FST ",
                                              "exportuji do CPB.FST ", "exportuji do CPJ.FST "};
        // With KPV.INI as the column choice there is no owner grouping. The null pointer makes the
        // pass skip it, and the same flag leaves out MAJ.FST below.
        TEntity* katDleMaj = kpv ? nullptr : NovaKatDleMaj(celek);
        // Must come first: the owners file needs the grouping and the heads need the row counts,
        // and both result from this pass.
        std::vector<Beh::DatovySoubor> datove = beh.radkySouboru(soubory, prubehy, katDleMaj);
        tciselnik& hub = *celek.Ciselnik();
        if (je98(verze))
            ciselniky98(beh, hub);
        else
            ciselniky97(beh, hub);
        if (!kpv) beh.maj();
        ciselnikyCelku(beh, hub);
        for (Beh::DatovySoubor& d : datove) beh.datovySoubor(d);
        // Comes last, when every other file has its final name and size.
        beh.katalog();
    } catch (const std::exception& e) {
        while (oddeleni->MemberCount() > 0) oddeleni->FreeElement(oddeleni->Member(oddeleni->MemberCount() - 1));
        // A failure ends the run with a message and false. Files already renamed stay in the
        // folder; only the temporary ones are removed, when beh is destroyed on return.
        platform::ui::message(e.what());
        return false;
    }
    return true;
}

}  // namespace

bool ExportStandardu97(TLesniCelek& celek) { return export_(celek, Verze::S97); }
bool ExportStandardu98(TLesniCelek& celek) { return export_(celek, Verze::S98); }
bool ExportStandardu97Do98(TLesniCelek& celek) { return export_(celek, Verze::S97Do98); }

// Switches the unit and its LHC to the source kind of this export and sets the stock option for
// its duration, then runs the common export.
bool ExportStandardu2000(TLesniCelek& celek) {
    TLHC* lhc = celek.GetLHC();
    // Saves the three settings in its member initialisers and puts them back in its destructor, so
    // they are restored after a normal return and after an exception. The two references to the
    // data come first because the initialisers below them use them.
    struct Obnova {
        TLesniCelek& celek;
        TLHC* lhc;
        std::uint8_t druhCelku = celek.VlastniDruhZdroje();
        std::uint8_t druhLHC = lhc->VlastniDruhZdroje();
        bool bezKury = ZasobyBezKury();
        ~Obnova() {
            celek.NastavDruhZdroje(druhCelku);
            lhc->NastavDruhZdroje(druhLHC);
            NastavZasobyBezKury(bezKury);
        }
    } obnova{celek, lhc};
    // Changed only once obnova exists, since it has to record the earlier values first.
    celek.NastavDruhZdroje(ZdrojExport2000);
    lhc->NastavDruhZdroje(ZdrojExport2000);
    NastavZasobyBezKury(true);
    return export_(celek, Verze::S2000);
}

}  // namespace forest
