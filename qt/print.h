// The worksheet on a printer: the layer's pages painted as the plot paints
// its drawing, in the plot's font at the printer's resolution.
#pragma once

#include "window/worksheet.h"

class QFont;
class QPrinter;

namespace window {
class MainWindow;
}

namespace qt_print {

// The list's worksheet laid out for the printer's paper and resolution,
// texts measured in font's family, and its pages printed.
worksheet::Pages LayOut(window::MainWindow& model, QPrinter& printer, const QFont& font);
void PrintPages(const worksheet::Pages& pages, QPrinter& printer, const QFont& font);

// Both; false where there is nothing to print (an empty list). A list too
// long throws before anything is printed.
bool PrintWorksheet(window::MainWindow& model, QPrinter& printer, const QFont& font);

}  // namespace qt_print
