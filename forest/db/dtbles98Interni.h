#pragma once
// The loader and writer of one operation on a generation-98 data set (a
// compartment loaded or saved): the module, the colour switch and the column
// plans of the operation.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forest/db/Sp_ovr98.h"
#include "forest/db/dtbles98Sloupce.h"
#include "forest/model/E_LesOdd.h"

namespace forest::gen98 {

void PrevedStaryUrad(TLesniPlosnyPrvek& p, TOvr98& m);

struct Nacitani {
    TOvr98& m;
    bool bezBarev;
    Sloupce98 sloupce;
    // The proposal rows of the current storey, read once from its rows of
    // the whole proposal table and parted by kind as the kind views show
    // them: cleaning (12), thinning (11), regeneration felling (10) and
    // afforestation (0 to 7, by kind).  The rows keep their buffers from
    // storey to storey.
    using Radky = std::vector<const std::vector<platform::db::Value>*>;
    std::vector<std::vector<platform::db::Value>> navrhy;
    Radky prorezavky, tenkovani, tezby, zalesneni;
    // Positions of the columns read by name, found once per compartment: a
    // small open-addressed table keyed by the table and the name's literal.
    struct PolohaPole {
        const platform::db::Table* t = nullptr;
        const char* jmeno = nullptr;
        int pole = -1;
    };
    static constexpr std::size_t kPoloh = 256;
    std::array<PolohaPole, kPoloh> polohy{};
    std::size_t pocetPoloh = 0;

    int Pole(const platform::db::Table& t, const char* jmeno);
    // The column's value in the current row; null when the table lacks it.
    const platform::db::Value& Hodnota(const platform::db::Table& t, const char* jmeno);
    std::int64_t CelePole(const platform::db::Table& t, const char* jmeno) { return Cele(Hodnota(t, jmeno)); }
    double RealnePole(const platform::db::Table& t, const char* jmeno) { return Realne(Hodnota(t, jmeno)); }
    std::string TextPole(const platform::db::Table& t, const char* jmeno);
    void IdAVazba(TObecnyLesniPrvek& p, const platform::db::Table& t);

    std::unique_ptr<TOddeleni> NactiOddeleni();
    void NactiPorost(TDilec& dil);
    void NactiPOR(TPorost& p);
    void NactiZvlSt(TPorost& p);
    void NactiPSK(TPorostniSkupina& s);
    void NactiEtaze(TPorostniSkupina& s);
    void NactiETAZ(TEtaz& e);
    void NactiZAL(TZalesneni& z, TEtaz& e, const std::vector<platform::db::Value>& radek);
    void NactiDR(TDrevina& d, TEtaz& e, int k);
    void NactiPlosny(TLesniPlosnyNeporostniPrvek& p, platform::db::Table& t, const char* cislo);
    void NactiStanoviste(TLesniPlosnyPrvek& p, platform::db::Table& t);
    void NactiNavrhy();
};

}  // namespace forest::gen98
