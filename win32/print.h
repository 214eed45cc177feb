// The worksheet on a printer: "Drucken…" and Ctrl+P open the system's print
// dialog, and the layer's pages are drawn on the printer's device context
// as the plot is (PaintDrawing), in the plot's face at the printer's resolution.
#pragma once

#include <windows.h>

#include "window/plot_drawing.h"
#include "window/worksheet.h"

namespace window {
class MainWindow;
}

namespace win32 {

// The worksheet laid out for a page of width x height device units at dpi,
// and one of its pages drawn on dc (whose origin is the paper's corner).
worksheet::Pages LayOutWorksheet(window::MainWindow& model, HDC dc, int width, int height, int dpi, HFONT face);
void DrawWorksheetPage(HDC dc, const curve::Drawing& page, int dpi, HFONT face);

// The print dialog over owner, then the worksheet printed on the printer
// chosen; nothing for an empty list. A list too long throws before the dialog.
void PrintWorksheet(HWND owner, window::MainWindow& model, HFONT face);

}  // namespace win32
