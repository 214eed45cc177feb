// Saving the list or the plot as a sequence of steps. A front end asks for
// the current step, does it (shows the save dialog, writes a piece, shows
// the progress, hands a failure to the error report, ...) and tells the
// flow how it went, which moves it on: a desktop in one blocking loop
// (RunBlocking), a page between the awaits of its own.
//
// The sequence: nothing at all for an empty list; the save dialog with the
// types and extensions of save_types; the chosen name with its type's
// extension where it has none, the type its extension names; the file
// opened (the old one untouched), written a piece at a time, the progress
// shown once the writing has taken half a second and after every piece
// from then on; the file committed (it takes the old one's place). A
// cancel while writing abandons the file, the old one staying as it was; a
// failure abandons it too and goes to the error report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "window/rows_store.h"
#include "window/safe_file.h"
#include "window/save_types.h"
#include "window/table_export.h"

namespace save_flow {

enum class StepKind {
    AskForFile,     // the save dialog: Chosen, Cancelled (or ChosenType for a page's download)
    RenderPng,      // the plot as PNG at Step::scale times its size on screen: Rendered
    Open,           // the file Step::path for writing, the old one untouched: Done
    Write,          // Step::piece into the open file: Done
    ShowProgress,   // Step::done (0 to 1); Step::first opens the progress: Done (Cancel to stop)
    Commit,         // the file written takes the old one's place: Done
    Abandon,        // what was written is dropped, the old file stays: Done
    CloseProgress,  // the progress shown goes: Done
    Report,         // Step::error to the error report: Done
    Finished,       // nothing more
};

// What the front end is to do now; only the fields of its kind mean anything.
struct Step {
    StepKind kind = StepKind::Finished;
    // AskForFile
    std::string_view title;
    std::span<const save_types::FileType> types;
    std::string folder;         // where the dialog opens, UTF-8; empty: the system's choice
    std::string suggestedName;  // the file name offered, with the extension of the type offered first
    // Open to Abandon: the file (UTF-8) and its type, a place in types;
    // AskForFile: the type the dialog offers first (the one selected)
    std::string path;
    std::size_t type = 0;
    int scale = 0;                 // RenderPng
    std::string_view piece;        // Write: valid until the flow moves on
    double done = 0;               // ShowProgress
    bool first = false;            // ShowProgress
    std::exception_ptr error;      // Report
};

// Milliseconds on a clock that only goes forward.
using Clock = std::function<std::int64_t()>;
Clock SteadyClock();

// Where the list's file takes its bytes from: the pieces of a format.
using PiecesMaker = std::function<std::unique_ptr<table_export::Pieces>(table_export::Format)>;

// Told the path of a file once it is saved, and its type (a place in the types offered).
using Saved = std::function<void(const std::string& path, std::size_t type)>;

// Where a save dialog opens (UTF-8; empty: the system's choice) and the
// type it offers first, a place in the content's types.
struct Opening {
    std::string folder;
    std::size_t type = 0;
};

// What the save dialogs of a run start from: the folder of the file saved
// last, else the user's documents folder as the platform names it (none on
// a page); for each content, the type it was saved in last, else its first.
class RunMemory {
public:
    // A front end tells it once, at start-up, how to find the folder (UTF-8;
    // empty: the system's choice): asked when a dialog first needs it, so
    // that the start does not pay for the system's look-up.
    void SetDocumentsFolder(std::function<std::string()> find) {
        findDocuments_ = std::move(find);
        documents_.reset();
    }
    const std::string& Folder() const;
    Opening TableOpening() const { return {Folder(), tableType_}; }
    Opening PictureOpening() const { return {Folder(), pictureType_}; }
    // A file saved: its folder and its type for the next dialogs.
    void TableSaved(const std::string& path, std::size_t type);
    void PictureSaved(const std::string& path, std::size_t type);

private:
    void FolderSaved(const std::string& path);

    std::function<std::string()> findDocuments_;
    mutable std::optional<std::string> documents_;
    std::string lastFolder_;
    bool saved_ = false;
    std::size_t tableType_ = 0, pictureType_ = 0;
};

class Flow {
public:
    // The list: pieces of the chosen type's format, empty when there is
    // nothing to save (the flow is then finished at once).
    static Flow Table(PiecesMaker pieces, Opening opening, Saved saved = {}, Clock clock = SteadyClock());
    // The plot: SVG from the layer, PNG rendered by the front end.
    static Flow Picture(std::function<std::string()> svg, Opening opening, Saved saved = {},
                        Clock clock = SteadyClock());

    const Step& Current() const { return step_; }
    bool Finished() const { return step_.kind == StepKind::Finished; }

    // The dialog's answer: the path (UTF-8) and the type chosen in it.
    void Chosen(const std::string& path, std::size_t type);
    // A save with no dialog (a download): the suggested name in this type
    // (Step::type offered first).
    void ChosenType(std::size_t type);
    // The dialog cancelled, or the user stopped the save while it writes:
    // what was written is abandoned and nothing reported. Any time.
    void Cancel();
    // The PNG's bytes, for RenderPng.
    void Rendered(std::string bytes);
    // The current step went well.
    void Done();
    // The current step failed: the file is abandoned and the error reported.
    void Failed(std::exception_ptr error);
    // The same for a failure the front end knows only by the system's
    // reason: reported as a failure of the system to save the file.
    void Failed(const std::string& reason);

    // For a front end that awaits a step (a page's write may take long):
    // asked once half a second has gone by, true once, when the progress
    // is to open now while the step is under way; the ShowProgress steps
    // after it move it on. DoneSoFar tells how far the writing got.
    bool ProgressDue();
    double DoneSoFar() const;

private:
    enum class Content { Table, Picture };
    Flow(Content content, Opening opening, Clock clock);
    // The next piece, the progress, or the commit, once a step of writing is done.
    void NextAfterWriting();
    void End();  // the progress closed where shown, then finished
    void Go(StepKind kind);

    Content content_;
    Clock clock_;
    PiecesMaker makePieces_;
    std::function<std::string()> svg_;
    std::unique_ptr<table_export::Pieces> pieces_;
    std::string piece_;
    std::string picture_;
    bool pictureWritten_ = false;
    bool opened_ = false, progressShown_ = false, committed_ = false, cancelled_ = false;
    std::exception_ptr failure_;
    std::int64_t started_ = 0;
    Saved onSaved_;
    Step step_;
};

// What a desktop's front end does for the steps that need its toolkit;
// RunBlocking does the rest: the file through safe_file, the report
// through error_report.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The save dialog; nothing when it was cancelled.
    struct Choice {
        std::string path;  // UTF-8
        std::size_t type;  // a place in the types offered
    };
    virtual std::optional<Choice> AskForFile(const Step& step) = 0;
    virtual std::string RenderPng(int scale) = 0;
    // The progress shown (first) or moved on; false once the user asked to stop.
    virtual bool ShowProgress(double done, bool first) = 0;
    virtual void CloseProgress() = 0;
};

// Takes every step of flow until it is finished. A failure goes to the
// current error report (error_report::ErrorReport::Current()).
void RunBlocking(Flow& flow, Desktop& desktop, const safe_file::Fault& fault = {});

}  // namespace save_flow
