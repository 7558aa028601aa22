-- Tables of a data set's management-set folder "MRV".

CREATE TABLE "KATEGPOR" ("ODD" CHAR(5), "DIL" CHAR(1), "POR" CHAR(1), "ID" INTEGER,
                         "Kategorie" CHAR(10), "Poznamka" CHAR(255), "Org_Uroven2" CHAR(6),
                         "SpecOchr" CHAR(12), "PskBzlJp" CHAR(12), "ochrPrir" CHAR(6), "ZONA" CHAR(4),
                         PRIMARY KEY ("ODD", "DIL", "POR", "ID"));
CREATE TABLE "PLT_LT" ("PLT" CHAR(5), "LT" CHAR(255));

-- Widths: the Parts' own where given; names and free texts wide enough that a
-- value the plan checks report as too long (owner names over 80, manager
-- names over 80) can still be stored.

-- Owners: code, kind, name and the owner's forest manager.
CREATE TABLE "MAJETKY" ("MAJ_KOD" INTEGER, "MAJ_DRUH" INTEGER, "MAJ_NAZ" CHAR(120),
                        "OLH" INTEGER, PRIMARY KEY ("MAJ_KOD"));
-- Management sets; CISLO_HS repeats (a non-unique index serves the look-ups).
CREATE TABLE "TAB_HS" ("CISLO_HS" INTEGER, "NAZEV_HS" CHAR(80), "OBMYTI" INTEGER,
                       "OBN_DOBA" INTEGER, "POC_OBNOVY" INTEGER, "POD_MEL_DR" INTEGER,
                       "ODVOZ_TEZ" CHAR(1));
CREATE INDEX "CISLO_HS" ON "TAB_HS" ("CISLO_HS");
-- Forest managers.  KOD is the manager's number as text; CIS_LIC is the
-- licence number every writer fills (OLH_LIC is only read as a fallback).
CREATE TABLE "OLH" ("KOD" CHAR(10), "POPIS" CHAR(120), "ICO_RC" CHAR(12), "OKR_URAD" CHAR(4),
                    "CIS_LIC" CHAR(12), PRIMARY KEY ("KOD"));
-- Cadastral units with the municipality's ORP number.
CREATE TABLE "KATASTRY" ("KOD" CHAR(10), "POPIS" CHAR(60), "ORP" INTEGER, PRIMARY KEY ("KOD"));
-- Organisation levels 1 to 3 (both columns required).
CREATE TABLE "ORGUR1" ("KOD" INTEGER NOT NULL, "POPIS" CHAR(60) NOT NULL, PRIMARY KEY ("KOD"));
CREATE TABLE "ORGUR2" ("KOD" INTEGER NOT NULL, "POPIS" CHAR(60) NOT NULL, PRIMARY KEY ("KOD"));
CREATE TABLE "ORGUR3" ("KOD" INTEGER NOT NULL, "POPIS" CHAR(60) NOT NULL, PRIMARY KEY ("KOD"));
-- Soil-improving species per management set: up to ten species, the MZD share
-- and the forest types the row applies to (a list separated by blanks or commas).
CREATE TABLE "MEL_DREV" ("Cislo_HS" INTEGER, "Mel_dr1" CHAR(3), "Mel_dr2" CHAR(3),
                         "Mel_dr3" CHAR(3), "Mel_dr4" CHAR(3), "Mel_dr5" CHAR(3),
                         "Mel_dr6" CHAR(3), "Mel_dr7" CHAR(3), "Mel_dr8" CHAR(3),
                         "Mel_dr9" CHAR(3), "Mel_dr10" CHAR(3), "MZD" INTEGER, "LT" CHAR(80));
CREATE INDEX "HS_DR" ON "MEL_DREV" ("Cislo_HS", "Mel_dr1");
-- Special statuses per stand, keyed like KATEGPOR.
CREATE TABLE "ZvlStPOR" ("ODD" CHAR(5), "DIL" CHAR(1), "POR" CHAR(1), "ID" INTEGER,
                         "ZVL_STATUT" CHAR(4), PRIMARY KEY ("ODD", "DIL", "POR", "ID"));
-- Thinning rows: species list, condition and the percentages of the nineteen
-- five-year age classes from 6 to 100.
CREATE TABLE "Probir" ("DREVINA" CHAR(80), "PODMINKA" CHAR(255),
                       "ProcTV1" INTEGER, "ProcTV2" INTEGER, "ProcTV3" INTEGER, "ProcTV4" INTEGER,
                       "ProcTV5" INTEGER, "ProcTV6" INTEGER, "ProcTV7" INTEGER, "ProcTV8" INTEGER,
                       "ProcTV9" INTEGER, "ProcTV10" INTEGER, "ProcTV11" INTEGER,
                       "ProcTV12" INTEGER, "ProcTV13" INTEGER, "ProcTV14" INTEGER,
                       "ProcTV15" INTEGER, "ProcTV16" INTEGER, "ProcTV17" INTEGER,
                       "ProcTV18" INTEGER, "ProcTV19" INTEGER);
-- Contractually protected areas.
CREATE TABLE "CisSCHU" ("SCHU_KOD" INTEGER, "SCHU_NAZEV" CHAR(50), "SCHU_SML" CHAR(50),
                        "SCHU_POPIS" CHAR(255), PRIMARY KEY ("SCHU_KOD"));
