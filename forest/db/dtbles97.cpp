// Loading and saving compartments and the unit header of a generation-97
// data set.  The tables of the data module are linked parent to child, so
// each child table shows the rows of its parent's current row; the loader
// walks them depth first, making one element per row.  Proposals of a storey
// (cleaning, thinning, regeneration felling, afforestation) all live in
// NAVRH.DB, told apart by their kind.
#include <algorithm>
#include <cmath>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/PravidlaTabulek.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98Sloupce.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace txt = platform::text;
using gen98::Cele;
using gen98::Realne;
using gen98::Text;

namespace gen97 {

namespace {

using Radek = std::vector<db::Value>;

// Narrows the integer that Cele reads to 32 bits, the width of the plan elements' number fields.
std::int32_t cele(db::Table& t, std::string_view pole) { return static_cast<std::int32_t>(Cele(t, pole)); }

// VAZBA holds the ID of the parent row: the saver fills it for a damage row with the ID of its
// species row. Both numbers come from the current row of the table, so the cursor must not move
// between creating the element and this call.
void idAVazba(TObecnyLesniPrvek& p, db::Table& t) {
    p.RId = cele(t, "ID");
    p.Vazba = cele(t, "VAZBA");
}

// The rows of a proposal view of the current storey, read once per storey.
void nactiRadky(db::Table& pohled, std::vector<Radek>& radky) {
    // Cleared before the check, so an inactive view leaves an empty list and not the rows of the
    // previous storey. ETAZ and DR take an empty list to mean that the storey has no such
    // proposal.
    radky.clear();
    if (!pohled.active()) return;
    for (pohled.first(); !pohled.eof(); pohled.next()) {
        Radek r(static_cast<std::size_t>(pohled.fieldCount()));
        // Values are kept by column position, so a stored row can only be read with the field
        // indexes of the view it came from. Passing another view to hodnota or text would pick the
        // wrong columns.
        for (int i = 0; i < pohled.fieldCount(); ++i) r[static_cast<std::size_t>(i)] = pohled.value(i);
        radky.push_back(std::move(r));
    }
}

// A value of a read proposal row by column name (null when the view lacks it).
const db::Value& hodnota(const db::Table& t, const Radek& r, std::string_view pole) {
    // The result is a reference, so a missing column needs a null value that outlives the call;
    // hence the static.
    static const db::Value nic;
    const int i = t.fieldIndex(pole);
    return i < 0 ? nic : r[static_cast<std::size_t>(i)];
}
// Text needs the column type as well as the value. The stored row holds values only, so the type
// is taken from the view's field definitions. A column the view lacks gives an empty string.
std::string text(const db::Table& t, const Radek& r, std::string_view pole) {
    const int i = t.fieldIndex(pole);
    return i < 0 ? std::string() : Text(r[static_cast<std::size_t>(i)], t.fieldDefs()[static_cast<std::size_t>(i)].type);
}

// The first row of the view whose species is the code (blanks around ignored).
const Radek* radekDreviny(const db::Table& t, const std::vector<Radek>& radky, const std::string& kod) {
    // Only the row's side is trimmed here, so the caller must pass a code that is already trimmed.
    // A view without the species column answers null, the same as a species that was not found,
    // and when a species is repeated its later rows are ignored.
    const int i = t.fieldIndex("N_Zkratka_dreviny");
    if (i < 0) return nullptr;
    for (const Radek& r : radky)
        if (txt::trim(Text(r[static_cast<std::size_t>(i)], db::FieldType::Alpha)) == kod) return &r;
    return nullptr;
}

// Areas are floating point, so a plain comparison with zero would treat rounding residue as a real
// area. 0.0004 counts as zero, 0.001 and -0.001 do not.
bool nenulove(double x) { return std::fabs(x) >= 0.0005; }

// An urgency (a short integer column) from its text: blank is null.
db::Value nalehavost(std::string_view text) {
    // Also used for other columns that the plan holds as text and the table as a number, such as
    // DR_KVAL, MZD, TER_TYP, DRUH_POZ and Duvod. A blank must become null there, because a 0 would
    // read back as an entered value.
    const std::string s = txt::trim(text);
    if (s.empty()) return {};
    return db::Value(CeleCisloZTextu(s));
}

// Collects the members of class T in set order and leaves out elements of other classes; a null
// set gives an empty list. The pointers are borrowed from the set, so nothing may be deleted from
// it while the list is in use.
template <class T>
std::vector<T*> radky(TLesniMnozina* mn) {
    std::vector<T*> v;
    if (!mn) return v;
    for (TElement* e : mn->Members())
        if (auto* x = JakoTrida<T>(e)) v.push_back(x);
    return v;
}

}  // namespace

// --- Loading -----------------------------------------------------------------------------------

struct Nacitani {
    // The tables of this module are shared by all the methods. They take no row argument: each
    // reads the row its table currently stands on, so a method may be called only while the parent
    // cursors are on the right rows.
    TOvr& m;
    TextovePole* pole;
    // Proposals of the current storey. ETAZ refills all three for each storey, and DR then
    // searches the first two for its species, so ETAZ has to run before the storey's species are
    // loaded.
    std::vector<Radek> tenkovani, tezby, prorezavky;

    void prubeh(const std::string& s) { ZobrazPrubeh(s, pole); }

    std::unique_ptr<TOddeleni> Oddeleni();
    void Porost(TDilec& dil);
    void POR(TPorost& p);
    void PSK(TPorostniSkupina& s);
    void Etaze(TPorostniSkupina& s);
    void ETAZ(TEtaz& e);
    void DR(TDrevina& d);
    void ZAL(TZalesneni& z);
    template <class P>
    void Plosny(P& p, db::Table& t, const char* cislo, const char* p0, const char* pl, const char* v);
};

// Loads the columns shared by bare land, other land and remaining areas. The tables differ in the
// names of the number and area columns, so these are passed in. Nothing is caught here: callers
// wrap the call in their own try, to name the element that failed.
template <class P>
void Nacitani::Plosny(P& p, db::Table& t, const char* cislo, const char* p0, const char* pl, const char* v) {
    idAVazba(p, t);
    p.Puvodni_oznaceni = Text(t, cislo);
    p.MAJ_KOD = cele(t, "MAJ_KOD");
    p.MAJ_DRUH = cele(t, "MAJ_DRUH");
    p.KU_KOD = cele(t, "KU_KOD");
    p.LLES_URAD = cele(t, "LES_URAD");
    p.KVAL_P = cele(t, "KVAL_P");
    p.POT_VLAST = cele(t, "POT_VLAST");
    p.SKUPPARC = Text(t, "SKUPPARC");
    p.VYUZITI = Text(t, "Vyuziti");
    p.Plocha0 = Realne(t, p0);
    p.SetPlocha(Realne(t, pl));
    p.Vymera = Realne(t, v);
}

void Nacitani::ZAL(TZalesneni& z) {
    db::Table& t = m.TB_ZAL;
    // An error is reported and not passed on. The element stays in the storey with the values read
    // before the failing column, and loading goes on with the next row.
    try {
        idAVazba(z, t);
        z.ZAL_DRUH = Text(t, "N_Druh_vykonu");
        z.Puvodni_oznaceni = z.ZAL_DRUH;
        z.ZAL_P = Realne(t, "N_Plocha");
        z.SetZAL_DR(Text(t, "N_Zkratka_dreviny"));
        z.ZAL_DR_P = cele(t, "N_Procento");
        // The plan keeps this as a number while the column is text, so only the digits are
        // converted. The saver turns the number back into text.
        z.ZpZadZal = CeleCisloZTextu(JenCislice(Text(t, "ZpZadTV")));
    } catch (const std::exception&) {
        ui::message("Chyba při načítání zalesnění : " + z.CeleOznaceni());
    }
}

void Nacitani::DR(TDrevina& d) {
    db::Table& t = m.TB_DR;
    // Taken before the fields are overwritten, so that the error messages below name the element
    // as it was created, even when reading stops halfway.
    const std::string oznaceni = d.CeleOznaceni();
    try {
        // Held to the end of this try block, so it covers every assignment of the species' own
        // columns. The saver holds the same guard while it writes.
        PozastaveniBezKury sKurou;
        idAVazba(d, t);
        d.Puvodni_oznaceni = Text(t, "DR_ZKR");
        d.SetDR_ZKR(Text(t, "DR_ZKR"));
        d.ZAST = cele(t, "ZAST");
        d.TLOUSTKA = cele(t, "TLOUSTKA");
        d.VYSKA = cele(t, "VYSKA");
        d.SetBON_A(cele(t, "BON_A"));
        d.ZasTabHa = cele(t, "ZAS_TAB_HA");
        d.ZasHa = cele(t, "DR_ZAS_HA");
        d.ZasCel = cele(t, "DR_ZAS_CELK");
        d.POCET_KMENU = cele(t, "POCET_KMENU");
        d.VYCETNI_ZAKLADNA = Realne(t, "VYCETNI_ZAKLADNA");
        d.GEN_KLAS = Text(t, "GEN_KLAS");
        d.VYB_STR = Text(t, "VYB_STR");
        d.DR_PUVOD = Text(t, "PUVOD_DR");
        d.SetIMISE(Text(t, "IMISE"));
        d.PROC_SOUS = cele(t, "PROC_SOUS");
        d.DR_KVAL = Text(t, "DR_KVAL");
        d.BON_R = cele(t, "BON_R");
        d.Vi = Realne(t, "Vi");
        d.METODA_ZJISTENI_PRIRUSTU = cele(t, "METODA_ZJISTENI_PRIRUSTU");
        d.DR_CBP = cele(t, "DR_CBP");
        d.PLOCHA_DREVINY = Realne(t, "PLOCHA_DREVINY");
        d.ZPZADZAS = Text(t, "ZPZADZAS");
        d.DR_TVYB = 0;
    } catch (const std::exception&) {
        ui::message("Chyba při načítání dřeviny : " + oznaceni);
        // After a failed row the proposals are not looked up, since the species code they are
        // matched by may not have been set. The caller still goes on to read the damages.
        return;
    }
    // Trimmed because radekDreviny compares it with trimmed row values. It is read back from the
    // element, so the code as SetDR_ZKR left it is what gets matched.
    const std::string kod = txt::trim(d.GetDR_ZKR());
    try {
        const Radek* r = tenkovani.empty() ? nullptr : radekDreviny(m.TB_NAVRH, tenkovani, kod);
        if (r) {
            d.TV = static_cast<std::int32_t>(Cele(hodnota(m.TB_NAVRH, *r, "N_Objem")));
            d.N_ProcentoTV = static_cast<std::int32_t>(Cele(hodnota(m.TB_NAVRH, *r, "N_Procento")));
            d.ObjemHaTV = static_cast<std::int32_t>(Cele(hodnota(m.TB_NAVRH, *r, "N_ObjemHa")));
            d.ZpZadTV = text(m.TB_NAVRH, *r, "ZpZadTV");
        } else {
            // A species without a thinning row gets explicit zeros and no message. This also
            // covers a storey without any thinning.
            d.TV = d.N_ProcentoTV = d.ObjemHaTV = 0;
            d.ZpZadTV.clear();
        }
    } catch (const std::exception&) {
        ui::message("Chyba při načítání těžby výchovné : " + oznaceni);
    }
    try {
        const Radek* r = tezby.empty() ? nullptr : radekDreviny(m.TB_TEZOB, tezby, kod);
        if (r) {
            d.TO = static_cast<std::int32_t>(Cele(hodnota(m.TB_TEZOB, *r, "N_Objem")));
            // All proposal kinds share one table layout, so the felling's value also sits in the
            // column named ZpZadTV.
            d.ZpZadTO = text(m.TB_TEZOB, *r, "ZpZadTV");
        } else {
            // The saver writes a felling row for every species once the storey has a felling. A
            // species missing from a non-empty list is therefore an inconsistency the user is told
            // about; an empty list just means no felling and stays silent.
            if (!tezby.empty()) ui::message(d.CeleOznaceni() + "chybí v TO dřevina . Zruš TO a navrhni jej znovu.");
            d.TO = 0;
            d.ZpZadTO.clear();
        }
    } catch (const std::exception&) {
        ui::message("Chyba při načítání těžby obnovní : " + oznaceni);
    }
}

// Takes the storey's own columns from the current row, then reads the three proposal views. Area,
// urgency and count belong to the storey but are stored in the proposal rows, so they are taken
// from the first row of each view.
void Nacitani::ETAZ(TEtaz& e) {
    db::Table& t = m.TB_ETAZ;
    idAVazba(e, t);
    e.SetETAZ(Text(t, "ETAZ"));
    e.Puvodni_oznaceni = Text(t, "ETAZ");
    e.HS = cele(t, "HS");
    e.ETAZ_PP = Realne(t, "ETAZ_PP");
    e.ETAZ_PS = Realne(t, "ETAZ_PS");
    e.OBMYTI = cele(t, "OBMYTI");
    e.OBN_DOBA = cele(t, "OBN_DOBA");
    e.POC_OBNOVY = cele(t, "POC_OBNOVY");
    e.VEK = cele(t, "VEK");
    e.ZAKM = cele(t, "ZAKM");
    e.Rok_zjisteni_zasoby = cele(t, "Rok_zjisteni_zasoby");
    e.HOSP_TV = Text(t, "HOSP_TV");
    e.M_Z_ZASOBY = cele(t, "Metoda_zjisteni_zasoby");
    e.SetMZDs(Text(t, "MZD"));

    // The storey's proposals: the first row of each kind view.
    nactiRadky(m.TB_NAVRH, tenkovani);
    nactiRadky(m.TB_TEZOB, tezby);
    nactiRadky(m.TB_Pror, prorezavky);
    // Cleaning is planned for the storey as a whole, not by species, and the saver writes a single
    // row for it. Without a row the fields are reset, so no earlier value survives.
    if (prorezavky.empty()) {
        e.PRO_P = 0;
        e.PRO_NAL.clear();
        e.PRO_POC = 0;
    } else {
        e.PRO_P = Realne(hodnota(m.TB_Pror, prorezavky.front(), "N_Plocha"));
        e.PRO_NAL = text(m.TB_Pror, prorezavky.front(), "N_Nalehavost");
        e.PRO_POC = static_cast<std::int32_t>(Cele(hodnota(m.TB_Pror, prorezavky.front(), "Pocet_Zasahu")));
    }
    if (tenkovani.empty()) {
        e.TV_P = 0;
        e.TV_NAL.clear();
        e.TV_POC = 0;
    } else {
        // Taking only the first row mirrors the saver, which puts the whole area on the first
        // species and 0 on the others. A thinning of 1.2 over three species is stored as 1.2, 0, 0
        // and comes back as 1.2. This relies on the view listing that row first.
        e.TV_P = Realne(hodnota(m.TB_NAVRH, tenkovani.front(), "N_Plocha"));
        e.TV_NAL = text(m.TB_NAVRH, tenkovani.front(), "N_Nalehavost");
        e.TV_POC = static_cast<std::int32_t>(Cele(hodnota(m.TB_NAVRH, tenkovani.front(), "Pocet_Zasahu")));
    }
    if (tezby.empty()) {
        e.TO_P = 0;
        e.TO_NAL.clear();
        e.TO_DUVOD.clear();
    } else {
        // Same first-row rule as for thinning. A felling has a reason in place of the number of
        // interventions.
        e.TO_P = Realne(hodnota(m.TB_TEZOB, tezby.front(), "N_Plocha"));
        e.TO_NAL = text(m.TB_TEZOB, tezby.front(), "N_Nalehavost");
        e.TO_DUVOD = text(m.TB_TEZOB, tezby.front(), "Duvod");
    }
}

void Nacitani::Etaze(TPorostniSkupina& s) {
    db::Table& t = m.TB_ETAZ;
    for (t.first(); !t.eof(); t.next()) {
        // An optional hook, called after each move to a storey row and before that storey's
        // proposals, afforestation and species are read.
        if (m.NastavRozsahy) m.NastavRozsahy(m);
        const std::string oznaceni = Text(t, "ETAZ");
        // NovyPrvek followed by the getter is the pattern used for the children throughout the
        // loader: when the name is already taken, the getter answers null and the row is treated
        // as a duplicate.
        s.EtazMN()->NovyPrvek(oznaceni);
        TEtaz* e = s.EtazMN()->Etaz();
        if (!e) {
            ui::message(s.CeleOznaceni() + oznaceni + " vyskytuje se duplicitní označení etáže.vazba=" +
                        Text(t, "VAZBA") + "  id=" + Text(t, "ID"));
            // Skips the repeated storey together with its proposals, species and damages, because
            // there is no element to attach them to.
            continue;
        }
        // Must come before the species loop: it fills the proposal lists that DR searches.
        ETAZ(*e);

        for (m.TB_ZAL.first(); !m.TB_ZAL.eof(); m.TB_ZAL.next()) {
            const std::string zkratka = Text(m.TB_ZAL, "N_Zkratka_dreviny");
            e->ZalesneniMN()->NovyPrvek(zkratka);
            TZalesneni* z = e->ZalesneniMN()->Zalesneni();
            if (!z) {
                ui::message(e->CeleOznaceni() + " vyskytuje se duplicitní drevina k zalesnění.");
                continue;
            }
            ZAL(*z);
        }

        TDrevinaMN* dreviny = e->DrevinaMN();
        for (m.TB_DR.first(); !m.TB_DR.eof(); m.TB_DR.next()) {
            const std::string text = Text(m.TB_DR, "DR_ZKR");
            const std::string kod = UpravKodNa3Znaky(text);
            std::string jmeno;
            // A row with PROC_SOUS of exactly 100 is flagged to DrevinaRadku, which may also hand
            // back in jmeno a name for the element. Null means the species is already there and
            // the row is dropped with its damages.
            TDrevina* d = DrevinaRadku(*dreviny, kod, Cele(m.TB_DR, "PROC_SOUS") == 100, jmeno);
            if (!d) {
                ui::message(e->CeleOznaceni() + " vyskytuje se duplicitní drevina.");
                continue;
            }
            DR(*d);
            // Set only after DR, which assigns the species code again through SetDR_ZKR; the
            // special name has to be the last word.
            if (!jmeno.empty()) d->SetName(jmeno);

            for (m.Tb_Poskoz.first(); !m.Tb_Poskoz.eof(); m.Tb_Poskoz.next()) {
                const std::string stitek = Text(m.Tb_Poskoz, "Druh_poskozeni");
                // The text of the kind serves as the element's name, so the same kind twice on one
                // species is caught as a duplicate.
                d->PoskozeniMN()->NovyPrvek(stitek);
                TPoskozeni* p = d->PoskozeniMN()->Poskozeni();
                if (!p) {
                    ui::message(d->CeleOznaceni() + " vyskytuje se duplicitní označení poškození.");
                    continue;
                }
                try {
                    p->SetPOSKOZ_D(cele(m.Tb_Poskoz, "Druh_poskozeni"));
                    p->POSKOZ_R = cele(m.Tb_Poskoz, "Stupen_poskozeni");
                    p->Vazba = cele(m.Tb_Poskoz, "VAZBA");
                    // No ID is read for a damage row, only its link to the species. The saver
                    // likewise fills just the link, the kind and the degree.
                    p->RId = 0;
                    p->Puvodni_oznaceni = stitek;
                } catch (const std::exception&) {
                    ui::message("Chyba při načítání poškození : " + p->CeleOznaceni());
                }
            }
        }
        // Adding species leaves the last one current, so the first is made current again. An empty
        // set is left alone, as it has no member 0.
        if (dreviny->MemberCount() > 0) dreviny->SetAktualniPrvek(dreviny->Member(0));
    }
}

// Reads the group's own columns and its note. The storeys are loaded separately by Etaze, which
// Porost calls right after this.
void Nacitani::PSK(TPorostniSkupina& s) {
    db::Table& t = m.TB_SK;
    idAVazba(s, t);
    s.SetPSK(Text(t, "PSK"));
    s.Puvodni_oznaceni = Text(t, "PSK");
    s.LLES_URAD = cele(t, "LES_URAD");
    s.KU_KOD = cele(t, "KU_KOD");
    s.SetLT(Text(t, "LT"));
    s.SetSLT(Text(t, "SLT"));
    s.PRIB_VZD = cele(t, "PRIB_VZD");
    s.HOSP_TVAR = Text(t, "HOSP_TVAR");
    s.TER_TYP = Text(t, "TER_TYP");
    s.Terenni_skupina = Text(t, "Terenni_skupina");
    s.Uzivatel = cele(t, "Uzivatel");
    s.HOSP_ZP = cele(t, "HOSP_ZP");
    s.KVAL_P = cele(t, "KVAL_P");
    s.POT_VLAST = cele(t, "POT_VLAST");
    s.SKUPPARC = Text(t, "SKUPPARC");
    s.SetPropertyValue("DAN", Text(t, "DAN"));
    s.SetPSK_P(Realne(t, "PSK_P"));
    s.Plocha0 = Realne(t, "PSK_P0");
    s.Vymera = Realne(t, "PSK_V");
    // A stand group keeps one note, so only the first note row is used. Without a row PSK_TEXT is
    // left as it was. Stands differ: each of their note rows becomes a line of text.
    m.TB_PS_POZN.first();
    if (!m.TB_PS_POZN.eof()) s.PSK_TEXT = Text(m.TB_PS_POZN, "Poznamka");
}

void Nacitani::POR(TPorost& p) {
    db::Table& t = m.TB_Porost;
    idAVazba(p, t);
    p.SetPOR(Text(t, "POR"));
    p.Puvodni_oznaceni = Text(t, "POR");
    p.MAJ_KOD = cele(t, "MAJ_KOD");
    p.MAJ_DRUH = cele(t, "MAJ_DRUH");
    p.KAT_SPEC = cele(t, "KAT_SPEC");
    p.SDR_POR = Text(t, "SDR_POR");
    p.DRUH_POZ = Text(t, "DRUH_POZ");
    p.SetPropertyValue("PAS_OHR", Text(t, "PAS_OHR"));
    p.LES_OBL = Text(t, "LES_OBL");
    p.OLH_98 = Text(t, "OLH");
    // Blank and "0" both stand for no status and leave the property untouched. Spaces are ignored
    // in the test only: " 0 " is skipped, while another value is passed on with its spaces.
    if (const std::string zvl = Text(t, "ZVL_STATUS"); !BezMezer(zvl).empty() && BezMezer(zvl) != "0")
        p.SetPropertyValue("ZVL_STATUT", zvl);
    const std::int32_t o1 = cele(t, "ORG_UROVEN1"), o2 = cele(t, "ORG_UROVEN2");
    auto uroven = [&](std::int32_t hodnota) {
        const std::string jmeno = std::to_string(hodnota);
        p.Org_UrovenMN()->NovyPrvek(jmeno);
        // When no element was created for the level, for instance because its name is taken, the
        // value is dropped without a message.
        if (TOrg_Uroven* u = p.Org_UrovenMN()->Org_Uroven()) {
            u->ORG_UROVEN = hodnota;
            u->Puvodni_oznaceni = jmeno;
        }
    };
    // The first level is added even when it is 0 if the second is set, because the saver stores
    // levels by position. Levels 0 and 5 give the elements "0" and "5" and return to the same
    // columns; without the leading "0", the 5 would be saved as ORG_UROVEN1. With both at 0
    // nothing is added.
    if (o1 > 0 || o2 > 0) uroven(o1);
    if (o2 > 0) uroven(o2);
}

// Loads the stand row and everything linked to it. The stand's own fields are read first, so that
// later messages can name it.
void Nacitani::Porost(TDilec& dil) {
    db::Table& t = m.TB_Porost;
    const std::string por = Text(t, "POR");
    dil.PorostMN()->NovyPrvek(por);
    TPorost* p = dil.PorostMN()->Porost();
    if (!p) {
        ui::message(dil.CeleOznaceni() + " vyskytuje se duplicitní označení porostu.");
        // A repeated stand is skipped whole, with its notes, bare land and stand groups. The
        // cursor is not touched, so the caller's loop goes on to the next stand.
        return;
    }
    POR(*p);
    prubeh("Za NactiPolozkyPorostu_db " + dil.CeleOznaceni());

    for (m.TB_POR_POZN.first(); !m.TB_POR_POZN.eof(); m.TB_POR_POZN.next())
        p->POR_TEXT()->NextValue(Text(m.TB_POR_POZN, "POZNAMKA"));

    for (m.TB_PREKRYV.first(); !m.TB_PREKRYV.eof(); m.TB_PREKRYV.next()) {
        const std::string ktg = Text(m.TB_PREKRYV, "Ktg_str");
        p->Kategorie1MN()->NovyPrvek(ktg);
        TKategorie1* k = p->Kategorie1MN()->Kategorie1();
        if (!k) {
            ui::message(p->CeleOznaceni() + " KTG:\"" + ktg +
                        "\" vyskytuje se duplicitní označení kategorie v překryvu.");
            // Ends the reading of overlap rows for this stand; any rows after the repeated
            // category are not taken.
            break;
        }
        try {
            idAVazba(*k, m.TB_PREKRYV);
            k->KATEGORIE = ktg;
            k->Puvodni_oznaceni = ktg;
        } catch (const std::exception&) {
            ui::message("Chyba při načítání kategorie : " + k->CeleOznaceni());
        }
    }

    for (m.Tb_BZL.first(); !m.Tb_BZL.eof(); m.Tb_BZL.next()) {
        const std::int32_t cislo = cele(m.Tb_BZL, "BZL");
        if (cislo == 0) {
            ui::message(p->CeleOznaceni() + " vyskytuje se chybné označení bezlesi.");
            continue;
        }
        TBezlesiMN* mn = p->BezlesiMN();
        // The plain number is tried first, then the suffixes a to z, which gives 27 possible
        // names. A further row with the same number gets no element and is left out without a
        // message.
        mn->NovyPrvek(std::to_string(cislo));
        // A taken number gets the next letter: 3, 3a, 3b ...
        for (char pismeno = 'a'; !mn->Bezlesi() && pismeno <= 'z'; ++pismeno)
            mn->NovyPrvek(std::to_string(cislo) + pismeno);
        TBezlesi* b = mn->Bezlesi();
        if (!b) continue;
        // The name may carry a letter, such as 3a, while SetBZL below gets the bare 3. The name is
        // kept and put back afterwards, also when reading failed. Only the number is saved, so the
        // letters are worked out anew at each load.
        const std::string jmeno = b->GetName();
        try {
            b->SetBZL(cislo);
            Plosny(*b, m.Tb_BZL, "BZL", "BZL_P0", "BZL_P", "BZL_V");
            b->BZL_VYUZ = Text(m.Tb_BZL, "BZL_VYUZ");
        } catch (const std::exception&) {
            ui::message("Chyba při načítání bezlesí : " + b->CeleOznaceni());
        }
        b->SetName(jmeno);
    }

    for (m.TB_SK.first(); !m.TB_SK.eof(); m.TB_SK.next()) {
        const std::string psk = Text(m.TB_SK, "PSK");
        p->PorostniSkupinaMN()->NovyPrvek(psk);
        TPorostniSkupina* s = p->PorostniSkupinaMN()->PorostniSkupina();
        if (!s) {
            ui::message(p->CeleOznaceni() + " vyskytuje se duplicitní označení porostní skupiny.");
            continue;
        }
        // PSK comes first so that messages from the storeys can refer to a named group.
        PSK(*s);
        Etaze(*s);
    }
}

// Builds one compartment from the current row of TB_ODD and hands its ownership to the caller.
// Sections, stands and groups are walked depth first, and land outside the stands is added last,
// when the first stand is known.
std::unique_ptr<TOddeleni> Nacitani::Oddeleni() {
    db::Table& t = m.TB_ODD;
    // Null means a closed table or no more rows, which is how a caller looping over compartments
    // knows it has finished.
    if (!t.active() || t.eof()) return nullptr;
    // The compartment's rows read against one state of the data set.
    db::ReadTransaction cteni(*t.database());
    prubeh("V NactiOddeleni_db ");
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(cele(t, "ODD"));
    odd->Puvodni_oznaceni = std::to_string(odd->GetODD());
    prubeh("Za NactiPolozkyOddeleni_db " + std::to_string(odd->GetODD()));

    for (m.TB_DL.first(); !m.TB_DL.eof(); m.TB_DL.next()) {
        const std::string oznaceni = Text(m.TB_DL, "DIL");
        odd->DilecMN()->NovyPrvek(oznaceni);
        TDilec* dil = odd->DilecMN()->Dilec();
        if (!dil) continue;  // a repeated letter is skipped
        idAVazba(*dil, m.TB_DL);
        dil->SetDIL(oznaceni);
        dil->Puvodni_oznaceni = oznaceni;
        prubeh("Za NactiPolozkyDilce_db " + dil->CeleOznaceni());
        for (m.TB_Porost.first(); !m.TB_Porost.eof(); m.TB_Porost.next()) Porost(*dil);
    }
    // The walk leaves these cursors behind their last rows. They are put back on the first ones,
    // in step with the elements made current on the next step.
    m.TB_DL.first();
    m.TB_Porost.first();
    odd->NastavAktualniNaPrvni();

    // Other land and remaining areas belong to the compartment: they go to
    // the current (first) stand.
    TPorost* por = nullptr;
    // A compartment without a section, or whose first section has no stand, has no element to hold
    // these areas, so the two loops below are not entered.
    if (TDilec* dil = odd->DilecMN()->Dilec()) por = dil->PorostMN()->Porost();
    if (por) {
        for (m.Tb_jine.first(); !m.Tb_jine.eof(); m.Tb_jine.next()) {
            // Uses NovyPrvekVzdy where the other lists use NovyPrvek. The remaining areas below go
            // by their number and skip a repeated one.
            por->JinyPozemekMN()->NovyPrvekVzdy(Text(m.Tb_jine, "JP"));
            TJinyPozemek* j = por->JinyPozemekMN()->JinyPozemek();
            if (!j) continue;
            try {
                j->SetJP(cele(m.Tb_jine, "JP"));
                Plosny(*j, m.Tb_jine, "JP", "JP_P0", "JP_P", "JP_V");
                j->JP_PUPFL = Text(m.Tb_jine, "JP_PUPFL");
                j->JP_VYUZ = Text(m.Tb_jine, "JP_VYUZ");
                j->DRUH_POZ = Text(m.Tb_jine, "DRUH_POZ");
                // This one text carries the category together with its overlaps; other land has no
                // overlap rows of its own, as stands do.
                j->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu(Text(m.Tb_jine, "Kategorie"));
            } catch (const std::exception&) {
                ui::message("Chyba při načítání jiného pozemku : " + j->CeleOznaceni());
            }
            prubeh("Za jinypozemek " + j->CeleOznaceni());
        }
        for (m.Tb_ost.first(); !m.Tb_ost.eof(); m.Tb_ost.next()) {
            prubeh("Pred ostatni ");
            por->OstatniMN()->NovyPrvek(Text(m.Tb_ost, "OST"));
            TOstatni* o = por->OstatniMN()->Ostatni();
            if (!o) continue;  // a repeated number is skipped
            try {
                o->SetOST(cele(m.Tb_ost, "OST"));
                Plosny(*o, m.Tb_ost, "OST", "OST_P0", "OST_P", "OST_V");
                o->OST_VYUZ = Text(m.Tb_ost, "OST_VYUZ");
                o->DRUH_POZ = Text(m.Tb_ost, "DRUH_POZ");
            } catch (const std::exception&) {
                ui::message("Chyba při načítání ostatní plochy : " + o->CeleOznaceni());
            }
            prubeh("Za Ostatni " + o->CeleOznaceni());
        }
    }
    // Moves on to the next compartment, so repeated calls of NactiOddeleni_db return one
    // compartment after another and then null. A caller that needs this row again must reposition
    // the table.
    t.next();
    return odd;
}

// --- Saving ------------------------------------------------------------------------------------

// A message shown and the save abandoned.
struct Nahlaseno {};

// Writes the plan tree parent first. Each level adds a row with its Pridej method, fills the
// fields and posts it before going down, because the child rows are linked to the parent's current
// row. Errors are not handled per level except for land areas; they end the save in
// UlozOddeleni_db.
struct Ukladani {
    TOvr& m;

    void Oddeleni(TOddeleni& odd);
    void Porost(TPorost& p);
    void PSK(TPorostniSkupina& s);
    void Etaz(TEtaz& e);
    void Drevina(TDrevina& d, TEtaz& e, bool& prvniTV, bool& prvniTO);
    template <class P>
    void Plosny(P& p, db::Table& t, const char* p0, const char* pl, const char* v);
};

// Counterpart of the loader's method of the same name. It fills the row but does not post it: the
// caller has already added the row and written the number, and may still set columns of its own
// table.
template <class P>
void Ukladani::Plosny(P& p, db::Table& t, const char* p0, const char* pl, const char* v) {
    t.field("MAJ_KOD").setInteger(p.MAJ_KOD);
    t.field("MAJ_DRUH").setInteger(p.MAJ_DRUH);
    t.field("KU_KOD").setInteger(p.KU_KOD);
    t.field("LES_URAD").setInteger(p.LLES_URAD);
    t.field("KVAL_P").setInteger(p.KVAL_P);
    t.field("POT_VLAST").setInteger(p.POT_VLAST);
    t.field("SKUPPARC").setString(p.SKUPPARC);
    // Not every table has this column, so it is written only where it exists.
    if (t.hasField("Vyuziti")) t.field("Vyuziti").setString(p.VYUZITI);
    t.field(p0).setFloat(p.Plocha0);
    t.field(pl).setFloat(p.Plocha());
    t.field(v).setFloat(p.Vymera);
}

// The two flags belong to the storey and are passed by reference through all its species. They
// record whether the storey's thinning and felling areas have already been written.
void Ukladani::Drevina(TDrevina& d, TEtaz& e, bool& prvniTV, bool& prvniTO) {
    m.PridejDrevinu_db();
    db::Table& t = m.TB_DR;
    t.field("DR_ZKR").setString(d.DR_ZKR());
    t.field("ZAST").setInteger(d.ZAST);
    t.field("TLOUSTKA").setInteger(d.TLOUSTKA);
    t.field("VYSKA").setInteger(d.VYSKA);
    t.field("BON_A").setInteger(d.BON_A);
    t.field("ZAS_TAB_HA").setInteger(d.ZasTabHa);
    t.field("DR_ZAS_HA").setInteger(d.ZasHa);
    t.field("DR_ZAS_CELK").setInteger(d.ZasCel);
    t.field("POCET_KMENU").setInteger(d.POCET_KMENU);
    t.field("VYCETNI_ZAKLADNA").setFloat(d.VYCETNI_ZAKLADNA);
    t.field("GEN_KLAS").setString(d.GEN_KLAS);
    t.field("VYB_STR").setString(d.VYB_STR);
    t.field("PUVOD_DR").setString(d.DR_PUVOD);
    // The combined value is stored without its slash, as "01"; other values go in unchanged.
    std::string imise = d.IMISE_Cteni();
    if (imise == "0/1") imise = "01";
    t.field("IMISE").setString(imise);
    t.field("PROC_SOUS").setInteger(d.PROC_SOUS);
    t.field("DR_KVAL").setValue(nalehavost(d.DR_KVAL));
    t.field("BON_R").setInteger(d.BON_R);
    t.field("Vi").setFloat(d.Vi);
    t.field("METODA_ZJISTENI_PRIRUSTU").setInteger(d.METODA_ZJISTENI_PRIRUSTU);
    t.field("DR_CBP").setInteger(d.DR_CBP);
    t.field("PLOCHA_DREVINY").setFloat(d.PLOCHA_DREVINY);
    t.field("ZPZADZAS").setString(d.ZPZADZAS);
    // Has to be posted before the damages below, which take their link from the ID of this row.
    t.post();

    // Thinning and regeneration felling of the species: the storey's area on
    // the first row written for the storey, 0 on the others.
    if (nenulove(e.TV_P) || !txt::trim(e.TV_NAL).empty() || e.TV_POC != 0) {
        // The condition looks at the storey, not at the species. Once the storey has a thinning,
        // every species gets a row, even one with volume 0.
        m.PridejNavrh_db();
        db::Table& n = m.Tb_navrh1;
        n.field("N_Zkratka_dreviny").setString(d.DR_ZKR());
        // The kind tells the proposals apart in the shared table: 11 is written for thinning, 10
        // for regeneration felling and 12 for cleaning. Afforestation rows carry the kind chosen
        // in the plan.
        n.field("N_Druh_vykonu").setInteger(11);
        n.field("N_Nalehavost").setValue(nalehavost(e.TV_NAL));
        n.field("Pocet_Zasahu").setInteger(e.TV_POC);
        n.field("N_Objem").setInteger(d.TV);
        n.field("N_Procento").setInteger(d.N_ProcentoTV);
        n.field("N_ObjemHa").setInteger(d.ObjemHaTV);
        n.field("ZpZadTV").setString(d.ZpZadTV);
        // Repeating the area for each species would multiply it in any sum over the rows. With 1.2
        // and three species the rows hold 1.2, 0 and 0.
        n.field("N_Plocha").setFloat(prvniTV ? e.TV_P : 0);
        prvniTV = false;
        n.post();
    }
    if (nenulove(e.TO_P) || !txt::trim(e.TO_NAL).empty()) {
        // As with thinning, each species gets its row even with volume 0; DR reports a species
        // that is missing from a storey's felling.
        m.PridejNavrh_db();
        db::Table& n = m.Tb_navrh1;
        n.field("N_Zkratka_dreviny").setString(d.DR_ZKR());
        n.field("N_Druh_vykonu").setInteger(10);
        n.field("N_Nalehavost").setValue(nalehavost(e.TO_NAL));
        n.field("N_Objem").setInteger(d.TO);
        n.field("ZpZadTV").setString(d.ZpZadTO);
        n.field("Duvod").setValue(nalehavost(e.TO_DUVOD));
        n.field("N_Plocha").setFloat(prvniTO ? e.TO_P : 0);
        prvniTO = false;
        n.post();
    }

    // Each damage kind once.
    d.PoskozeniMN()->SmazDuplicitniPoskozeni();
    // The duplicates are removed from the plan tree itself, so they stay removed even if the save
    // is rolled back. The list of pointers is taken only afterwards, so that it cannot hold a
    // deleted element.
    for (TPoskozeni* p : radky<TPoskozeni>(d.PoskozeniMN())) {
        m.Tb_Poskoz.insert();
        // The link is set by hand because the row is inserted directly, not through a Pridej
        // method. TB_DR must still stand on the species row just posted.
        m.Tb_Poskoz.field("VAZBA").setValue(t.field("ID").value());
        m.Tb_Poskoz.field("Druh_poskozeni").setInteger(p->GetPOSKOZ_D());
        m.Tb_Poskoz.field("Stupen_poskozeni").setInteger(p->POSKOZ_R);
        m.Tb_Poskoz.post();
    }
}

void Ukladani::Etaz(TEtaz& e) {
    m.PridejEtaz_db();
    db::Table& t = m.TB_ETAZ;
    t.field("ETAZ").setString(e.GetETAZ());
    // HS first: its change takes the management set's values, which the
    // storey's own values then replace.
    t.field("HS").setInteger(e.HS);
    t.field("ETAZ_PP").setFloat(e.ETAZ_PP);
    t.field("ETAZ_PS").setFloat(e.ETAZ_PS);
    t.field("OBMYTI").setInteger(e.OBMYTI);
    t.field("OBN_DOBA").setInteger(e.OBN_DOBA);
    t.field("POC_OBNOVY").setInteger(e.POC_OBNOVY);
    t.field("VEK").setInteger(e.VEK);
    t.field("ZAKM").setInteger(e.ZAKM);
    t.field("Metoda_zjisteni_zasoby").setInteger(e.M_Z_ZASOBY);
    t.field("Rok_zjisteni_zasoby").setInteger(e.Rok_zjisteni_zasoby);
    t.field("MZD").setValue(nalehavost(e.MZDs()));
    t.field("HOSP_TV").setString(e.HOSP_TV);
    // Posted before the proposals and species are added, since they hang on this row.
    t.post();

    if (nenulove(e.PRO_P) || !txt::trim(e.PRO_NAL).empty() || e.PRO_POC != 0) {
        m.PridejNavrh_db();
        db::Table& n = m.Tb_navrh1;
        // Cleaning belongs to no species, so the species column gets "000". One row is enough, as
        // the loader reads only the first.
        n.field("N_Zkratka_dreviny").setString("000");
        n.field("N_Druh_vykonu").setInteger(12);
        n.field("N_Plocha").setFloat(e.PRO_P);
        n.field("N_Nalehavost").setValue(nalehavost(e.PRO_NAL));
        n.field("Pocet_Zasahu").setInteger(e.PRO_POC);
        n.post();
    }
    // Fresh for each storey, so each one gets its area on its own first row. Thinning and felling
    // are written from the species, so a storey without species stores neither.
    bool prvniTV = true, prvniTO = true;
    for (TDrevina* d : radky<TDrevina>(e.DrevinaMN())) Drevina(*d, e, prvniTV, prvniTO);
    for (TZalesneni* z : radky<TZalesneni>(e.ZalesneniMN())) {
        m.PridejNavrh_db();
        db::Table& n = m.Tb_navrh1;
        // The plan holds the kind as text and the column is a number, so only its digits are
        // stored.
        n.field("N_Druh_vykonu").setInteger(CeleCisloZTextu(JenCislice(z->ZAL_DRUH)));
        n.field("N_Zkratka_dreviny").setString(z->ZAL_DR());
        n.field("N_Plocha").setFloat(z->ZAL_P);
        n.field("N_Procento").setInteger(z->ZAL_DR_P);
        n.field("ZpZadTV").setString(std::to_string(z->ZpZadZal));
        n.post();
    }
}

void Ukladani::PSK(TPorostniSkupina& s) {
    m.PridejPSK_db();
    db::Table& t = m.TB_SK;
    t.field("PSK").setString(s.GetPSK());
    t.field("LES_URAD").setInteger(s.LLES_URAD);
    t.field("KU_KOD").setInteger(s.KU_KOD);
    t.field("LT").setString(s.LT);
    t.field("SLT").setString(s.SLT());
    t.field("PRIB_VZD").setInteger(s.PRIB_VZD);
    t.field("HOSP_TVAR").setString(s.HOSP_TVAR);
    t.field("TER_TYP").setValue(nalehavost(s.TER_TYP));
    t.field("Terenni_skupina").setString(s.Terenni_skupina);
    t.field("Uzivatel").setInteger(s.Uzivatel);
    t.field("HOSP_ZP").setInteger(s.HOSP_ZP);
    t.field("KVAL_P").setInteger(s.KVAL_P);
    t.field("POT_VLAST").setInteger(s.POT_VLAST);
    t.field("SKUPPARC").setString(s.SKUPPARC);
    t.field("DAN").setString(s.DAN);
    t.field("PSK_P").setFloat(s.Plocha());
    t.field("PSK_P0").setFloat(s.Plocha0);
    t.field("PSK_V").setFloat(s.Vymera);
    t.post();
    // A note row is written even when the text is empty, so each saved group has exactly one.
    m.PridejPsPozn_db();
    m.TB_PS_POZN.field("Poznamka").setString(s.PSK_TEXT);
    m.TB_PS_POZN.post();
    for (TEtaz* e : radky<TEtaz>(s.EtazMN())) Etaz(*e);
}

// Saves the stand row, then its notes, overlaps, bare land, stand groups and other areas. The
// order matters only in that the stand is posted before anything linked to it.
void Ukladani::Porost(TPorost& p) {
    m.PridejPorost_db();
    db::Table& t = m.TB_Porost;
    t.field("POR").setString(p.GetPOR());
    t.field("MAJ_KOD").setInteger(p.MAJ_KOD);
    t.field("MAJ_DRUH").setInteger(p.MAJ_DRUH);
    t.field("KAT_SPEC").setInteger(p.KAT_SPEC);
    t.field("SDR_POR").setString(p.SDR_POR);
    t.field("DRUH_POZ").setValue(nalehavost(p.DRUH_POZ));
    t.field("PAS_OHR").setString(p.PAS_OHR);
    t.field("LES_OBL").setString(p.LES_OBL);
    // The column and the plan property differ in their last letter. A blank status becomes null,
    // which the loader takes as no status.
    t.field("ZVL_STATUS").setValue(nalehavost(p.GetPropertyValue("ZVL_STATUT")));
    t.field("OLH").setString(p.OLH_98);
    // A summary worked out from the category set. The loader does not read it back from here but
    // rebuilds the set from the overlap rows.
    t.field("KATEGORIE").setInteger(p.Kategorie1MN()->KATEGORIEint());
    const auto urovne = radky<TOrg_Uroven>(p.Org_UrovenMN());
    // Levels are stored by position. With one level the second column is not touched, and with
    // none neither is.
    if (!urovne.empty()) t.field("ORG_UROVEN1").setInteger(urovne[0]->ORG_UROVEN);
    if (urovne.size() > 1) t.field("ORG_UROVEN2").setInteger(urovne[1]->ORG_UROVEN);
    t.post();

    // One note row per line of the text, one empty row without a text.
    TStringListElement* text = p.POR_TEXT();
    const int pocet = static_cast<int>(text->MemberCount());
    // Three lines give three rows. With no lines the loop still runs once and writes the empty
    // row, since the index 0 is not below a count of 0.
    for (int i = 0; i < std::max(pocet, 1); ++i) {
        m.PridejPorPozn_db();
        m.TB_POR_POZN.field("POZNAMKA").setString(i < pocet ? text->GetValueAt(i) : std::string());
        m.TB_POR_POZN.post();
    }
    for (TKategorie1* k : radky<TKategorie1>(p.Kategorie1MN())) {
        m.PridejPrekryv_db();
        m.TB_PREKRYV.field("Ktg_str").setString(k->KATEGORIE);
        m.TB_PREKRYV.post();
    }
    for (TBezlesi* b : radky<TBezlesi>(p.BezlesiMN())) {
        try {
            m.PridejBZL_db();
            m.Tb_BZL.field("BZL").setInteger(b->GetBZL());
            Plosny(*b, m.Tb_BZL, "BZL_P0", "BZL_P", "BZL_V");
            m.Tb_BZL.field("BZL_VYUZ").setString(b->BZL_VYUZ);
            m.Tb_BZL.post();
        } catch (const std::exception&) {
            ui::message("Chyba při ukládání bezlesí : " + b->CeleOznaceni());
            // The user has already seen a message naming the element, so the marker type is thrown
            // in place of the original error. UlozOddeleni_db catches it silently and the save is
            // abandoned.
            throw Nahlaseno{};
        }
    }
    for (TPorostniSkupina* s : radky<TPorostniSkupina>(p.PorostniSkupinaMN())) PSK(*s);

    // Other land and remaining areas go under the compartment.
    for (TJinyPozemek* j : radky<TJinyPozemek>(p.JinyPozemekMN())) {
        try {
            m.PridejJP_db();
            db::Table& jt = m.Tb_jine;
            jt.field("JP").setInteger(j->GetJP());
            Plosny(*j, jt, "JP_P0", "JP_P", "JP_V");
            jt.field("JP_PUPFL").setString(j->JP_PUPFL);
            jt.field("JP_VYUZ").setString(j->JP_VYUZ);
            jt.field("DRUH_POZ").setValue(nalehavost(j->DRUH_POZ));
            // The category and its overlaps are written as one text, the form the loader takes
            // apart again. A data set without the column is saved without it.
            if (jt.hasField("Kategorie")) jt.field("Kategorie").setString(j->Kategorie1MN()->KategorieVcetnePrekryvu());
            jt.post();
        } catch (const std::exception&) {
            ui::message("Chyba při ukládání jiného pozemku : " + j->CeleOznaceni());
            throw Nahlaseno{};
        }
    }
    for (TOstatni* o : radky<TOstatni>(p.OstatniMN())) {
        try {
            m.PridejOST_db();
            db::Table& ot = m.Tb_ost;
            ot.field("OST").setInteger(o->GetOST());
            Plosny(*o, ot, "OST_P0", "OST_P", "OST_V");
            ot.field("OST_VYUZ").setString(o->OST_VYUZ);
            ot.field("DRUH_POZ").setValue(nalehavost(o->DRUH_POZ));
            ot.post();
        } catch (const std::exception&) {
            ui::message("Chyba při ukládání ostatní plochy : " + o->CeleOznaceni());
            throw Nahlaseno{};
        }
    }
}

// Expects an open transaction and the saving rules switched off, both arranged by UlozOddeleni_db.
// An exception from any depth leaves rows half written, and only the rollback there removes them.
void Ukladani::Oddeleni(TOddeleni& odd) {
    m.PridejOddeleni_db();
    m.TB_ODD.field("ODD").setInteger(odd.GetODD());
    m.TB_ODD.post();
    for (TDilec* d : radky<TDilec>(odd.DilecMN())) {
        m.PridejDilec_db();
        m.TB_DL.field("DIL").setString(d->GetDIL());
        m.TB_DL.post();
        for (TPorost* p : radky<TPorost>(d->PorostMN())) Porost(*p);
    }
}

}  // namespace gen97

// The caller places TB_ODD on the wanted compartment; the call leaves it on the next one. The
// proposal lists start empty and live only for this one compartment.
std::unique_ptr<TOddeleni> NactiOddeleni_db(TOvr& modul, TextovePole* prubeh) {
    gen97::Nacitani n{modul, prubeh, {}, {}, {}};
    return n.Oddeleni();
}

// Answers true only when the whole compartment has been committed. On failure the user has been
// told, the writes are undone and the module's tables are reread.
bool UlozOddeleni_db(TOddeleni& oddeleni, TOvr& modul) {
    // The module's tables must belong to this same database, as the transaction below has to cover
    // their posts.
    auto data = db::Database::open(TOvr::JmenoDat);
    // The saver writes every proposal row itself: the species and proposal
    // rules are off while it writes, and back on on every path.
    struct Pravidla {
        TOvr& m;
        ~Pravidla() { m.PripojPravidlaUkladani(); }
    } pravidla{modul};
    // Called after the guard exists, so the rules are connected again even if this call throws.
    // The guard outlives the clean-up at the end, which therefore also runs with the rules off.
    modul.OdpojPravidlaUkladani();
    bool ok = false;
    {
        // The inner block ends the transaction before the tables are refreshed. Leaving it without
        // a commit undoes all rows written so far.
        db::Transaction tx(*data);
        try {
            PozastaveniBezKury sKurou;
            gen97::Ukladani u{modul};
            u.Oddeleni(oddeleni);
            tx.commit();
            // Set only after the commit has returned, so a failing commit counts as a failed save.
            ok = true;
        } catch (const gen97::Nahlaseno&) {
        } catch (const std::exception& chyba) {
            // Reached by errors that nobody has shown yet; the land areas report theirs themselves
            // and throw Nahlaseno.
            ui::message(chyba.what());
        }
    }
    if (!ok) {
        // No cursor keeps a row of the undone writes in its buffer.
        for (db::Table* t : {&modul.TB_ODD, &modul.TB_DL, &modul.TB_Porost, &modul.TB_POR_POZN, &modul.TB_PREKRYV,
                             &modul.Tb_BZL, &modul.TB_SK, &modul.TB_PS_POZN, &modul.TB_ETAZ, &modul.TB_DR,
                             &modul.Tb_Poskoz, &modul.TB_TEZOB, &modul.TB_NAVRH, &modul.TB_Pror, &modul.TB_ZAL,
                             &modul.Tb_navrh1, &modul.Tb_jine, &modul.Tb_ost, &modul.TB_ID, &modul.Tb_LHC}) {
            if (!t->active()) continue;
            try {
                // A row still being edited is dropped first, so that the refresh does not have to
                // deal with unposted changes. Errors are swallowed for each table separately, so
                // one that cannot be refreshed does not stop the others.
                if (t->state() == db::TableState::Edit || t->state() == db::TableState::Insert) t->cancel();
                t->refresh();
            } catch (const std::exception&) {
            }
        }
    }
    return ok;
}

// --- The unit header ---------------------------------------------------------------------------

void NactiLHC_db(TLHC& lhc, TOvr& modul) {
    // Reads the current row; the caller has to have the table open and positioned.
    db::Table& t = modul.Tb_LHC;
    lhc.LHC_KOD = static_cast<std::int32_t>(Cele(t, "LHC_KOD"));
    lhc.LHC_NAZ = Text(t, "LHC_NAZ");
    lhc.LHP_OD = Text(t, "LHP_OD");
    lhc.LHP_DO = Text(t, "LHP_DO");
    lhc.PUVOD_DAT = "KEV 97";
    // Quotas that cannot be read (the column missing or no number) are -1.
    auto kvota = [&](const char* pole, std::int32_t& cil) {
        const int i = t.fieldIndex(pole);
        if (i < 0) return false;
        const db::Value& v = t.value(i);
        // A quota stored as text must consist of digits alone: "120" passes, while "12a" is
        // reduced to "12", differs from the original and is refused. Blank text passes and goes to
        // Cele, and a value that is not text skips the test.
        if (const std::string* s = v.textPtr(); s && !txt::trim(*s).empty() && JenCislice(*s) != txt::trim(*s))
            return false;
        cil = static_cast<std::int32_t>(Cele(v));
        return true;
    };
    // The two quotas stand or fall together. If the second cannot be read, the first is set to -1
    // as well, even though it was read correctly.
    if (!kvota("ETAT_TO", lhc.ETAT_TO) || !kvota("ETAT_TV", lhc.ETAT_TV)) lhc.ETAT_TO = lhc.ETAT_TV = -1;
    const std::string puvod = Text(t, "Puv_Dat");
    // The origin recorded in the data set replaces the default set above, unless it is blank or
    // "0".
    if (!BezMezer(puvod).empty() && BezMezer(puvod) != "0") lhc.PUVOD_DAT = puvod;
}

void UlozLHC_db(TLHC& lhc, TOvr& modul) {
    db::Table& t = modul.Tb_LHC;
    // A row already being inserted or edited is continued, so a caller can add a new header row
    // and have it filled here.
    if (t.state() != db::TableState::Insert && t.state() != db::TableState::Edit) t.edit();
    t.field("LHC_KOD").setInteger(lhc.LHC_KOD);
    t.field("LHC_NAZ").setString(lhc.LHC_NAZ);
    t.field("LHP_OD").setString(lhc.LHP_OD);
    t.field("LHP_DO").setString(lhc.LHP_DO);
    // Each quota has its own try, so a missing column costs only its own value. Errors in the
    // name, code and date columns above are passed to the caller.
    for (auto [pole, hodnota] : {std::pair{"ETAT_TO", lhc.ETAT_TO}, {"ETAT_TV", lhc.ETAT_TV}, {"ETAT", lhc.ETAT}}) {
        try {
            t.field(pole).setInteger(hodnota);
        } catch (const std::exception&) {
            // a data set without the quota columns keeps the rest
        }
    }
    // The origin goes the other way, from the row into the plan, under the same rule as in
    // NactiLHC_db; this method does not write the column.
    const std::string puvod = Text(t, "Puv_Dat");
    if (!BezMezer(puvod).empty() && BezMezer(puvod) != "0") lhc.PUVOD_DAT = puvod;
    // Comes last, once all the fields of the open row are filled.
    ZapisRozpracovany(t);
}

}  // namespace forest
