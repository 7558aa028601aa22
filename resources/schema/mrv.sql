-- Tables of a data set's management-set folder "MRV".

CREATE TABLE "KATEGPOR" ("ODD" CHAR(5), "DIL" CHAR(1), "POR" CHAR(1), "ID" INTEGER,
                         "Kategorie" CHAR(10), "Poznamka" CHAR(255), "Org_Uroven2" CHAR(6),
                         "SpecOchr" CHAR(12), "PskBzlJp" CHAR(12), "ochrPrir" CHAR(6), "ZONA" CHAR(4),
                         PRIMARY KEY ("ODD", "DIL", "POR", "ID"));
CREATE TABLE "PLT_LT" ("PLT" CHAR(5), "LT" CHAR(255));
