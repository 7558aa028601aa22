/*
 * Rebuilds the plan tree from server rows, one table for each level of the tree. OtevriPorostyLHC
 * has to open the stand query first; each call of NactiOddeleni_Ora then takes the rows of one
 * compartment from it and leaves the cursor for the next call. Below a stand, every level opens
 * its child tables through OtevriDeti, which builds the condition from the designation values that
 * Rodic gathers on the way down. Vypln moves the columns of a row into the element's properties.
 */
#include "forest/db/CteniOra.h"

#include <cmath>

#include "forest/db/TabulkyOra.h"
#include "forest/model/E_LesOdd.h"
#include "framework/TypInfo.h"
#include "platform/db/value.h"
#include "platform/text/regional.h"

namespace forest {

namespace db = platform::db;

namespace {

// The row's value as the text a property takes: numbers in decimal (null 0),
// dates "d.m.yyyy", texts as they are (null empty).
std::string textHodnoty(const db::Value& v, DruhOra druh) {
    switch (druh) {
        case DruhOra::Cislo: {
            if (v.isNull()) return "0";
            const double d = v.real();
            // A whole number is written without a decimal point, so 12.0 becomes "12". The bound
            // keeps the cast within long long and within the range where a double still holds
            // whole numbers exactly; other values keep their own text.
            if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
            return v.text();
        }
        case DruhOra::Datum: {
            if (v.isNull()) return {};
            // Ten characters are enough for the date, so a time after it is dropped: "2003-05-07
            // 10:30" gives 7.5.2003. A text that does not parse is passed on unchanged.
            if (auto d = db::parseIsoDate(v.text().substr(0, 10))) return platform::text::dateToText(*d);
            return v.text();
        }
        case DruhOra::Text:
            break;
    }
    return v.isNull() ? std::string() : v.text();
}

std::string textPole(const db::Dataset& radek, std::string_view pole, DruhOra druh) {
    const int i = radek.fieldIndex(pole);
    // A column missing from the result reads like a null, "0" for a number and an empty text
    // otherwise.
    return i < 0 ? (druh == DruhOra::Cislo ? "0" : "") : textHodnoty(radek.value(i), druh);
}

// Sets every column the table reads into the element's property.
// A null number reads as 0 into a number and as an empty text into a text.
void Vypln(TElement& prvek, const TabulkaOra& t, const db::Dataset& radek) {
    for (const auto& s : t.sloupce) {
        if (!s.cteni) continue;
        DruhOra druh = s.druh;
        // Treating the number as Text also skips the decimal formatting, so a text property
        // receives the value's own text.
        if (druh == DruhOra::Cislo)
            if (const fw::PropInfo* p = prvek.classInfo().findProp(s.cteni); p && p->getStr) druh = DruhOra::Text;
        prvek.SetPropertyValue(s.cteni, textPole(radek, s.jmeno, druh));
    }
}

// The designation values of a parent.
struct Rodic {
    // ODD and ODD_ID stay database values and are bound as they were read. The four texts are
    // filled one level at a time and are empty until their level is reached.
    std::string lhcKod, lhcKodId;
    db::Value odd, oddId;
    std::string dil, por, psk, etaz;
};

// All rows of the table under the parent, down to `uroven` designation
// columns (and the species row for damages), in the order of `poradi`.
void OtevriDeti(db::ServerQuery& q, const char* tabulka, int uroven, const Rodic& r, const char* poradi,
                const std::string* drZkr = nullptr) {
    std::string sql = std::string("SELECT * FROM ") + tabulka +
                      " WHERE LHC_KOD = :k AND LHC_KOD_ID = :i AND ODD = :o AND ODD_ID = :oi";
    // One query object is opened for several child tables in turn, so the parameters of the
    // previous table have to go first.
    q.clearParams();
    q.setParam("k", db::Value(r.lhcKod));
    q.setParam("i", db::Value(r.lhcKodId));
    q.setParam("o", r.odd);
    q.setParam("oi", r.oddId);
    const std::string* texty[] = {&r.dil, &r.por, &r.psk, &r.etaz};
    // The four conditions above cover designation columns 0 to 3. A level of 6 adds dil and por, 7
    // adds psk and 8 adds etaz; a level above 8 would read past the end of texty.
    for (int u = 4; u < uroven; ++u) {
        sql += std::string(" AND ") + kOznaceni[u] + " = :" + kOznaceni[u];
        q.setParam(kOznaceni[u], db::Value(*texty[u - 4]));
    }
    if (drZkr) {
        sql += " AND DR_ZKR = :dr";
        q.setParam("dr", db::Value(*drZkr));
    }
    if (poradi) sql += std::string(" ORDER BY ") + poradi;
    q.setSql(sql);
    q.open();
}

// Needs q to be a different query from the one behind radek: opening q for the damages would
// otherwise replace the species row and end the caller's loop over the species.
void NactiDrevinu_Ora(db::ServerQuery& q, TDrevina& drevina, const Rodic& r, const db::Dataset& radek) {
    Vypln(drevina, TabDREVINA(), radek);
    const std::string drZkr = textPole(radek, "DR_ZKR", DruhOra::Text);
    OtevriDeti(q, "SKODY", 8, r, "DR_ID, POSKOZ_D", &drZkr);
    for (q.first(); !q.eof(); q.next()) {
        drevina.PoskozeniMN()->NovyNeboAktualniPrvek(textPole(q, "POSKOZ_D", DruhOra::Cislo));
        if (TPoskozeni* s = drevina.PoskozeniMN()->Poskozeni()) Vypln(*s, TabSKODY(), q);
    }
}

void NactiEtaz_Ora(db::ServerSession& sezeni, TEtaz& etaz, Rodic r, const db::Dataset& radek) {
    Vypln(etaz, TabETAZ(), radek);
    // r is this call's own copy, so the storey's name does not leak into the siblings read after
    // it.
    r.etaz = textPole(radek, "ETAZ", DruhOra::Text);
    db::ServerQuery q(sezeni), skody(sezeni);
    OtevriDeti(q, "DREVINA", 8, r, "DR_ID");
    for (q.first(); !q.eof(); q.next()) {
        etaz.DrevinaMN()->NovyNeboAktualniPrvek(textPole(q, "DR_ZKR", DruhOra::Text));
        if (TDrevina* d = etaz.DrevinaMN()->Drevina()) NactiDrevinu_Ora(skody, *d, r, q);
    }
    // The species loop has finished with q, so the same query can serve the afforestation rows.
    OtevriDeti(q, "DREV_ZALES", 8, r, "ZAL_ID");
    for (q.first(); !q.eof(); q.next()) {
        etaz.ZalesneniMN()->NovyNeboAktualniPrvek(textPole(q, "ZAL_DR", DruhOra::Text));
        if (TZalesneni* z = etaz.ZalesneniMN()->Zalesneni()) Vypln(*z, TabDREV_ZALES(), q);
    }
}

void NactiPorostniSkupinu_Ora(db::ServerSession& sezeni, TPorostniSkupina& skupina, Rodic r,
                              const db::Dataset& radek, const PrubehOra& prubeh) {
    Vypln(skupina, TabPOROST_SKUP(), radek);
    r.psk = textPole(radek, "PSK", DruhOra::Text);
    db::ServerQuery q(sezeni);
    OtevriDeti(q, "ETAZ", 7, r, "ETAZ");
    for (q.first(); !q.eof(); q.next()) {
        ZobrazPrubehOra(prubeh, "pred načtením etáže ");
        skupina.EtazMN()->NovyNeboAktualniPrvek(textPole(q, "ETAZ", DruhOra::Text));
        TEtaz* etaz = skupina.EtazMN()->Etaz();
        // Without a current storey there is nothing to fill, so the row is passed over together
        // with its species and afforestation.
        if (!etaz) continue;
        NactiEtaz_Ora(sezeni, *etaz, r, q);
        ZobrazPrubehOra(prubeh, "načtena etáž " + etaz->CeleOznaceni());
    }
}

void PorostZRadku_Ora(TPorost& porost, const db::Dataset& radek) {
    Vypln(porost, TabPOROST(), radek);
    const std::string text = textPole(radek, "POR_TEXT", DruhOra::Text);
    porost.POR_TEXT()->NextValue(text);
    static const char* const sloupce[] = {"OR_UR1_KOD", "OR_UR2_KOD", "OR_UR3_KOD"};
    TOrg_UrovenMN* urovne = porost.Org_UrovenMN();
    for (int i = 0; i < 3; ++i) {
        // A stand met a second time already has its levels, so just the missing positions are
        // added. Position 0 takes OR_UR1_KOD, position 1 OR_UR2_KOD and position 2 OR_UR3_KOD,
        // with "0" for a null code.
        if (static_cast<int>(urovne->MemberCount()) <= i) urovne->NovyPrvek("");
        if (TOrg_Uroven* u = urovne->DlePoradi(i))
            u->SetPropertyValue("ORG_UROVEN", textPole(radek, sloupce[i], DruhOra::Cislo));
    }
}

void NactiPorost_Ora(db::ServerSession& sezeni, TPorost& porost, const Rodic& r, const db::Dataset& radek,
                     const PrubehOra& prubeh) {
    PorostZRadku_Ora(porost, radek);
    ZobrazPrubehOra(prubeh, "načteny polozky porostu " + porost.CeleOznaceni());
    // q walks the four child tables one after another. The levels below open queries of their own,
    // which keeps this cursor in place during the loop over the groups.
    db::ServerQuery q(sezeni);
    OtevriDeti(q, "POROST_SKUP", 6, r, "PSK");
    for (q.first(); !q.eof(); q.next()) {
        ZobrazPrubehOra(prubeh, "Před načtením porostní skupiny ");
        porost.PorostniSkupinaMN()->NovyNeboAktualniPrvek(textPole(q, "PSK", DruhOra::Text));
        TPorostniSkupina* s = porost.PorostniSkupinaMN()->PorostniSkupina();
        if (!s) continue;
        NactiPorostniSkupinu_Ora(sezeni, *s, r, q, prubeh);
        ZobrazPrubehOra(prubeh, "načtena porostní skupina " + s->CeleOznaceni());
    }
    OtevriDeti(q, "PREKRYV", 6, r, "KATEG_URC");
    for (q.first(); !q.eof(); q.next()) {
        ZobrazPrubehOra(prubeh, "Před načtením kategorie ");
        porost.Kategorie1MN()->NovyNeboAktualniPrvek(textPole(q, "KATEGORIE", DruhOra::Text));
        if (TKategorie1* k = porost.Kategorie1MN()->Kategorie1()) {
            Vypln(*k, TabPREKRYV(), q);
            ZobrazPrubehOra(prubeh, "načtena kategorie " + k->GetName());
        }
    }
    OtevriDeti(q, "BEZLESI", 6, r, "BZL, BZL_ID");
    for (q.first(); !q.eof(); q.next()) {
        ZobrazPrubehOra(prubeh, "Před načtením bezlesi ");
        // The element is named by the number in decimal, so rows with a null BZL share the name
        // "0".
        porost.BezlesiMN()->NovyNeboAktualniPrvek(textPole(q, "BZL", DruhOra::Cislo));
        if (TBezlesi* b = porost.BezlesiMN()->Bezlesi()) {
            Vypln(*b, TabBEZLESI(), q);
            ZobrazPrubehOra(prubeh, "načteno bezlesí " + b->GetName());
        }
    }
    OtevriDeti(q, "JINE_POZ", 6, r, "JP, JP_ID");
    for (q.first(); !q.eof(); q.next()) {
        ZobrazPrubehOra(prubeh, "Před načtením jiných pozemků ");
        porost.JinyPozemekMN()->NovyNeboAktualniPrvek(textPole(q, "JP", DruhOra::Cislo));
        if (TJinyPozemek* jp = porost.JinyPozemekMN()->JinyPozemek()) {
            Vypln(*jp, TabJINE_POZ(), q);
            ZobrazPrubehOra(prubeh, "načten jiný pozemek " + jp->GetName());
        }
    }
}

}  // namespace

void NactiLHC_Ora(TLHC& lhc, TDatabazeOra& databaze, std::string_view lhcKod, std::string_view lhcKodId) {
    db::ServerQuery q(databaze.Sezeni());
    q.setSql("SELECT * FROM LHC WHERE LHC_KOD = :k AND LHC_KOD_ID = :i");
    q.setParam("k", db::Value(std::string(lhcKod)));
    q.setParam("i", db::Value(std::string(lhcKodId)));
    q.open();
    if (q.isEmpty()) return;
    q.first();
    Vypln(lhc, TabLHC(), q);
    // ETAT_TV is computed here and rounded to a whole number: 120.6 less 20.2 is 100.4 and gives
    // 100.
    const double tc = q.value(q.fieldIndex("ETAT_TC")).real();
    const double to = q.value(q.fieldIndex("ETAT_TO")).real();
    lhc.SetPropertyValue("ETAT_TV", std::to_string(static_cast<long long>(std::llround(tc - to))));
}

void OtevriPorostyLHC(db::ServerQuery& quPorost, std::string_view lhcKod, std::string_view lhcKodId) {
    // NactiOddeleni_Ora notices the end of a compartment by a change of ODD or ODD_ID alone. In
    // another order the rows of one compartment could be split and come out as two.
    quPorost.setSql("SELECT * FROM POROST WHERE LHC_KOD = :k AND LHC_KOD_ID = :i ORDER BY ODD, ODD_ID, DIL, POR");
    quPorost.clearParams();
    quPorost.setParam("k", db::Value(std::string(lhcKod)));
    quPorost.setParam("i", db::Value(std::string(lhcKodId)));
    quPorost.open();
}

TOddeleni* NactiOddeleni_Ora(db::ServerQuery& quPorost, TDatabazeOra& databaze, std::string_view lhcKod,
                             std::string_view lhcKodId, const PrubehOra& prubeh) {
    auto* oddeleni = new TOddeleniMoje;
    const int iOdd = quPorost.fieldIndex("ODD"), iOddId = quPorost.fieldIndex("ODD_ID");
    Rodic r;
    r.lhcKod = std::string(lhcKod);
    r.lhcKodId = std::string(lhcKodId);
    // On the first row r holds no compartment to compare with. With rows of compartments 5, 5 and
    // 6 the first is taken as it is, the second matches it, and the third ends the loop unread.
    bool prvni = true;
    while (quPorost.active() && !quPorost.eof()) {
        const db::Value& odd = quPorost.value(iOdd);
        const db::Value& oddId = quPorost.value(iOddId);
        // Every compartment, 0 too, ends where the next one's rows start.
        if (!prvni && (odd.real() != r.odd.real() || oddId.real() != r.oddId.real())) break;
        prvni = false;
        // r keeps its own copies, which are compared with the row after next() has moved the
        // cursor.
        r.odd = odd;
        r.oddId = oddId;
        ZobrazPrubehOra(prubeh, "před načtením porostu ");
        oddeleni->SetPropertyValue("ODD", textHodnoty(odd, DruhOra::Cislo));
        oddeleni->ODD_ID = static_cast<std::int32_t>(std::llround(oddId.real()));
        r.dil = textPole(quPorost, "DIL", DruhOra::Text);
        r.por = textPole(quPorost, "POR", DruhOra::Text);
        // Rows of one DIL arrive together, so a repeated name continues the current
        // sub-compartment and its stands gather there.
        oddeleni->DilecMN()->NovyNeboAktualniPrvek(r.dil);
        TDilec* dilec = oddeleni->Dilec();
        dilec->SetPropertyValue("DIL", r.dil);
        dilec->PorostMN()->NovyNeboAktualniPrvek(r.por);
        TPorost* porost = dilec->Porost();
        porost->SetPropertyValue("POR", r.por);
        ZobrazPrubehOra(prubeh, "načten porost " + porost->CeleOznaceni());
        NactiPorost_Ora(databaze.Sezeni(), *porost, r, quPorost, prubeh);
        // The cursor moves after the stand's whole subtree is read, because quPorost is also the
        // row from which the stand is filled.
        quPorost.next();
    }
    return oddeleni;
}

}  // namespace forest
