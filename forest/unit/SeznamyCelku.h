#pragma once
// The list of forest units the map and export program can open, kept in a
// model file: per unit its code and name, plan period, the folders of its
// data, map, rasters, contour lines and auxiliary data, and display switches.
// Beside it the lists of raster folders and of map rectangles.
#include <cstdint>
#include <memory>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/base/LesniSeznamy.h"
#include "framework/TypInfo.h"
#include "graphics/Geometry.h"

namespace forest {

// Yes, no, or decided by the data.
enum TAnoNeRozhodniSeSam : std::uint8_t { Ano, Ne, RozhodniSeSam };
FP_ENUM(TAnoNeRozhodniSeSam, "TAnoNeRozhodniSeSam", "Ano", "Ne", "RozhodniSeSam")

// "tisknout", "netisknout", "podle dat".
std::string TextTrojiVolby(TAnoNeRozhodniSeSam volba);
// The text lower-cased: "netisknout" Ne, "tisknout" Ano, anything else RozhodniSeSam.
TAnoNeRozhodniSeSam TrojiVolbaZTextu(std::string_view text);

class TpolozkaSeznamuCelku : public TObecnyLesniPrvek {
    FP_CLASS(TpolozkaSeznamuCelku, TObecnyLesniPrvek)
public:
    std::int32_t LHC_KOD_Sc = 0;
    std::string LHC_NAZ_Sc;
    std::string TypDatLHP_St_SC;
    std::string TypMapyLHP_St_SC;
    std::string adresarObecnychDat_Sc;
    std::string AdresarMapy_SC;
    std::string AdresarRastru_SC;
    std::string AdresarVrstevnic_SC;
    std::string AdresarPomDat_SC;
    std::string AdresarSpolecnychPomDat_SC;
    std::string LHP_OD_Sc;
    std::string LHP_DO_Sc;
    std::int32_t LHC_KOD_ID_Sc = 0;
    bool ZobrazovatRastry_SC = false;
    bool ZobrazovatRastryNahore_SC = false;
    bool ZobrazovatVrstevnice_SC = false;
    bool NacitatMapuCelLHC_SC = false;
    bool NacitatVrstevnice_SC = false;
    bool SouvisleZobrazeni_SC = false;
    std::int32_t VirtualScale_SC = 0;
    bool Viditelny = false;
    TAnoNeRozhodniSeSam VychDo40_SC = Ano;
    TAnoNeRozhodniSeSam RamcSmern_SC = Ano;
    TAnoNeRozhodniSeSam AdresaNeniSoucastiJmena_SC = Ano;
    TColor Barva = 0;
    bool Osnovy_SC = false;
    std::int32_t LHC_KOD_P0110_SC = 0;
    std::string Odkornene_SC1;
    bool LHEvidence_SC = false;
    bool NasobneRastry_SC = false;

    // "zelená", "žlutá", "šedá", "bílá" for their colours, else "neznam";
    // written: those four texts exactly give their colours, any other white.
    std::string GetColorStr() const;
    void SetColorStr(const std::string& text);
    // The unit's code in the GIS tables when set, else its code.
    std::int32_t LHC_KOD_nebo_P0110_KOD_SC() const { return LHC_KOD_P0110_SC != 0 ? LHC_KOD_P0110_SC : LHC_KOD_Sc; }
};

class TpolozkaSeznamuCelkuMN : public TLesniMnozina {
    FP_CLASS(TpolozkaSeznamuCelkuMN, TLesniMnozina)
public:
    TpolozkaSeznamuCelkuMN();
    ~TpolozkaSeznamuCelkuMN() override;

    std::string AdresarPomDatu;
    // The list's own switch, stored with it (not the set's shared-write lock).
    bool KontrolovatSdileniSeznamu = false;
    std::string TriditLHC;
    std::string AdresaMojeMapSQL;
    bool MistoRozhodnutiDokumenty = false;

    // The sections "ProhledavaneDisky" and "NacitaneFormaty" of qdn.ini beside
    // the programs, read on first use and held (not members); a missing file
    // or section gives its message once and an element without a list.
    TLesniStringListElement* ProhledavaneDisky();
    TLesniStringListElement* NacitaneFormaty();

private:
    std::unique_ptr<TLesniStringListElement> disky_;
    std::unique_ptr<TLesniStringListElement> formaty_;
};

class TAdresarRastru : public TObecnyLesniPrvek {
    FP_CLASS(TAdresarRastru, TObecnyLesniPrvek)
public:
    std::string adresarRastru;
    std::string VrstvaRastru;
    // A colour text that is not empty and does not begin with '$' gets one
    // in front (kept so); written as given.
    std::string GetBarvaRastru();
    void SetBarvaRastru(const std::string& barva) { barvaRastru_ = barva; }

private:
    std::string barvaRastru_;
};

class TAdresarRastruMN : public TLesniMnozina {
    FP_CLASS(TAdresarRastruMN, TLesniMnozina)
public:
    TAdresarRastruMN();
};

class TObdelniky : public TObecnyLesniPrvek {
    FP_CLASS(TObdelniky, TObecnyLesniPrvek)
public:
    std::string AdresarMapy1;
    // The rectangle set last; else the first member that is a rectangle;
    // else a new one, added as a member.
    TRectEntity* GetRecEnti();
    void SetRecEnti(TRectEntity* rect);

private:
    fw::Weak<TRectEntity> recEnti_;
};

class TObdelnikyMN : public TLesniMnozina {
    FP_CLASS(TObdelnikyMN, TLesniMnozina)
public:
    TObdelnikyMN();
};

void registerSeznamyCelku();

}  // namespace forest
