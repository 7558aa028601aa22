-- The code lists of the customer enterprise's schema that the programs look
-- names up in (forest managers, owners, organisation units, cadastral
-- areas).  The schema is the customer's; this file builds these tables for
-- the tests.

CREATE TABLE C_054 (
  LHC_ID NUMERIC NOT NULL, KOD VARCHAR(10) NOT NULL, JMENO VARCHAR(80),
  PRIMARY KEY (LHC_ID, KOD));

CREATE TABLE C_MAJ (
  LHC_ID NUMERIC NOT NULL, MAJ_KOD NUMERIC NOT NULL, MAJ_DRUH NUMERIC NOT NULL,
  MAJ_NAZ VARCHAR(120),
  PRIMARY KEY (LHC_ID, MAJ_KOD, MAJ_DRUH));

CREATE TABLE C_ORG_UR (
  LHC_ID NUMERIC NOT NULL, KOD VARCHAR(10) NOT NULL, PORADI NUMERIC NOT NULL,
  POPIS VARCHAR(80),
  PRIMARY KEY (LHC_ID, KOD, PORADI));

CREATE TABLE C_KU (
  KOD NUMERIC NOT NULL, POPIS VARCHAR(80),
  PRIMARY KEY (KOD));
