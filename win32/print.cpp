/*
 * Shows the system's print dialog, lays the worksheet out for the chosen printer's paper and
 * prints it page by page. The device context from the dialog supplies the measurements for the
 * layout and then receives the drawing. Layout comes before StartDocW, so an exception there
 * leaves no print job begun.
 */
#include "win32/print.h"

// COM's declarations first: commdlg.h declares PrintDlgEx only after them.
#include "win32/com.h"

#include <commdlg.h>

#include <stdexcept>
#include <string>

#include "win32/controls.h"
#include "window/main_window.h"

namespace win32 {

// Measures text with the same face and FontPixels(dpi) that DrawWorksheetPage paints with; if the
// two differed, the text would not fit the places laid out for it.
worksheet::Pages LayOutWorksheet(window::MainWindow& model, HDC dc, int width, int height, int dpi, HFONT face) {
    const PlotFonts fonts(dc, face, worksheet::FontPixels(dpi));
    return worksheet::Layout(model, worksheet::PageSetup{width, height, dpi, fonts.Metrics()});
}

void DrawWorksheetPage(HDC dc, const curve::Drawing& page, int dpi, HFONT face) {
    PaintDrawing(dc, page, face, worksheet::FontPixels(dpi));
}

void PrintWorksheet(HWND owner, window::MainWindow& model, HFONT face) {
    if (!worksheet::Printable(model)) return;
    // comdlg32 loaded on first use, as the save dialog's COM is.
    static const auto printDialog = SystemFunction<HRESULT(WINAPI*)(LPPRINTDLGEXW)>(L"comdlg32.dll", "PrintDlgExW");
    if (printDialog == nullptr) throw std::runtime_error("Der Druckdialog fehlt");
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT shown = printDialog(&dialog);
    // The device context already exists by now, so the dialog's two setting blocks can go,
    // whatever the user chose.
    if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
    if (FAILED(shown)) throw std::runtime_error("Der Druckdialog l\u00e4sst sich nicht \u00f6ffnen");
    HDC dc = dialog.hDC;
    // The dialog can hand back a context even when the user did not press Print, so it is deleted
    // on this way out too.
    if (dialog.dwResultAction != PD_RESULT_PRINT || dc == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        return;
    }
    // Deletes the context on every later exit, the throws included.
    struct Owned {
        HDC dc;
        ~Owned() { DeleteDC(dc); }
    } owned{dc};
    // The paper's whole size, and where the printable part begins on it.
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const int width = GetDeviceCaps(dc, PHYSICALWIDTH), height = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX), offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const worksheet::Pages pages = LayOutWorksheet(model, dc, width, height, dpi, face);
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = L"Kurvenblick";
    if (StartDocW(dc, &doc) <= 0) throw std::runtime_error("Der Drucker l\u00e4sst sich nicht \u00f6ffnen");
    for (const curve::Drawing& page : pages.pages) {
        if (StartPage(dc) <= 0) {
            AbortDoc(dc);
            throw std::runtime_error("Der Drucker nimmt die Seite nicht an");
        }
        // Device coordinates start at the printable area, the layout's at the paper's corner. With
        // offsetX 100, a point 150 from the paper's edge lands at device x 50.
        SetViewportOrgEx(dc, -offsetX, -offsetY, nullptr);
        DrawWorksheetPage(dc, page, dpi, face);
        EndPage(dc);
    }
    EndDoc(dc);
}

}  // namespace win32
