// Drives kurvenblick.exe under Wine (or on Windows) with real key input
// (SendInput) and reads the window back through Win32 calls: texts, places,
// focus, the list's rows and the clipboard. Every wait is for a condition,
// bounded, and says what it waited for when it times out.
//
//   kb_win32_driver check EXE DPI DECIMAL   the window, keys, table, copy, saves, error dialog, Abort
//   kb_win32_driver pictures EXE DPI DECIMAL FOLDER
//                                           pictures of the plot saved and copied through its context
//                                           menu, with the read-out shown and without; the files
//                                           (and plot-DPI.txt, the plot's size) are left in FOLDER
//                                           for win32/tests/check_pictures.py
//   kb_win32_driver tables EXE DPI DECIMAL FOLDER
//                                           two tables on the plot, both named in its legend, and
//                                           "Alle Tabellen zeigen" off and on; a click on the other
//                                           table's curve; a dashed curve (the sixth table); the
//                                           pictures left in FOLDER for win32/tests/check_tables.py
//   kb_win32_driver grow EXE DPI            the window wider than designed, back and smaller: the
//                                           plot and the analysis take the extra width, nothing
//                                           else moves
//   kb_win32_driver altc EXE                Alt+C from an entry field ends the program with 0
//   kb_win32_driver close EXE               Alt+F4 (the window's close command) ends it with 0
//   kb_win32_driver fullscreen EXE DPI      "Vollbild": the plot alone over the monitor, its texts
//                                           grown, exploring there, its menu, Escape and the entry
//                                           bringing the window back; Escape in the window
//   kb_win32_driver show EXE READY DONE     a table on screen; writes the window's place to
//                                           READY, waits for DONE, then Alt+C (screenshots)
//   kb_win32_driver startup N EXE CLASS...  start-up to the window shown, N times each, alternating
//   kb_win32_driver click N EXE CLASS...    N clicks of 100000 rows, timed, in each by turns
//   kb_win32_driver explore EXE N           with 10 million rows: N selection steps, pointer moves,
//                                           wheel notches and drag steps, each to the painted plot
//   kb_win32_driver explore-tables EXE N R  R rounds of N pointer moves, wheel notches and drag
//                                           steps with 1, 20 and 100 tables on the plot, by turns
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/layout.h"
#include "window/plot_look.h"
#include "window/save_types.h"
#include "window/scaling.h"
#include "window/tests/scenario.h"

namespace {

constexpr int kFirstControlId = 100;
constexpr double kWaitSeconds = 30;  // a busy machine with Wine starting up is slow

int failures = 0;

std::wstring Wide(std::string_view s) {
    std::wstring out(s.size() * 2 + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}
std::string Utf8(std::wstring_view s) {
    std::string out(s.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n));
    return out;
}
std::string Shown(std::string s) {  // control characters made visible
    std::string out;
    for (char c : s) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}
template <class T>
void CheckEq(const T& got, const T& want, const std::string& what) {
    Check(got == want, what);
}
void CheckText(const std::string& got, const std::string& want, const std::string& what) {
    Check(got == want, what + ": \"" + Shown(got) + "\"" + (got == want ? "" : " (want \"" + Shown(want) + "\")"));
}

struct Timeout : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int pollMilliseconds = 10;  // finer for the start-up timing

// What the program under test looks like now, for a message on a timeout.
std::function<std::string()> describeState;

void WaitFor(const std::string& what, const std::function<bool()>& condition, double seconds = kWaitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw Timeout("timed out after " + std::to_string(static_cast<int>(seconds)) + "s waiting for " + what +
                          (describeState ? "; " + describeState() : std::string()));
        Sleep(pollMilliseconds);
    }
}

std::string WindowText(HWND hwnd) {
    wchar_t buffer[4096];
    const LRESULT n = SendMessageW(hwnd, WM_GETTEXT, sizeof buffer / sizeof buffer[0], reinterpret_cast<LPARAM>(buffer));
    return Utf8(std::wstring_view(buffer, static_cast<std::size_t>(n)));
}
std::string ClassOf(HWND hwnd) {
    wchar_t buffer[256];
    const int n = GetClassNameW(hwnd, buffer, 256);
    return Utf8(std::wstring_view(buffer, static_cast<std::size_t>(std::max(n, 0))));
}

// --- The program under test.

struct Program {
    PROCESS_INFORMATION pi{};
    HWND main = nullptr;

    explicit Program(const std::string& exe) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring command = L"\"" + Wide(exe) + L"\"";
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            throw std::runtime_error("cannot start " + exe);
        describeState = [this] { return State(); };
    }
    std::string State() const {
        if (main == nullptr) return "no main window yet";
        std::string s = "focus " + FocusName() + ", " + std::to_string(RowCount()) + " list entries, fields";
        for (const char* f : {"e_a", "e_b", "e_c", "e_x1", "e_x2", "e_sw"}) s += std::string(" ") + f + "=\"" + WindowText(Control(f)) + "\"";
        for (HWND w : Windows())
            if (w != main) s += ", another window \"" + WindowText(w) + "\" (" + ClassOf(w) + ")";
        s += GetForegroundWindow() == main ? ", main window in front" : ", main window not in front";
        return s;
    }
    ~Program() {
        describeState = nullptr;
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // Visible top-level windows of the program, of a class (or of any).
    std::vector<HWND> Windows(const char* windowClass = nullptr) const {
        struct Search {
            DWORD pid;
            const char* cls;
            std::vector<HWND> found;
        } search{pi.dwProcessId, windowClass, {}};
        EnumWindows(
            [](HWND hwnd, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                if (pid == s->pid && IsWindowVisible(hwnd) && (s->cls == nullptr || ClassOf(hwnd) == s->cls))
                    s->found.push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    void WaitForMain(const char* windowClass = "Tfkurvenblick") {
        WaitFor(std::string("the main window (") + windowClass + ") to be shown", [&] {
            const auto found = Windows(windowClass);
            if (!found.empty()) main = found.front();
            return main != nullptr;
        });
        WaitFor("the main window to come to the front", [&] { return GetForegroundWindow() == main; });
    }
    HWND Control(std::string_view name) const {
        for (std::size_t i = 0; i < layout::kControls.size(); ++i)
            if (layout::kControls[i].name == name) return GetDlgItem(main, kFirstControlId + static_cast<int>(i));
        throw std::runtime_error("no control " + std::string(name));
    }
    HWND Focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(pi.dwThreadId, &info) ? info.hwndFocus : nullptr;
    }
    std::string FocusName() const {
        const HWND f = Focus();
        if (f == nullptr) return "(none)";
        if (GetParent(f) == main) {
            const int i = GetDlgCtrlID(f) - kFirstControlId;
            if (i >= 0 && i < static_cast<int>(layout::kControls.size()))
                return std::string(layout::kControls[static_cast<std::size_t>(i)].name);
        }
        return "\"" + WindowText(f) + "\" (" + ClassOf(f) + ")";
    }
    void WaitForFocus(std::string_view name) {
        WaitFor("the focus on " + std::string(name), [&] { return Focus() == Control(name); });
    }
    int ExitCode(double seconds = kWaitSeconds) {
        if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(seconds * 1000)) != WAIT_OBJECT_0)
            throw Timeout("timed out after " + std::to_string(static_cast<int>(seconds)) + "s waiting for the program to end" +
                          (describeState ? "; " + describeState() : std::string()));
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        return static_cast<int>(code);
    }
    int RowCount() const { return static_cast<int>(SendMessageW(Control("lb_wertetab"), LVM_GETITEMCOUNT, 0, 0)); }
    // A row's text as the list hands it out (LVM_GETITEMTEXTW in the program's memory).
    std::string Row(int index) const {
        HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pi.dwProcessId);
        if (process == nullptr) throw std::runtime_error("cannot open the program's memory");
        constexpr int kChars = 1024;
        const SIZE_T bytes = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
        auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE));
        LVITEMW item{};
        item.iSubItem = 0;
        item.cchTextMax = kChars;
        item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
        WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
        const auto n = SendMessageW(Control("lb_wertetab"), LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                                    reinterpret_cast<LPARAM>(remote));
        std::wstring text(kChars, L'\0');
        ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), kChars * sizeof(wchar_t), nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        CloseHandle(process);
        text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(n, 0, kChars)));
        return Utf8(text);
    }
    // The place of a control in the client area.
    scaling::Rect Place(HWND control) const {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
};

// What a screen reader calls a control: the name of its standard
// accessible object (MSAA), read from this process as a reader would.
std::string AccessibleName(HWND control) {
    // IAccessible's own identifier; mingw-w64's uuid library has another.
    static const GUID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (!com) return "(no COM)";
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), kIAccessible, reinterpret_cast<void**>(&object))))
        return "(no accessible object)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = object->get_accName(self, &name);
    object->Release();
    if (got != S_OK || name == nullptr) return "(no name)";
    const std::string text = Utf8(std::wstring_view(name, SysStringLen(name)));
    SysFreeString(name);
    return text;
}

std::string Describe(const scaling::Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

// --- Key input.

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
INPUT Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}
void Tap(WORD vk) { Send({Key(vk, false), Key(vk, true)}); }
void Chord(WORD modifier, WORD vk) { Send({Key(modifier, false), Key(vk, false), Key(vk, true), Key(modifier, true)}); }
void Type(std::string_view text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : Wide(text)) {
        for (bool up : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = c;
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(in);
        }
    }
    Send(inputs);
}

// Mouse input at a point of the screen.
INPUT MouseAt(int x, int y, DWORD flags, int wheel = 0) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((x * 65535LL + w / 2) / (w - 1));
    in.mi.dy = static_cast<LONG>((y * 65535LL + h / 2) / (h - 1));
    in.mi.mouseData = static_cast<DWORD>(wheel);
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return in;
}

// A left click in the middle of a window, by mouse input.
void Click(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = static_cast<LONG>((x * 65535LL + w / 2) / (w - 1));
        i.mi.dy = static_cast<LONG>((y * 65535LL + h / 2) / (h - 1));
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, in, sizeof(INPUT));
}

std::string ClipboardText() {
    if (!OpenClipboard(nullptr)) return {};
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Utf8(p);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Every line of a text ends in CR LF, the last one too: no LF without a CR
// before it, no CR without an LF after it.
void CheckCrLfLines(const std::string& text, const std::string& what) {
    std::size_t lines = 0, bad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
            if (i == 0 || text[i - 1] != '\r') ++bad;
        } else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            ++bad;
        }
    }
    const bool endsInLine = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    Check(lines > 0 && bad == 0 && endsInLine,
          what + ": " + std::to_string(lines) + " lines, " + std::to_string(bad) + " line ends other than CR LF" +
              (endsInLine ? "" : ", the last line not ended in CR LF"));
}

// The dialog's file type list, found by the type it offers, and that type
// chosen in it; the dialog is told of the change as when a user chooses it.
void ChooseFileType(HWND dialog, const std::string& offered) {
    struct Search {
        std::wstring offered;
        HWND list = nullptr;
        int index = -1;
    } search{Wide(offered)};
    WaitFor("the save dialog's type list offering \"" + offered + "\"", [&] {
        EnumChildWindows(
            dialog,
            [](HWND child, LPARAM p) -> BOOL {
                auto* s = static_cast<Search*>(reinterpret_cast<void*>(p));
                if (_stricmp(ClassOf(child).c_str(), "ComboBox") != 0 || !IsWindowVisible(child)) return TRUE;
                const auto count = SendMessageW(child, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < count; ++i) {
                    wchar_t text[256] = {};
                    if (SendMessageW(child, CB_GETLBTEXTLEN, i, 0) >= 256) continue;
                    SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                    if (s->offered == text) {
                        s->list = child;
                        s->index = static_cast<int>(i);
                        return FALSE;
                    }
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.list != nullptr;
    });
    SendMessageW(search.list, CB_SETCURSEL, static_cast<WPARAM>(search.index), 0);
    SendMessageW(GetParent(search.list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(search.list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(search.list));
    WaitFor("\"" + offered + "\" chosen in the type list",
            [&] { return SendMessageW(search.list, CB_GETCURSEL, 0, 0) == search.index; });
}

// A type as the save dialogs offer it: "PNG-Bild (*.png)".
std::string Offered(const save_types::FileType& type) {
    return std::string(type.label) + " (*." + std::string(type.extension) + ")";
}

// The save dialog an action opened, by its title.
HWND WaitForSaveDialog(Program& p, const std::string& title) {
    HWND dialog = nullptr;
    WaitFor("the save dialog \"" + title + "\"", [&] {
        for (HWND w : p.Windows())
            if (w != p.main && ClassOf(w) != "#32768") dialog = w;
        return dialog != nullptr && WindowText(dialog) == title;
    });
    return dialog;
}

// The field for the file name: the one with the focus, else the dialog's first edit field.
HWND FileNameField(Program& p, HWND dialog) {
    HWND field = nullptr;
    WaitFor("the save dialog's file name field", [&] {
        const HWND focus = p.Focus();
        if (focus != nullptr && ClassOf(focus) == "Edit" && (focus == dialog || IsChild(dialog, focus))) field = focus;
        if (field == nullptr)
            EnumChildWindows(
                dialog,
                [](HWND child, LPARAM found) -> BOOL {
                    if (ClassOf(child) != "Edit" || !IsWindowVisible(child)) return TRUE;
                    *reinterpret_cast<HWND*>(found) = child;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&field));
        return field != nullptr;
    });
    return field;
}

// The type the dialog's type list shows chosen: "CSV-Datei (*.csv)"; empty
// where no visible list offers one of the types.
std::string ChosenFileType(HWND dialog) {
    struct Search {
        std::string chosen;
    } search;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM p) -> BOOL {
            if (_stricmp(ClassOf(child).c_str(), "ComboBox") != 0 || !IsWindowVisible(child)) return TRUE;
            const LRESULT at = SendMessageW(child, CB_GETCURSEL, 0, 0);
            wchar_t text[256] = {};
            if (at < 0 || SendMessageW(child, CB_GETLBTEXTLEN, at, 0) >= 256) return TRUE;
            SendMessageW(child, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
            const std::string chosen = Utf8(text);
            if (chosen.find(" (*.") == std::string::npos) return TRUE;
            static_cast<Search*>(reinterpret_cast<void*>(p))->chosen = chosen;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.chosen;
}

// The save dialog an action opened, by its title; the type chosen (unless
// none is given: the one offered), a name (typed, else target) put into its
// file name field and Enter. Returns once target is there and the dialog closed.
void SaveInDialog(Program& p, const std::string& title, const std::wstring& target, const std::string& type = {},
                  const std::wstring& typed = {}) {
    DeleteFileW(target.c_str());
    HWND dialog = WaitForSaveDialog(p, title);
    std::printf("info  the save dialog: \"%s\" (%s)\n", Shown(WindowText(dialog)).c_str(), ClassOf(dialog).c_str());
    if (!type.empty()) ChooseFileType(dialog, type);
    HWND field = FileNameField(p, dialog);
    const std::wstring name = typed.empty() ? target : typed;
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    WaitFor("the file name in the dialog's field", [&] { return Wide(WindowText(field)) == name; });
    SetForegroundWindow(dialog);
    WaitFor("the save dialog in front", [&] { return GetForegroundWindow() == dialog; });
    Tap(VK_RETURN);
    WaitFor("the saved file " + Utf8(target), [&] { return !ReadFileBytes(target).empty(); });
    WaitFor("the save dialog to close", [&] { return p.Windows().size() == 1; });
}

// The user's documents folder (FOLDERID_Documents) as the system names it,
// for as long as this lives a fresh folder of the test's own: the prefix's
// "User Shell Folders" entry set to it, and put back after.
class DocumentsElsewhere {
public:
    explicit DocumentsElsewhere(const std::wstring& name) {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + name;
        CreateDirectoryW(folder_.c_str(), nullptr);
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD type = 0, bytes = 0;
        if (RegQueryValueExW(key_, L"Personal", nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS) {
            old_.emplace(bytes / sizeof(wchar_t) + 1, L'\0');
            oldType_ = type;
            RegQueryValueExW(key_, L"Personal", nullptr, nullptr, reinterpret_cast<BYTE*>(old_->data()), &bytes);
            old_->resize(bytes / sizeof(wchar_t));
        }
        Set(REG_EXPAND_SZ, folder_ + L'\0');
    }
    ~DocumentsElsewhere() {
        if (key_ != nullptr) {
            if (old_) Set(oldType_, *old_);
            else RegDeleteValueW(key_, L"Personal");
            RegCloseKey(key_);
        }
        RemoveDirectoryW(folder_.c_str());  // empty again by then
    }
    DocumentsElsewhere(const DocumentsElsewhere&) = delete;
    DocumentsElsewhere& operator=(const DocumentsElsewhere&) = delete;
    bool Set() const { return key_ != nullptr; }
    const std::wstring& Folder() const { return folder_; }

private:
    static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    void Set(DWORD type, const std::wstring& value) {
        RegSetValueExW(key_, L"Personal", 0, type, reinterpret_cast<const BYTE*>(value.data()),
                       static_cast<DWORD>(value.size() * sizeof(wchar_t)));
    }
    std::wstring folder_;
    HKEY key_ = nullptr;
    std::optional<std::wstring> old_;
    DWORD oldType_ = REG_EXPAND_SZ;
};

// --- Scenarios.

void Tabs(Program& p, std::initializer_list<const char*> names, bool back = false) {
    for (const char* name : names) {
        if (back)
            Chord(VK_SHIFT, VK_TAB);
        else
            Tap(VK_TAB);
        p.WaitForFocus(name);
    }
}

void CheckLayout(Program& p, int dpi) {
    CheckText(WindowText(p.main), "Kurvenblick", "caption");
    RECT frame{};
    GetWindowRect(p.main, &frame);
    Check(frame.left == 411 && frame.top == 283,
          "window at 411,283 on the screen: " + std::to_string(frame.left) + "," + std::to_string(frame.top));
    RECT client{};
    GetClientRect(p.main, &client);
    const scaling::Rect area = scaling::ScaledClientArea(dpi);
    Check(client.right == area.width && client.bottom == area.height,
          "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    if (dpi == 144) Check(client.right == 1032 && client.bottom == 678, "client area 1032x678 at 144 dpi");
    if (dpi == 96) Check(client.right == 688 && client.bottom == 452, "client area 688x452 at 96 dpi");

    // The text height of the controls' font at this density, measured here.
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontW(scaling::ScaledFontHeight(dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, L"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    for (const layout::Control& c : layout::kControls) {
        const scaling::Rect got = p.Place(p.Control(c.name));
        const scaling::Rect want = scaling::ScaledPlace(c, dpi);
        const std::string what = std::string(c.name) + " at " + Describe(got);
        switch (c.kind) {
        case layout::Kind::Label: {
            const std::wstring text = Wide(c.text);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            Check(got.left == want.left && got.top == want.top && got.width == size.cx && got.height == tm.tmHeight,
                  what + " (its text in Arial " + std::to_string(scaling::ScaledFontHeight(dpi)) + ": " +
                      std::to_string(size.cx) + "x" + std::to_string(tm.tmHeight) + ")");
            break;
        }
        case layout::Kind::EntryField: {
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            Check(got.left == want.left && got.top == want.top && got.width == want.width && got.height > tm.tmHeight,
                  what + " (want " + std::to_string(want.left) + "," + std::to_string(want.top) + " width " +
                      std::to_string(want.width) + ", taller than the text)");
            break;
        }
        default:
            Check(got == want, what + (got == want ? "" : " (want " + Describe(want) + ")"));
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    if (dpi == 96) {
        // The font's cell height and 8 for the border and margins: 30 with
        // Windows' Arial (22), 29 with the Liberation Sans that Wine takes for it.
        TEXTMETRICW tm{};
        HDC screen = GetDC(nullptr);
        HFONT arial = CreateFontW(-19, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, L"Arial");
        HGDIOBJ was = SelectObject(screen, arial);
        GetTextMetricsW(screen, &tm);
        SelectObject(screen, was);
        DeleteObject(arial);
        ReleaseDC(nullptr, screen);
        for (const char* field : {"e_x1", "e_x2", "e_sw", "e_a", "e_b", "e_c"})
            CheckEq(p.Place(p.Control(field)).height, static_cast<int>(tm.tmHeight) + 8,
                    std::string(field) + "'s height: the font's " + std::to_string(tm.tmHeight) + " and 8");
        CheckText(WindowText(p.Control("BitBtn1")), "&Close", "BitBtn1's caption");
    }
    if (dpi == 144) {
        CheckText(Describe(p.Place(p.Control("lb_wertetab"))), "52,274 418x366", "lb_wertetab at 144 dpi");
        CheckText(Describe(p.Place(p.Control("BitBtn1"))), "792,596 194x45", "BitBtn1 at 144 dpi");
        CheckText(Describe(p.Place(p.Control("bberechnungen"))), "46,200 195x46", "bberechnungen at 144 dpi");
    }
    for (const char* field : {"e_x1", "e_x2", "e_sw", "e_a", "e_b", "e_c"})
        CheckText(WindowText(p.Control(field)), "0", std::string(field) + " at start");
    CheckEq(p.RowCount(), 0, "the list empty at start");
}

std::string Row(const std::string& x, const std::string& y, const std::string& m) { return x + " | " + y + " | " + m; }

HWND WaitForDialog(Program& p) {
    HWND dialog = nullptr;
    WaitFor("the error dialog", [&] {
        for (HWND w : p.Windows())
            if (w != p.main) dialog = w;
        return dialog != nullptr;
    });
    return dialog;
}

struct DialogContents {
    std::vector<std::string> texts;    // every child's text
    std::vector<std::string> buttons;  // the buttons' captions, left to right
    bool icon = false;                 // a picture beside the text
};

DialogContents Contents(HWND dialog) {
    struct Child {
        int left;
        std::string text;
    };
    struct All {
        DialogContents c;
        std::vector<Child> buttons;
    } all;
    EnumChildWindows(
        dialog,
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* a = reinterpret_cast<All*>(p);
            if (!IsWindowVisible(hwnd)) return TRUE;
            const std::string cls = ClassOf(hwnd), text = WindowText(hwnd);
            a->c.texts.push_back(text);
            RECT r{};
            GetWindowRect(hwnd, &r);
            if (_stricmp(cls.c_str(), "Button") == 0) a->buttons.push_back({r.left, text});
            if (_stricmp(cls.c_str(), "Static") == 0 && (GetWindowLongW(hwnd, GWL_STYLE) & 0x1f) == SS_ICON) a->c.icon = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    std::sort(all.buttons.begin(), all.buttons.end(), [](const Child& l, const Child& r) { return l.left < r.left; });
    for (const Child& b : all.buttons) all.c.buttons.push_back(b.text);
    return all.c;
}

int CheckScenario(const std::string& exe, int dpi, const std::string& dec) {
    // Before the program starts: the first save dialog of its run opens there.
    const DocumentsElsewhere documents(L"kb-e2e-dokumente-" + std::to_wstring(GetCurrentProcessId()));
    Check(documents.Set(), "the documents folder set for the test in the registry");
    Program p(exe);
    p.WaitForMain();
    CheckLayout(p, dpi);
    // Each field named by the label on its line, the plot by what it shows.
    const std::string coefficients = "Eingabe der Koeffizienten a,b,c";
    const std::string interval = "Berechnung der Funktionswerte und Anstieg im Intervall";
    for (const auto& [field, name] : {std::pair{"e_a", coefficients}, {"e_b", coefficients}, {"e_c", coefficients},
                                      {"e_x1", interval}, {"e_x2", interval}, {"e_sw", std::string("Schrittweite")}})
        CheckText(AccessibleName(p.Control(field)), name, std::string("the accessible name of ") + field);
    CheckText(AccessibleName(p.Control("pb_kurve")), "Keine Kurve", "the plot's accessible name before a table");

    p.WaitForFocus("bberechnungen");
    Check(true, "start focus on bberechnungen");
    Tabs(p, {"btabloeschen", "lb_wertetab", "e_x1", "e_x2", "e_sw", "e_a", "e_b", "e_c", "BitBtn1", "bberechnungen"});
    Check(true, "Tab ten times: btabloeschen, lb_wertetab, e_x1, e_x2, e_sw, e_a, e_b, e_c, BitBtn1, bberechnungen");
    Tabs(p, {"BitBtn1", "e_c"}, true);
    Tabs(p, {"BitBtn1", "bberechnungen"});
    Check(true, "Shift+Tab wraps back to BitBtn1 and on to e_c, Tab wraps to bberechnungen");
    Tap(VK_RIGHT);
    p.WaitForFocus("btabloeschen");
    Tap(VK_DOWN);
    p.WaitForFocus("lb_wertetab");
    Chord(VK_SHIFT, VK_TAB);
    p.WaitForFocus("btabloeschen");
    Tap(VK_LEFT);
    p.WaitForFocus("bberechnungen");
    Check(true, "arrow keys move the focus while a button has it");

    const std::string zero = "0" + dec + "00", one = "1" + dec + "00", two = "2" + dec + "00", four = "4" + dec + "00";
    Tap(VK_RETURN);
    WaitFor("the first table in the list", [&] { return p.RowCount() >= 2; });
    CheckEq(p.RowCount(), 2, "Enter after start: the header and one row");
    CheckText(p.Row(0), " x   | y    | m ", "row 0");
    CheckText(p.Row(1), Row(zero, zero, zero), "row 1");
    WaitFor("the plot named by the table's equation", [&] { return AccessibleName(p.Control("pb_kurve")).starts_with("f(x) = "); });

    // Enter and Escape in a field change nothing; the Tab after them shows they were handled.
    Tabs(p, {"btabloeschen", "lb_wertetab"});
    Tap(VK_RETURN);
    Tap(VK_ESCAPE);
    Tabs(p, {"e_x1"});
    Tap(VK_RETURN);
    Tap(VK_ESCAPE);
    Tabs(p, {"e_x2"});
    CheckEq(p.RowCount(), 2, "Enter and Escape in the list and in a field change nothing");
    Type("3");  // the field's text was selected when the Tab gave it the focus
    WaitFor("e_x2 to read 3", [&] { return WindowText(p.Control("e_x2")) == "3"; });
    Tabs(p, {"e_sw"});
    Type("1");
    Tabs(p, {"e_a"});
    Type("1");
    WaitFor("e_a to read 1", [&] { return WindowText(p.Control("e_a")) == "1"; });
    CheckText(WindowText(p.Control("e_sw")), "1", "typing 1 into e_sw after Tab replaces its 0");
    Tabs(p, {"e_b", "e_c", "BitBtn1", "bberechnungen"});
    Tap(VK_RETURN);
    WaitFor("the second table in the list", [&] { return p.RowCount() >= 6; });
    CheckEq(p.RowCount(), 6, "a = 1, x2 = 3, sw = 1: a header and three rows more");
    CheckText(p.Row(2), " x   | y    | m ", "row 2");
    CheckText(p.Row(3), Row(zero, zero, zero), "row 3");
    CheckText(p.Row(4), Row(one, one, two), "row 4");
    CheckText(p.Row(5), Row(two, four, four), "row 5");
    std::printf("info  lb_analyse: \"%s\"\n", Shown(WindowText(p.Control("lb_analyse"))).c_str());

    // Ctrl+C in the list: the whole list tab-separated on the clipboard.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    Tabs(p, {"btabloeschen", "lb_wertetab"});
    Chord(VK_CONTROL, 'C');
    // Lines end in CR LF, as Windows' programs expect of text; each table
    // under its name line, its equation as the plot's legend has it.
    const std::string fName = "f(x) = 0", gName = "g(x) = x\u00B2";
    const std::string header = "x\ty\tm\r\n", first = zero + "\t" + zero + "\t" + zero + "\r\n";
    const std::string table = fName + "\r\n" + header + first + gName + "\r\n" + header + first + one + "\t" + one +
                              "\t" + two + "\r\n" + two + "\t" + four + "\t" + four + "\r\n";
    WaitFor("the table on the clipboard", [&] { return !ClipboardText().empty(); });
    CheckText(ClipboardText(), table, "Ctrl+C in the list");
    CheckCrLfLines(ClipboardText(), "the clipboard's text");

    // Another program holding the clipboard for a moment delays the copy, and
    // does not fail it.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        Chord(VK_CONTROL, 'C');
        Sleep(100);  // the other program's moment
        CloseClipboard();
        WaitFor("the table on the clipboard after another program held it", [&] { return !ClipboardText().empty(); });
        CheckText(ClipboardText(), table, "Ctrl+C in the list while another program held the clipboard a moment");
        CheckEq(static_cast<int>(p.Windows().size()), 1, "no error report after the clipboard was held a moment");
    }

    // The plot follows the list: End selects the last row, whose point the
    // plot marks and names in its window text, which screen readers read,
    // after the equation of the table shown (the second: "g").
    HWND plot = p.Control("pb_kurve");
    const auto selectedEntry = [&] {
        return static_cast<int>(SendMessageW(p.Control("lb_wertetab"), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    };
    Tap(VK_END);
    WaitFor("the last row selected", [&] { return selectedEntry() == 5; });
    const std::string equation = gName;
    const std::string lastRow = equation + "; x = " + two + "; y = " + four + "; m = " + four;
    WaitFor("the plot to name the selected row", [&] { return WindowText(plot) == lastRow; });
    CheckText(WindowText(plot), lastRow, "End in the list: the plot's window text");
    // A click in the plot's middle selects the row nearest in x: x = 1 of 0, 1, 2.
    Click(plot);
    WaitFor("the click on the plot to select a row", [&] { return selectedEntry() == 4; });
    CheckEq(selectedEntry(), 4, "a click on the plot selects its row in the list (LVM_GETNEXTITEM)");
    const std::string readout = equation + "; x = " + one + "  y = " + one + "  m = " + two;
    WaitFor("the read-out under the pointer", [&] { return WindowText(plot) == readout; });
    CheckText(WindowText(plot), readout, "the pointer over the plot: its window text, the equation and the read-out");
    p.WaitForFocus("lb_wertetab");

    // Ctrl+S: the save dialog; a file name put into its field and Enter save
    // the list as CSV, ';' between the cells where the decimal separator is
    // ',', a number with a comma in quotes (a spreadsheet's import would cut
    // it in two at the comma otherwise). A name ending in .txt saves the
    // copy's text.
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The run's first dialog opens in the documents folder, offering CSV:
        // a bare name typed into it saves there.
        const std::wstring bare = L"kb-e2e-liste-" + std::to_wstring(dpi) + L".csv";
        const std::wstring target = documents.Folder() + L"\\" + bare;
        Chord(VK_CONTROL, 'S');
        {
            HWND first = WaitForSaveDialog(p, "Tabelle speichern");
            WaitFor("the first save dialog's type list", [&] { return !ChosenFileType(first).empty(); });
            CheckText(ChosenFileType(first), Offered(save_types::kTableTypes[save_types::kCsv]), "the first save dialog's type");
            CheckText(WindowText(FileNameField(p, first)), "Wertetabelle.csv", "the first save dialog's suggested name");
        }
        SaveInDialog(p, "Tabelle speichern", target, {}, bare);
        Check(!ReadFileBytes(target).empty(), "a bare name in the run's first save dialog: saved in the documents folder");
        const std::string cell = dec == "," ? ";" : ",";
        const auto quoted = [](const std::string& number) {
            return number.find(',') != std::string::npos ? "\"" + number + "\"" : number;
        };
        const auto line = [&](const std::string& x, const std::string& y, const std::string& m) {
            return quoted(x) + cell + quoted(y) + cell + quoted(m) + "\r\n";
        };
        const std::string head = "x" + cell + "y" + cell + "m\r\n";
        // A table's name line a text cell, the header's other two empty.
        const std::string csv = fName + cell + cell + "\r\n" + head + line(zero, zero, zero) + gName + cell + cell +
                                "\r\n" + head + line(zero, zero, zero) + line(one, one, two) + line(two, four, four);
        CheckText(ReadFileBytes(target), csv, "Ctrl+S, a name in the save dialog and Enter: the CSV's bytes");
        p.WaitForFocus("lb_wertetab");
        DeleteFileW(target.c_str());

        const std::wstring text = std::wstring(temp) + L"kb-e2e-liste-" + std::to_wstring(dpi) + L".txt";
        Chord(VK_CONTROL, 'S');
        SaveInDialog(p, "Tabelle speichern", text, Offered(save_types::kTableTypes[save_types::kText]));
        CheckText(ReadFileBytes(text), table, "Ctrl+S and a name ending in .txt: the text file's bytes, the copy's");
        CheckCrLfLines(ReadFileBytes(text), "the text file");
        p.WaitForFocus("lb_wertetab");
        DeleteFileW(text.c_str());

        // The next dialog offers the type saved in last, its name with that extension; Escape cancels it.
        Chord(VK_CONTROL, 'S');
        HWND next = WaitForSaveDialog(p, "Tabelle speichern");
        WaitFor("the next save dialog's type list", [&] { return !ChosenFileType(next).empty(); });
        CheckText(ChosenFileType(next), Offered(save_types::kTableTypes[save_types::kText]),
                  "the next save dialog's type: the one saved in last");
        CheckText(WindowText(FileNameField(p, next)), "Wertetabelle.txt", "the next save dialog's suggested name");
        SetForegroundWindow(next);
        WaitFor("the save dialog in front", [&] { return GetForegroundWindow() == next; });
        Tap(VK_ESCAPE);
        WaitFor("the cancelled save dialog to close", [&] { return p.Windows().size() == 1; });
        p.WaitForFocus("lb_wertetab");
    }
    Tabs(p, {"btabloeschen", "bberechnungen"}, true);

    // A field that is no number: the error dialog. The field gets the focus
    // by a mouse click, and its text is selected as the button comes up.
    Click(p.Control("e_a"));
    p.WaitForFocus("e_a");
    WaitFor("e_a's whole text selected after the click", [&] {
        const auto sel = static_cast<DWORD>(SendMessageW(p.Control("e_a"), EM_GETSEL, 0, 0));
        return LOWORD(sel) == 0 && HIWORD(sel) == 1;
    });
    Check(true, "a click into e_a selects its text on release");
    Type("abc");
    WaitFor("e_a to read abc", [&] { return WindowText(p.Control("e_a")) == "abc"; });
    Tabs(p, {"e_b", "e_c", "BitBtn1", "bberechnungen"});
    Tap(VK_RETURN);
    HWND dialog = WaitForDialog(p);
    WaitFor("the dialog's buttons", [&] { return Contents(dialog).buttons.size() >= 2; });
    const std::string body =
        "\"abc\" is an invalid float.\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
    CheckText(WindowText(dialog), "kurvenblick", "the dialog's title");
    const DialogContents contents = Contents(dialog);
    Check(std::find(contents.texts.begin(), contents.texts.end(), body) != contents.texts.end(),
          "the dialog's text: \"" + Shown(body) + "\"");
    Check(contents.buttons == std::vector<std::string>{"&OK", "Abort"},
          "the dialog's buttons: " + [&] {
              std::string s;
              for (const auto& b : contents.buttons) s += "\"" + b + "\" ";
              return s;
          }());
    Check(contents.icon, "the dialog shows an icon");
    Check(!IsWindowEnabled(p.main), "the main window is disabled while the dialog is open");
    WaitFor("the focus on the dialog's OK button", [&] { return WindowText(p.Focus()) == "&OK"; });
    Check(true, "OK preselected");

    Tap(VK_RETURN);
    WaitFor("the dialog to close", [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    WaitFor("the main window enabled again", [&] { return IsWindowEnabled(p.main) != FALSE; });
    p.WaitForFocus("bberechnungen");
    Check(true, "OK: the dialog closes and the focus is back on bberechnungen");
    CheckEq(p.RowCount(), 6, "OK: the list unchanged");
    CheckText(WindowText(p.Control("e_a")), "abc", "OK: e_a still holds abc");

    // A list longer than a clipboard takes: Ctrl+C reports it at once with
    // the way to save it; OK, and the clipboard holds what it held.
    {
        const auto setText = [&](const char* name, const wchar_t* text) {
            SendMessageW(p.Control(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        };
        setText("e_a", L"1");
        setText("e_x1", L"0");
        setText("e_x2", L"100000");
        setText("e_sw", L"1");
        int rows = p.RowCount();
        for (int k = 0; k <= 10; ++k) {
            if (k == 10) setText("e_x2", L"48566");
            Tap(VK_RETURN);  // bberechnungen has the focus
            const int expected = rows + (k == 10 ? 48567 : 100001);
            WaitFor("table " + std::to_string(k + 1) + " of the long list", [&] { return p.RowCount() == expected; });
            rows = expected;
        }
        CheckEq(p.RowCount(), 6 + 10 * 100001 + 48567, "the long list: 1048583 lines with the headers");
        Tabs(p, {"btabloeschen", "lb_wertetab"});
        Chord(VK_CONTROL, 'C');
        HWND refused = WaitForDialog(p);
        WaitFor("the report's buttons", [&] { return Contents(refused).buttons.size() >= 2; });
        const std::string message =
            "Die Liste ist zu lang zum Kopieren (mehr als 1.048.576 Zeilen). Speichern Sie sie stattdessen mit "
            "\u201eTabelle speichern\u2026\u201c.\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
        const DialogContents shown = Contents(refused);
        Check(std::find(shown.texts.begin(), shown.texts.end(), message) != shown.texts.end(),
              "Ctrl+C with more lines than a clipboard takes: the report \"" + Shown(message) + "\"");
        WaitFor("the focus on the report's OK button", [&] { return WindowText(p.Focus()) == "&OK"; });
        Tap(VK_RETURN);
        WaitFor("the report to close", [&] { return !IsWindow(refused) || !IsWindowVisible(refused); });
        p.WaitForFocus("lb_wertetab");
        CheckText(ClipboardText(), table, "the refused copy leaves the clipboard as it was");
        CheckEq(p.RowCount(), 6 + 10 * 100001 + 48567, "the refused copy leaves the list as it was");
        setText("e_a", L"abc");
        Tabs(p, {"btabloeschen", "bberechnungen"}, true);
    }

    Tap(VK_RETURN);
    dialog = WaitForDialog(p);
    WaitFor("the focus on the dialog's OK button", [&] { return WindowText(p.Focus()) == "&OK"; });
    Tap(VK_TAB);
    WaitFor("the focus on the dialog's Abort button", [&] { return WindowText(p.Focus()) == "Abort"; });
    Tap(VK_RETURN);
    CheckEq(p.ExitCode(), 0, "Abort ends the program with exit code 0");
    return failures;
}

int AltCScenario(const std::string& exe) {
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    Tabs(p, {"btabloeschen", "lb_wertetab", "e_x1"});
    Chord(VK_MENU, 'C');
    CheckEq(p.ExitCode(), 0, "Alt+C in an entry field ends the program with exit code 0");
    return failures;
}

int CloseScenario(const std::string& exe) {
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    // A few keys first: right after the window is shown, Wine may still take
    // the X keyboard focus and its key state, and could drop the Alt.
    Tabs(p, {"btabloeschen", "lb_wertetab"});
    Tabs(p, {"btabloeschen"}, true);
    Chord(VK_MENU, VK_F4);
    CheckEq(p.ExitCode(), 0, "the window's close command (Alt+F4) ends the program with exit code 0");
    return failures;
}

// --- The scenario of the window's keys, clicks and menus, as every front end plays it.

std::vector<bool> MenuChecks(HWND menuWindow);

// A list row's place on the screen (LVM_GETITEMRECT in the program's memory).
RECT ItemRect(const Program& p, int row) {
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, p.pi.dwProcessId);
    if (process == nullptr) throw std::runtime_error("cannot open the program's memory");
    auto* remote = static_cast<RECT*>(VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE));
    RECT r{};
    r.left = LVIR_BOUNDS;
    WriteProcessMemory(process, remote, &r, sizeof r, nullptr);
    const HWND list = p.Control("lb_wertetab");
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, &r, sizeof r, nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ClickAt(POINT at, DWORD down, DWORD up) {
    Send({MouseAt(at.x, at.y, MOUSEEVENTF_MOVE), MouseAt(at.x, at.y, down), MouseAt(at.x, at.y, up)});
}

WORD VirtualKeyOf(const std::string& key) {
    static const std::pair<const char*, WORD> keys[] = {
        {"Tab", VK_TAB},     {"Left", VK_LEFT},   {"Right", VK_RIGHT},    {"Up", VK_UP},     {"Down", VK_DOWN},
        {"Enter", VK_RETURN}, {"Space", VK_SPACE}, {"Escape", VK_ESCAPE}, {"End", VK_END},   {"Home", VK_HOME},
        {"Insert", VK_INSERT}};
    for (const auto& [name, vk] : keys)
        if (key == name) return vk;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return static_cast<WORD>(key[0]);
    throw std::runtime_error("no key " + key);
}

// Another window, the driver's own, takes the activation; then the
// program's window gets it back.
void ActivateAwayAndBack(Program& p, const std::string& where) {
    const HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 240, 120,
                                       nullptr, nullptr, nullptr, nullptr);
    if (other == nullptr) throw std::runtime_error(where + ": cannot open another window");
    const auto pumped = [](const std::function<bool()>& condition) {
        return [condition] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            return condition();
        };
    };
    SetForegroundWindow(other);
    WaitFor(where + ": another window active", pumped([&] { return GetForegroundWindow() == other; }));
    SetForegroundWindow(p.main);
    WaitFor(where + ": the window active again", pumped([&] { return GetForegroundWindow() == p.main; }));
    DestroyWindow(other);
}

int PlayScenario(const std::string& exe, const std::string& path) {
    const std::vector<scenario::Step> steps = scenario::Read(path);
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    std::optional<POINT> lastClick;
    for (const scenario::Step& step : steps) {
        const std::string where = "scenario line " + std::to_string(step.line);
        const std::vector<std::string>& a = step.args;
        if (step.verb == "key" || step.verb == "down" || step.verb == "up") {
            const scenario::Chord chord = scenario::ChordOf(a.at(0));
            std::vector<WORD> modifiers;
            if (chord.shift) modifiers.push_back(VK_SHIFT);
            if (chord.control) modifiers.push_back(VK_CONTROL);
            if (chord.alt) modifiers.push_back(VK_MENU);
            const WORD vk = VirtualKeyOf(chord.key);
            std::vector<INPUT> input;
            for (WORD m : modifiers) input.push_back(Key(m, false));
            if (step.verb != "up") input.push_back(Key(vk, false));
            if (step.verb != "down") input.push_back(Key(vk, true));
            for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) input.push_back(Key(*m, true));
            Send(input);
        } else if (step.verb == "click") {
            RECT r{};
            if (a.size() > 1) {
                r = ItemRect(p, std::stoi(a[1]));
            } else {
                GetWindowRect(p.Control(a.at(0)), &r);
            }
            // A field beside its text, anything else in its middle.
            const bool field = a.size() == 1 && a[0].rfind("e_", 0) == 0;
            POINT at{field ? r.right - 6 : (r.left + r.right) / 2, (r.top + r.bottom) / 2};
            // A click where the last one was would be the second of a double click.
            if (lastClick && std::abs(lastClick->x - at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                std::abs(lastClick->y - at.y) <= GetSystemMetrics(SM_CYDOUBLECLK))
                at.x -= GetSystemMetrics(SM_CXDOUBLECLK) + 2;
            ClickAt(at, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
            lastClick = at;
        } else if (step.verb == "menu") {
            RECT r{};
            GetWindowRect(p.Control(a.at(0)), &r);
            ClickAt(POINT{r.left + 8, r.bottom - 8}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);  // beside the list's rows
            WaitFor(where + ": the context menu", [&] { return !p.Windows("#32768").empty(); });
            const HWND menuWindow = p.Windows("#32768").front();
            const std::size_t count = a.size() - 1;
            std::vector<bool> checks;
            WaitFor(where + ": the context menu painted with its entries", [&] {
                if (!IsWindowVisible(menuWindow) || GetUpdateRect(menuWindow, nullptr, FALSE)) return false;
                std::vector<bool> now = MenuChecks(menuWindow);
                const bool settled = now.size() == count && now == checks;
                checks = std::move(now);
                return settled;
            });
            // The entries' texts where the system lets another program read
            // the menu; their number and check marks from its pixels always.
            std::vector<std::string> shown, expected(a.begin() + 1, a.end());
            const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            const int items = menu != nullptr ? GetMenuItemCount(menu) : -1;
            for (int i = 0; i < items; ++i) {
                wchar_t text[256] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
                std::string entry = Utf8(text);
                entry = entry.substr(0, entry.find('\t'));
                const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
                const bool checkItem = expected.at(static_cast<std::size_t>(i)).rfind("[", 0) == 0;
                shown.push_back((checkItem ? ((state & MF_CHECKED) != 0 ? "[x] " : "[ ] ") : "") + entry);
            }
            if (items == static_cast<int>(count)) {
                std::string got, want;
                for (const std::string& s : shown) got += s + " | ";
                for (const std::string& s : expected) want += s + " | ";
                CheckText(got, want, where + ": the context menu's entries, in order");
            } else {
                std::printf("info  %s: the menu's texts cannot be read from here (%d items); its entries and checks from its pixels\n",
                            where.c_str(), items);
            }
            for (std::size_t i = 0; i < count; ++i)
                CheckEq<bool>(checks.at(i), expected[i].rfind("[x]", 0) == 0, where + ": entry " + std::to_string(i + 1) + "'s check mark");
            Tap(VK_ESCAPE);
            WaitFor(where + ": the context menu to close", [&] { return p.Windows("#32768").empty(); });
        } else if (step.verb == "focus") {
            WaitFor(where + ": the focus on " + a.at(0), [&] { return p.FocusName() == a.at(0); });
            Check(true, where + ": the focus on " + a[0]);
        } else if (step.verb == "text") {
            const HWND field = p.Control(a.at(0));
            const auto selected = [&] {
                const auto sel = static_cast<DWORD>(SendMessageW(field, EM_GETSEL, 0, 0));
                const auto length = static_cast<int>(SendMessageW(field, WM_GETTEXTLENGTH, 0, 0));
                return length > 0 && LOWORD(sel) == 0 && HIWORD(sel) == length ? "all" : "caret";
            };
            const auto sel = [&] {
                const auto got = static_cast<DWORD>(SendMessageW(field, EM_GETSEL, 0, 0));
                return " (selected " + std::to_string(LOWORD(got)) + " to " + std::to_string(HIWORD(got)) + ")";
            };
            WaitFor(where + ": " + a[0] + "'s text " + a.at(1), [&] { return selected() == a[1]; });
            Check(true, where + ": " + a[0] + "'s text " + a[1] + sel());
        } else if (step.verb == "rows") {
            WaitFor(where + ": " + a.at(0) + " rows", [&] { return p.RowCount() == std::stoi(a[0]); });
            Check(true, where + ": " + a[0] + " rows");
        } else if (step.verb == "selected") {
            const auto selected = [&] {
                const auto row = static_cast<int>(SendMessageW(p.Control("lb_wertetab"), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
                return row < 0 ? std::string("none") : std::to_string(row);
            };
            WaitFor(where + ": row " + a.at(0) + " selected", [&] { return selected() == a[0]; });
            Check(true, where + ": row " + a[0] + " selected");
        } else if (step.verb == "empty") {
            if (OpenClipboard(nullptr)) {
                EmptyClipboard();
                CloseClipboard();
            }
        } else if (step.verb == "clipboard") {
            const auto lines = [] {
                const std::string text = ClipboardText();
                return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            };
            WaitFor(where + ": " + a.at(0) + " lines on the clipboard", [&] { return lines() == std::stoi(a[0]); });
            Check(true, where + ": " + a[0] + " lines on the clipboard");
        } else if (step.verb == "dialog") {
            const auto dialogs = [&] {
                std::vector<HWND> found;
                for (HWND w : p.Windows())
                    if (w != p.main) found.push_back(w);
                return found;
            };
            if (a.at(0) == "none") {
                std::string opened;
                for (HWND w : dialogs()) opened += " \"" + WindowText(w) + "\"";
                Check(opened.empty(), where + ": no dialog opened" + opened);
            } else {
                HWND dialog = nullptr;
                WaitFor(where + ": the dialog \"" + a[0] + "\" in front", [&] {
                    const std::vector<HWND> found = dialogs();
                    dialog = found.empty() ? nullptr : found.front();
                    return dialog != nullptr && GetForegroundWindow() == dialog;
                });
                CheckText(WindowText(dialog), a[0], where + ": the dialog's title");
                Tap(VK_ESCAPE);
                WaitFor(where + ": the dialog to close", [&] { return dialogs().empty(); });
            }
        } else if (step.verb == "reactivate") {
            ActivateAwayAndBack(p, where);
        } else if (step.verb == "closed") {
            CheckEq(p.ExitCode(), 0, where + ": the program ended with exit code 0");
        } else {
            Check(false, where + ": no such step " + step.verb);
        }
    }
    return failures;
}

// --- Pictures of the plot.

// A picture as pixels 0x00RRGGBB, the top row first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t Rgb(curve::look::Rgb c) { return static_cast<std::uint32_t>(c.red) << 16 | c.green << 8 | c.blue; }

// A device-independent bitmap of 32 bits (its header, then the rows from
// the bottom up, each pixel blue, green, red and a spare byte).
Pixels FromDib(const std::string& dib) {
    Pixels out;
    BITMAPINFOHEADER header{};
    if (dib.size() < sizeof header) return out;
    std::memcpy(&header, dib.data(), sizeof header);
    const int width = header.biWidth, height = std::abs(header.biHeight);
    if (header.biBitCount != 32 || header.biCompression != BI_RGB || width <= 0 ||
        dib.size() < header.biSize + static_cast<std::size_t>(width) * height * 4)
        return out;
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<std::size_t>(width) * height);
    const auto* bytes = reinterpret_cast<const unsigned char*>(dib.data() + header.biSize);
    for (int y = 0; y < height; ++y) {
        const int stored = header.biHeight > 0 ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const unsigned char* b = bytes + (static_cast<std::size_t>(stored) * width + x) * 4;
            out.rgb[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(b[2]) << 16 | b[1] << 8 | b[0];
        }
    }
    return out;
}

// The window's client area as the screen shows it (a 32-bit DIB, top row first).
std::string ScreenDib(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::string dib;
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        dib.assign(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
        dib.append(static_cast<const char*>(bits), static_cast<std::size_t>(client.right) * client.bottom * 4);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return dib;
}

// A device-independent bitmap as a .bmp file.
void WriteBmp(const std::wstring& path, const std::string& dib) {
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof(BITMAPINFOHEADER);
    file.bfSize = static_cast<DWORD>(sizeof file + dib.size());
    if (FILE* f = _wfopen(path.c_str(), L"wb")) {
        std::fwrite(&file, sizeof file, 1, f);
        std::fwrite(dib.data(), 1, dib.size(), f);
        std::fclose(f);
    }
}

// Which entries of an open menu show a check mark, from the top, as the
// screen shows them (its entries cannot be read from another process under
// Wine). On each pixel row the menu's own colour there is the one near its
// right edge; an entry is a band of rows with other pixels, and all the
// entries' texts begin in one column: an entry whose pixels begin well left
// of the column where most entries' begin shows a mark there.
std::vector<bool> MenuChecks(HWND menuWindow) {
    const Pixels shot = FromDib(ScreenDib(menuWindow));
    if (shot.width < 16 || shot.height < 8) return {};
    const int right = shot.width - 6;
    const auto ink = [&](int x, int y) { return shot.At(x, y) != shot.At(right, y); };
    const auto firstInk = [&](int y) {
        for (int x = 4; x < right; ++x)
            if (ink(x, y)) return x;
        return -1;
    };
    std::vector<int> lefts;  // each band's first column with other pixels
    for (int y = 3; y < shot.height - 3; ++y) {
        if (firstInk(y) < 0) continue;
        int left = right;
        for (; y < shot.height - 3 && firstInk(y) >= 0; ++y) left = std::min(left, firstInk(y));
        lefts.push_back(left);
    }
    if (lefts.empty()) return {};
    std::vector<int> sorted = lefts;
    std::sort(sorted.begin(), sorted.end());
    const int text = sorted[sorted.size() / 2];
    std::vector<bool> checks;
    for (int left : lefts) checks.push_back(left < text - 4);
    return checks;
}

std::string CheckMarks(const std::vector<bool>& checks) {
    std::string s;
    for (bool checked : checks) s += checked ? "[x]" : "[ ]";
    return s;
}

// The plot's context menu's entries by place, from the top.
constexpr int kResetViewEntry = 1, kShowAllTablesEntry = 2, kFullScreenEntry = 3, kSavePictureEntry = 4,
              kCopyPictureEntry = 5;  // then "Drucken…"

// The plot's context menu, opened by a right click at a point of the screen,
// and its entry at place (kResetViewEntry …) chosen with Down and Enter;
// which of its entries it showed checked into *checks, once painted.
void ChooseInPlotMenu(Program& p, POINT at, int place, std::vector<bool>* checks = nullptr) {
    Send({MouseAt(at.x, at.y, MOUSEEVENTF_MOVE), MouseAt(at.x, at.y, MOUSEEVENTF_RIGHTDOWN),
          MouseAt(at.x, at.y, MOUSEEVENTF_RIGHTUP)});
    WaitFor("the plot's context menu", [&] { return !p.Windows("#32768").empty(); });
    // The keys only once the menu is up: shown, no part of it waiting for a
    // paint, and read alike at two polls in a row. Sent sooner, they can
    // reach the window before the menu takes the keyboard.
    const HWND menu = p.Windows("#32768").front();
    std::vector<bool> last;
    WaitFor("the context menu painted with its six entries", [&] {
        if (!IsWindowVisible(menu) || GetUpdateRect(menu, nullptr, FALSE)) return false;
        std::vector<bool> now = MenuChecks(menu);
        const bool settled = now.size() == 6 && now == last;
        last = std::move(now);
        return settled;
    });
    if (checks != nullptr) *checks = last;
    for (int i = 0; i < place; ++i) Tap(VK_DOWN);
    Tap(VK_RETURN);
    WaitFor("the context menu to close", [&] { return p.Windows("#32768").empty(); });
}

// The picture on the clipboard: the device-independent bitmap's bytes.
std::string ClipboardDib() {
    if (!OpenClipboard(nullptr)) return {};
    std::string bytes;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* p = static_cast<const char*>(GlobalLock(data))) {
            bytes.assign(p, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

// y = x² - 2 over -3 to 3 in steps of 0.5, its last row selected: a curve
// through all four quarters of the plot, marks, a secant. Pictures are saved
// and copied through the plot's context menu twice: with the pointer over
// the plot's area, which shows the read-out, a guide and a ring there, and
// with it over the plot's margin, which shows none. A picture is the plot
// for the list's selection only, so the two are the same.
int PicturesScenario(const std::string& exe, int dpi, const std::string& dec, const std::string& folder) {
    Send({MouseAt(5, 5, MOUSEEVENTF_MOVE)});  // the pointer off the window to begin with
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    const auto set = [&](const char* name, const std::string& text) {
        SendMessageW(p.Control(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    };
    set("e_a", "1");
    set("e_b", "0");
    set("e_c", "-2");
    set("e_x1", "-3");
    set("e_x2", "3" + dec + "5");  // the last row is the last x before x2
    set("e_sw", "0" + dec + "5");
    // Posted: a click that shows the error dialog would not return.
    PostMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);
    WaitFor("the table in the list", [&] { return p.RowCount() == 14; });
    Tabs(p, {"btabloeschen", "lb_wertetab"});
    Tap(VK_END);
    HWND plot = p.Control("pb_kurve");
    const std::string selected = "f(x) = x\u00B2 \u2212 2; x = 3" + dec + "00; y = 7" + dec + "00; m = 6" + dec + "00";
    WaitFor("the plot to name the selected row", [&] { return WindowText(plot) == selected; });

    RECT client{};
    GetClientRect(plot, &client);
    const std::wstring dir = Wide(folder) + L"\\";
    if (FILE* f = _wfopen((dir + L"plot-" + std::to_wstring(dpi) + L".txt").c_str(), L"w")) {
        std::fprintf(f, "%ld %ld\n", client.right, client.bottom);
        std::fclose(f);
    }
    std::printf("info  the plot's client area: %ldx%ld\n", client.right, client.bottom);
    RECT r{};
    GetWindowRect(plot, &r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const POINT margin{r.left + 2, middle.y};  // over the plot, left of its area: no row under the pointer
    const auto readout = [&] { return WindowText(plot).find("  y = ") != std::string::npos; };
    // The pointer over the area: moved a pixel aside and back, so that the
    // plot sees a move after whatever came before.
    const auto pointAtArea = [&] {
        Send({MouseAt(middle.x + 1, middle.y, MOUSEEVENTF_MOVE), MouseAt(middle.x, middle.y, MOUSEEVENTF_MOVE)});
        WaitFor("the read-out under the pointer (the plot's window text)", readout);
    };
    const auto pointAtMargin = [&] {
        Send({MouseAt(margin.x + 1, margin.y, MOUSEEVENTF_MOVE), MouseAt(margin.x, margin.y, MOUSEEVENTF_MOVE)});
        WaitFor("the plot to name the selected row again, the pointer over its margin",
                [&] { return WindowText(plot) == selected; });
    };
    const std::wstring name = L"plot-" + std::to_wstring(dpi);

    pointAtArea();
    std::printf("info  the read-out with the pointer over the plot: \"%s\"\n", WindowText(plot).c_str());
    ChooseInPlotMenu(p, middle, kSavePictureEntry);
    SaveInDialog(p, "Bild speichern", dir + name + L"-pointer.svg", Offered(save_types::kPictureTypes[save_types::kSvg]));
    Check(true, "\"Bild speichern…\" in the plot's context menu, the pointer over the plot: SVG saved");
    pointAtArea();
    ChooseInPlotMenu(p, middle, kSavePictureEntry);
    {
        // The dialog offers the type saved in last; PNG is chosen, as the dialog would
        // otherwise give a name ending in .png the offered type's extension too.
        HWND dialog = WaitForSaveDialog(p, "Bild speichern");
        WaitFor("the save dialog's type list", [&] { return !ChosenFileType(dialog).empty(); });
        CheckText(ChosenFileType(dialog), Offered(save_types::kPictureTypes[save_types::kSvg]),
                  "the next picture's save dialog offers SVG, the type saved in last");
        CheckText(WindowText(FileNameField(p, dialog)), "Kurve.svg", "the next picture's suggested name");
    }
    SaveInDialog(p, "Bild speichern", dir + name + L"-pointer.png", Offered(save_types::kPictureTypes[save_types::kPng]));
    Check(true, "\"Bild speichern…\" in the plot's context menu, the pointer over the plot: PNG saved");
    pointAtArea();
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    ChooseInPlotMenu(p, middle, kCopyPictureEntry);
    WaitFor("the copied picture on the clipboard", [&] { return !ClipboardDib().empty(); });
    const std::string copiedWithPointer = ClipboardDib();

    pointAtMargin();
    ChooseInPlotMenu(p, margin, kSavePictureEntry);
    SaveInDialog(p, "Bild speichern", dir + name + L"-margin.png");
    Check(true, "\"Bild speichern…\" with the pointer over the plot's margin: PNG saved");
    pointAtMargin();
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    ChooseInPlotMenu(p, margin, kCopyPictureEntry);
    WaitFor("the copied picture on the clipboard", [&] { return !ClipboardDib().empty(); });
    const std::string copiedWithoutPointer = ClipboardDib();

    BITMAPINFOHEADER header{};
    if (copiedWithPointer.size() >= sizeof header) std::memcpy(&header, copiedWithPointer.data(), sizeof header);
    const bool plotSized = header.biWidth == client.right && header.biHeight == client.bottom && header.biBitCount == 32 &&
                           header.biCompression == BI_RGB;
    Check(plotSized, "\"Bild kopieren\": a bitmap of the plot's size, " + std::to_string(header.biWidth) + "x" +
                         std::to_string(header.biHeight) + " at " + std::to_string(header.biBitCount) + " bits");
    // The header and the pixels: the clipboard's memory may be larger.
    const std::size_t dib = sizeof header + static_cast<std::size_t>(client.right) * client.bottom * 4;
    Check(copiedWithPointer.size() >= dib && copiedWithoutPointer.size() >= dib &&
              copiedWithPointer.compare(0, dib, copiedWithoutPointer, 0, dib) == 0,
          "\"Bild kopieren\" with the pointer over the plot's area and over its margin: the same bitmap (" +
              std::to_string(dib) + " bytes)");

    PostMessageW(p.main, WM_CLOSE, 0, 0);
    CheckEq(p.ExitCode(), 0, "closed with exit code 0");
    return failures;
}

// --- Every table of the list on the plot.

void WaitForPlotPainted(HWND plot);

// A pixel of a curve in the colour to click on: none of the other colour
// within 8 pixels, and not on the legend's straight sample line (fewer than
// 8 pixels of the colour within 15 on its row); of those the nearest to the
// picture's middle.
std::optional<POINT> PointOnCurve(const Pixels& picture, std::uint32_t colour, std::uint32_t other) {
    std::optional<POINT> best;
    long bestDistance = 0;
    for (int y = 8; y + 8 < picture.height; ++y) {
        for (int x = 15; x + 15 < picture.width; ++x) {
            if (picture.At(x, y) != colour) continue;
            int along = 0;
            for (int dx = -15; dx <= 15; ++dx) along += picture.At(x + dx, y) == colour ? 1 : 0;
            if (along >= 8) continue;
            bool otherNear = false;
            for (int dy = -8; dy <= 8 && !otherNear; ++dy)
                for (int dx = -8; dx <= 8 && !otherNear; ++dx) otherNear = picture.At(x + dx, y + dy) == other;
            if (otherNear) continue;
            const long distance = std::labs(x - picture.width / 2) + std::labs(y - picture.height / 2);
            if (!best || distance < bestDistance) {
                best = POINT{x, y};
                bestDistance = distance;
            }
        }
    }
    return best;
}

// A row's three numbers as the list shows them, "x | y | m", without the
// spaces around them.
std::vector<std::string> RowNumbers(const std::string& row) {
    std::vector<std::string> numbers;
    std::size_t from = 0;
    while (true) {
        const std::size_t bar = row.find('|', from);
        std::string cell = row.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        numbers.push_back(cell);
        if (bar == std::string::npos) return numbers;
        from = bar + 1;
    }
}

// The window moved to the screen's top left corner, and seen there.
void MoveToTopLeft(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    WaitFor("the window moved to the screen's top left corner", [&] {
        RECT frame{};
        GetWindowRect(window, &frame);
        return frame.left == 0 && frame.top == 0;
    });
}

// Two clicks of different functions: the plot shows the last click's table,
// g(x) = −x² + 4, and the first one's f(x) = 0,5x² − 2x − 6 thinner beneath,
// both named in its legend, in an SVG saved through the context menu, and
// only g once "Alle Tabellen zeigen" is unchecked (tables-DPI-all.svg and
// tables-DPI-shown.svg). A click on f's thin curve selects f's row there
// and keeps the view. Then, the list cleared, the next table named f again,
// and the sixth table since, y = 2, past the colours, shown alone: the
// first colour again, dashed, in a PNG and an SVG saved and a bitmap copied
// through the context menu and a screenshot of the plot
// (tables-DPI-dashed.png, .svg, -copy.bmp, -screen.bmp), all for
// win32/tests/check_tables.py.
int TablesScenario(const std::string& exe, int dpi, const std::string& dec, const std::string& folder) {
    Send({MouseAt(5, 5, MOUSEEVENTF_MOVE)});  // the pointer off the window to begin with
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    // The window in the screen's top left corner: at 144 dpi the plot would
    // reach past the right edge of the screen, which shows nothing of it.
    MoveToTopLeft(p.main);
    const auto calculate = [&](const std::vector<std::pair<const char*, std::string>>& fields, int entries,
                               const std::string& what) {
        for (const auto& [field, text] : fields)
            SendMessageW(p.Control(field), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
        // Posted: a click that shows the error dialog would not return.
        PostMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);
        WaitFor(what + " in the list (" + std::to_string(entries) + " entries)", [&] { return p.RowCount() == entries; });
    };
    const auto selectedEntry = [&] {
        return static_cast<int>(SendMessageW(p.Control("lb_wertetab"), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    };
    // Over -4 to 8 in steps of 0,5: 24 rows and the header; over -3 to 3 in
    // steps of 0,25 as many.
    calculate({{"e_a", "0" + dec + "5"}, {"e_b", "-2"}, {"e_c", "-6"}, {"e_x1", "-4"}, {"e_x2", "8"}, {"e_sw", "0" + dec + "5"}},
              25, "the first table");
    const int firstTable = p.RowCount();
    calculate({{"e_a", "-1"}, {"e_b", "0"}, {"e_c", "4"}, {"e_x1", "-3"}, {"e_x2", "3"}, {"e_sw", "0" + dec + "25"}}, 50,
              "the second table");
    HWND plot = p.Control("pb_kurve");
    const std::string f = "f(x) = 0" + dec + "5x\u00B2 \u2212 2x \u2212 6", g = "g(x) = \u2212x\u00B2 + 4";
    WaitFor("the plot to name the table it shows", [&] { return WindowText(plot) == g; });
    CheckText(WindowText(plot), g, "two clicks: the plot's window text is the last click's equation");

    RECT r{};
    GetWindowRect(plot, &r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const std::wstring dir = Wide(folder) + L"\\", name = L"tables-" + std::to_wstring(dpi);
    // "Ansicht zurücksetzen", "Alle Tabellen zeigen", "Vollbild", "Bild speichern…", "Bild kopieren", "Drucken…".
    const auto entries = [](bool all) { return CheckMarks({false, all, false, false, false, false}); };
    const std::string svg = Offered(save_types::kPictureTypes[save_types::kSvg]);
    std::vector<bool> seen;
    ChooseInPlotMenu(p, middle, kSavePictureEntry, &seen);
    CheckText(CheckMarks(seen), entries(true), "the plot's context menu at start");
    SaveInDialog(p, "Bild speichern", dir + name + L"-all.svg", svg);
    Check(true, "\"Bild speichern…\" with every table shown: SVG saved");
    ChooseInPlotMenu(p, middle, kShowAllTablesEntry);
    ChooseInPlotMenu(p, middle, kSavePictureEntry, &seen);
    CheckText(CheckMarks(seen), entries(false), "the plot's context menu after \"Alle Tabellen zeigen\"");
    SaveInDialog(p, "Bild speichern", dir + name + L"-shown.svg", svg);
    Check(true, "\"Bild speichern…\" with the shown table only: SVG saved");
    ChooseInPlotMenu(p, middle, kShowAllTablesEntry);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    ChooseInPlotMenu(p, middle, kCopyPictureEntry, &seen);
    CheckText(CheckMarks(seen), entries(true), "the plot's context menu after \"Alle Tabellen zeigen\" again");
    WaitFor("the copied picture on the clipboard", [&] { return !ClipboardDib().empty(); });

    // A click on f's thin curve, where g's is not near, in the copy's pixels.
    const Pixels copy = FromDib(ClipboardDib());
    const std::optional<POINT> onF = PointOnCurve(copy, Rgb(curve::look::kTableColours[0]), Rgb(curve::look::kTableColours[1]));
    Check(onF.has_value(), "the copied picture has f's thin curve apart from g's and the legend (" +
                               std::to_string(copy.width) + "x" + std::to_string(copy.height) + ")");
    if (onF) {
        POINT at = *onF;
        ClientToScreen(plot, &at);
        Send({MouseAt(at.x, at.y, MOUSEEVENTF_MOVE), MouseAt(at.x, at.y, MOUSEEVENTF_LEFTDOWN),
              MouseAt(at.x, at.y, MOUSEEVENTF_LEFTUP)});
        WaitFor("the click on f's curve to select a row", [&] { return selectedEntry() > 0; });
        const int entry = selectedEntry();
        Check(entry > 0 && entry < firstTable, "a click on f's curve at " + std::to_string(onF->x) + "," +
                                                   std::to_string(onF->y) + " selects a row of f's table: entry " +
                                                   std::to_string(entry) + " (\"" + p.Row(entry) + "\")");
        // The view kept: the pointer, moved aside and back to where it
        // clicked, reads out the row it selected.
        const std::vector<std::string> n = RowNumbers(p.Row(entry));
        const std::string readout = n.size() == 3 ? f + "; x = " + n[0] + "  y = " + n[1] + "  m = " + n[2] : "";
        Send({MouseAt(at.x + 1, at.y, MOUSEEVENTF_MOVE), MouseAt(at.x, at.y, MOUSEEVENTF_MOVE)});
        WaitFor("the plot to show f's table", [&] { return WindowText(plot).rfind(f + "; ", 0) == 0; });
        WaitFor("the read-out of the clicked row", [&] { return WindowText(plot) == readout; });
        CheckText(WindowText(plot), readout, "the click on f's curve kept the view: the pointer reads out the row it selected");
    }

    // Cleared, the names start again at f; the sixth table since, its f
    // past the colours: the first colour, dashed, shown alone.
    PostMessageW(p.Control("btabloeschen"), BM_CLICK, 0, 0);
    WaitFor("the list cleared", [&] { return p.RowCount() == 0; });
    calculate({}, 25, "the first table after the clear");
    const std::string fAgain = "f(x) = \u2212x\u00B2 + 4";
    WaitFor("the plot to name the first table after the clear", [&] { return WindowText(plot) == fAgain; });
    CheckText(WindowText(plot), fAgain, "cleared, the next table is f again: the plot's window text");
    for (int entriesNow : {50, 75, 100, 125}) calculate({}, entriesNow, "one more table of g's fields");
    // In steps of 1/32: 192 rows, too near to be drawn as dots.
    calculate({{"e_a", "0"}, {"e_b", "0"}, {"e_c", "2"}, {"e_x1", "-3"}, {"e_x2", "3"}, {"e_sw", "0" + dec + "03125"}},
              125 + 193, "the sixth table");
    Send({MouseAt(5, 5, MOUSEEVENTF_MOVE)});
    WaitFor("the plot to name the sixth table, r", [&] { return WindowText(plot) == "r(x) = 2"; });
    CheckText(WindowText(plot), "r(x) = 2", "the sixth table since the clear: the plot's window text");
    ChooseInPlotMenu(p, middle, kShowAllTablesEntry, &seen);
    CheckText(CheckMarks(seen), entries(true), "the plot's context menu before the sixth table is shown alone");
    WaitForPlotPainted(plot);
    WriteBmp(dir + name + L"-dashed-screen.bmp", ScreenDib(plot));
    ChooseInPlotMenu(p, middle, kSavePictureEntry);
    SaveInDialog(p, "Bild speichern", dir + name + L"-dashed.png", Offered(save_types::kPictureTypes[save_types::kPng]));
    ChooseInPlotMenu(p, middle, kSavePictureEntry);
    SaveInDialog(p, "Bild speichern", dir + name + L"-dashed.svg", svg);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    ChooseInPlotMenu(p, middle, kCopyPictureEntry);
    WaitFor("the copied picture on the clipboard", [&] { return !ClipboardDib().empty(); });
    WriteBmp(dir + name + L"-dashed-copy.bmp", ClipboardDib());
    Check(true, "the sixth table's plot: PNG and SVG saved, copied, and its screenshot taken");

    PostMessageW(p.main, WM_CLOSE, 0, 0);
    CheckEq(p.ExitCode(), 0, "closed with exit code 0");
    return failures;
}

// --- "Vollbild": the plot alone on the monitor.

// The height of the plot's tallest text in a screenshot, in pixels: of the
// dark (black) parts that are no straight line, each an 8-connected patch of
// pixels whose every channel is dark; the grid, the guide and the curves'
// colours are lighter. Only on a plot without a selected row (its secant is dark).
int TallestText(const Pixels& shot) {
    const auto dark = [&](int x, int y) {
        const std::uint32_t c = shot.At(x, y);
        return (c >> 16 & 0xFF) < 96 && (c >> 8 & 0xFF) < 96 && (c & 0xFF) < 96;
    };
    std::vector<bool> seen(shot.rgb.size(), false);
    int tallest = 0;
    std::vector<POINT> stack;
    for (int y0 = 0; y0 < shot.height; ++y0)
        for (int x0 = 0; x0 < shot.width; ++x0) {
            if (seen[static_cast<std::size_t>(y0) * shot.width + x0] || !dark(x0, y0)) continue;
            int left = x0, right = x0, top = y0, bottom = y0;
            std::size_t count = 0;
            stack.assign({POINT{x0, y0}});
            seen[static_cast<std::size_t>(y0) * shot.width + x0] = true;
            while (!stack.empty()) {
                const POINT p = stack.back();
                stack.pop_back();
                ++count;
                left = std::min<int>(left, p.x), right = std::max<int>(right, p.x);
                top = std::min<int>(top, p.y), bottom = std::max<int>(bottom, p.y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x + dx, y = p.y + dy;
                        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                        const std::size_t i = static_cast<std::size_t>(y) * shot.width + x;
                        if (seen[i] || !dark(x, y)) continue;
                        seen[i] = true;
                        stack.push_back(POINT{x, y});
                    }
            }
            // An axis with its ticks spans much of the plot, a text does not;
            // a piece of an axis between two texts' halos fills its box, a glyph does not.
            const int w = right - left + 1, h = bottom - top + 1;
            const bool line = count * 10 >= static_cast<std::size_t>(w) * h * 9;
            if (!line && w < shot.width / 6 && h < shot.height / 6) tallest = std::max(tallest, h);
        }
    return tallest;
}

// "Vollbild" from the plot's context menu: a window without a frame over
// the whole monitor holding the plot, its texts at least twice the design
// size (measured in its pixels against the window's plot); a wheel notch
// and a drag there change the view, a click selects a row in the list, its menu shows
// "Vollbild" checked, and choosing it brings the window back as it was,
// the focus where it was; so does Escape. Escape in the window does nothing.
int FullScreenScenario(const std::string& exe, int dpi) {
    Send({MouseAt(5, 5, MOUSEEVENTF_MOVE)});
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    MoveToTopLeft(p.main);
    for (const auto& [field, text] : std::vector<std::pair<const char*, const char*>>{
             {"e_a", "-1"}, {"e_b", "0"}, {"e_c", "4"}, {"e_x1", "-3"}, {"e_x2", "3"}, {"e_sw", "1"}})
        SendMessageW(p.Control(field), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    PostMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);
    WaitFor("the table in the list", [&] { return p.RowCount() > 1; });
    const int rows = p.RowCount();
    const auto selectedEntry = [&] {
        return static_cast<int>(SendMessageW(p.Control("lb_wertetab"), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    };
    CheckEq(selectedEntry(), -1, "full screen: no row selected after the click of the button");
    // The focus somewhere else than at the start, to see it come back there.
    Click(p.Control("e_b"));
    p.WaitForFocus("e_b");
    const auto places = [&] {
        std::vector<scaling::Rect> all;
        for (const layout::Control& c : layout::kControls) all.push_back(p.Place(p.Control(c.name)));
        return all;
    };
    const std::vector<scaling::Rect> before = places();
    RECT frameBefore{};
    GetWindowRect(p.main, &frameBefore);

    // The window's plot with the pointer in its middle (its read-out shown).
    HWND plot = p.Control("pb_kurve");
    RECT r{};
    GetWindowRect(plot, &r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Send({MouseAt(middle.x, middle.y, MOUSEEVENTF_MOVE)});
    WaitFor("the read-out on the window's plot", [&] { return WindowText(plot).find("  y = ") != std::string::npos; });
    WaitForPlotPainted(plot);
    const int windowText = TallestText(FromDib(ScreenDib(plot)));

    const auto view = [&]() -> HWND {
        const auto found = p.Windows("KurvenblickFullScreen");
        return found.empty() ? nullptr : found.front();
    };
    const auto enter = [&](const std::string& how) {
        std::vector<bool> seen;
        ChooseInPlotMenu(p, middle, kFullScreenEntry, &seen);
        CheckText(CheckMarks(seen), CheckMarks({false, true, false, false, false, false}),
                  how + ": the window's plot menu, \"Vollbild\" unchecked");
        WaitFor("the full-screen view", [&] { return view() != nullptr; });
        WaitFor("the full-screen view in front", [&] { return GetForegroundWindow() == view(); });
    };
    const auto back = [&](const std::string& how) {
        WaitFor("the full-screen view to go after " + how, [&] { return view() == nullptr; });
        WaitFor("the main window in front after " + how, [&] { return GetForegroundWindow() == p.main; });
        WaitFor("the focus back on e_b after " + how, [&] { return p.Focus() == p.Control("e_b"); });
        Check(true, how + ": the window back, the focus on e_b where it was");
        Check(places() == before, how + ": every control where it was");
        RECT frame{};
        GetWindowRect(p.main, &frame);
        Check(EqualRect(&frame, &frameBefore) != FALSE, how + ": the window's frame as it was");
        CheckEq(p.RowCount(), rows, how + ": the list's rows kept");
    };

    enter("the first time");
    const HWND shown = view();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(p.main, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT viewRect{};
    GetWindowRect(shown, &viewRect);
    const int width = monitor.rcMonitor.right - monitor.rcMonitor.left, height = monitor.rcMonitor.bottom - monitor.rcMonitor.top;
    const std::string monitorText = std::to_string(width) + "x" + std::to_string(height) + " at " +
                                    std::to_string(monitor.rcMonitor.left) + "," + std::to_string(monitor.rcMonitor.top);
    Check(EqualRect(&viewRect, &monitor.rcMonitor) != FALSE, "the full-screen view covers the monitor, " + monitorText);
    const LONG style = GetWindowLongW(shown, GWL_STYLE);
    Check((style & WS_POPUP) != 0 && (style & (WS_CAPTION | WS_THICKFRAME)) == 0, "the full-screen view has no frame");
    Check(GetWindow(shown, GW_OWNER) == p.main && IsWindowVisible(p.main), "the main window stays, beneath the view it owns");
    const HWND big = GetWindow(shown, GW_CHILD);
    RECT client{};
    GetClientRect(big, &client);
    Check(big != nullptr && client.right == width && client.bottom == height,
          "the full-screen plot fills the monitor: " + std::to_string(client.right) + "x" + std::to_string(client.bottom));

    // Its texts, with the pointer in its middle as on the window's plot.
    const POINT centre{monitor.rcMonitor.left + width / 2, monitor.rcMonitor.top + height / 2};
    Send({MouseAt(centre.x + 1, centre.y, MOUSEEVENTF_MOVE), MouseAt(centre.x, centre.y, MOUSEEVENTF_MOVE)});
    WaitFor("the read-out on the full-screen plot", [&] { return WindowText(big).find("  y = ") != std::string::npos; });
    WaitForPlotPainted(big);
    const std::string shot = ScreenDib(big);
    const int bigText = TallestText(FromDib(shot));
    // The window's texts at this density, brought back to the design's.
    const double design = windowText * static_cast<double>(layout::kDesignDpi) / dpi;
    std::printf("info  tallest text: %d px in the window's plot (%.1f at the design density), %d px full screen on %s;"
                " font %d px for it, %d px in the design\n",
                windowText, design, bigText, monitorText.c_str(), scaling::FullScreenPlot(width, height, dpi).fontPixels,
                -layout::kMainWindow.fontHeight);
    // As much larger than the window's as its font is, give or take the
    // pixels rounding takes off a glyph.
    const int bigFont = scaling::FullScreenPlot(width, height, dpi).fontPixels, windowFont = -scaling::ScaledFontHeight(dpi);
    Check(windowText > 5 && bigText >= 0.9 * windowText * bigFont / windowFont,
          "the full-screen plot's texts grow as its font does, " + std::to_string(windowFont) + " to " +
              std::to_string(bigFont) + " px");
    if (width == 1920 && height == 1080)
        Check(bigText >= 2 * design, "on a 1920x1080 monitor the full-screen plot's texts are at least twice the design size");
    else
        std::printf("info  the monitor is %s, not 1920x1080: its texts checked against its font only\n", monitorText.c_str());

    // A wheel notch over it changes the view; the pointer stays.
    Send({MouseAt(centre.x, centre.y, MOUSEEVENTF_WHEEL, WHEEL_DELTA)});
    WaitFor("the wheel notch to change the full-screen plot", [&] {
        WaitForPlotPainted(big);
        return ScreenDib(big) != shot;
    });
    Check(true, "a wheel notch over the full-screen plot zooms it");
    // A drag pans it: the pointer back where it was shows another picture.
    WaitForPlotPainted(big);
    const std::string zoomed = ScreenDib(big);
    Send({MouseAt(centre.x, centre.y, MOUSEEVENTF_LEFTDOWN)});
    for (int step = 1; step <= 10; ++step) Send({MouseAt(centre.x + 20 * step, centre.y + 10 * step, MOUSEEVENTF_MOVE)});
    Send({MouseAt(centre.x + 200, centre.y + 100, MOUSEEVENTF_LEFTUP), MouseAt(centre.x, centre.y, MOUSEEVENTF_MOVE)});
    WaitFor("the drag to change the full-screen plot", [&] {
        WaitForPlotPainted(big);
        return ScreenDib(big) != zoomed;
    });
    CheckEq(selectedEntry(), -1, "a drag over the full-screen plot pans it and selects no row");
    // A click selects the row nearest in x.
    const POINT quarter{monitor.rcMonitor.left + width / 3, centre.y};
    Send({MouseAt(quarter.x, quarter.y, MOUSEEVENTF_MOVE), MouseAt(quarter.x, quarter.y, MOUSEEVENTF_LEFTDOWN),
          MouseAt(quarter.x, quarter.y, MOUSEEVENTF_LEFTUP)});
    WaitFor("the click on the full-screen plot to select a row", [&] { return selectedEntry() > 0; });
    const int selected = selectedEntry();
    Check(selected > 0, "a click on the full-screen plot selects a row in the list: entry " + std::to_string(selected) +
                            " (\"" + p.Row(selected) + "\")");
    // Its menu, "Vollbild" checked: chosen, it brings the window back.
    std::vector<bool> seen;
    ChooseInPlotMenu(p, centre, kFullScreenEntry, &seen);
    CheckText(CheckMarks(seen), CheckMarks({false, true, true, false, false, false}),
              "the full-screen plot's menu, \"Vollbild\" checked");
    back("\"Vollbild\" in the full-screen menu");
    CheckEq(selectedEntry(), selected, "the row clicked full screen stays selected");

    // Once more, and Escape.
    enter("the second time");
    Tap(VK_ESCAPE);
    back("Escape in the full-screen view");

    // Escape in the window does nothing: the Tab after it moves the focus on.
    Tap(VK_ESCAPE);
    Tap(VK_TAB);
    WaitFor("the focus to leave e_b after Escape and Tab", [&] { return p.Focus() != p.Control("e_b"); });
    Check(view() == nullptr && IsWindowVisible(p.main) && p.Windows().size() == 1,
          "Escape in the window: no full-screen view, the window stays, no other window (focus now " + p.FocusName() + ")");
    CheckEq(p.RowCount(), rows, "Escape in the window: the list's rows kept");

    PostMessageW(p.main, WM_CLOSE, 0, 0);
    CheckEq(p.ExitCode(), 0, "closed with exit code 0");
    return failures;
}

// --- The window's size changed.

// Asks for the main window's frame to be cx x cy, as far as the screen
// allows; gives back the size it took. Wine 8 scales a size asked for from
// another process at another density than 96 dpi down by 96/dpi: then it is
// asked for once more, scaled up as much.
SIZE ResizeFrame(HWND main, int cx, int cy, int dpi) {
    const auto ask = [main](int width, int height) {
        SetWindowPos(main, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT r{};
        GetWindowRect(main, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    const SIZE took = ask(cx, cy);
    if (took.cy != cy && took.cy == MulDiv(cy, layout::kDesignDpi, dpi)) {
        std::printf("info  a frame of %dx%d asked for took %ldx%ld: asked for again at %d/%d of it\n", cx, cy, took.cx,
                    took.cy, dpi, layout::kDesignDpi);
        return ask(MulDiv(cx, dpi, layout::kDesignDpi), MulDiv(cy, dpi, layout::kDesignDpi));
    }
    return took;
}

// Wider than designed, back to the design size, then smaller: the plot and
// the analysis above it take the extra width and keep their right margin;
// every other control stays where it was, and the plot is painted out to
// its new right edge.
int GrowScenario(const std::string& exe, int dpi) {
    Program p(exe);
    p.WaitForMain();
    // In the screen's top left corner, so that the screen shows as much of the wider window as it can.
    SetWindowPos(p.main, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const scaling::Rect design = scaling::ScaledClientArea(dpi);
    const auto places = [&] {
        std::vector<scaling::Rect> all;
        for (const layout::Control& c : layout::kControls) all.push_back(p.Place(p.Control(c.name)));
        return all;
    };
    const std::vector<scaling::Rect> designed = places();
    RECT frame{}, client{};
    GetWindowRect(p.main, &frame);
    GetClientRect(p.main, &client);
    Check(client.right == design.width && client.bottom == design.height,
          "client area at start " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    const int frameWidth = (frame.right - frame.left) - client.right;
    const int frameHeight = (frame.bottom - frame.top) - client.bottom;
    HWND plot = p.Control("pb_kurve");

    using scaling::ScaleHalfEven;
    for (const SIZE asked : {SIZE{ScaleHalfEven(1200, dpi), design.height}, SIZE{design.width, design.height},
                             SIZE{ScaleHalfEven(500, dpi), ScaleHalfEven(300, dpi)}}) {
        ResizeFrame(p.main, asked.cx + frameWidth, asked.cy + frameHeight, dpi);
        GetClientRect(p.main, &client);
        const std::string size = std::to_string(client.right) + "x" + std::to_string(client.bottom);
        // A screen narrower than asked for holds the window to its own width.
        if (asked.cx > design.width)
            Check(client.right > design.width && client.bottom == asked.cy,
                  "client area " + size + " for " + std::to_string(asked.cx) + "x" + std::to_string(asked.cy) +
                      ", wider than designed");
        else
            Check(client.right == asked.cx && client.bottom == asked.cy, "client area " + size);

        const int extra = std::max(0, static_cast<int>(client.right) - design.width);
        std::vector<scaling::Rect> want = designed;
        for (const char* grows : {"pb_kurve", "lb_analyse"}) want[*layout::Find(grows)].width += extra;
        try {
            WaitFor("the controls placed for " + size, [&] { return places() == want; });
        } catch (const Timeout& e) {
            std::printf("info  %s\n", e.what());
        }
        const std::vector<scaling::Rect> got = places();
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
            const std::string name(layout::kControls[i].name);
            Check(got[i] == want[i],
                  name + " in " + size + " at " + Describe(got[i]) + (got[i] == want[i] ? "" : " (want " + Describe(want[i]) + ")"));
            if (want[i].width != designed[i].width) {
                const int margin = static_cast<int>(client.right) - (got[i].left + got[i].width);
                const int designedMargin = design.width - (designed[i].left + designed[i].width);
                Check(margin == designedMargin, name + "'s right margin in " + size + ": " + std::to_string(margin) +
                                                    " (designed " + std::to_string(designedMargin) + ")");
            }
        }

        // Painted out to its right edge where the window shows it: the plot's background, not the window's.
        const scaling::Rect at = p.Place(plot);
        if (at.left + at.width <= client.right) {
            WaitForPlotPainted(plot);
            const int x = at.width - 2, y = at.height / 2;
            std::uint32_t seen = 0;
            const auto background = [&] {
                // The plot alone: under Wine a copy that reaches past the screen's edge (as the
                // wider window's client area does at 144 dpi) comes back black.
                const Pixels shot = FromDib(ScreenDib(plot));
                seen = x < shot.width && y < shot.height ? shot.At(x, y) : 0;
                return seen == Rgb(curve::look::kBackground);
            };
            try {
                WaitFor("the plot painted at its right edge in " + size, background);
            } catch (const Timeout& e) {
                std::printf("info  %s\n", e.what());
            }
            char colour[16];
            std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(seen));
            Check(background(), "the plot painted out to its right edge in " + size + ": " + colour + " at " +
                                    std::to_string(x) + "," + std::to_string(y));
        }
    }
    PostMessageW(p.main, WM_CLOSE, 0, 0);
    CheckEq(p.ExitCode(), 0, "closed with exit code 0");
    return failures;
}

int ShowScenario(const std::string& exe, const std::string& ready, const std::string& done) {
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    // Two functions to compare: f(x) = 0,5x² − 2x − 6, then g(x) = −x² + 4,
    // each field's text replaced as it takes the focus.
    const auto click = [&](const std::vector<std::string>& fields) {  // x1, x2, sw, a, b, c
        const char* names[] = {"e_x1", "e_x2", "e_sw", "e_a", "e_b", "e_c"};
        Tabs(p, {"btabloeschen", "lb_wertetab", names[0]});
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) Tabs(p, {names[i]});
            Type(fields[i]);
        }
        Tabs(p, {"BitBtn1", "bberechnungen"});
        Tap(VK_RETURN);
    };
    click({"-4", "8", "0,5", "0,5", "-2", "-6"});
    WaitFor("the first table in the list", [&] { return p.RowCount() == 25; });
    click({"-3", "3", "0,25", "-1", "0", "4"});
    WaitFor("the second table in the list", [&] { return p.RowCount() == 25 + 25; });
    RECT r{};
    GetWindowRect(p.main, &r);
    if (FILE* f = std::fopen(ready.c_str(), "w")) {
        std::fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        std::fclose(f);
    }
    WaitFor("the screenshot to be taken", [&] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 120);
    Chord(VK_MENU, 'C');
    return p.ExitCode() == 0 ? 0 : 1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Two times per start: until the window is visible, and until the program
// has painted it and waits for input (WaitForInputIdle: its message loop found
// nothing more to do). The minimal program does its first text drawing in its
// first paint, so the second time compares like with like.
int StartupScenario(int n, const std::vector<std::pair<std::string, std::string>>& programs) {
    std::vector<std::vector<double>> shown(programs.size()), idle(programs.size());
    pollMilliseconds = 2;
    for (int round = 0; round < n; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            Program p(programs[i].first);
            HWND window = nullptr;
            WaitFor("the window of " + programs[i].first, [&] {
                const auto found = p.Windows(programs[i].second.c_str());
                if (!found.empty()) window = found.front();
                return window != nullptr;
            });
            shown[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            WaitForInputIdle(p.pi.hProcess, static_cast<DWORD>(kWaitSeconds * 1000));
            idle[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            PostMessageW(window, WM_CLOSE, 0, 0);
            p.ExitCode();
        }
    }
    std::vector<std::string> names;  // a row's name: the program's path as given
    for (const auto& program : programs) names.push_back(program.first);
    std::size_t width = 20;
    for (const std::string& name : names) width = std::max(width, name.size());
    std::printf("%-*s %24s %24s\n", static_cast<int>(width), "", "to the window visible", "to painted and idle");
    for (std::size_t i = 0; i < programs.size(); ++i)
        std::printf("%-*s median %7.1f min %7.1f ms   median %7.1f min %7.1f ms  (%d runs)\n", static_cast<int>(width),
                    names[i].c_str(), Median(shown[i]), *std::min_element(shown[i].begin(), shown[i].end()),
                    Median(idle[i]), *std::min_element(idle[i].begin(), idle[i].end()), n);
    // Each program against each later one of another window class.
    for (std::size_t i = 0; i < programs.size(); ++i)
        for (std::size_t j = i + 1; j < programs.size(); ++j)
            if (programs[i].second != programs[j].second)
                std::printf("ratio %s / %s (medians): visible %.2f, painted and idle %.2f\n", names[i].c_str(),
                            names[j].c_str(), Median(shown[i]) / Median(shown[j]), Median(idle[i]) / Median(idle[j]));
    return 0;
}

// The fields of y = x² + 2x + 3 over 0 to 100000 in steps of 1: a click makes 100000 rows and the header.
void EnterTableOf100000Rows(const Program& p) {
    const auto set = [&](const char* name, const wchar_t* text) {
        SendMessageW(p.Control(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    };
    set("e_a", L"1");
    set("e_b", L"2");
    set("e_c", L"3");
    set("e_x1", L"0");
    set("e_x2", L"100000");
    set("e_sw", L"1");
}

// Clicks of 100000 rows, timed, in each of the programs by turns (the
// window class of each given with it, as for the start-up). The windows are
// placed one under the other, so that none covers a part of another that a
// click has to paint.
int ClickScenario(int n, const std::vector<std::pair<std::string, std::string>>& programs) {
    struct Clicked {
        std::unique_ptr<Program> program;
        std::vector<HWND> windows;  // the window and its controls, which a click may leave to be painted
        std::vector<double> handled, shown;
    };
    std::vector<Clicked> runs;
    int top = 0;
    for (const auto& [exe, windowClass] : programs) {
        Clicked run{std::make_unique<Program>(exe), {}, {}, {}};
        Program& p = *run.program;
        p.WaitForMain(windowClass.c_str());
        SetWindowPos(p.main, nullptr, 0, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT frame{};
        GetWindowRect(p.main, &frame);
        top = frame.bottom + 8;
        EnterTableOf100000Rows(p);
        run.windows.push_back(p.main);
        EnumChildWindows(
            p.main, [](HWND child, LPARAM list) { return reinterpret_cast<std::vector<HWND>*>(list)->push_back(child), TRUE; },
            reinterpret_cast<LPARAM>(&run.windows));
        runs.push_back(std::move(run));
    }
    describeState = nullptr;  // of the last program only; the waits below say which they are for
    pollMilliseconds = 0;  // Sleep(0): gives the processor up without the timer's granularity
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < runs.size(); ++k) {
            Clicked& run = runs[k];
            Program& p = *run.program;
            const std::string which = " (" + programs[k].first + ")";
            const auto painted = [&] {
                return std::none_of(run.windows.begin(), run.windows.end(),
                                    [](HWND w) { return GetUpdateRect(w, nullptr, FALSE) != FALSE; });
            };
            // As on Linux (app_bench_click): the list emptied, then two tables
            // in it, so the timed click finds a table on the plot and the
            // buffers of the one before it, as it does for a user who clicks again.
            SendMessageW(p.Control("btabloeschen"), BM_CLICK, 0, 0);
            SendMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);
            SendMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);
            WaitFor("the window painted before the timed click" + which, painted);
            const auto start = std::chrono::steady_clock::now();
            SendMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);  // returns once the click has been handled
            run.handled.push_back(since(start));
            // Painted: nothing left to paint, and a paint begun is done (a sent
            // message is handled only between two messages of the window's thread).
            WaitFor("the window painted after the timed click" + which, painted);
            DWORD_PTR result = 0;
            SendMessageTimeoutW(p.main, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kWaitSeconds * 1000), &result);
            run.shown.push_back(since(start));
            if (p.RowCount() != 3 * 100001) {
                std::printf("FAIL three clicks gave %d entries, not 3 x 100001%s\n", p.RowCount(), which.c_str());
                return 1;
            }
        }
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Clicked& run = runs[k];
        std::printf("click of 100000 rows after two, %s: handled median %.1f ms, min %.1f ms; painted median %.1f ms, "
                    "min %.1f ms (%d clicks)\n",
                    programs[k].first.c_str(), Median(run.handled), *std::min_element(run.handled.begin(), run.handled.end()),
                    Median(run.shown), *std::min_element(run.shown.begin(), run.shown.end()), n);
    }
    for (std::size_t k = 0; k + 1 < runs.size(); ++k)
        std::printf("ratio %s / %s (medians): handled %.2f, painted %.2f\n", programs[k].first.c_str(),
                    programs.back().first.c_str(), Median(runs[k].handled) / Median(runs.back().handled),
                    Median(runs[k].shown) / Median(runs.back().shown));
    int failed = 0;
    for (Clicked& run : runs) {
        PostMessageW(run.program->main, WM_CLOSE, 0, 0);
        failed += run.program->ExitCode() == 0 ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

// Exploring the plot with 10 million entries in the list and a shown table of
// 100001: each step timed from the input (SendInput) to the plot painted (Wine
// tells no processor times of another process, so wall time). A step is
// seen to be handled by the plot's window text: the marked row's description
// after Down in the list, the read-out after a pointer move. A wheel notch
// and a drag step (press, 10 pixels, release) keep the row under the pointer,
// so a pointer move of a pixel or two follows each and changes the read-out.
// Returns once the plot has no part left to paint and a paint begun is done:
// a message sent to it is handled only between two messages of its thread.
void WaitForPlotPainted(HWND plot) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(plot, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kWaitSeconds * 1000), &result);
    WaitFor("the plot to be painted", [&] { return GetUpdateRect(plot, nullptr, FALSE) == FALSE; });
    SendMessageTimeoutW(plot, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kWaitSeconds * 1000), &result);
}

using Times = std::vector<double>;

// An input to the plot, timed until the plot's window text has changed and
// the plot is painted.
void TimedStep(HWND plot, Times& t, const std::string& what, const std::vector<INPUT>& input) {
    const std::string before = WindowText(plot);
    const auto start = std::chrono::steady_clock::now();
    Send(input);
    WaitFor(what + " to change the plot's window text", [&] { return WindowText(plot) != before; });
    WaitForPlotPainted(plot);
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

struct ExploreTimes {
    Times pointer, wheel, drag;
};

// n pointer moves over the plot's middle, n wheel notches and n drag steps.
ExploreTimes ExploreSteps(HWND plot, int n) {
    RECT r{};
    GetWindowRect(plot, &r);
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    ExploreTimes times;
    for (int i = 0; i < n; ++i)
        TimedStep(plot, times.pointer, "a pointer move over the plot",
                  {MouseAt(midX + (i % 2 == 0 ? -10 : 10), midY, MOUSEEVENTF_MOVE)});
    for (int i = 0; i < n; ++i) {
        const int x = midX + (i % 2 == 0 ? 1 : 0);
        TimedStep(plot, times.wheel, "a wheel notch and a pointer move",
                  {MouseAt(midX + (i % 2 == 0 ? 0 : 1), midY, MOUSEEVENTF_WHEEL, i % 2 == 0 ? WHEEL_DELTA : -WHEEL_DELTA),
                   MouseAt(x, midY + 1, MOUSEEVENTF_MOVE), MouseAt(x, midY, MOUSEEVENTF_MOVE)});
    }
    for (int i = 0; i < n; ++i) {
        // The read-out after the step is of the row that lay under the press
        // plus the last move: a move of +2 and -2 by turns keeps it changing.
        const int from = midX + (i % 2 == 0 ? -5 : 5), to = midX + (i % 2 == 0 ? 5 : -5), last = to + (i % 2 == 0 ? 2 : -2);
        TimedStep(plot, times.drag, "a drag step and a pointer move",
                  {MouseAt(from, midY, MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN), MouseAt(to, midY, MOUSEEVENTF_MOVE),
                   MouseAt(to, midY, MOUSEEVENTF_LEFTUP), MouseAt(last, midY, MOUSEEVENTF_MOVE)});
    }
    return times;
}

void ReportTimes(const char* what, const Times& t) {
    std::printf("  %-50s median %7.1f min %7.1f max %7.1f ms\n", what, Median(t), *std::min_element(t.begin(), t.end()),
                *std::max_element(t.begin(), t.end()));
}

int ExploreScenario(const std::string& exe, int n) {
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    EnterTableOf100000Rows(p);
    while (p.RowCount() < 10'000'000) SendMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);
    const int entries = p.RowCount();
    HWND plot = p.Control("pb_kurve");
    RECT r{};
    GetWindowRect(plot, &r);
    Send({MouseAt(r.left - 40, r.top - 40, MOUSEEVENTF_MOVE)});  // the pointer off the plot for the selection steps
    Tabs(p, {"btabloeschen", "lb_wertetab"});
    Tap(VK_HOME);
    Tap(VK_DOWN);  // the first table's first row: the plot shows that table
    WaitFor("the plot to name the first row", [&] { return !WindowText(plot).empty(); });
    WaitForPlotPainted(plot);
    pollMilliseconds = 1;

    Times selection;
    for (int i = 0; i < n; ++i)
        TimedStep(plot, selection, "Down in the list", {Key(VK_DOWN, false), Key(VK_DOWN, true)});
    const ExploreTimes times = ExploreSteps(plot, n);
    std::printf("exploring the plot, %d entries in the list, a shown table of 100001, %d steps each:\n", entries, n);
    ReportTimes("a selection step (Down in the list)", selection);
    ReportTimes("a pointer move (10 pixels)", times.pointer);
    ReportTimes("a wheel notch (and a pointer move of 1 pixel)", times.wheel);
    ReportTimes("a drag step of 10 pixels (and 2 pixels unpressed)", times.drag);
    PostMessageW(p.main, WM_CLOSE, 0, 0);
    return p.ExitCode() == 0 ? 0 : 1;
}

// Exploring with 1, 20 and 100 tables of 100000 rows on the plot (each
// click's parabola shifted up by 1e9 more, the last shown; the 100 hold ten
// million rows), by turns: the pointer moves, wheel notches and drag steps
// of ExploreSteps, and the ratios of the medians to one table's.
int ExploreTablesScenario(const std::string& exe, int n, int rounds) {
    Program p(exe);
    p.WaitForMain();
    p.WaitForFocus("bberechnungen");
    EnterTableOf100000Rows(p);
    HWND plot = p.Control("pb_kurve");
    constexpr int counts[] = {1, 20, 100};
    constexpr std::size_t kCounts = std::size(counts);
    ExploreTimes all[kCounts];
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < kCounts; ++k) {
            SendMessageW(p.Control("btabloeschen"), BM_CLICK, 0, 0);
            for (int t = 0; t < counts[k]; ++t) {
                SendMessageW(p.Control("e_c"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(std::to_string(t) + "000000000").c_str()));
                SendMessageW(p.Control("bberechnungen"), BM_CLICK, 0, 0);
            }
            WaitFor("the list to hold the tables", [&] { return p.RowCount() == counts[k] * 100001; });
            WaitForPlotPainted(plot);
            pollMilliseconds = 1;
            const ExploreTimes times = ExploreSteps(plot, n);
            all[k].pointer.insert(all[k].pointer.end(), times.pointer.begin(), times.pointer.end());
            all[k].wheel.insert(all[k].wheel.end(), times.wheel.begin(), times.wheel.end());
            all[k].drag.insert(all[k].drag.end(), times.drag.begin(), times.drag.end());
            pollMilliseconds = 10;
        }
    for (std::size_t k = 0; k < kCounts; ++k) {
        std::printf("exploring with %d table(s) of 100000 rows on the plot (%d entries), %d rounds of %d steps each:\n",
                    counts[k], counts[k] * 100001, rounds, n);
        ReportTimes("a pointer move (10 pixels)", all[k].pointer);
        ReportTimes("a wheel notch (and a pointer move of 1 pixel)", all[k].wheel);
        ReportTimes("a drag step of 10 pixels (and 2 pixels unpressed)", all[k].drag);
    }
    for (std::size_t k = 1; k < kCounts; ++k)
        std::printf("ratio %d tables / 1 table (medians): pointer %.2f, wheel %.2f, drag %.2f\n", counts[k],
                    Median(all[k].pointer) / Median(all[0].pointer), Median(all[k].wheel) / Median(all[0].wheel),
                    Median(all[k].drag) / Median(all[0].drag));
    PostMessageW(p.main, WM_CLOSE, 0, 0);
    return p.ExitCode() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Places in pixels of the display, not scaled for a program unaware of the density.
    if (auto aware = reinterpret_cast<BOOL(WINAPI*)()>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware"))))
        aware();
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "check") return CheckScenario(args[1], std::atoi(args[2].c_str()), args[3]) ? 1 : 0;
        if (args.size() == 5 && args[0] == "pictures")
            return PicturesScenario(args[1], std::atoi(args[2].c_str()), args[3], args[4]) ? 1 : 0;
        if (args.size() == 5 && args[0] == "tables")
            return TablesScenario(args[1], std::atoi(args[2].c_str()), args[3], args[4]) ? 1 : 0;
        if (args.size() == 3 && args[0] == "grow") return GrowScenario(args[1], std::atoi(args[2].c_str())) ? 1 : 0;
        if (args.size() == 2 && args[0] == "altc") return AltCScenario(args[1]) ? 1 : 0;
        if (args.size() == 3 && args[0] == "scenario") return PlayScenario(args[1], args[2]) ? 1 : 0;
        if (args.size() == 2 && args[0] == "close") return CloseScenario(args[1]) ? 1 : 0;
        if (args.size() == 3 && args[0] == "fullscreen") return FullScreenScenario(args[1], std::atoi(args[2].c_str())) ? 1 : 0;
        if (args.size() == 4 && args[0] == "show") return ShowScenario(args[1], args[2], args[3]);
        // startup and click: N, then pairs of a program and its window class.
        const auto programs = [&] {
            std::vector<std::pair<std::string, std::string>> pairs;
            for (std::size_t i = 2; i + 1 < args.size(); i += 2) pairs.emplace_back(args[i], args[i + 1]);
            return pairs;
        };
        const bool programPairs = args.size() >= 4 && args.size() % 2 == 0;
        if (programPairs && args[0] == "startup") return StartupScenario(std::atoi(args[1].c_str()), programs());
        if (programPairs && args[0] == "click") return ClickScenario(std::atoi(args[1].c_str()), programs());
        if (args.size() == 3 && args[0] == "explore") return ExploreScenario(args[1], std::atoi(args[2].c_str()));
        if (args.size() == 4 && args[0] == "explore-tables")
            return ExploreTablesScenario(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
    } catch (const std::exception& e) {
        std::printf("FAIL %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: see the head of win32/tests/driver.cpp\n");
    return 2;
}
