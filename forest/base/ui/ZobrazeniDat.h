#pragma once
// The data view of the forest programs' table elements: a table, query or
// text table element (TDatabaseClass) opens in TF_ViewData over a data grid.
namespace forest {
// Adds the opener to the framework's data views (fw::OpenDataView); further
// calls do nothing.
void InstalujZobrazeniDat();
}  // namespace forest
