// Saving from the window: the dialog's answer turned into a path and a type,
// the list and the plot saved through the model's steps as a desktop takes
// them, the folder kept for the next dialog, nothing saved for an empty
// list, and a failure's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <variant>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "window/error_report.h"
#include "window/main_window.h"
#include "window/save_flow.h"
#include "window/safe_file.h"
#include "window/save_types.h"
#include "window/tests/capturing_report.h"
#include "window/tests/saved_folder.h"

namespace {

using save_types::kPictureTypes;
using save_types::kTableTypes;

TEST(SaveTypesTest, TheExtensionDecidesAndIsAddedWhereMissing) {
    struct Case {
        const char* typed;
        std::size_t chosen;
        const char* path;
        std::size_t type;
    };
    const Case cases[] = {
        {"/home/a/Tabelle", save_types::kCsv, "/home/a/Tabelle.csv", save_types::kCsv},
        {"/home/a/Tabelle", save_types::kText, "/home/a/Tabelle.txt", save_types::kText},
        {"/home/a/Tabelle.TXT", save_types::kCsv, "/home/a/Tabelle.TXT", save_types::kText},
        {"C:\\Users\\a\\Werte.csv", save_types::kText, "C:\\Users\\a\\Werte.csv", save_types::kCsv},
        {"C:\\Users\\a.b\\Werte", save_types::kCsv, "C:\\Users\\a.b\\Werte.csv", save_types::kCsv},
        {"Werte.", save_types::kCsv, "Werte.csv", save_types::kCsv},
        {"Werte.ods", save_types::kCsv, "Werte.ods.csv", save_types::kCsv},
        {".csv", save_types::kText, ".csv.txt", save_types::kText},  // a hidden file's name, no extension
    };
    for (const Case& c : cases) {
        const std::string path = save_types::WithExtension(c.typed, kTableTypes, c.chosen);
        EXPECT_EQ(path, c.path) << c.typed;
        EXPECT_EQ(save_types::TypeOf(path, kTableTypes, c.chosen), c.type) << c.typed;
    }
    EXPECT_EQ(save_types::WithExtension("/tmp/Kurve", kPictureTypes, save_types::kSvg), "/tmp/Kurve.svg");
    EXPECT_EQ(save_types::FolderOf("/home/a/Tabelle.csv"), "/home/a");
    EXPECT_EQ(save_types::FolderOf("C:\\Users\\a\\Werte.csv"), "C:\\Users\\a");
    EXPECT_EQ(save_types::FolderOf("/Tabelle.csv"), "/");
    EXPECT_EQ(save_types::FolderOf("Tabelle.csv"), "");
}

class SaveFromTheWindow : public saved_folder::SavedFolder {
protected:
    static curve::Canvas Canvas() {
        return curve::Canvas{200, 120, curve::FontMetrics{16, 10, [](std::string_view t) { return 6.0 * t.size(); }}};
    }

    // A desktop whose dialog answers with a path and a type.
    struct Answering final : save_flow::Desktop {
        Choice choice;
        std::function<std::string()> png;
        bool asked = false;
        std::optional<Choice> AskForFile(const save_flow::Step&) override {
            asked = true;
            return choice;
        }
        std::string RenderPng(int) override { return png(); }
        bool ShowProgress(double, bool) override { return true; }
        void CloseProgress() override {}
    };

    // Saves the list as the dialog's answer; false when no dialog was asked.
    bool SaveTable(const std::string& path, std::size_t type) {
        Answering desktop;
        desktop.choice = {path, type};
        save_flow::Flow flow = model_.SaveTableFlow();
        save_flow::RunBlocking(flow, desktop);
        return desktop.asked;
    }
    void SavePicture(const std::string& path, std::size_t type, const curve::Canvas& canvas,
                     std::function<std::string()> png) {
        Answering desktop;
        desktop.choice = {path, type};
        desktop.png = std::move(png);
        save_flow::Flow flow = model_.SavePictureFlow(canvas);
        save_flow::RunBlocking(flow, desktop);
    }
    // The first line of the report of a file that could not be saved, with the code's reason.
    static std::string CannotSave(const std::string& path, int code) {
        const std::string reason = safe_file::SystemReason(code);
        return "Cannot save \"" + path + "\": " + reason + (reason.ends_with('.') ? "" : ".");
    }

    window::MainWindow model_;
    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
    capturing_report::CapturingReport captured_;
    error_report::ErrorReport& report_ = captured_.report;
    std::vector<std::string>& reports_ = captured_.lines;
};

TEST_F(SaveFromTheWindow, TheListAsCsvOrTextAndTheFolderForTheNextDialog) {
    EXPECT_FALSE(model_.CanSaveTable());
    EXPECT_FALSE(SaveTable(Path(u8"leer"), save_types::kCsv));  // no dialog
    EXPECT_FALSE(std::filesystem::exists(Native(Path(u8"leer.csv"))));
    EXPECT_EQ(model_.SaveFolder(), "");

    model_.Click({"1", "0", "0", "999", "1001", "1"});
    ASSERT_TRUE(SaveTable(Path(u8"Übung"), save_types::kCsv));
    // The table's name line, ';' between the cells for a ',' region, every
    // number in quotes for its comma, no grouping, CR LF.
    EXPECT_EQ(Read(Path(u8"Übung.csv")), "f(x) = x\u00b2;;\r\n"
                                         "x;y;m\r\n\"999,00\";\"998001,00\";\"1998,00\"\r\n\"1000,00\";\"1000000,00\";\"2000,00\"\r\n");
    const std::u8string folder = folder_.u8string();
    EXPECT_EQ(model_.SaveFolder(), std::string(folder.begin(), folder.end()));
    ASSERT_TRUE(SaveTable(Path(u8"Übung"), save_types::kText));
    EXPECT_EQ(Read(Path(u8"Übung.txt")), *model_.CopyText());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SaveFromTheWindow, ThePlotAsSvgOrPngAndAFailureKeepsTheOldFile) {
    model_.Click({"1", "2", "-3", "-2", "2", "0,5"});
    SavePicture(Path(u8"Kurve"), save_types::kSvg, Canvas(), [] { return std::string("not asked for"); });
    const std::string svg = Read(Path(u8"Kurve.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"200\""), std::string::npos);
    EXPECT_EQ(svg, model_.PlotSvg(Canvas()));
    SavePicture(Path(u8"Kurve.png"), save_types::kSvg, Canvas(), [] { return std::string("\x89PNG bytes"); });
    EXPECT_EQ(Read(Path(u8"Kurve.png")), "\x89PNG bytes");

    // A folder that does not exist: the system's reason, nothing left behind.
    Put(Path(u8"Kurve2.png"), "old");
    EXPECT_TRUE(reports_.empty());
    SavePicture(Path(u8"fehlt/Kurve.png"), save_types::kPng, Canvas(), [] { return std::string("new"); });
    ASSERT_EQ(reports_.size(), 1u) << "saved into a missing folder";
    EXPECT_NE(reports_[0].find("fehlt"), std::string::npos) << reports_[0];
    EXPECT_GT(reports_[0].size(), ("Cannot save \"" + Path(u8"fehlt/Kurve.png") + "\": .").size()) << "no reason given";
    EXPECT_EQ(Read(Path(u8"Kurve2.png")), "old");
}

// A file the user made read-only is not replaced, although the folder would
// let a rename put another in its place: the save is refused as the system
// refuses a write to the file, naming the file, and the file stays.
TEST_F(SaveFromTheWindow, AReadOnlyFileIsRefusedAndStays) {
#ifndef _WIN32
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file: the test window_save_over_a_read_only_file runs this as nobody";
#endif
    model_.Click({"1", "0", "0", "0", "3", "1"});
    const std::string path = Path(u8"geschützt.csv");
    Put(path, "old");
    namespace fs = std::filesystem;
    fs::permissions(Native(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    SaveTable(path, save_types::kCsv);
    EXPECT_EQ(reports_, std::vector<std::string>{CannotSave(path, safe_file::AccessDeniedCode())}) << "a read-only file was replaced";
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"geschützt.csv"});
    fs::permissions(Native(path), fs::perms::owner_write, fs::perm_options::add);
}

// A picture shows the plot for the list's selection, never what follows the
// pointer: the read-out, its guide and the hovered row's ring.
TEST_F(SaveFromTheWindow, APictureLeavesOutThePointersReadout) {
    model_.Click({"1", "2", "-3", "-2", "2", "0,5"});
    model_.SelectEntry(3);
    const curve::Canvas canvas = Canvas();
    const std::string selectedOnly = model_.PlotSvg(canvas);
    const std::size_t drawnBefore = model_.PlotDrawing(canvas).size();
    const curve::Area area = curve::PlotArea(canvas);
    model_.PointerMoved(canvas, {area.left + area.width * 0.8, area.top + area.height / 2});
    ASSERT_FALSE(model_.Readout().empty());
    const curve::Drawing& onScreen = model_.PlotDrawing(canvas);
    EXPECT_GT(onScreen.size(), drawnBefore);  // the screen shows the pointer's read-out, guide and ring
    const auto readoutIn = [&](const curve::Drawing& drawing) {
        return std::any_of(drawing.begin(), drawing.end(), [&](const curve::Primitive& p) {
            const auto* text = std::get_if<curve::Text>(&p);
            return text != nullptr && text->text == model_.Readout();
        });
    };
    EXPECT_TRUE(readoutIn(onScreen));
    EXPECT_FALSE(readoutIn(model_.PictureDrawing(canvas)));
    EXPECT_EQ(model_.PictureDrawing(canvas).size(), drawnBefore);
    // The saved SVG is the picture of the selection, as before the pointer came.
    EXPECT_EQ(model_.PlotSvg(canvas), selectedOnly);
    SavePicture(Path(u8"Kurve"), save_types::kSvg, canvas, [] { return std::string(); });
    EXPECT_EQ(Read(Path(u8"Kurve.svg")), selectedOnly);
    EXPECT_EQ(selectedOnly.find("x = "), std::string::npos);
}

}  // namespace
