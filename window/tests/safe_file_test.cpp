/*
 * Exercises safe_file::Save on real files in a folder supplied by the base fixture, which also
 * writes, reads and lists what lies there. A test hands Save a path and a writer callback, and in
 * some cases a fault callback that makes a chosen step fail. Afterwards it compares the target's
 * bytes and the full list of names in the folder, so a damaged old file and a leftover temporary
 * one both show up. The last two tests need no folder: they check the system's reason texts and
 * the splitting and naming of paths.
 */
#include "window/safe_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "window/safe_file_parts.h"
#include "window/tests/saved_folder.h"

namespace {

using safe_file::SaveError;
using safe_file::Step;

// Writes contents in blocks of at most three bytes.
std::function<bool(window::Output&)> Contents(std::string contents) {
    // The lambda holds its own copy of the contents. A text of 23 bytes goes out as seven blocks
    // of three and one of two; an empty text makes no Write call at all, yet true still tells Save
    // to finish.
    return [contents](window::Output& out) {
        for (std::size_t at = 0; at < contents.size(); at += 3) out.Write(std::string_view(contents).substr(at, 3));
        return true;
    };
}

// Adds to the folder fixture one helper that expects a save to fail and hands back the error for
// closer checks.
class SafeFile : public saved_folder::SavedFolder {
protected:
    // The save of path fails with a SaveError that names path and the system's reason for its code.
    static SaveError Failure(const std::string& path, const std::function<bool(window::Output&)>& write,
                             const safe_file::Fault& fault = {}) {
        // Only a SaveError is caught here; another exception type leaves the helper and fails the
        // test.
        try {
            safe_file::Save(path, write, fault);
        } catch (const SaveError& e) {
            EXPECT_EQ(e.Path(), path);
            EXPECT_NE(e.Code(), 0);
            // Since the reason is tied to the code here, the tests mostly need to compare codes
            // only.
            EXPECT_EQ(e.Reason(), safe_file::SystemReason(e.Code()));
            EXPECT_FALSE(e.Reason().empty());
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(e.Reason()), std::string::npos) << message;
            return e;
        }
        // Reached when Save returns at all, be it true or false. ADD_FAILURE does not end the
        // function, so a placeholder error with code 0 is returned.
        ADD_FAILURE() << "saving " << path << " did not fail";
        return SaveError(path, 0, "");
    }
};

TEST_F(SafeFile, ANewFileHoldsTheContentsAndNothingElseIsLeft) {
    const std::string contents = "x;y;m\r\n1,00;2,00;3,00\r\n";
    for (const std::u8string_view name : {u8"Tabelle.csv", u8"Übung für Jörg € 1.csv", u8"kurve"}) {
        const std::string path = Path(name);
        EXPECT_TRUE(safe_file::Save(path, Contents(contents)));
        EXPECT_EQ(Read(path), contents);
    }
    // The names are compared as a whole set, so a temporary file left by one of the three saves
    // would be a fourth entry.
    EXPECT_EQ(Names(), (std::set<std::string>{"Tabelle.csv", "Übung für Jörg € 1.csv", "kurve"}));
}

TEST_F(SafeFile, AnOldFileIsReplacedWhole) {
    const std::string path = Path(u8"liste.txt");
    // The old file is far longer than the new three bytes: writing over it without cutting it
    // would leave a tail of 'o'.
    Put(path, std::string(100000, 'o'));
    EXPECT_TRUE(safe_file::Save(path, Contents("new")));
    EXPECT_EQ(Read(path), "new");
    EXPECT_TRUE(safe_file::Save(path, Contents("")));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(Names(), std::set<std::string>{"liste.txt"});
}

#ifndef _WIN32
TEST_F(SafeFile, AReplacedFileKeepsItsPermissions) {
    const std::string path = Path(u8"liste.csv");
    Put(path, "old");
    // With the common umask of 022 a new file would get 0644, so 0640 can be told from a default.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(safe_file::Save(path, Contents("new")));
    struct stat saved;
    ASSERT_EQ(::stat(path.c_str(), &saved), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
}
#endif

// Every step failing as the system would fail it: the old file stays, no
// temporary file is left, and the error says what the system said.
TEST_F(SafeFile, AFailureAtAnyStepLeavesTheOldFile) {
    const struct {
        Step step;
        int code;
    } faults[] = {
        {Step::Create, safe_file::AccessDeniedCode()},  // a folder that cannot be written
        {Step::Write, safe_file::DiskFullCode()},       // a full disk
        {Step::Flush, safe_file::DiskFullCode()},
        {Step::Replace, safe_file::AccessDeniedCode()},
    };
    const std::string path = Path(u8"liste.csv");
    Put(path, "old contents");
    for (const auto& f : faults) {
        int stepsSeen = 0;
        // The callback is asked at each step: 0 lets it go on, another value is the code it fails
        // with. With Step::Replace the earlier steps pass, so contents are already written when
        // the failure comes and have to be cleared away.
        const SaveError e = Failure(path, Contents(std::string(10, 'n')), [&](Step step) {
            ++stepsSeen;
            return step == f.step ? f.code : 0;
        });
        EXPECT_EQ(e.Code(), f.code);
        EXPECT_GT(stepsSeen, 0);
        EXPECT_EQ(Read(path), "old contents");
        EXPECT_EQ(Names(), std::set<std::string>{"liste.csv"});
    }
}

TEST_F(SafeFile, AFullDiskNamesTheSystemsReason) {
    const std::string path = Path(u8"voll.csv");
    const SaveError e = Failure(path, Contents("abc"), [](Step step) { return step == Step::Write ? safe_file::DiskFullCode() : 0; });
    EXPECT_EQ(e.Reason(), safe_file::SystemReason(safe_file::DiskFullCode()));
    // There was no old file here, so the folder must end up empty, without even a partial target.
    EXPECT_TRUE(Names().empty());
}

TEST_F(SafeFile, AWriterThatGivesUpOrFailsLeavesTheOldFile) {
    const std::string path = Path(u8"liste.csv");
    Put(path, "old");
    // Giving up is no error: Save returns false instead of throwing, and the bytes already written
    // must not reach the target.
    EXPECT_FALSE(safe_file::Save(path, [](window::Output& out) {
        out.Write("half");
        return false;
    }));
    // The writer's exception has to come out of Save to the caller, again after part of the
    // contents was written.
    EXPECT_THROW(safe_file::Save(path,
                                 [](window::Output& out) -> bool {
                                     out.Write("half");
                                     throw std::runtime_error("out of memory");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"liste.csv"});
}

// Paths the system itself refuses, each with the reason it gives.
TEST_F(SafeFile, ARefusedPathFailsWithTheSystemsReason) {
    Put(Path(u8"a file"), "keep");
    std::filesystem::create_directory(folder_ / "a folder");
    // No fault callback is used for these, so the codes come from the system. The entries "a file"
    // and "a folder" must exist first, as two of the paths run into them.
    const struct {
        std::string path;
        std::optional<int> code;  // where every system gives the same
    } cases[] = {
#ifdef _WIN32
        {Path(u8"a file") + "/inside.csv", {}},     // a path through a file
        {Path(u8"no such folder") + "/x.csv", {}},  // a folder that is not there
        {Path(u8"a folder"), {}},                   // a name that is a folder's
        {Path(u8"a<b>.csv"), {}},                   // characters Windows allows in no name
        {Path(u8"a?.csv"), {}},
        {"", {}},
#else
        {Path(u8"a file") + "/inside.csv", ENOTDIR},
        {Path(u8"no such folder") + "/x.csv", ENOENT},
        {Path(u8"a folder"), EISDIR},
        {Path(u8"") + std::string(300, 'n') + ".csv", ENAMETOOLONG},  // longer than a name may be
        {"", ENOENT},
#endif
    };
    for (const auto& c : cases) {
        const SaveError e = Failure(c.path, Contents("new"));
        // Where the code is left empty, the checks inside Failure still demand a nonzero code and
        // its matching reason.
        if (c.code) {
            EXPECT_EQ(e.Code(), *c.code) << c.path << ": " << e.what();
        }
        EXPECT_EQ(Names(), (std::set<std::string>{"a file", "a folder"})) << c.path;
        EXPECT_EQ(Read(Path(u8"a file")), "keep");
    }
}

#ifndef _WIN32
TEST_F(SafeFile, AFolderThatCannotBeWrittenFailsWithTheSystemsReason) {
    // Permissions do not stop root: there the fault test above covers the case.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const std::string path = Path(u8"liste.csv");
    Put(path, "old");
    // Mode 0555 forbids creating or renaming entries in the folder, while the old file itself
    // stays writable. Write permission is given back right after the save, as nothing in the
    // folder could be deleted without it.
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    const SaveError e = Failure(path, Contents("new"));
    ::chmod(folder_.c_str(), 0755);
    EXPECT_EQ(e.Code(), EACCES);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"liste.csv"});
}
#endif

TEST(SafeFileReason, IsOneLineOfTheSystemsForEachCode) {
    const int codes[] = {safe_file::DiskFullCode(), safe_file::AccessDeniedCode()};
    std::set<std::string> reasons;
    for (const int code : codes) {
        const std::string reason = safe_file::SystemReason(code);
        EXPECT_FALSE(reason.empty());
        // Message texts from Windows commonly end in a line break, which would split the message
        // shown.
        EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
        EXPECT_EQ(reason.find("error "), std::string::npos) << reason;  // not the text of an unknown code
        reasons.insert(reason);
    }
    // Two codes must give two texts; one general text for both would leave a single entry in the
    // set.
    EXPECT_EQ(reasons.size(), std::size(codes));
#ifndef _WIN32
    EXPECT_EQ(safe_file::SystemReason(ENOSPC), "No space left on device");  // the C library's text, in the C locale
#endif
}

TEST(SafeFileParts, TheTemporaryFileLiesInTheTargetsFolder) {
    // The separators are passed in, so both path styles are tested on every system. The folder
    // keeps its last separator, and a name can be appended directly; a bare file name gives an
    // empty folder. With "/" alone, the backslash in "C:\T.csv" is an ordinary character.
    const struct {
        std::string path, separators, folder;
    } cases[] = {
        {"/home/a/Tabelle.csv", "/", "/home/a/"},
        {"/Tabelle.csv", "/", "/"},
        {"Tabelle.csv", "/", ""},
        {"C:\\Users\\a/b\\T.csv", "/\\", "C:\\Users\\a/b\\"},
        {"C:\\T.csv", "/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safe_file::parts::FolderOf(c.path, c.separators), c.folder) << c.path;
        const std::string name = safe_file::parts::TemporaryName(c.folder);
        // A search limited to position 0 finds the folder only as a prefix.
        EXPECT_EQ(name.rfind(c.folder, 0), 0u) << name;
        // Past the folder no separator may follow, or the file would lie a level deeper than the
        // target.
        EXPECT_EQ(name.find_first_of(c.separators, c.folder.size()), std::string::npos) << name;
    }
    std::set<std::string> names;
    // The set drops duplicates, so 1000 entries mean that no name came twice.
    for (int i = 0; i < 1000; ++i) names.insert(safe_file::parts::TemporaryName("/f/"));
    EXPECT_EQ(names.size(), 1000u);
}

}  // namespace
