/*
 * Runs a save as a state machine: step_ says what the front end must do next, and its answers
 * (Chosen, Rendered, Done, Cancel, Failed) move it on. NextAfterWriting hands out pieces and
 * progress until the commit. A cancel or failure while writing drops the file by Abandon, and End
 * winds down in a fixed order: close the progress, report the failure, finish. The flow touches no
 * file and no window itself; RunBlocking does that through safe_file and a Desktop. RunMemory
 * keeps the folder and types later dialogs start from.
 */
#include "window/save_flow.h"

#include <chrono>
#include <utility>

#include "window/error_report.h"

namespace save_flow {

Clock SteadyClock() {
    return [] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
    };
}

// saved_ decides, not an empty lastFolder_, since a file saved under a bare name leaves that
// folder empty. An empty answer from the look-up is kept too, so it is not repeated.
const std::string& RunMemory::Folder() const {
    if (saved_) return lastFolder_;
    if (!documents_) documents_ = findDocuments_ ? findDocuments_() : std::string();
    return *documents_;
}

void RunMemory::FolderSaved(const std::string& path) {
    lastFolder_ = save_types::FolderOf(path);
    saved_ = true;
}

void RunMemory::TableSaved(const std::string& path, std::size_t type) {
    FolderSaved(path);
    tableType_ = type;
}

void RunMemory::PictureSaved(const std::string& path, std::size_t type) {
    FolderSaved(path);
    pictureType_ = type;
}

Flow::Flow(Content content, Opening opening, Clock clock) : content_(content), clock_(std::move(clock)) {
    const bool table = content == Content::Table;
    step_.kind = StepKind::AskForFile;
    step_.title = table ? save_types::kSaveTableTitle : save_types::kSavePictureTitle;
    step_.types = table ? std::span<const save_types::FileType>(save_types::kTableTypes)
                        : std::span<const save_types::FileType>(save_types::kPictureTypes);
    step_.folder = std::move(opening.folder);
    step_.type = opening.type < step_.types.size() ? opening.type : 0;
    step_.suggestedName = save_types::WithExtension(std::string(table ? save_types::kTableName : save_types::kPictureName),
                                                    step_.types, step_.type);
}

Flow Flow::Table(PiecesMaker pieces, Opening opening, Saved saved, Clock clock) {
    Flow flow(Content::Table, std::move(opening), std::move(clock));
    flow.onSaved_ = std::move(saved);
    flow.makePieces_ = std::move(pieces);
    // An empty list saves nothing, as it copies nothing.
    if (!flow.makePieces_) flow.step_ = Step{};
    return flow;
}

Flow Flow::Picture(std::function<std::string()> svg, Opening opening, Saved saved, Clock clock) {
    Flow flow(Content::Picture, std::move(opening), std::move(clock));
    flow.onSaved_ = std::move(saved);
    flow.svg_ = std::move(svg);
    return flow;
}

// Starts a fresh step that keeps only the types, path and type. The other fields return to their
// defaults, so callers set scale, piece, done or error after Go, not before.
void Flow::Go(StepKind kind) {
    Step next;
    next.kind = kind;
    next.types = step_.types;
    next.path = std::move(step_.path);
    next.type = step_.type;
    step_ = std::move(next);
}

// An answer that comes when no dialog is pending is ignored. The extension in the path wins over
// the chosen type: a.txt with type 0 (CSV) is saved as text, type 1.
void Flow::Chosen(const std::string& chosenPath, std::size_t chosenType) {
    if (step_.kind != StepKind::AskForFile) return;
    const std::string path = save_types::WithExtension(chosenPath, step_.types, chosenType);
    const std::size_t type = save_types::TypeOf(path, step_.types, chosenType);
    step_.path = path;
    step_.type = type;
    // The content is prepared before Open, so a failure here goes straight to the report with no
    // file to abandon.
    try {
        if (content_ == Content::Table) {
            pieces_ = makePieces_(type == save_types::kText ? table_export::Format::Text : table_export::Format::Csv);
        } else if (type == save_types::kSvg) {
            picture_ = svg_();
        } else {
            Go(StepKind::RenderPng);
            step_.scale = 2;  // at twice the size on screen
            return;
        }
    } catch (...) {
        Failed(std::current_exception());
        return;
    }
    Go(StepKind::Open);
}

void Flow::ChosenType(std::size_t type) {
    if (step_.kind != StepKind::AskForFile) return;
    Chosen(std::string(content_ == Content::Table ? save_types::kTableName : save_types::kPictureName), type);
}

void Flow::Rendered(std::string bytes) {
    // A rendering that ends after the user cancelled finds the step Finished and is dropped.
    if (step_.kind != StepKind::RenderPng) return;
    picture_ = std::move(bytes);
    Go(StepKind::Open);
}

void Flow::Cancel() {
    switch (step_.kind) {
    case StepKind::AskForFile:
    case StepKind::RenderPng:
        step_ = Step{};
        return;
    case StepKind::Open:
    case StepKind::Write:
    case StepKind::ShowProgress:
        // Taken up once the step under way is done.
        cancelled_ = true;
        return;
    default:
        return;  // committed, abandoned or failed already
    }
}

void Flow::Done() {
    switch (step_.kind) {
    case StepKind::Open:
        opened_ = true;
        started_ = clock_();
        NextAfterWriting();
        return;
    case StepKind::Write:
    case StepKind::ShowProgress:
        NextAfterWriting();
        return;
    case StepKind::Commit:
        // Set before the callback: if onSaved_ throws, Failed must not abandon a file already in
        // place. The callback also runs before End, which may clear the path.
        committed_ = true;
        if (onSaved_) onSaved_(step_.path, step_.type);
        End();
        return;
    case StepKind::Abandon:
        End();
        return;
    case StepKind::CloseProgress:
        progressShown_ = false;
        End();
        return;
    case StepKind::Report:
        step_ = Step{};
        return;
    default:
        return;
    }
}

// Chooses the step after an Open, Write or ShowProgress. A cancel is looked at first, so no
// further piece is fetched. Progress follows only a Write; after ShowProgress the next piece is
// taken, so the two alternate. With started_ at 1000, a write done at 1500 opens the progress, one
// done at 1499 does not.
void Flow::NextAfterWriting() {
    if (cancelled_) {
        Go(StepKind::Abandon);
        return;
    }
    // The progress after every piece, once the writing has taken long enough.
    if (step_.kind == StepKind::Write && (progressShown_ || clock_() - started_ >= save_types::kProgressAfterMilliseconds)) {
        const bool first = !progressShown_;
        progressShown_ = true;
        const double done = content_ == Content::Table ? pieces_->Done() : 1.0;
        Go(StepKind::ShowProgress);
        step_.done = done;
        step_.first = first;
        return;
    }
    try {
        // A picture is one piece, so pictureWritten_ ends it; a table ends when Next returns
        // false. step_.piece only views piece_ or picture_, so these must stay unchanged until the
        // write is done.
        if (content_ == Content::Table ? pieces_->Next(piece_) : !pictureWritten_) {
            if (content_ == Content::Picture) {
                pictureWritten_ = true;
                Go(StepKind::Write);
                step_.piece = picture_;
            } else {
                Go(StepKind::Write);
                step_.piece = piece_;
            }
            return;
        }
    } catch (...) {
        Failed(std::current_exception());
        return;
    }
    Go(StepKind::Commit);
}

// Runs again once CloseProgress is done, with progressShown_ then false, so a pending failure is
// reported only after the progress is gone.
void Flow::End() {
    if (progressShown_) {
        Go(StepKind::CloseProgress);
        return;
    }
    if (failure_) {
        Go(StepKind::Report);
        step_.error = std::move(failure_);
        failure_ = nullptr;
        return;
    }
    step_ = Step{};
}

// Leaves step_ as it is and only marks the progress as shown: later ShowProgress steps then have
// first false, and End will ask for CloseProgress.
bool Flow::ProgressDue() {
    const bool writing = step_.kind == StepKind::Write || step_.kind == StepKind::Commit;
    if (!writing || progressShown_ || cancelled_ || clock_() - started_ < save_types::kProgressAfterMilliseconds) return false;
    progressShown_ = true;
    return true;
}

double Flow::DoneSoFar() const {
    if (!pieces_) return pictureWritten_ ? 1.0 : 0.0;
    return pieces_->Done();
}

void Flow::Failed(std::exception_ptr error) {
    if (step_.kind == StepKind::Finished || step_.kind == StepKind::Report || failure_) return;
    failure_ = std::move(error);
    if (step_.kind == StepKind::CloseProgress) progressShown_ = false;  // not asked to close again
    // Only a file opened and not yet committed needs Abandon, whose Done leads on to End. A
    // failure of Abandon itself must not ask for it again.
    if (opened_ && !committed_ && step_.kind != StepKind::Abandon) {
        Go(StepKind::Abandon);
        return;
    }
    End();
}

void Flow::Failed(const std::string& reason) {
    Failed(std::make_exception_ptr(safe_file::SaveError(step_.path.empty() ? step_.suggestedName : step_.path, 0, reason)));
}

void RunBlocking(Flow& flow, Desktop& desktop, const safe_file::Fault& fault) {
    std::optional<safe_file::Writer> file;
    while (!flow.Finished()) {
        // This refers to the flow's own step, so it changes as soon as the flow is given an
        // answer; the error below is copied because Done clears it.
        const Step& step = flow.Current();
        if (step.kind == StepKind::Report) {
            // The report's own failure goes on to the guard around the action.
            const std::exception_ptr error = step.error;
            flow.Done();
            error_report::ErrorReport::Current().Handle(error);
            continue;
        }
        try {
            switch (step.kind) {
            case StepKind::AskForFile:
                if (const std::optional<Desktop::Choice> choice = desktop.AskForFile(step))
                    flow.Chosen(choice->path, choice->type);
                else
                    flow.Cancel();
                break;
            case StepKind::RenderPng:
                flow.Rendered(desktop.RenderPng(step.scale));
                break;
            case StepKind::Open:
                file.emplace(step.path, fault);
                flow.Done();
                break;
            case StepKind::Write:
                file->Write(step.piece);
                flow.Done();
                break;
            case StepKind::ShowProgress:
                // Cancel only sets a flag during this step, so Done must follow to move the flow
                // on to Abandon.
                if (!desktop.ShowProgress(step.done, step.first)) flow.Cancel();
                flow.Done();
                break;
            case StepKind::Commit:
                file->Commit();
                flow.Done();
                break;
            case StepKind::Abandon:
                file.reset();
                flow.Done();
                break;
            case StepKind::CloseProgress:
                desktop.CloseProgress();
                flow.Done();
                break;
            case StepKind::Report:
            case StepKind::Finished:
                break;
            }
        } catch (...) {
            flow.Failed(std::current_exception());
        }
    }
}

}  // namespace save_flow
