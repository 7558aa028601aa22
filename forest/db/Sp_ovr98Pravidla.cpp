// The rules of the data tables of a generation-98 data module, run whenever a
// row is opened, edited, inserted or posted, whoever does it: the proposal
// views follow the current storey, areas and shares are rounded to two
// decimals, new proposal rows get their defaults, an unknown afforestation
// species and a repeated damage kind are refused, and empty species and
// proposal rows are removed before a new one is inserted.
#include "forest/base/LesniFunkce.h"
#include "forest/db/PravidlaTabulek.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/model/Dreviny.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;

void TOvr98::PripojPravidla() {
    auto rozsahy = [this](db::Table&) {
        if (NastavRozsahy) NastavRozsahy(*this);
    };
    TB_ETAZ.beforeEdit = rozsahy;
    TB_ETAZ.afterEdit = rozsahy;
    TB_ETAZ.afterPost = rozsahy;
    TB_ETAZ.beforePost = [](db::Table& t) {
        ZaokrouhliPoleNaSetiny(t, "ETAZ_PP");
        ZaokrouhliPoleNaSetiny(t, "ETAZ_PS");
    };
    TB_SK.beforePost = [](db::Table& t) {
        if (PrazdnePole(t, "PSK")) t.field("PSK").setString("vv");
        ZaokrouhliPoleNaSetiny(t, "PSK_P0");
        ZaokrouhliPoleNaSetiny(t, "PSK_V");
        ZaokrouhliPoleNaSetiny(t, "PSK_P");
    };
    TB_ZAL.afterOpen = rozsahy;
    TB_ZAL.afterPost = [this](db::Table&) { ZapisRozpracovany(TB_ID); };
    TB_ZAL.beforePost = [this](db::Table& t) {
        ZaokrouhliPoleNaSetiny(t, "N_PLOCHA");
        const std::int64_t druh = t.field("N_Druh_Vykonu").asInteger();
        if (druh >= 1 && druh <= 5) {
            const std::string zkratka = t.field("N_Zkratka_dreviny").asString();
            if (platform::text::trim(zkratka).empty() || SkupinaDreviny(zkratka) != 14) return;
            ui::message("Chybně zales.dřevina " + TB_ODD.field("ODD").asString() + TB_DL.field("Dil").asString() +
                        TB_Porost.field("Por").asString() + " " + TB_ETAZ.field("Etaz").asString() + " \"" +
                        zkratka + "\"");
        }
        // The change is discarded: the row keeps its stored values.
        t.cancel();
        if (!t.isEmpty()) t.edit();
        throw db::Abort();
    };
    Tb_Poskoz.afterInsert = [this](db::Table& t) {
        if (TB_DR.active() && !TB_DR.isEmpty()) t.field("VAZBA").setValue(TB_DR.field("ID").value());
    };
    Tb_Poskoz.beforePost = [this](db::Table& t) { ZapisPoskozeniBezDvojic(t, kontrolaPoskozeni_); };
    PripojPravidlaUkladani();
}

void TOvr98::PripojPravidlaUkladani() {
    auto rozsahy = [this](db::Table&) {
        if (NastavRozsahy) NastavRozsahy(*this);
    };
    TB_DR.afterOpen = rozsahy;
    TB_DR.beforeInsert = [](db::Table& t) { SmazPrazdnyRadek(t, "Dr_zkr", false); };
    TB_DR.afterPost = [this](db::Table&) {
        NavrhyZaDrevinami(TB_DR, TB_NAVRH, TB_TEZOB);
        ZapisRozpracovany(TB_ID);
    };
    TB_TEZOB.afterOpen = rozsahy;
    TB_NAVRH.afterOpen = rozsahy;
    TB_TEZOB.beforeInsert = [](db::Table& t) { SmazPrazdnyRadek(t, "N_Zkratka_Dreviny", false); };
    TB_NAVRH.beforeInsert = [](db::Table& t) { SmazPrazdnyRadek(t, "N_Zkratka_Dreviny", true); };
    auto vychozi = [this](db::Table& t, int druh) { VychoziRadekNavrhu(t, druh, TB_ETAZ, TB_DR, TB_ID); };
    TB_TEZOB.afterInsert = [vychozi](db::Table& t) { vychozi(t, 10); };
    TB_NAVRH.afterInsert = [vychozi](db::Table& t) { vychozi(t, 11); };
    for (db::Table* pohled : {&TB_TEZOB, &TB_NAVRH})
        pohled->afterPost = [this](db::Table&) { ZapisRozpracovany(TB_ID); };
}

void TOvr98::OdpojPravidlaUkladani() {
    for (db::Table* t : {&TB_DR, &TB_NAVRH, &TB_TEZOB}) {
        t->beforeInsert = nullptr;
        t->afterInsert = nullptr;
        t->afterOpen = nullptr;
        t->afterPost = nullptr;
    }
}

}  // namespace forest
