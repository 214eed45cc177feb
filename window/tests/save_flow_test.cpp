// The steps of a save as a front end takes them: the steps it is asked to
// take, in order, for each way a save can go (a page's await-driven loop is
// played here step by step), then the desktop's blocking loop on real files.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "numtext/tests/separators_fixture.h"
#include "window/error_report.h"
#include "window/main_window.h"
#include "window/safe_file.h"
#include "window/save_flow.h"
#include "window/save_types.h"
#include "window/tests/capturing_report.h"
#include "window/tests/saved_folder.h"

namespace {

using save_flow::StepKind;

// How the front end of a case answers.
struct Script {
    const char* name = nullptr;  // the dialog's answer; none: cancelled
    std::size_t type = 0;             // the type chosen in the dialog
    bool download = false;            // no dialog: ChosenType(type)
    int millisecondsPerStep = 0;      // how far the clock goes on per step taken
    int cancelAfterWrites = -1;       // the user stops the save after this many pieces
    StepKind failAt = StepKind::Finished;  // this step fails (Finished: none does)
};

// What the front end was asked to do, one word per step, consecutive
// writes and progress moves as one.
struct Trace {
    std::vector<std::string> steps;
    std::string path, bytes, report;
    std::size_t type = 99;
    int writes = 0, progressMoves = 0;
    double lastDone = -1;
};

void Note(Trace& trace, const std::string& word) {
    if (trace.steps.empty() || trace.steps.back() != word) trace.steps.push_back(word);
}

Trace Take(save_flow::Flow& flow, const Script& script, std::int64_t& now) {
    Trace trace;
    for (int guard = 0; guard < 100000 && !flow.Finished(); ++guard) {
        const save_flow::Step& step = flow.Current();
        now += script.millisecondsPerStep;
        if (step.kind == script.failAt) {
            Note(trace, "fails");
            flow.Failed(std::string("No space left"));
            continue;
        }
        switch (step.kind) {
        case StepKind::AskForFile:
            Note(trace, "ask");
            // The name in the type offered first.
            EXPECT_EQ(step.suggestedName, std::string(step.title == save_types::kSaveTableTitle ? "Wertetabelle." : "Kurve.") +
                                              std::string(step.types[step.type].extension));
            if (script.download) flow.ChosenType(script.type);
            else if (script.name != nullptr) flow.Chosen(script.name, script.type);
            else flow.Cancel();
            break;
        case StepKind::RenderPng:
            Note(trace, "render");
            EXPECT_EQ(step.scale, 2);
            flow.Rendered("\x89PNG");
            break;
        case StepKind::Open:
            Note(trace, "open");
            trace.path = step.path;
            trace.type = step.type;
            flow.Done();
            break;
        case StepKind::Write:
            Note(trace, "write");
            trace.bytes += step.piece;
            if (++trace.writes == script.cancelAfterWrites) flow.Cancel();
            flow.Done();
            break;
        case StepKind::ShowProgress:
            Note(trace, step.first ? "progress" : "progress moves");
            EXPECT_EQ(step.first, trace.lastDone < 0);
            EXPECT_GT(step.done, trace.lastDone);
            trace.lastDone = step.done;
            flow.Done();
            break;
        case StepKind::Commit:
            Note(trace, "commit");
            flow.Done();
            break;
        case StepKind::Abandon:
            Note(trace, "abandon");
            flow.Done();
            break;
        case StepKind::CloseProgress:
            Note(trace, "close progress");
            flow.Done();
            break;
        case StepKind::Report:
            Note(trace, "report");
            trace.report = error_report::ErrorReport::MessageOf(step.error);
            flow.Done();
            break;
        case StepKind::Finished:
            break;
        }
    }
    EXPECT_TRUE(flow.Finished());
    Note(trace, "finished");
    return trace;
}

using Words = std::vector<std::string>;

class SaveSteps : public ::testing::Test {
protected:
    // A list of three pieces or more: two tables of 100001 rows.
    void BigList() {
        model_.Click({"0", "1", "0", "0", "100000", "1"});
        model_.Click({"0", "1", "0", "0", "100000", "1"});
    }
    save_flow::Flow TableFlow(std::string_view lineEnd = "\n") {
        return model_.SaveTableFlow(lineEnd, [this] { return now_; });
    }
    static curve::Canvas Canvas() {
        return curve::Canvas{200, 120, curve::FontMetrics{16, 10, [](std::string_view t) { return 6.0 * t.size(); }}};
    }

    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
    window::MainWindow model_;
    std::int64_t now_ = 1000;
};

TEST_F(SaveSteps, AnEmptyListAsksNothingAndACancelledDialogSavesNothing) {
    save_flow::Flow empty = TableFlow();
    EXPECT_EQ(Take(empty, Script{.name = "/a/Tabelle"}, now_).steps, Words{"finished"});

    model_.Click({"1", "0", "0", "0", "2", "1"});
    save_flow::Flow cancelled = TableFlow();
    EXPECT_EQ(cancelled.Current().title, save_types::kSaveTableTitle);
    EXPECT_EQ(cancelled.Current().types.size(), 2u);
    EXPECT_EQ(Take(cancelled, Script{}, now_).steps, (Words{"ask", "finished"}));
    EXPECT_EQ(model_.SaveFolder(), "");
    save_flow::Flow picture = model_.SavePictureFlow(Canvas(), [this] { return now_; });
    EXPECT_EQ(picture.Current().title, save_types::kSavePictureTitle);
    EXPECT_EQ(Take(picture, Script{}, now_).steps, (Words{"ask", "finished"}));
}

TEST_F(SaveSteps, TheNameGetsItsTypesExtensionAndAnExtensionDecidesTheType) {
    model_.Click({"1", "0", "0", "0", "2", "1"});
    const std::string csv = "f(x) = x\u00b2;;\r\nx;y;m\r\n\"0,00\";\"0,00\";\"0,00\"\r\n\"1,00\";\"1,00\";\"2,00\"\r\n";
    struct Case {
        Script script;
        const char* path;
        std::size_t type;
    };
    const Case cases[] = {
        {{.name = "/a/Tabelle", .type = save_types::kCsv}, "/a/Tabelle.csv", save_types::kCsv},
        {{.name = "/a/Tabelle", .type = save_types::kText}, "/a/Tabelle.txt", save_types::kText},
        {{.name = "Tabelle", .type = save_types::kCsv}, "Tabelle.csv", save_types::kCsv},  // a page's picked name
        {{.name = "/a/Tabelle.TXT", .type = save_types::kCsv}, "/a/Tabelle.TXT", save_types::kText},
        {{.name = "C:\\a\\Werte.csv", .type = save_types::kText}, "C:\\a\\Werte.csv", save_types::kCsv},
        {{.name = {}, .type = save_types::kText, .download = true}, "Wertetabelle.txt", save_types::kText},
        {{.name = {}, .type = save_types::kCsv, .download = true}, "Wertetabelle.csv", save_types::kCsv},
    };
    for (const Case& c : cases) {
        save_flow::Flow flow = TableFlow("\n");
        const Trace trace = Take(flow, c.script, now_);
        EXPECT_EQ(trace.steps, (Words{"ask", "open", "write", "commit", "finished"})) << c.path;
        EXPECT_EQ(trace.path, c.path);
        EXPECT_EQ(trace.type, c.type) << c.path;
        // The CSV's lines end in CR LF whatever the system's; the text's as asked.
        EXPECT_EQ(trace.bytes, c.type == save_types::kCsv ? csv : *model_.CopyText("\n")) << c.path;
    }
    EXPECT_EQ(model_.SaveFolder(), "");  // the last one's: a bare name

    struct PictureCase {
        Script script;
        Words steps;
        const char* path;
        bool svg;
    };
    const PictureCase pictures[] = {
        {{.name = "/b/Kurve", .type = save_types::kPng}, {"ask", "render", "open", "write", "commit", "finished"}, "/b/Kurve.png", false},
        {{.name = "/b/Kurve", .type = save_types::kSvg}, {"ask", "open", "write", "commit", "finished"}, "/b/Kurve.svg", true},
        {{.name = "/b/Kurve.svg", .type = save_types::kPng}, {"ask", "open", "write", "commit", "finished"}, "/b/Kurve.svg", true},
        {{.name = {}, .type = save_types::kSvg, .download = true}, {"ask", "open", "write", "commit", "finished"}, "Kurve.svg", true},
    };
    for (const PictureCase& c : pictures) {
        save_flow::Flow flow = model_.SavePictureFlow(Canvas(), [this] { return now_; });
        const Trace trace = Take(flow, c.script, now_);
        EXPECT_EQ(trace.steps, c.steps) << c.path;
        EXPECT_EQ(trace.path, c.path);
        EXPECT_EQ(trace.bytes, c.svg ? model_.PlotSvg(Canvas()) : std::string("\x89PNG")) << c.path;
    }
    EXPECT_EQ(model_.SaveFolder(), "");
    save_flow::Flow last = model_.SavePictureFlow(Canvas());
    Take(last, Script{.name = "/b/Kurve.png"}, now_);
    EXPECT_EQ(model_.SaveFolder(), "/b");
    EXPECT_EQ(TableFlow().Current().folder, "/b");  // the next dialog opens there
}

TEST_F(SaveSteps, TheRunKeepsTheLastFolderAndEachContentsLastTypeForTheNextDialog) {
    // Before any save: the system's choice, or the documents folder once a desktop told it.
    model_.Click({"1", "0", "0", "0", "2", "1"});
    EXPECT_EQ(TableFlow().Current().folder, "");
    int looked = 0;
    model_.SetDocumentsFolder([&looked] {
        ++looked;
        return std::string("/home/ute/Dokumente");
    });
    EXPECT_EQ(looked, 0);  // not before a dialog needs it

    struct Offer {
        std::string folder;
        std::size_t type;
        std::string name;
    };
    const auto offered = [this](save_flow::Flow flow) {
        const save_flow::Step& step = flow.Current();
        EXPECT_EQ(step.kind, StepKind::AskForFile);
        return Offer{step.folder, step.type, step.suggestedName};
    };
    const auto same = [](const Offer& a, const Offer& b) {
        return a.folder == b.folder && a.type == b.type && a.name == b.name;
    };
    const auto table = [&] { return offered(TableFlow()); };
    const auto picture = [&] { return offered(model_.SavePictureFlow(Canvas(), [this] { return now_; })); };
    const auto save = [&](save_flow::Flow flow, Script script) { Take(flow, script, now_); };

    struct Case {
        const char* what;
        std::function<void()> act;
        Offer table, picture;
    };
    const Case cases[] = {
        {"first dialogs", [] {}, {"/home/ute/Dokumente", save_types::kCsv, "Wertetabelle.csv"},
         {"/home/ute/Dokumente", save_types::kPng, "Kurve.png"}},
        // A dialog cancelled or a save that failed keeps nothing of what was chosen.
        {"cancelled", [&] { save(TableFlow(), Script{.type = save_types::kText}); },
         {"/home/ute/Dokumente", save_types::kCsv, "Wertetabelle.csv"}, {"/home/ute/Dokumente", save_types::kPng, "Kurve.png"}},
        {"failed", [&] { save(TableFlow(), Script{.name = "/x/T", .type = save_types::kText, .failAt = StepKind::Write}); },
         {"/home/ute/Dokumente", save_types::kCsv, "Wertetabelle.csv"}, {"/home/ute/Dokumente", save_types::kPng, "Kurve.png"}},
        // The list saved as text: its next dialog offers text; the picture's keeps PNG.
        {"table as text", [&] { save(TableFlow(), Script{.name = "/a/Werte", .type = save_types::kText}); },
         {"/a", save_types::kText, "Wertetabelle.txt"}, {"/a", save_types::kPng, "Kurve.png"}},
        // The extension decides the type kept, as it decides the file's.
        {"picture as svg", [&] { save(model_.SavePictureFlow(Canvas(), [this] { return now_; }),
                                      Script{.name = "/b/Bild.svg", .type = save_types::kPng}); },
         {"/b", save_types::kText, "Wertetabelle.txt"}, {"/b", save_types::kSvg, "Kurve.svg"}},
        // A page's download: a bare name, the type chosen kept.
        {"download as csv", [&] { save(TableFlow(), Script{.type = save_types::kCsv, .download = true}); },
         {"", save_types::kCsv, "Wertetabelle.csv"}, {"", save_types::kSvg, "Kurve.svg"}},
    };
    for (const Case& c : cases) {
        c.act();
        const Offer t = table(), p = picture();
        EXPECT_EQ(looked, 1) << c.what;  // looked up once for the run
        EXPECT_TRUE(same(t, c.table)) << c.what << ": " << t.folder << " " << t.type << " " << t.name;
        EXPECT_TRUE(same(p, c.picture)) << c.what << ": " << p.folder << " " << p.type << " " << p.name;
    }

    // The picker's name without an extension gets the one of the type offered.
    save_flow::Flow flow = model_.SavePictureFlow(Canvas(), [this] { return now_; });
    const Trace trace = Take(flow, Script{.name = "/c/Kurve", .type = flow.Current().type}, now_);
    EXPECT_EQ(trace.path, "/c/Kurve.svg");
    // A fresh run starts from the documents folder and the first types again.
    window::MainWindow fresh;
    fresh.SetDocumentsFolder([] { return std::string("C:\\Users\\ute\\Documents"); });
    fresh.Click({"1", "0", "0", "0", "2", "1"});
    EXPECT_TRUE(same(offered(fresh.SaveTableFlow("\n")), {"C:\\Users\\ute\\Documents", save_types::kCsv, "Wertetabelle.csv"}));
}

// The words of writing n pieces where the progress shows after the k-th
// (none for k beyond n), up to the commit.
Words Writing(int n, int k) {
    Words words{"open", "write"};
    if (k > n) return words;
    words.push_back("progress");
    for (int i = k; i < n; ++i) {
        words.push_back("write");
        words.push_back("progress moves");
    }
    return words;
}

Words Joined(std::initializer_list<Words> parts) {
    Words all;
    for (const Words& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(SaveSteps, TheProgressShowsOnlyOnceTheWritingTookHalfASecond) {
    BigList();
    save_flow::Flow quick = TableFlow();
    const Trace once = Take(quick, Script{.name = "/a/Tabelle.txt"}, now_);
    const int n = once.writes;
    ASSERT_GE(n, 4);
    EXPECT_EQ(once.bytes, *model_.CopyText("\n"));
    // The clock goes on by a step's time with each step: after the i-th
    // piece the writing has taken i steps' time.
    for (const int ms : {0, 1, 60, 100, 130, 250, 499, 500, 1000}) {
        const int k = ms == 0 ? n + 1 : (500 + ms - 1) / ms;
        save_flow::Flow flow = TableFlow();
        const Trace trace = Take(flow, Script{.name = "/a/Tabelle.txt", .millisecondsPerStep = ms}, now_);
        const Words shown = k <= n ? Words{"commit", "close progress", "finished"} : Words{"commit", "finished"};
        EXPECT_EQ(trace.steps, Joined({{"ask"}, Writing(n, k), shown})) << ms << " ms a step";
        EXPECT_EQ(trace.bytes, once.bytes);  // the same file however the progress went
        if (k <= n) {
            EXPECT_EQ(trace.lastDone, 1.0);
        }
    }
}

// A page awaits each write: its timer asks whether the progress is due
// while a piece is being written; it is, once, after half a second.
TEST_F(SaveSteps, AnAwaitedWriteOpensTheProgressWhenHalfASecondHasGone) {
    BigList();
    save_flow::Flow flow = TableFlow();
    EXPECT_FALSE(flow.ProgressDue());  // the dialog is open: nothing is written yet
    flow.Chosen("/a/Tabelle.txt", save_types::kText);
    ASSERT_EQ(flow.Current().kind, StepKind::Open);
    now_ += 2000;
    EXPECT_FALSE(flow.ProgressDue());  // the file is being opened: the clock has not started
    flow.Done();
    ASSERT_EQ(flow.Current().kind, StepKind::Write);
    now_ += 499;
    EXPECT_FALSE(flow.ProgressDue());
    now_ += 1;
    const double done = flow.DoneSoFar();  // the share of the list in the piece under way
    EXPECT_GT(done, 0.0);
    EXPECT_LT(done, 0.5);
    EXPECT_TRUE(flow.ProgressDue());
    EXPECT_FALSE(flow.ProgressDue());  // once
    flow.Done();
    ASSERT_EQ(flow.Current().kind, StepKind::ShowProgress);
    EXPECT_FALSE(flow.Current().first);  // it is open already
    EXPECT_EQ(flow.Current().done, done);
    flow.Cancel();
    flow.Done();
    EXPECT_EQ(flow.Current().kind, StepKind::Abandon);
    flow.Done();
    EXPECT_EQ(flow.Current().kind, StepKind::CloseProgress);
    flow.Done();
    EXPECT_TRUE(flow.Finished());
}

TEST_F(SaveSteps, ACancelOrAFailureAbandonsTheFileAndOnlyAFailureIsReported) {
    BigList();
    save_flow::Flow quick = TableFlow();
    const int n = Take(quick, Script{.name = "/a/Tabelle.txt"}, now_).writes;
    ASSERT_GE(n, 3);
    struct Case {
        Script script;
        Words steps;
        const char* report;
    };
    const char* const kFull = "Cannot save \"/a/Tabelle.csv\": No space left";
    const Case cases[] = {
        {{.name = "/a/Tabelle", .cancelAfterWrites = 2}, {"ask", "open", "write", "abandon", "finished"}, ""},
        {{.name = "/a/Tabelle", .millisecondsPerStep = 600, .cancelAfterWrites = 2},
         {"ask", "open", "write", "progress", "write", "abandon", "close progress", "finished"}, ""},
        {{.name = "/a/Tabelle", .failAt = StepKind::Open}, {"ask", "fails", "report", "finished"}, kFull},
        {{.name = "/a/Tabelle", .failAt = StepKind::Write}, {"ask", "open", "fails", "abandon", "report", "finished"}, kFull},
        {{.name = "/a/Tabelle", .millisecondsPerStep = 600, .failAt = StepKind::Commit},
         Joined({{"ask"}, Writing(n, 1), {"fails", "abandon", "close progress", "report", "finished"}}), kFull},
        // A picker that failed before it named a file: the suggested name,
        // in the type of the run's last save (the quick one's text).
        {{.name = "/a/Tabelle", .failAt = StepKind::AskForFile}, {"fails", "report", "finished"},
         "Cannot save \"Wertetabelle.txt\": No space left"},
    };
    for (const Case& c : cases) {
        save_flow::Flow flow = TableFlow();
        const Trace trace = Take(flow, c.script, now_);
        EXPECT_EQ(trace.steps, c.steps) << c.report;
        EXPECT_EQ(trace.report, c.report);
    }
    EXPECT_EQ(model_.SaveFolder(), "/a");  // the quick save's; none of the others saved
}

// The desktop's loop on real files: the safe save, the progress, the report.
class BlockingSave : public saved_folder::SavedFolder {
protected:
    struct Desktop final : save_flow::Desktop {
        std::optional<Choice> answer;
        int cancelAtProgress = -1;
        int asked = 0, progress = 0, closed = 0;
        std::string folder;
        std::optional<Choice> AskForFile(const save_flow::Step& step) override {
            ++asked;
            folder = step.folder;
            return answer;
        }
        std::string RenderPng(int) override { return "\x89PNG"; }
        bool ShowProgress(double, bool) override { return ++progress != cancelAtProgress; }
        void CloseProgress() override { ++closed; }
    };

    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
    capturing_report::CapturingReport captured_;
    error_report::ErrorReport& report_ = captured_.report;
    std::vector<std::string>& reports_ = captured_.lines;
    window::MainWindow model_;
    std::int64_t now_ = 0;
};

TEST_F(BlockingSave, ACancelMidwayAndAFailureLeaveTheOldFile) {
    model_.Click({"0", "1", "0", "0", "100000", "1"});
    model_.Click({"0", "1", "0", "0", "100000", "1"});
    const std::string path = Path(u8"Übung.csv");
    Put(path, "old");
    const save_flow::Clock slow = [this] { return now_ += 400; };

    Desktop desktop;
    desktop.answer = save_flow::Desktop::Choice{Path(u8"Übung"), save_types::kCsv};
    desktop.cancelAtProgress = 2;
    save_flow::Flow cancelled = model_.SaveTableFlow("\n", slow);
    save_flow::RunBlocking(cancelled, desktop);
    EXPECT_EQ(desktop.progress, 2);
    EXPECT_EQ(desktop.closed, 1);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"Übung.csv"});
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(model_.SaveFolder(), "");

    // A full disk at the third piece: reported with the file's name and the
    // system's reason, the old file kept, nothing left behind.
    int writes = 0;
    save_flow::Flow full = model_.SaveTableFlow("\n", slow);
    save_flow::RunBlocking(full, desktop, [&writes](safe_file::Step step) {
        return step == safe_file::Step::Write && ++writes == 3 ? safe_file::DiskFullCode() : 0;
    });
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "Cannot save \"" + path + "\": " + safe_file::SystemReason(safe_file::DiskFullCode()) +
                               (safe_file::SystemReason(safe_file::DiskFullCode()).ends_with('.') ? "" : "."));
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"Übung.csv"});
    EXPECT_EQ(desktop.closed, 2);  // the progress went before the report came

    // Saved at last: the new file, the folder for the next dialog.
    desktop.cancelAtProgress = -1;
    save_flow::Flow saved = model_.SaveTableFlow("\n", slow);
    save_flow::RunBlocking(saved, desktop);
    EXPECT_EQ(Read(path).substr(0, 19), "f(x) = x;;\r\nx;y;m\r\n");
    EXPECT_EQ(reports_.size(), 1u);
    const std::u8string folder = folder_.u8string();
    EXPECT_EQ(model_.SaveFolder(), std::string(folder.begin(), folder.end()));
    save_flow::Flow next = model_.SavePictureFlow(
        curve::Canvas{200, 120, curve::FontMetrics{16, 10, [](std::string_view t) { return 6.0 * t.size(); }}});
    desktop.answer = save_flow::Desktop::Choice{Path(u8"Kurve"), save_types::kPng};
    save_flow::RunBlocking(next, desktop);
    EXPECT_EQ(desktop.folder, model_.SaveFolder());
    EXPECT_EQ(Read(Path(u8"Kurve.png")), "\x89PNG");
}

TEST_F(BlockingSave, AMissingFolderIsReportedOnce) {
    model_.Click({"1", "0", "0", "0", "2", "1"});
    Desktop desktop;
    desktop.answer = save_flow::Desktop::Choice{Path(u8"fehlt/Tabelle"), save_types::kText};
    save_flow::Flow flow = model_.SaveTableFlow();
    save_flow::RunBlocking(flow, desktop);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("fehlt"), std::string::npos) << reports_[0];
    EXPECT_NE(reports_[0].find("Tabelle.txt"), std::string::npos) << reports_[0];
    EXPECT_EQ(desktop.progress, 0);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(report_.Depth(), 0);  // the report is over
}

}  // namespace
