// The main window apart from any GUI toolkit: the program's state (the
// list's rows, the table the plot shows with its key points, the separators
// in force) and what each of the user's actions does to it. A front end
// creates the controls, hands the user's actions to this class and shows
// what it says has changed; every rule of the window is decided here once.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/analysis.h"
#include "window/calculation.h"
#include "window/curve_data.h"
#include "window/list_link.h"
#include "window/plot_drawing.h"
#include "window/rows_store.h"
#include "window/save_flow.h"
#include "window/save_types.h"
#include "window/table_export.h"

namespace window {

// The six entry texts of a click, as the fields show them: e_a, e_b, e_c,
// e_x1, e_x2 and e_sw.
using FieldTexts = table::SlopeInputs;

// The separators in force, process-wide.
using Separators = numtext::NumberSettingsRecord;

// The thread takes the user's default locale, and the separators are read
// from it. The front end calls this first thing at start-up, before the
// window is made; a change of the regional settings while the program runs
// goes through MainWindow::RegionalSettingsChanged.
void LoadSeparators();
Separators SeparatorsInForce();

// What an action changed, for the front end to show again.
struct Changes {
    bool list = false;  // rows were appended or removed
    bool plot = false;  // the plot shows another table, or nothing
    bool info = false;  // lb_analyse's text
    bool operator==(const Changes&) const = default;
};

// The row of a table nearest in x to x (rows whose x is not a number are
// never nearest), as its place among the table's rows; nothing for a table
// without such a row.
std::optional<std::size_t> NearestRow(const RowsStore& rows, const RowsStore::TableInfo& table, double x);

// The most lines a copy takes: the rows of a spreadsheet's sheet (Excel's,
// and LibreOffice Calc's as it comes), so that no paste into one loses a
// line to the limit. Their text is some tens of megabytes, a tenth of the
// ten million rows whose copy held the page for seconds.
inline constexpr std::size_t kCopyLimit = std::size_t{1} << 20;  // 1 048 576

// A copy of more lines than kCopyLimit; its message says so and points to
// "Tabelle speichern…".
class CopyTooLong : public std::runtime_error {
public:
    CopyTooLong();
};

// A list too large for a link: its message says so and points to
// "Tabelle speichern…".
class LinkTooLong : public std::runtime_error {
public:
    LinkTooLong();
};

class MainWindow {
public:
    using ChangeHandler = std::function<void(const Changes&)>;

    // Told of the changes at the end of every action, also of one that an
    // error ends: the error leaves the action after the handler showed what
    // it did.
    void SetChangeHandler(ChangeHandler handler) { onChange_ = std::move(handler); }

    // "Berechnungen": appends the value table of the six texts to the list
    // and shows the rows it appended on the plot, with the vertex and roots
    // of its a, b and c in the info label. An error (a field that is no
    // number, an overflow, an invalid operation, a step width that does not
    // reach x2) leaves the action with the rows appended before it in the
    // list, and those rows on the plot.
    void Click(const FieldTexts& texts);
    // "Tabelle löschen": no rows, nothing on the plot, no info.
    void Clear();

    // "Link kopieren": the list as a link's text (list_link), the clicks
    // that made its tables with the texts and separators they were typed
    // in. A list that a link could not restore whole is refused:
    // LinkTooLong, whose message points to saving the list instead.
    std::string LinkText() const;
    // Opening a link: its clicks, up to its first fault, clicked again one
    // after the other, each read in the separators it was typed in and
    // written in those in force; an error that ends one of them leaves its
    // rows as the first time, and is not reported again. What it restored,
    // and why it stopped where it did.
    list_link::Restored RestoreLink(std::string_view text);

    // The list's selection: the entry's table goes on the plot (at its full
    // extent, with its key points, also an older click's table), and a row
    // is marked on it with its secant; a header marks nothing. Nothing
    // selected: the plot keeps its table and marks nothing.
    void SelectEntry(std::optional<std::size_t> entry);
    // The pointer over the plot at pixel, and gone from it: the row nearest
    // in x is marked with a guide and read out while the pointer is there.
    void PointerMoved(const curve::Canvas& canvas, curve::Point pixel);
    void PointerLeft();
    // The entry a click on the plot at pixel selects: on another table's
    // curve (within 4 pixels at 96 dpi, scaled, and nearer to it than to the
    // shown one's f), that table's row nearest in x, whose selection then
    // keeps the view where it is; else the shown table's row nearest in x.
    std::optional<std::size_t> EntryAt(const curve::Canvas& canvas, curve::Point pixel);
    // The wheel (notches > 0 zoom in) around pixel, a drag by dx, dy
    // pixels, and the table's full extent again. A step beyond the limits
    // changes nothing.
    void Zoom(const curve::Canvas& canvas, curve::Point pixel, int notches);
    void Pan(const curve::Canvas& canvas, double dx, double dy);
    void ResetView();

    // The table on the plot, and the marked row's entry.
    std::optional<std::size_t> ShownTable() const { return shownTable_; }
    std::optional<std::size_t> MarkedEntry() const { return markedEntry_; }
    // The list's selection, the one the front ends show: kept as the rows
    // are appended, gone with them.
    std::optional<std::size_t> SelectedEntry() const { return selectedEntry_; }
    std::optional<std::size_t> HoveredEntry() const { return hoveredEntry_; }
    // The part of the plane the plot shows.
    std::optional<curve::View> PlotView() const { return plot_.CurrentView(); }
    // What the plot shows, for a screen reader: the shown table's equation,
    // then the row under the pointer as its read-out, else the selected row
    // as "x = …; y = …; m = …", parted from it by "; "; without a curve,
    // layout::kNoCurveText.
    std::string PlotDescription() const;
    // The read-out of the row under the pointer, empty without one.
    std::string Readout() const;

    // "Alle Tabellen zeigen" in the plot's context menu: the f of every other
    // table of the list on the plot too, each in its own colour for the
    // run, and named in the legend. On at start.
    bool ShowsAllTables() const { return showAll_; }
    void SetShowAllTables(bool show);
    // A table's name for the run: the first click's table "f", then "g",
    // "h", "p" … "w", then "f₁", "f₂", …
    std::string TableName(std::size_t table) const;
    // Its equation in its own separators, "f(x) = 0,5x² − 2x − 6": the line
    // that opens the table in the copy and in the saved files too.
    std::string TableEquation(std::size_t table) const;
    // TableName for every table, for the copy and the files.
    table_text::TableNames Names() const;

    // "Tabelle speichern…" and Ctrl+S: an empty list saves nothing, like the copy.
    bool CanSaveTable() const { return !rows_.Empty(); }
    // The plot as SVG 1.1, as a picture shows it (PictureDrawing), laid out
    // on this canvas: for a saved one, the canvas of curve::PictureSize, on
    // which the PNG is painted too.
    std::string PlotSvg(const curve::Canvas& canvas);
    // The steps of "Tabelle speichern…" (nothing for an empty list), the
    // text type's lines ending in lineEnd ("\r\n" or "\n"), and of "Bild
    // speichern…" with its SVG laid out on this canvas (the saved picture's,
    // curve::PictureSize of the plot's, whose scale the PNG step asks for);
    // a file saved sets the folder the next
    // dialog opens in, and its type the one the next dialog for the same
    // content offers first. The list must stay as it is until the flow ends.
    save_flow::Flow SaveTableFlow(std::string_view lineEnd = table_text::kSystemLineEnd,
                                  save_flow::Clock clock = save_flow::SteadyClock());
    save_flow::Flow SavePictureFlow(const curve::Canvas& canvas, save_flow::Clock clock = save_flow::SteadyClock());
    // How to find the user's documents folder (UTF-8), where the first save
    // dialog of the run opens; a desktop tells it at start-up, and it is
    // asked when the first dialog is made.
    void SetDocumentsFolder(std::function<std::string()> find) { saves_.SetDocumentsFolder(std::move(find)); }
    // The folder the save dialogs open in: the last save's, for the rest of
    // the run, before it the documents folder.
    const std::string& SaveFolder() const { return saves_.Folder(); }
    // The whole list for the clipboard, tab-separated, each table under its
    // equation, its lines ending in lineEnd; nothing for an empty list. A
    // text of more than kCopyLimit lines is refused before it is made:
    // CopyTooLong, whose message points to saving the list instead.
    std::optional<std::string> CopyText(std::string_view lineEnd = table_text::kSystemLineEnd) const;
    // The regional settings changed: the next click reads and writes in the
    // separators of now, the rows already listed keep theirs.
    void RegionalSettingsChanged();

    const RowsStore& Rows() const { return rows_; }
    // The table the plot shows (the last click's), and its frame laid out
    // in the canvas's plot area.
    const curve::TableCurves& PlotTable() const { return plot_.Table(); }
    const curve::Frame& PlotFrame(const curve::Canvas& canvas) {
        return plot_.FrameFor(PlotArea(canvas), curve::DotSpacing(canvas.dpi));
    }
    // Where the curves are drawn on this canvas: its plot area with the room
    // the shown table's y labels need.
    curve::Area PlotArea(const curve::Canvas& canvas) const;
    const analysis::KeyPoints& KeyPoints() const { return keyPoints_; }
    // lb_analyse's text, its two lines parted by lineBreak.
    std::string InfoText(std::string_view lineBreak) const { return keyPoints_.Text(lineBreak); }

    // What the plot paints on this canvas: worked out again only when the
    // table shown, the canvas's size or its font changed.
    const curve::Drawing& PlotDrawing(const curve::Canvas& canvas);
    // The part of that drawing that stays while the pointer moves or the
    // selection changes: its primitives before PlotBaseEnd(), the same as
    // long as PlotBaseVersion() is (the view, the canvas and the tables
    // drawn unchanged). A painter may paint it once, keep the picture, and
    // paint the rest over it.
    std::size_t PlotBaseEnd() const { return baseEnd_; }
    std::size_t PlotBaseVersion() const { return baseVersion_; }
    // What a saved or copied picture of the plot shows on this canvas: the
    // plot for the list's selection (its marks and secant), never what
    // follows the pointer (the read-out, the guide, the hovered row's ring).
    curve::Drawing PictureDrawing(const curve::Canvas& canvas);

private:
    void ClickWith(const FieldTexts& texts, const ClickTerms& terms);
    void Show(analysis::KeyPoints keyPoints, curve::TableCurves curves);
    // Puts the store's table on the plot in place of the one shown.
    void ShowTable(std::size_t table);
    // The overlay of the selection and, with withPointer, of the row under the pointer.
    curve::Overlay MakeOverlay(const curve::Canvas& canvas, bool withPointer);
    // The other tables' curves in the view, and the legend's names: worked
    // out again only when the tables, the one shown, the view or the area
    // changed, not as the pointer moves.
    const curve::PlotTables& Tables(const curve::Canvas& canvas);
    curve::PlotTables MakeTables(const curve::Canvas& canvas) const;
    // The shown table's row nearest in x to pixel, for the pointer.
    std::optional<std::size_t> NearestEntry(const curve::Canvas& canvas, curve::Point pixel) const;
    // A table's look for the run: its colour and dashes.
    curve::look::Rgb ColourOf(std::size_t table) const;
    int DashOf(std::size_t table) const;
    // A row's three numbers written in its table's separators.
    std::array<std::string, 3> RowNumbers(std::size_t entry) const;
    void Tell(const Changes& changes) const {
        if (onChange_) onChange_(changes);
    }

    RowsStore rows_;
    // The click that made each table of rows_, in the same order.
    std::vector<list_link::Click> clicks_;
    curve::Plot plot_;
    analysis::KeyPoints keyPoints_;
    ChangeHandler onChange_;

    // The drawing of the last canvas, and what it was made for.
    struct DrawnFor {
        int width, height;
        double em, smallHeight;
        std::size_t version;
        bool operator==(const DrawnFor&) const = default;
    };
    curve::Drawing drawing_;
    std::optional<DrawnFor> drawnFor_;
    std::size_t plotVersion_ = 0;  // counts the changes of what the plot shows
    std::size_t baseEnd_ = 0, baseVersion_ = 0;
    std::optional<std::size_t> shownTable_, markedEntry_, hoveredEntry_, selectedEntry_;
    save_flow::RunMemory saves_;
    bool showAll_ = true;
    // The entry a click on another table's curve chose: selected, its table
    // comes up in the view of the moment.
    std::optional<std::size_t> keepViewFor_;
    struct TablesFor {
        std::optional<curve::View> view;
        curve::Area area;
        std::optional<std::size_t> shown;
        bool showAll;
        std::size_t version;
        bool operator==(const TablesFor&) const = default;
    };
    curve::PlotTables tables_;
    std::optional<TablesFor> tablesFor_;
    // The canvas with the widths kept and the y labels' room filled in.
    curve::Canvas Prepared(const curve::Canvas& canvas) const;
    mutable curve::WidthMemo widths_;
    struct LabelRoomFor {
        std::optional<std::size_t> shown;
        std::size_t version;
        double em, smallHeight;
        int dpi;
        bool operator==(const LabelRoomFor&) const = default;
    };
    mutable std::optional<LabelRoomFor> labelRoomFor_;
    mutable double labelRoom_ = 0;
    std::size_t tablesVersion_ = 0;  // counts the clicks and clears
};

}  // namespace window
