-- Tables of an empty generation-98 data set (the template PRAZDDATA/ZDROJ).
-- One table per table file; the table keeps the file's name without the extension.
--
-- Every column the loaders, savers and schema upgrades know is here, so a data
-- set founded from this template needs no upgrade when it is first opened.
-- Kinds: long integers INTEGER, texts CHAR(n), reals FLOAT, dates DATE; every
-- colour column ("..._br") is an INTEGER holding a field-state code.  `ID` and
-- `VAZBA` are long integers in every table.
--
-- Widths.  Where the data set's own description fixes a width, it is used.
-- Elsewhere a text is wide enough that a value the plan checks report as too
-- long (PSK over 15, LT over 3, BZL_DRUH over 2 ...) can still be stored, so
-- the saver never refuses what the checker exists to find; a value longer
-- than its column is refused with an error naming table, column and row, never
-- cut.  Free texts (stand and stand-group notes) have no width at all.
--
-- Keys.  Rows that carry a counter ID have the primary key `ID`.  Each child
-- table has the index "VAZBA" on (VAZBA, ID), so rows come back in the order
-- they were written, and a finder index (VAZBA, designation, ID) per level,
-- which the row finders search whatever order the caller left.

-- The unit header: one row.  Its ID is the unit's and no counter's, so no key.
CREATE TABLE "LHC" (
  "ID" INTEGER, "LHC_KOD" INTEGER, "LHC_NAZ" CHAR(80),
  "LHP_OD" CHAR(10), "LHP_DO" CHAR(10),      -- plan period as "d.m.yyyy"
  "Puv_Dat" CHAR(20),                        -- origin of the data ("KEV 98", "LHP 160")
  "ETAT_TO" INTEGER, "ETAT_TV" INTEGER, "ETAT" INTEGER, "ETAT_TVYB" INTEGER,
  "LHP_Z_OD" CHAR(10), "LHP_Z_DO" CHAR(10), "LHP_Z_KEV" CHAR(20), "LHP_KEV" CHAR(20),
  "TEZ_PROC" INTEGER, "NOR_PAS" INTEGER, "LHC_PN_PRO" INTEGER, "LHC_IND" INTEGER,
  "LHC_MAX" INTEGER, "LHO" CHAR(1),
  "LHP_LIC" CHAR(40), "LHP_Z_LIC" CHAR(40),  -- licence numbers (checked against 30)
  "LHP_NEZDAR" INTEGER, "MVYCH_DO40" FLOAT, "LHC_IND_TV" INTEGER, "LHC_IND_TO" INTEGER,
  "KU_DATUM" DATE, "LHC_KOD_ID" INTEGER);

CREATE TABLE "ODDELENI" (
  "ID" INTEGER, "VAZBA" INTEGER, "ODD" INTEGER, "ODD_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "ODDELENI" ("VAZBA", "ID");
CREATE INDEX "ODD" ON "ODDELENI" ("VAZBA", "ODD", "ID");

-- DIL is one character by the checks; 5 stores what they report.
CREATE TABLE "DILEC" (
  "ID" INTEGER, "VAZBA" INTEGER, "DIL" CHAR(5), "DIL_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "DILEC" ("VAZBA", "ID");
CREATE INDEX "DIL" ON "DILEC" ("VAZBA", "DIL", "ID");

-- OLH is read as text and written as the digits of the manager's code.
CREATE TABLE "POROST" (
  "ID" INTEGER, "VAZBA" INTEGER, "POR" CHAR(5),
  "MAJ_KOD" INTEGER, "MAJ_DRUH" INTEGER, "KATEGORIE" INTEGER,
  "PAS_OHR" CHAR(5), "LES_OBL" CHAR(5), "LES_PODOBL" CHAR(4), "KAT_SPEC" INTEGER,
  "Cil_HS" INTEGER, "ZVL_STATUS" CHAR(4),
  "ORG_UROVEN1" INTEGER, "ORG_UROVEN2" INTEGER, "ORG_UROVEN3" INTEGER,
  "SDR_POR" CHAR(2), "DRUH_POZ" CHAR(3), "OLH" INTEGER,
  "ZONACE" CHAR(3), "CISLO_ZONY" INTEGER,
  "POR_br" INTEGER, "MAJ_KOD_br" INTEGER, "MAJ_DRUH_br" INTEGER, "KATEGORIE_br" INTEGER,
  "PAS_OHR_br" INTEGER, "LES_OBL_br" INTEGER, "LES_PODOBL_br" INTEGER, "KAT_SPEC_br" INTEGER,
  "Cil_HS_br" INTEGER, "ZVL_STATUT_br" INTEGER, "KTG_STR_br" INTEGER,
  "ORG_UROVEN1_br" INTEGER, "ORG_UROVEN2_br" INTEGER, "ORG_UROVEN3_br" INTEGER,
  "SDR_POR_br" INTEGER, "DRUH_POZ_br" INTEGER, "OLH_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "POROST" ("VAZBA", "ID");
CREATE INDEX "POR" ON "POROST" ("VAZBA", "POR", "ID");

-- Stand text, one row per line; ID is the line's index within the stand.
CREATE TABLE "POR_POZN" (
  "ID" INTEGER, "VAZBA" INTEGER, "POZNAMKA" TEXT, "Poznamka_br" INTEGER,
  PRIMARY KEY ("VAZBA", "ID"));

CREATE TABLE "PREKRYV" (
  "ID" INTEGER, "VAZBA" INTEGER, "KTG_STR" CHAR(10), "KTG_STR_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "PREKRYV" ("VAZBA", "ID");

-- Special statuses: the primary index is (VAZBA, ID).
CREATE TABLE "ZvlSt" (
  "VAZBA" INTEGER, "ID" INTEGER, "ZVL_STATUT" CHAR(4), "ZVL_STATUT_BR" INTEGER,
  "IZVL_STAT" INTEGER,
  PRIMARY KEY ("VAZBA", "ID"));

-- Stand groups.  MAJ_KOD_br and OLH_br colour attributes that have no column
-- in this table.  CISLO_TEL holds owner-group numbers joined by "$".
CREATE TABLE "PS" (
  "ID" INTEGER, "VAZBA" INTEGER,
  "PSK" CHAR(30),                            -- checked against 15
  "LES_URAD" INTEGER, "KU_KOD" INTEGER, "PRIB_VZD" INTEGER,
  "HOSP_TVAR" CHAR(2), "TER_TYP" CHAR(5), "Terenni_skupina" CHAR(5),
  "Uzivatel" INTEGER, "HOSP_ZP" INTEGER,
  "PSK_P" FLOAT, "PSK_P0" FLOAT, "PSK_V" FLOAT,
  "KVAL_P" INTEGER, "POT_VLAST" INTEGER, "SKUPPARC" CHAR(20), "DAN" CHAR(2),
  "TXTNEPIS" CHAR(255), "StareOzn" CHAR(20), "CISLO_TEL" CHAR(80),
  "Face" CHAR(10), "BotanLok" CHAR(10), "SegmVyv" CHAR(10), "TypManag" CHAR(12),
  "LT" CHAR(5), "SLT" CHAR(3), "PLT" CHAR(5),
  "EVL_KOD" CHAR(25), "PO_KOD" INTEGER, "CHKO_KOD" INTEGER, "CHKO_Z_KOD" INTEGER,
  "NP_KOD" INTEGER, "NP_Z_KOD" INTEGER, "NPP_KOD" CHAR(25), "NPR_KOD" CHAR(25),
  "PP_KOD" INTEGER, "PR_KOD" INTEGER, "SCHU_KOD" INTEGER, "MNG_REZIM" CHAR(4),
  "PSK_br" INTEGER, "PSK_P_br" INTEGER, "MAJ_KOD_br" INTEGER, "KU_KOD_br" INTEGER,
  "LES_URAD_br" INTEGER, "LT_br" INTEGER, "SLT_br" INTEGER, "PRIB_VZD_br" INTEGER,
  "HOSP_TVAR_br" INTEGER, "HOSP_ZP_br" INTEGER, "TER_TYP_br" INTEGER,
  "Terenni_skupina_br" INTEGER, "Uzivatel_br" INTEGER, "OLH_br" INTEGER,
  "PSK_P0_br" INTEGER, "PSK_V_br" INTEGER, "KVAL_P_br" INTEGER, "POT_VLAST_br" INTEGER,
  "SKUPPARC_br" INTEGER, "DAN_br" INTEGER, "TXTNEPIS_br" INTEGER, "StareOzn_br" INTEGER,
  "PLT_BR" INTEGER, "EVL_KOD_BR" INTEGER, "PO_KOD_BR" INTEGER, "CHKO_KOD_BR" INTEGER,
  "CHKO_Z_KOD_BR" INTEGER, "NP_KOD_BR" INTEGER, "NP_Z_KOD_BR" INTEGER, "NPP_KOD_BR" INTEGER,
  "NPR_KOD_BR" INTEGER, "PP_KOD_BR" INTEGER, "PR_KOD_BR" INTEGER, "SCHU_KOD_BR" INTEGER,
  "MNG_REZIM_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "PS" ("VAZBA", "ID");
CREATE INDEX "PSK" ON "PS" ("VAZBA", "PSK", "ID");

-- Stand-group text: one row per stand group holding the whole text.
CREATE TABLE "PS_POZN" (
  "ID" INTEGER, "VAZBA" INTEGER, "POZNAMKA" TEXT, "Poznamka_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "PS_POZN" ("VAZBA", "ID");

-- Non-stocked land.  Use texts are 70 wide (the widening upgrade's width);
-- kinds are checked against 2.  DRUH_POZ_br colours an attribute without column.
CREATE TABLE "BEZLESI" (
  "ID" INTEGER, "VAZBA" INTEGER, "BZL" INTEGER,
  "MAJ_KOD" INTEGER, "MAJ_DRUH" INTEGER, "KU_KOD" INTEGER, "LES_URAD" INTEGER,
  "BZL_P0" FLOAT, "BZL_P" FLOAT, "BZL_V" FLOAT, "KVAL_P" INTEGER,
  "BZL_VYUZ" CHAR(70), "POT_VLAST" INTEGER, "SKUPPARC" CHAR(20), "BZL_DRUH" CHAR(5),
  "INV_CIS" CHAR(6), "CISLO_TEL" CHAR(80), "Vyuziti" CHAR(2),
  "LT" CHAR(5), "SLT" CHAR(3), "PLT" CHAR(5),
  "EVL_KOD" CHAR(25), "PO_KOD" INTEGER, "CHKO_KOD" INTEGER, "CHKO_Z_KOD" INTEGER,
  "NP_KOD" INTEGER, "NP_Z_KOD" INTEGER, "NPP_KOD" CHAR(25), "NPR_KOD" CHAR(25),
  "PP_KOD" INTEGER, "PR_KOD" INTEGER, "SCHU_KOD" INTEGER, "MNG_REZIM" CHAR(4),
  "BZL_br" INTEGER, "MAJ_KOD_br" INTEGER, "MAJ_DRUH_br" INTEGER, "KU_KOD_br" INTEGER,
  "LES_URAD_br" INTEGER, "BZL_P0_br" INTEGER, "BZL_P_br" INTEGER, "BZL_V_br" INTEGER,
  "KVAL_P_br" INTEGER, "DRUH_POZ_br" INTEGER, "BZL_VYUZ_br" INTEGER, "POT_VLAST_br" INTEGER,
  "SKUPPARC_br" INTEGER, "BZL_DRUH_br" INTEGER, "VYUZITI_br" INTEGER, "INV_CIS_BR" INTEGER,
  "LT_BR" INTEGER, "SLT_BR" INTEGER,
  "PLT_BR" INTEGER, "EVL_KOD_BR" INTEGER, "PO_KOD_BR" INTEGER, "CHKO_KOD_BR" INTEGER,
  "CHKO_Z_KOD_BR" INTEGER, "NP_KOD_BR" INTEGER, "NP_Z_KOD_BR" INTEGER, "NPP_KOD_BR" INTEGER,
  "NPR_KOD_BR" INTEGER, "PP_KOD_BR" INTEGER, "PR_KOD_BR" INTEGER, "SCHU_KOD_BR" INTEGER,
  "MNG_REZIM_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "BEZLESI" ("VAZBA", "ID");
CREATE INDEX "BZL" ON "BEZLESI" ("VAZBA", "BZL", "ID");

-- Other land.  Kategorie (14) is the column of the old repair of this table.
CREATE TABLE "JINE_POZ" (
  "ID" INTEGER, "VAZBA" INTEGER, "JP" INTEGER, "JP_PUPFL" CHAR(5),
  "MAJ_KOD" INTEGER, "MAJ_DRUH" INTEGER, "KU_KOD" INTEGER, "LES_URAD" INTEGER,
  "JP_P0" FLOAT, "JP_P" FLOAT, "JP_V" FLOAT, "KVAL_P" INTEGER, "DRUH_POZ" CHAR(3),
  "JP_VYUZ" CHAR(70), "POT_VLAST" INTEGER, "SKUPPARC" CHAR(20), "JP_DRUH" CHAR(5),
  "INV_CIS" CHAR(6), "CISLO_TEL" CHAR(80), "Vyuziti" CHAR(2), "Kategorie" CHAR(14),
  "LT" CHAR(5), "PLT" CHAR(5),
  "EVL_KOD" CHAR(25), "PO_KOD" INTEGER, "CHKO_KOD" INTEGER, "CHKO_Z_KOD" INTEGER,
  "NP_KOD" INTEGER, "NP_Z_KOD" INTEGER, "NPP_KOD" CHAR(25), "NPR_KOD" CHAR(25),
  "PP_KOD" INTEGER, "PR_KOD" INTEGER, "SCHU_KOD" INTEGER, "MNG_REZIM" CHAR(4),
  "JP_br" INTEGER, "JP_PUPFL_br" INTEGER, "MAJ_KOD_br" INTEGER, "MAJ_DRUH_br" INTEGER,
  "KU_KOD_br" INTEGER, "LES_URAD_br" INTEGER, "JP_P0_br" INTEGER, "JP_P_br" INTEGER,
  "JP_V_br" INTEGER, "KVAL_P_br" INTEGER, "DRUH_POZ_br" INTEGER, "JP_VYUZ_br" INTEGER,
  "POT_VLAST_br" INTEGER, "SKUPPARC_br" INTEGER, "JP_DRUH_br" INTEGER, "VYUZITI_br" INTEGER,
  "INV_CIS_BR" INTEGER, "LT_BR" INTEGER, "PLT_BR" INTEGER,
  "EVL_KOD_BR" INTEGER, "PO_KOD_BR" INTEGER, "CHKO_KOD_BR" INTEGER,
  "CHKO_Z_KOD_BR" INTEGER, "NP_KOD_BR" INTEGER, "NP_Z_KOD_BR" INTEGER, "NPP_KOD_BR" INTEGER,
  "NPR_KOD_BR" INTEGER, "PP_KOD_BR" INTEGER, "PR_KOD_BR" INTEGER, "SCHU_KOD_BR" INTEGER,
  "MNG_REZIM_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "JINE_POZ" ("VAZBA", "ID");
CREATE INDEX "JP" ON "JINE_POZ" ("VAZBA", "JP", "ID");

-- Remaining areas.  VYUZITI is the kind column here (checked against 2).
CREATE TABLE "OST_POZ" (
  "ID" INTEGER, "VAZBA" INTEGER, "OST" INTEGER,
  "MAJ_KOD" INTEGER, "MAJ_DRUH" INTEGER, "KU_KOD" INTEGER, "LES_URAD" INTEGER,
  "OST_P0" FLOAT, "OST_P" FLOAT, "OST_V" FLOAT, "KVAL_P" INTEGER, "DRUH_POZ" CHAR(3),
  "OST_VYUZ" CHAR(70), "POT_VLAST" INTEGER, "SKUPPARC" CHAR(20), "VYUZITI" CHAR(5),
  "INV_CIS" CHAR(6), "CISLO_TEL" CHAR(80),
  "EVL_KOD" CHAR(25), "PO_KOD" INTEGER, "CHKO_KOD" INTEGER, "CHKO_Z_KOD" INTEGER,
  "NP_KOD" INTEGER, "NP_Z_KOD" INTEGER, "NPP_KOD" CHAR(25), "NPR_KOD" CHAR(25),
  "PP_KOD" INTEGER, "PR_KOD" INTEGER, "SCHU_KOD" INTEGER, "MNG_REZIM" CHAR(4),
  "OST_br" INTEGER, "MAJ_KOD_br" INTEGER, "MAJ_DRUH_br" INTEGER, "KU_KOD_br" INTEGER,
  "LES_URAD_br" INTEGER, "OST_P0_br" INTEGER, "OST_P_br" INTEGER, "OST_V_br" INTEGER,
  "KVAL_P_br" INTEGER, "DRUH_POZ_br" INTEGER, "OST_VYUZ_br" INTEGER, "POT_VLAST_br" INTEGER,
  "SKUPPARC_br" INTEGER, "VYUZITI_br" INTEGER, "INV_CIS_BR" INTEGER,
  "EVL_KOD_BR" INTEGER, "PO_KOD_BR" INTEGER, "CHKO_KOD_BR" INTEGER,
  "CHKO_Z_KOD_BR" INTEGER, "NP_KOD_BR" INTEGER, "NP_Z_KOD_BR" INTEGER, "NPP_KOD_BR" INTEGER,
  "NPR_KOD_BR" INTEGER, "PP_KOD_BR" INTEGER, "PR_KOD_BR" INTEGER, "SCHU_KOD_BR" INTEGER,
  "MNG_REZIM_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "OST_POZ" ("VAZBA", "ID");
CREATE INDEX "OST" ON "OST_POZ" ("VAZBA", "OST", "ID");

-- Storeys.  EKOL_HOD is the source of STR_VRS in the edition that has it.
CREATE TABLE "ETAZ" (
  "ID" INTEGER, "VAZBA" INTEGER, "ETAZ" CHAR(5), "HS" INTEGER,
  "ETAZ_PP" FLOAT, "ETAZ_PS" FLOAT, "OBMYTI" INTEGER, "OBN_DOBA" INTEGER,
  "POC_OBNOVY" INTEGER, "PROC_HS" INTEGER, "VEK" INTEGER, "ZAKM" INTEGER,
  "Metoda_zjisteni_zasoby" INTEGER, "KVAL_HS" INTEGER, "Rok_zjisteni_zasoby" INTEGER,
  "MZD" CHAR(5), "HOSP_TV" CHAR(5), "TO_ZPUSOB" CHAR(5), "EKOL_HOD" CHAR(3), "STR_VRS" CHAR(3),
  "ETAZ_br" INTEGER, "HS_br" INTEGER, "ETAZ_PP_br" INTEGER, "ETAZ_PS_br" INTEGER,
  "OBMYTI_br" INTEGER, "OBN_DOBA_br" INTEGER, "POC_OBNOVY_br" INTEGER, "HOSP_ZP_br" INTEGER,
  "VEK_br" INTEGER, "ZAKM_br" INTEGER, "Metoda_zjisteni_zasoby_br" INTEGER,
  "Rok_zjisteni_zasoby_br" INTEGER, "MZD_br" INTEGER, "TO_ZPUSOB_br" INTEGER,
  "HOSP_TV_br" INTEGER, "EKOL_HOD_br" INTEGER, "PROC_HS_br" INTEGER, "ZAL_P_KEV_br" INTEGER,
  "KVAL_HS_BR" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "ETAZ" ("VAZBA", "ID");
CREATE INDEX "ETAZ" ON "ETAZ" ("VAZBA", "ETAZ", "ID");

-- Species rows; the finder of a species row compares VAZBA and ID only.
CREATE TABLE "DREVINA" (
  "ID" INTEGER, "VAZBA" INTEGER, "DR_ZKR" CHAR(5), "ZAST" INTEGER, "TLOUSTKA" INTEGER,
  "VYSKA" INTEGER, "BON_A" INTEGER, "ZAS_TAB_HA" INTEGER, "DR_ZAS_HA" INTEGER,
  "DR_ZAS_CELK" INTEGER, "POCET_KMENU" INTEGER, "VYCETNI_ZAKLADNA" FLOAT,
  "GEN_KLAS" CHAR(2), "VYB_STR" CHAR(3), "PUVOD_DR" CHAR(3), "IMISE" CHAR(3),
  "PROC_SOUS" INTEGER, "DR_KVAL" CHAR(3), "BON_R" INTEGER, "Vi" FLOAT,
  "METODA_ZJISTENI_PRIRUSTU" INTEGER, "DR_CBP" INTEGER, "PLOCHA_DREVINY" FLOAT,
  "ZPZADZAS" CHAR(3), "STAV_ZPRAC" CHAR(3), "POC_JEHL" INTEGER,
  "DR_ZKR_br" INTEGER, "ZAST_br" INTEGER, "VYSKA_br" INTEGER, "TLOUSTKA_br" INTEGER,
  "Vi_br" INTEGER, "ZAS_TAB_HA_br" INTEGER, "DR_ZAS_HA_br" INTEGER, "DR_ZAS_CELK_br" INTEGER,
  "POCET_KMENU_br" INTEGER, "VYCETNI_ZAKLADNA_br" INTEGER, "BON_A_br" INTEGER,
  "BON_R_br" INTEGER, "GEN_KLAS_br" INTEGER, "PLOCHA_DREVINY_br" INTEGER, "IMISE_br" INTEGER,
  "DR_KVAL_br" INTEGER, "PROC_SOUS_br" INTEGER, "VYB_STR_br" INTEGER, "PUVOD_DR_br" INTEGER,
  "POC_JEHL_br" INTEGER, "STAV_ZPRAC_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "DREVINA" ("VAZBA", "ID");

-- Proposals of a storey.  "VAZBADRUH" (Vazba;N_Druh_vykonu;ID) is the index of the
-- afforestation finder; the kind views of one storey order by "DRUH" (kind
-- first, so a range on the kind alone holds every ID of it).
CREATE TABLE "NAVRH" (
  "ID" INTEGER, "VAZBA" INTEGER, "N_Druh_vykonu" INTEGER, "N_Zkratka_Dreviny" CHAR(5),
  "N_Plocha" FLOAT, "N_Nalehavost" CHAR(3), "Pocet_Zasahu" INTEGER, "N_Objem" INTEGER,
  "N_Procento" INTEGER, "N_ObjemHa" INTEGER, "ZpZadTV" CHAR(3), "STAV_ZPRAC" CHAR(3),
  "Duvod" CHAR(3),
  "N_Druh_vykonu_br" INTEGER, "N_Zkratka_dreviny_br" INTEGER, "N_Nalehavost_br" INTEGER,
  "N_Objem_br" INTEGER, "N_Plocha_br" INTEGER, "N_Procento_br" INTEGER,
  "N_ObjemHa_br" INTEGER, "Pocet_Zasahu_br" INTEGER, "Duvod_br" INTEGER, "Druh_br" INTEGER,
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "NAVRH" ("VAZBA", "ID");
CREATE INDEX "VAZBADRUH" ON "NAVRH" ("VAZBA", "N_Druh_vykonu", "ID");
CREATE INDEX "DRUH" ON "NAVRH" ("N_Druh_vykonu", "VAZBA", "ID");

-- Damages of a species row: no ID; one row per damage kind of a species row.
CREATE TABLE "POSKOZ" (
  "VAZBA" INTEGER, "Druh_poskozeni" INTEGER, "Stupen_poskozeni" INTEGER,
  "Druh_poskozeni_br" INTEGER, "Stupen_poskozeni_br" INTEGER,
  PRIMARY KEY ("VAZBA", "Druh_poskozeni"));

-- ID counters: the last number given out per table name (cut to 8 characters).
CREATE TABLE "ID" ("Tabulka" CHAR(8), "ID" INTEGER, PRIMARY KEY ("Tabulka"));
