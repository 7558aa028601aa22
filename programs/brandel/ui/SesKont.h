#pragma once
// The printed error list on a printer, in the print preview and in a PDF
// file: the pages the core lays out (programs/brandel/SesKont.h) painted
// with QPainter.
#include <filesystem>

#include "programs/brandel/SesKont.h"

class QPaintDevice;
class QPrinter;
class QWidget;

namespace brandel {

// Text widths in Arial measured for the device, mm.
SirkaTextu MereniPisma(QPaintDevice& zarizeni);
// Lays the rows out for the printer (A4 portrait, no margins of its own)
// and paints every page.
void TiskniChyby(QPrinter& tiskarna, const std::vector<RadekChyby>& radky);
// The preview of the error list, which prints it or saves it as PDF.
void NahledChyb(platform::db::Table& tabulka, QWidget* rodic);
// The error list written to a PDF file; answers the number of pages.
int UlozChybyDoPdf(platform::db::Table& tabulka, const std::filesystem::path& soubor);

}  // namespace brandel
