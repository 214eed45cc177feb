// A target that another program holds open without sharing, as a
// spreadsheet holds the CSV it shows: the save fails with the system's
// reason and the open file keeps its contents.

// No min and max macros, which would clash with the standard library's.
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "window/safe_file.h"
#include "window/tests/saved_folder.h"

namespace {

class HeldOpen : public saved_folder::SavedFolder {};

TEST_F(HeldOpen, ATargetOpenWithoutSharingStaysAsItWas) {
    const std::string path = Path(u8"Tabelle geöffnet.csv");
    Put(path, "old contents");
    const HANDLE held = ::CreateFileW(Native(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << ::GetLastError();

    int code = 0;
    std::string reason, message;
    try {
        safe_file::Save(path, [](window::Output& out) {
            out.Write("new contents");
            return true;
        });
    } catch (const safe_file::SaveError& e) {
        code = e.Code();
        reason = e.Reason();
        message = e.what();
        EXPECT_EQ(e.Path(), path);
    }
    ::CloseHandle(held);

    EXPECT_TRUE(code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED) << code << ": " << message;
    EXPECT_EQ(reason, safe_file::SystemReason(code));
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    EXPECT_EQ(Read(path), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"Tabelle geöffnet.csv"});

    // Once the other program lets go, the same save goes through.
    EXPECT_TRUE(safe_file::Save(path, [](window::Output& out) {
        out.Write("new contents");
        return true;
    }));
    EXPECT_EQ(Read(path), "new contents");
}

}  // namespace
