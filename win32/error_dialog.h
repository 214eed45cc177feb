// The error report's dialog service on Windows: the system's task dialog,
// or, where comctl32 has none, a prompt window of our own.
#pragma once

#include <windows.h>

#include "window/error_report.h"

namespace win32 {

// mainWindow: the owner when no window of ours is active.
int ShowErrorDialog(const error_report::DialogRequest& request, HWND mainWindow);

// The prompt window alone (used where the task dialog cannot be had).
int ShowPromptWindow(const error_report::DialogRequest& request, HWND owner);

}  // namespace win32
