// The worksheet on a printer: "Drucken…" and Ctrl+P open the system's print
// dialog, and the layer's pages are drawn on the printer's device context
// with the plot's GDI walker, in the plot's face at the printer's resolution.
#pragma once

#include <windows.h>

#include "window/plot_drawing.h"
#include "window/worksheet.h"

namespace window {
class MainWindow;
}

namespace win32 {

// Paints a drawing list of the layer as the plot does, on a device context
// that has the small font selected (plot.cpp's walker).
void PaintDrawing(HDC dc, const curve::Drawing& drawing);

// The worksheet's two fonts of face for a device of dpi, the small one
// selected into dc while they live.
class WorksheetFonts {
public:
    WorksheetFonts(HDC dc, HFONT face, int dpi);
    ~WorksheetFonts();
    WorksheetFonts(const WorksheetFonts&) = delete;
    WorksheetFonts& operator=(const WorksheetFonts&) = delete;
    // Measured on dc in the small font.
    curve::FontMetrics Metrics() const;

private:
    HDC dc_;
    HGDIOBJ old_;
    HFONT regular_, small_;
    double em_ = 0, smallHeight_ = 0;
};

// The worksheet laid out for a page of width x height device units at dpi,
// and one of its pages drawn on dc (whose origin is the paper's corner).
worksheet::Pages LayOutWorksheet(window::MainWindow& model, HDC dc, int width, int height, int dpi, HFONT face);
void DrawWorksheetPage(HDC dc, const curve::Drawing& page, int dpi, HFONT face);

// The print dialog over owner, then the worksheet printed on the printer
// chosen; nothing for an empty list. A list too long throws before the dialog.
void PrintWorksheet(HWND owner, window::MainWindow& model, HFONT face);

}  // namespace win32
