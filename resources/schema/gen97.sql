-- Tables of a generation-97 data set, and of the management-set folder "MRV"
-- beside it.  One table per table file; the table keeps the file's name
-- without the extension.  A data set is made by running this file into the
-- data folder and again into the management-set folder (each folder then has
-- the other's tables too, unused).
--
-- Kinds as the data module declares them: reals FLOAT (every ID and VAZBA is
-- a real holding whole numbers), short integers SMALLINT, long integers
-- INTEGER, texts CHAR(n) (a text of no stated width has 20 characters).  The
-- areas shown with two decimals are plain reals here; two decimals are a
-- matter of display.
--
-- Keys.  A table whose rows carry a counter ID has the primary key ID; each
-- child table has the index "VAZBA" on (VAZBA, ID), so rows come back in the
-- order they were written; the proposal table also has the index "DRUH" on
-- (N_Druh_vykonu, VAZBA, ID) for the views of one proposal kind.  A damage row
-- has no ID: a species row holds each damage kind once (primary key).

-- The unit header: one row, no key.
CREATE TABLE "LHC" (
  "ID" FLOAT, "LHC_KOD" FLOAT, "LHC_NAZ" CHAR(40), "LHP_OD" CHAR(20), "LHP_DO" CHAR(20),
  "ETAT_TO" INTEGER, "ETAT_TV" INTEGER, "ETAT" INTEGER, "Puv_Dat" CHAR(20));

CREATE TABLE "ODDELENI" ("VAZBA" FLOAT, "ODD" SMALLINT, "ID" FLOAT, PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "ODDELENI" ("VAZBA", "ID");

CREATE TABLE "DILEC" ("VAZBA" FLOAT, "DIL" CHAR(1), "ID" FLOAT, PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "DILEC" ("VAZBA", "ID");

-- Ktg_str is present but neither read nor written (categories live in PREKRYV).
CREATE TABLE "POROST" (
  "VAZBA" FLOAT, "POR" CHAR(1), "ID" FLOAT, "KATEGORIE" SMALLINT, "PAS_OHR" CHAR(1),
  "LES_OBL" CHAR(3), "KAT_SPEC" FLOAT, "ZVL_STATUS" FLOAT, "MAJ_KOD" FLOAT, "MAJ_DRUH" FLOAT,
  "Ktg_str" CHAR(4), "ORG_UROVEN1" FLOAT, "ORG_UROVEN2" FLOAT, "SDR_POR" CHAR(1),
  "DRUH_POZ" FLOAT, "OLH" CHAR(3),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "POROST" ("VAZBA", "ID");

-- One row per note line of the stand, in order; the ID is a counter.
CREATE TABLE "POR_POZN" ("VAZBA" FLOAT, "ID" FLOAT, "POZNAMKA" CHAR(255), PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "POR_POZN" ("VAZBA", "ID");

-- One row per category of the stand.
CREATE TABLE "PREKRYV" ("Ktg_str" CHAR(4), "VAZBA" FLOAT, "ID" FLOAT, PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "PREKRYV" ("VAZBA", "ID");

CREATE TABLE "PS" (
  "VAZBA" FLOAT, "PSK" CHAR(12), "ID" FLOAT, "MAJ_KOD" FLOAT, "KU_KOD" INTEGER,
  "LES_URAD" INTEGER, "LT" CHAR(3), "SLT" CHAR(2), "PRIB_VZD" SMALLINT, "HOSP_TVAR" CHAR(1),
  "TER_TYP" SMALLINT, "Terenni_skupina" CHAR(1), "Uzivatel" FLOAT, "OLH" FLOAT,
  "HOSP_ZP" FLOAT, "PSK_P" FLOAT, "PSK_P0" FLOAT, "PSK_V" FLOAT, "KVAL_P" FLOAT,
  "POT_VLAST" FLOAT, "SKUPPARC" CHAR(8), "DAN" CHAR(1),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "PS" ("VAZBA", "ID");

-- One row per stand group.
CREATE TABLE "PS_POZN" ("Vazba" FLOAT, "ID" FLOAT, "Poznamka" CHAR(255), PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "PS_POZN" ("Vazba", "ID");

CREATE TABLE "ETAZ" (
  "VAZBA" FLOAT, "ETAZ" CHAR(3), "ID" FLOAT, "HS" SMALLINT, "ETAZ_PP" FLOAT, "ETAZ_PS" FLOAT,
  "OBMYTI" SMALLINT, "OBN_DOBA" SMALLINT, "POC_OBNOVY" SMALLINT, "VEK" SMALLINT,
  "ZAKM" SMALLINT, "Metoda_zjisteni_zasoby" SMALLINT, "Rok_zjisteni_zasoby" SMALLINT,
  "HOSP_ZP" SMALLINT, "MZD" SMALLINT, "HOSP_TV" CHAR(1),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "ETAZ" ("VAZBA", "ID");

CREATE TABLE "DREVINA" (
  "VAZBA" FLOAT, "ID" FLOAT, "DR_ZKR" CHAR(3), "ZAST" SMALLINT, "TLOUSTKA" SMALLINT,
  "VYSKA" SMALLINT, "BON_A" SMALLINT, "ZAS_TAB_HA" SMALLINT, "DR_ZAS_HA" SMALLINT,
  "DR_ZAS_CELK" FLOAT, "POCET_KMENU" INTEGER, "VYCETNI_ZAKLADNA" FLOAT, "GEN_KLAS" CHAR(1),
  "VYB_STR" CHAR(1), "PUVOD_DR" CHAR(1), "IMISE" CHAR(2), "PROC_SOUS" SMALLINT,
  "DR_KVAL" SMALLINT, "BON_R" SMALLINT, "Vi" FLOAT, "METODA_ZJISTENI_PRIRUSTU" SMALLINT,
  "DR_CBP" SMALLINT, "PLOCHA_DREVINY" FLOAT, "ZPZADZAS" CHAR(1),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "DREVINA" ("VAZBA", "ID");

-- Proposals of a storey: kind 10 regeneration felling, 11 thinning, 12
-- cleaning ("000" for the species), 0 to 7 afforestation.
CREATE TABLE "NAVRH" (
  "Vazba" FLOAT, "ID" FLOAT, "N_Zkratka_dreviny" CHAR(3), "N_Druh_vykonu" SMALLINT,
  "N_Nalehavost" SMALLINT, "N_Plocha" FLOAT, "N_Objem" FLOAT, "N_ObjemHa" FLOAT,
  "N_Procento" FLOAT, "Pocet_Zasahu" SMALLINT, "Duvod" SMALLINT, "Druh" SMALLINT,
  "ZpZadTV" CHAR(1),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "NAVRH" ("Vazba", "ID");
CREATE INDEX "VAZBADRUH" ON "NAVRH" ("Vazba", "N_Druh_vykonu", "ID");
CREATE INDEX "DRUH" ON "NAVRH" ("N_Druh_vykonu", "Vazba", "ID");

CREATE TABLE "POSKOZ" ("Vazba" FLOAT, "Druh_poskozeni" SMALLINT, "Stupen_poskozeni" SMALLINT,
                       PRIMARY KEY ("Vazba", "Druh_poskozeni"));

-- Non-stocked land under the stand.
CREATE TABLE "BEZLESI" (
  "VAZBA" FLOAT, "ID" FLOAT, "BZL" FLOAT, "MAJ_KOD" FLOAT, "MAJ_DRUH" SMALLINT, "KU_KOD" FLOAT,
  "LES_URAD" FLOAT, "BZL_P0" FLOAT, "BZL_P" FLOAT, "BZL_V" FLOAT, "KVAL_P" FLOAT,
  "BZL_VYUZ" CHAR(30), "POT_VLAST" FLOAT, "SKUPPARC" CHAR(8), "Vyuziti" CHAR(2),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "BEZLESI" ("VAZBA", "ID");

-- Other land and remaining areas under the compartment.
CREATE TABLE "JINE_POZ" (
  "VAZBA" FLOAT, "JP" FLOAT, "ID" FLOAT, "JP_PUPFL" CHAR(1), "MAJ_KOD" FLOAT, "MAJ_DRUH" SMALLINT,
  "KU_KOD" FLOAT, "LES_URAD" FLOAT, "JP_P0" FLOAT, "JP_P" FLOAT, "JP_V" FLOAT, "KVAL_P" FLOAT,
  "DRUH_POZ" FLOAT, "JP_VYUZ" CHAR(30), "POT_VLAST" FLOAT, "SKUPPARC" CHAR(8), "Vyuziti" CHAR(2),
  "Kategorie" CHAR(14),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "JINE_POZ" ("VAZBA", "ID");

CREATE TABLE "OST_POZ" (
  "VAZBA" FLOAT, "OST" FLOAT, "ID" FLOAT, "MAJ_KOD" FLOAT, "MAJ_DRUH" SMALLINT, "KU_KOD" FLOAT,
  "LES_URAD" FLOAT, "OST_P0" FLOAT, "OST_P" FLOAT, "OST_V" FLOAT, "KVAL_P" FLOAT,
  "DRUH_POZ" FLOAT, "OST_VYUZ" CHAR(30), "POT_VLAST" FLOAT, "SKUPPARC" CHAR(8), "Vyuziti" CHAR(2),
  PRIMARY KEY ("ID"));
CREATE INDEX "VAZBA" ON "OST_POZ" ("VAZBA", "ID");

-- ID counters, one row per table (name cut to 8 characters).
CREATE TABLE "ID" ("Tabulka" CHAR(8), "ID" FLOAT, PRIMARY KEY ("Tabulka"));

-- --- The management-set folder ------------------------------------------------------------

CREATE TABLE "MAJETKY" ("MAJ_KOD" FLOAT, "MAJ_DRUH" FLOAT, "OLH" FLOAT, "MAJ_NAZ" CHAR(80),
                        PRIMARY KEY ("MAJ_KOD"));
CREATE TABLE "KATASTRY" ("Kod" FLOAT, "POPIS" CHAR(20));
-- Forest managers: no types are given for them; those of the generation-98 folder.
CREATE TABLE "OLH" ("Kod" CHAR(10), "POPIS" CHAR(120), "ICO_RC" CHAR(12), "OKR_URAD" CHAR(4),
                    "CIS_LIC" CHAR(12));
CREATE TABLE "TAB_HS" ("CISLO_HS" SMALLINT, "NAZEV_HS" CHAR(30), "OBMYTI" FLOAT, "OBN_DOBA" FLOAT,
                       "POC_OBNOVY" FLOAT, "POC_PROR" FLOAT, "POC_MYTKLID" FLOAT, "POD_MEL_DR" FLOAT);
CREATE INDEX "CISLO_HS" ON "TAB_HS" ("CISLO_HS");
CREATE TABLE "ORGUR1" ("KOD" INTEGER NOT NULL, "POPIS" CHAR(20) NOT NULL, PRIMARY KEY ("KOD"));
CREATE TABLE "ORGUR2" ("KOD" INTEGER NOT NULL, "POPIS" CHAR(20) NOT NULL, PRIMARY KEY ("KOD"));
CREATE TABLE "MEL_DREV" ("Cislo_HS" FLOAT, "Mel_dr1" CHAR(3), "Mel_dr2" CHAR(3), "Mel_dr3" CHAR(3),
                         "Mel_dr4" CHAR(3), "Mel_dr5" CHAR(3), "Mel_dr6" CHAR(3), "Mel_dr7" CHAR(3),
                         "Mel_dr8" CHAR(3), "Mel_dr9" CHAR(3), "Mel_dr10" CHAR(3), "MZD" SMALLINT,
                         "LT" CHAR(80));
CREATE TABLE "KATEGPOR" ("ODD" CHAR(5), "DIL" CHAR(1), "POR" CHAR(1), "ID" INTEGER,
                         "Kategorie" CHAR(10), "Poznamka" CHAR(255), "Org_Uroven2" CHAR(6),
                         "SpecOchr" CHAR(12), "PskBzlJp" CHAR(12), "ochrPrir" CHAR(6), "ZONA" CHAR(4),
                         PRIMARY KEY ("ODD", "DIL", "POR", "ID"));
