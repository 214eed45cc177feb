// The native save dialog (IFileSaveDialog, or GetSaveFileNameW where COM
// cannot be had) and the progress window of a long save. Both load their
// system libraries when first used, so that the program's start does not
// pay for them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "window/save_types.h"

namespace win32 {

struct SaveDialogArgs {
    HWND owner = nullptr;
    std::string_view title = {};
    std::span<const save_types::FileType> types = {};
    std::string folder = {};  // UTF-8; empty: the system's choice
    std::string name = {};    // UTF-8: the file name suggested
    std::size_t type = 0;     // the type selected at first, a place in types
};

struct SaveChoice {
    std::string path;  // UTF-8
    std::size_t type;  // a place in the types offered
};

// Nothing when the user cancelled.
std::optional<SaveChoice> AskForSaveFile(const SaveDialogArgs& args);

// The user's documents folder (FOLDERID_Documents), UTF-8; empty where the
// system names none.
std::string DocumentsFolder();

// The progress of a long save, opened by its first step: a bar and
// "Abbrechen"; the owner is disabled while it is shown.
class SaveProgress {
public:
    explicit SaveProgress(HWND owner);
    ~SaveProgress();
    SaveProgress(const SaveProgress&) = delete;
    SaveProgress& operator=(const SaveProgress&) = delete;

    // The fraction done; false once the user asked to stop.
    bool Step(double done);

private:
    void Open();
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);

    HWND owner_;
    HWND window_ = nullptr, bar_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace win32
