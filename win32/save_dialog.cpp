/*
 * Asks for a file to save to and shows the progress of the save. AskForSaveFile tries the COM item
 * dialog first and turns to the common dialog only when the first gives no answer; both take the
 * same arguments and return the path with a zero-based type. SaveProgress runs no thread or
 * message loop of its own: its window stays responsive only through the messages that Step
 * handles. The window procedure and Step share the cancelled flag, which the caller learns from
 * Step's result.
 */
#include "win32/save_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shobjidl.h>

#include <vector>

#include "win32/com.h"
#include "win32/text.h"
#include "win32/window_class.h"

namespace win32 {

namespace {

// The dialog's filters: "CSV-Datei (*.csv)" with "*.csv", in the order offered.
struct Filters {
    // Parallel lists: names[i] belongs to patterns[i], and i is the type's place in the span.
    std::vector<std::wstring> names, patterns;
    explicit Filters(std::span<const save_types::FileType> types) {
        for (const save_types::FileType& t : types) {
            names.push_back(Wide(t.label) + L" (*." + Wide(t.extension) + L")");
            patterns.push_back(L"*." + Wide(t.extension));
        }
    }
};

// Two levels of optional: the outer one is empty when this dialog could not do the job, the inner
// one when the user cancelled. Mixing them up would open a second dialog after a cancel.
std::optional<std::optional<SaveChoice>> AskWithItemDialog(const SaveDialogArgs& args) {
    using CreateItemFn = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
    static const auto createItem = SystemFunction<CreateItemFn>(L"shell32.dll", "SHCreateItemFromParsingName");
    const Ole32* ole = ComReady();
    if (ole == nullptr) return std::nullopt;

    Com<IFileSaveDialog> dialog;
    if (FAILED(ole->coCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog, dialog.Out())))
        return std::nullopt;
    const Filters filters(args.types);
    // The specs only point into the strings of filters, which therefore has to outlive them.
    std::vector<COMDLG_FILTERSPEC> specs;
    for (std::size_t i = 0; i < filters.names.size(); ++i) specs.push_back({filters.names[i].c_str(), filters.patterns[i].c_str()});
    dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    // A place outside the list falls back to the first type. The dialog counts from 1, so place 2
    // is set as index 3 and turned back into 2 at the end.
    const std::size_t offered = args.type < args.types.size() ? args.type : 0;
    dialog->SetFileTypeIndex(static_cast<UINT>(offered + 1));
    if (!args.types.empty()) dialog->SetDefaultExtension(Wide(args.types[offered].extension).c_str());
    dialog->SetTitle(Wide(args.title).c_str());
    if (!args.name.empty()) dialog->SetFileName(Wide(args.name).c_str());
    // The start folder is optional: if it cannot be resolved, the dialog opens where it would by
    // itself.
    if (!args.folder.empty() && createItem != nullptr) {
        Com<IShellItem> folder;
        if (SUCCEEDED(createItem(Wide(args.folder).c_str(), nullptr, IID_IShellItem, folder.Out())))
            dialog->SetFolder(folder.p);
    }
    const HRESULT shown = dialog->Show(args.owner);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::optional<SaveChoice>();
    if (FAILED(shown)) return std::nullopt;
    Com<IShellItem> result;
    if (FAILED(dialog->GetResult(&result.p))) return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return std::nullopt;
    const std::string chosen = Utf8(path);
    // The path was allocated by the shell for the caller, so it is freed once it has been copied
    // as UTF-8.
    ole->coTaskMemFree(path);
    UINT type = 1;
    dialog->GetFileTypeIndex(&type);
    return std::optional<SaveChoice>(SaveChoice{chosen, type > 0 ? type - 1 : 0});
}

std::optional<SaveChoice> AskWithCommonDialog(const SaveDialogArgs& args) {
    using GetSaveFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
    static const auto getSaveFileName = SystemFunction<GetSaveFileNameFn>(L"comdlg32.dll", "GetSaveFileNameW");
    if (getSaveFileName == nullptr) return std::nullopt;
    const Filters filters(args.types);
    // Name and pattern alternate, each closed by a NUL, as in "CSV-Datei (*.csv)", NUL, "*.csv",
    // NUL. The NUL that c_str() adds ends the whole list.
    std::wstring filter;
    for (std::size_t i = 0; i < filters.names.size(); ++i) {
        filter += filters.names[i];
        filter.push_back(L'\0');
        filter += filters.patterns[i];
        filter.push_back(L'\0');
    }
    // One buffer for both directions: it brings the suggested name in and takes the chosen path
    // out. The NULs after the name end it, and c_str() below reads the path only up to its first
    // NUL.
    std::wstring file(32768, L'\0');
    const std::wstring name = Wide(args.name);
    file.replace(0, name.size(), name);
    const std::wstring title = Wide(args.title), folder = Wide(args.folder);
    const std::size_t offered = args.type < args.types.size() ? args.type : 0;
    const std::wstring extension = args.types.empty() ? std::wstring() : Wide(args.types[offered].extension);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = args.owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(offered + 1);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // OFN_NOCHANGEDIR keeps the process's current directory as it was, however the user browses.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!getSaveFileName(&ofn)) return std::nullopt;
    return SaveChoice{Utf8(file.c_str()), ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0};
}

constexpr wchar_t kProgressClass[] = L"KurvenblickSaveProgress";
// The same value as IDCANCEL, which IsDialogMessageW sends for Escape, so key and button reach the
// procedure as one command.
constexpr int kCancelId = 2;

}  // namespace

std::optional<SaveChoice> AskForSaveFile(const SaveDialogArgs& args) {
    // Tests the outer optional only; a cancelled dialog is an answer and is returned as nothing.
    if (const std::optional<std::optional<SaveChoice>> answer = AskWithItemDialog(args)) return *answer;
    return AskWithCommonDialog(args);
}

std::string DocumentsFolder() {
    using KnownFolderPathFn = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
    using TaskMemFreeFn = void(WINAPI*)(LPVOID);
    // Looked up once and kept, a null result included.
    static const auto knownFolderPath = SystemFunction<KnownFolderPathFn>(L"shell32.dll", "SHGetKnownFolderPath");
    static const auto taskMemFree = SystemFunction<TaskMemFreeFn>(L"ole32.dll", "CoTaskMemFree");
    // FOLDERID_Documents
    static constexpr GUID kDocuments = {0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};
    if (knownFolderPath == nullptr) return {};
    PWSTR path = nullptr;
    const HRESULT found = knownFolderPath(kDocuments, 0, nullptr, &path);
    std::string folder = SUCCEEDED(found) && path != nullptr ? Utf8(path) : std::string();
    // Freed whether or not the call succeeded, after the copy above was made.
    if (path != nullptr && taskMemFree != nullptr) taskMemFree(path);
    return folder;
}

SaveProgress::SaveProgress(HWND owner) : owner_(owner) {}

// Without a window the owner was never disabled, so nothing is undone. The owner is enabled before
// the window goes; otherwise Windows could not activate it and might bring another program's
// window to the front.
SaveProgress::~SaveProgress() {
    if (window_ == nullptr) return;
    EnableWindow(owner_, TRUE);
    DestroyWindow(window_);
    SetActiveWindow(owner_);
}

// Leaves window_ null and the owner enabled if the window cannot be created. The position centres
// it on the owner: an owner from x 100 to 1100 puts the 360 wide window at 420.
void SaveProgress::Open() {
    RegisterWindowClass(WindowClassArgs{.name = kProgressClass, .procedure = Procedure, .cursor = IDC_WAIT});
    RECT owner{};
    GetWindowRect(owner_, &owner);
    constexpr int kWidth = 360, kHeight = 130;
    window_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kProgressClass, Wide(save_types::kSavingText).c_str(),
                              WS_POPUP | WS_CAPTION | WS_VISIBLE, (owner.left + owner.right - kWidth) / 2,
                              (owner.top + owner.bottom - kHeight) / 2, kWidth, kHeight, owner_, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) return;
    // Messages sent during creation come before this and find no object, so they get the default
    // handling.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 16, 16, kWidth - 40, 20, window_, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bar_, PBM_SETRANGE32, 0, 1000);
    CreateWindowExW(0, L"BUTTON", Wide(save_types::kCancelText).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                    (kWidth - 110) / 2, 50, 100, 28, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)),
                    GetModuleHandleW(nullptr), nullptr);
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // Comes last, so that the owner is blocked only once there is a window with a button to
    // cancel.
    EnableWindow(owner_, FALSE);
}

// Only notes the wish to stop. WM_CLOSE does not reach DefWindowProcW, which would destroy the
// window while Step still uses it; the destructor does that.
LRESULT CALLBACK SaveProgress::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SaveProgress*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && ((msg == WM_COMMAND && LOWORD(wParam) == kCancelId) || msg == WM_CLOSE)) {
        self->cancelled_ = true;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Has to be called regularly during the save, from the thread that made the window. If no window
// can be opened, the save goes on without one, and the next call tries again.
bool SaveProgress::Step(double done) {
    if (window_ == nullptr) Open();
    if (window_ == nullptr) return true;
    // The bar runs from 0 to 1000, so 0.25 becomes position 250.
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(done * 1000), 0);
    // The window's own messages, and Escape or Enter on its button.
    MSG msg;
    // Takes the messages of all the thread's windows, so the disabled owner keeps repainting as
    // well.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message is posted again for the program's main loop, and the save is stopped.
        // Without the break, this loop would fetch the new one and repeat forever.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            cancelled_ = true;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) cancelled_ = true;
        if (!IsDialogMessageW(window_, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The flag is never reset, so after a cancel each later call returns false as well.
    return !cancelled_;
}

}  // namespace win32
