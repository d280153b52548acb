// Saving a file: links, modes, leftovers of killed saves and the reasons of failures.

#include "model/safesave.h"
#include "tests/model/savecheck.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orna;
using namespace savecheck;
namespace fs = std::filesystem;

namespace
{

using orna::test::ReadFile;

// Matches the target's prefix followed by exactly six more characters, whatever they are. For
// plan.orn the prefix plus "abcdef" passes and the prefix plus "abcdefg" fails on length alone.
bool IsTempOf(const std::string& Name, const std::string& Target)
{
    const std::string prefix = TempFilePrefix(Target);
    return Name.size() == prefix.size() + 6 && Name.compare(0, prefix.size(), prefix) == 0;
}

/// What a writer sees while it writes: its file's mode and the folder's entries.
struct Seen {
    mode_t mode = 0;
    // Taken while the save is still running, so the temporary file is in the list. The first test
    // reads it at index 0, ahead of plan.orn.
    std::vector<std::string> names;
};

// Builds a filler that looks first and writes second, so the mode recorded is the one the file had
// when it was handed over. Dir and Bytes are copied into the lambda, but Out is held by reference
// and must outlive the save.
TFileFiller Watching(const fs::path& Dir, const std::string& Bytes, Seen& Out)
{
    return [Dir, Bytes, &Out](int Fd) {
        struct stat st = {};
        ::fstat(Fd, &st);
        // Drops the file type and keeps the permission, setuid, setgid and sticky bits: 0100600
        // becomes 0600.
        Out.mode = st.st_mode & 07777;
        Out.names = Names(Dir);
        return WriteAll(Fd, Bytes);
    };
}

// Sets the process's umask for one scope. The mask is shared by the whole process, so without the
// restoring destructor one case's mask would carry over into the next case and into later tests.
class Umask
{
public:
    explicit Umask(mode_t Mask) : old_(::umask(Mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

} // namespace

TEST(SaveFile, TheNewFileIsPrivateWhileWrittenAndThenTakesTheModeItReplaces)
{
    struct Case {
        const char* what;
        mode_t existing; // 0: no file yet
        mode_t mask;
        mode_t after;
    };
    // With no old file the result is 0666 less the mask: 022 gives 0644, 077 gives 0600, 002 gives
    // 0664. With an old file its mode comes back whatever the mask is, so 0666 stays 0666 even
    // under 077.
    const Case cases[] = {
        {"a new file under umask 022", 0, 022, 0644},
        {"a new file under umask 077", 0, 077, 0600},
        {"a new file under umask 002", 0, 002, 0664},
        {"a group-readable file", 0640, 022, 0640},
        {"a file others may read but the group not", 0604, 022, 0604},
        {"a private file under umask 0", 0600, 0, 0600},
        {"a file everyone may write under umask 077", 0666, 077, 0666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        const fs::path target = dir / "plan.orn";
        if (c.existing) {
            Put(target, "old", c.existing);
        }
        // Set only after the old file is in place, so that the mask under test acts on the save
        // and not on the preparation.
        const Umask mask(c.mask);
        Seen seen;
        // The save returns a std::error_code, which converts to false when there was no error.
        EXPECT_FALSE(SaveFileAtomically(target.string(), Watching(dir.Path(), "new", seen)));
        // Holds for the wide cases too: a file that ends as 0666 must not be readable by others
        // while it is incomplete.
        EXPECT_EQ(seen.mode, 0600u);
        // The new file sits beside its target under a name that ties it to it.
        ASSERT_EQ(seen.names.size(), c.existing ? 2u : 1u);
        EXPECT_TRUE(IsTempOf(seen.names[0], "plan.orn")) << seen.names[0];
        EXPECT_EQ(ReadFile(target), "new");
        EXPECT_EQ(ModeOf(target), c.after);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.orn"});
    }
}

// Saves through links/plan.orn and checks both sides: the links folder must come out as it went
// in, and the bytes must arrive in the real folder.
TEST(SaveFile, ALinkKeepsPointingAtTheFileItNamesWhichIsReplaced)
{
    struct Case {
        const char* what;
        std::function<void(const Folder&)> make; // makes links/plan.orn
        const char* real;                        // the file in real/ that gets the bytes
    };
    const Case cases[] = {
        {"a relative link into another folder",
         [](const Folder& d) { fs::create_symlink("../real/plan.orn", d / "links/plan.orn"); },
         "plan.orn"},
        {"an absolute link",
         [](const Folder& d) { fs::create_symlink(d / "real/plan.orn", d / "links/plan.orn"); },
         "plan.orn"},
        {"a link to a link",
         [](const Folder& d) {
             // A relative link is resolved from the folder that holds it, not from the working
             // directory. So plan.orn leads to links/middle.orn, and that one to real/plan.orn.
             fs::create_symlink("../real/plan.orn", d / "links/middle.orn");
             fs::create_symlink("middle.orn", d / "links/plan.orn");
         },
         "plan.orn"},
        {"a link to a file not there yet",
         [](const Folder& d) { fs::create_symlink("../real/new.orn", d / "links/plan.orn"); },
         "new.orn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        fs::create_directories(dir / "real");
        fs::create_directories(dir / "links");
        // Made in all cases, also in the one whose link names new.orn. There it is a bystander
        // that must still be listed after the save.
        Put(dir / "real/plan.orn", "old", 0640);
        c.make(dir);
        const std::vector<std::string> links = Names(dir / "links");
        std::vector<std::string> reals = Names(dir / "real");
        // Only the link to a missing file gets here: the save is expected to add new.orn, which
        // sorts before plan.orn. In the other cases the listing must not change at all.
        if (std::find(reals.begin(), reals.end(), c.real) == reals.end()) {
            reals.push_back(c.real);
            std::sort(reals.begin(), reals.end());
        }
        // Reads the text stored in the link without following it, so a relative link rewritten as
        // an absolute one would be noticed even though it leads to the same file.
        const std::string linkText = fs::read_symlink(dir / "links/plan.orn").string();

        Seen seen;
        EXPECT_FALSE(SaveFileAtomically((dir / "links/plan.orn").string(),
                                        Watching(dir / "real", "new", seen)));
        // Written beside the real file, so the rename stays within its folder.
        EXPECT_EQ(std::count_if(seen.names.begin(), seen.names.end(),
                                [&](const std::string& n) { return IsTempOf(n, c.real); }),
                  1);
        // Renaming the new file over the link itself would leave a regular file here and the real
        // file with its old bytes.
        EXPECT_TRUE(fs::is_symlink(dir / "links/plan.orn"));
        EXPECT_EQ(fs::read_symlink(dir / "links/plan.orn").string(), linkText);
        EXPECT_EQ(ReadFile(dir / "real" / c.real), "new");
        // The replaced plan.orn keeps its 0640. The new file gets 0666 less the process's umask,
        // so 0644 presumes that the tests run under umask 022.
        EXPECT_EQ(ModeOf(dir / "real" / c.real), std::string(c.real) == "plan.orn" ? 0640u : 0644u);
        EXPECT_EQ(Names(dir / "links"), links);
        EXPECT_EQ(Names(dir / "real"), reals);
    }
}

// Each case names a target that cannot be saved, or a writer that gives up, and expects the exact
// error code back. The folder must then look as it did before the call, down to the old file's
// bytes and mode.
TEST(SaveFile, FailuresGiveTheSystemsReasonAndLeaveTheOldFileAlone)
{
    struct Case {
        const char* what;
        // Called once old.orn exists; it may also create what the case needs, such as the looping
        // links.
        std::function<std::string(const Folder&)> target;
        std::errc reason;
        // The default for cases that fail because of their target; only the case of the failing
        // writer brings its own.
        TFileFiller fill = [](int Fd) { return WriteAll(Fd, "new"); };
    };
    const Case cases[] = {
        {"a folder that is a file", [](const Folder& d) { return (d / "old.orn/x.orn").string(); },
         std::errc::not_a_directory},
        {"a folder that does not exist",
         [](const Folder& d) { return (d / "no/such/x.orn").string(); },
         std::errc::no_such_file_or_directory},
        {"a folder as the target", [](const Folder& d) { return d.Path().string(); },
         std::errc::is_a_directory},
        {"a name ending in a slash", [](const Folder& d) { return (d / "x.orn/").string(); },
         std::errc::is_a_directory},
        {"a device that is full", [](const Folder&) { return std::string("/dev/full"); },
         std::errc::no_space_on_device},
        {"links that point at each other",
         [](const Folder& d) {
             // a.orn leads to b.orn and b.orn back to a.orn, so resolving never reaches a file and
             // has to end with an error instead of going round forever.
             fs::create_symlink("b.orn", d / "a.orn");
             fs::create_symlink("a.orn", d / "b.orn");
             return (d / "a.orn").string();
         },
         std::errc::too_many_symbolic_link_levels},
        {"a writer that fails halfway", [](const Folder& d) { return (d / "old.orn").string(); },
         std::errc::io_error,
         [](int Fd) {
             // Two of the three bytes are written before the error is reported, so there is a
             // partial file to clean up. The writer's own code must come back from the save
             // unchanged.
             WriteAll(Fd, "ne");
             return std::make_error_code(std::errc::io_error);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        Put(dir / "old.orn", "old", 0640);
        const std::string target = c.target(dir);
        // Listed after the target was made, because the case with the looping links adds two
        // entries that have to be in the list to compare with.
        const std::vector<std::string> before = Names(dir.Path());
        const std::error_code ec = SaveFileAtomically(target, c.fill);
        // Compares two error codes, so category and value must both match; a system_category code
        // with the same number would not do.
        EXPECT_EQ(ec, std::make_error_code(c.reason)) << ec.message();
        EXPECT_FALSE(ec.message().empty());
        EXPECT_EQ(ReadFile(dir / "old.orn"), "old");
        EXPECT_EQ(ModeOf(dir / "old.orn"), 0640u);
        EXPECT_EQ(Names(dir.Path()), before);
    }

    // A writer that throws takes its new file with it.
    Folder dir;
    Put(dir / "old.orn", "old", 0640);
    // The exception must reach the caller as it was thrown, with the partial file removed on the
    // way out.
    EXPECT_THROW(SaveFileAtomically((dir / "old.orn").string(),
                                    [](int Fd) -> std::error_code {
                                        WriteAll(Fd, "ne");
                                        throw std::runtime_error("no more");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(ReadFile(dir / "old.orn"), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"old.orn"});
}

// Comparing with std::errc goes through the error's category, so the code may come from a category
// of its own with its own wording and still count as permission_denied. The test needs both: that
// match and the message that blames the folder.
TEST(SaveFile, AFolderWithoutWritePermissionIsNamed)
{
    Folder dir;
    // Mode 0666 lets the child's user write the file itself, so once the folder is 0555 only the
    // folder stands in the way.
    Put(dir / "old.orn", "old", 0666);
    ::chmod(dir.Path().c_str(), 0555);
    // In a child that is not root, whom permissions do not stop.
    const pid_t pid = ::fork();
    // The child leaves through _exit on all paths. Returning would run the destructor of dir and
    // the rest of the test program a second time, in the copy.
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        // The group has to go first: after setuid the process is no longer root and may not change
        // its group. A child that did not start as root stays as it is, since permissions already
        // bind it.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(99);
        }
        // The file may be written, so the folder is named as the cause.
        const std::error_code ec = SaveFileAtomically((dir / "old.orn").string(), "new");
        ::_exit(ec == std::errc::permission_denied &&
                        ec.message() == "the folder does not let Orna create the temporary "
                                        "file it needs to save safely; save into another folder"
                    ? 0
                    : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code can be read only if the child exited by itself, so this check comes before
    // both uses of WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 99) << "cannot run as nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(dir / "old.orn"), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"old.orn"});
}

// Names that stand for an open descriptor cannot be replaced by a rename, so the bytes must go
// into the open file behind them, after what it already holds.
TEST(SaveFile, TheProcesssOwnDescriptorsAreWrittenThroughInPlace)
{
    Folder dir;
    Put(dir / "log.txt", "earlier\n", 0640);
    // Append mode puts each write at the end, so the three saves line up behind "earlier" instead
    // of overwriting it.
    const int fd = ::open((dir / "log.txt").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string n = std::to_string(fd);
    // Three spellings of the same descriptor. Each save writes its own name, so the final contents
    // show which ones arrived and in what order.
    for (const std::string& name : {"/dev/fd/" + n, "/proc/self/fd/" + n,
                                    "/proc/" + std::to_string(::getpid()) + "/fd/" + n}) {
        EXPECT_FALSE(SaveFileAtomically(name, name + "\n")) << name;
    }
    // F_GETFD gives the descriptor's flags, or -1 once it is closed. It was opened without
    // close-on-exec, so 0 means open and unchanged.
    EXPECT_EQ(::fcntl(fd, F_GETFD), 0) << "the descriptor stays open";
    ::close(fd);
    EXPECT_EQ(ReadFile(dir / "log.txt"), "earlier\n/dev/fd/" + n + "\n/proc/self/fd/" + n +
                                             "\n/proc/" + std::to_string(::getpid()) + "/fd/" + n +
                                             "\n");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"log.txt"});
    // Closed by now: named as such, and nothing is made in the descriptors' folder.
    EXPECT_EQ(SaveFileAtomically("/dev/fd/" + n, "x"), std::errc::bad_file_descriptor);
}

namespace
{

/// Runs Body in a child process with mounts of its own, so it can mount a small or
/// read-only file system; its exit code, or 77 when the system allows no such mounts.
int InOwnMounts(const std::function<int()>& Body)
{
    // Read before the fork, because in a new user namespace the process's own ids show up as an
    // overflow id until the maps below are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A mount namespace alone needs privileges. Without them the second attempt adds a user
        // namespace, in which an ordinary user holds the rights to mount.
        bool own = ::unshare(CLONE_NEWNS) == 0;
        if (!own && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // The kernel lets an unprivileged process write gid_map only after setgroups is
            // denied. Each temporary stream is flushed and closed at its semicolon, which keeps
            // that order.
            std::ofstream("/proc/self/setgroups") << "deny";
            // The fields are the id inside, the id outside and the count: "0 1000 1" makes user
            // 1000 appear as root inside and maps nobody else.
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
            own = true;
        }
        // The new namespace starts as a copy whose mounts may still be shared with the original.
        // Making them all private keeps what Body mounts from showing up outside the child.
        if (!own || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ::_exit(77);
        }
        ::_exit(Body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Both cases first save "old" on a fresh tmpfs, then try a save that must fail for the expected
// reason. The mount exists only in the child, so the checks on the files have to run there as
// well.
TEST(SaveFile, AFullDiskAndAReadOnlyFileSystemAreNamed)
{
    struct Case {
        const char* what;
        bool readOnly;
        std::errc reason;
    };
    const Case cases[] = {
        {"a full disk", false, std::errc::no_space_on_device},
        {"a read-only file system", true, std::errc::read_only_file_system},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        const fs::path target = dir / "plan.orn";
        // The child tells what went wrong on stderr and by its exit code.
        const int code = InOwnMounts([&] {
            if (::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
                return 77;
            }
            if (SaveFileAtomically(target.string(), "old")) {
                return 10;
            }
            // Made read-only only now, as the first save still had to write. A remount changes the
            // mount in place, so plan.orn stays on it.
            if (c.readOnly && ::mount(nullptr, dir.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                                      nullptr) != 0) {
                return 77;
            }
            // 1 << 20 bytes is 1 MiB, sixteen times the 64 KiB the file system holds, so the disk
            // fills up while the new file is written.
            const std::error_code ec =
                SaveFileAtomically(target.string(), std::string(1 << 20, 'x'));
            if (ec != std::make_error_code(c.reason)) {
                // A failed expectation in the child would not reach the parent's result. std::cerr
                // writes at once, so the text is not lost in _exit, which flushes nothing.
                std::cerr << "reason: " << ec.message() << "\n";
                return 1;
            }
            if (ReadFile(target) != "old") {
                return 2;
            }
            return Names(dir.Path()) == std::vector<std::string>{"plan.orn"} ? 0 : 3;
        });
        // Skipping returns from the whole test, so the remaining case is not tried either.
        if (code == 77) {
            GTEST_SKIP() << "no mounts of our own here";
        }
        EXPECT_EQ(code, 0) << "1: other reason, 2: old file changed, 3: a file left behind";
    }
}

TEST(SaveFile, ASaveRemovesWhatAKilledSaveOfTheSameFileLeft)
{
    Folder dir;
    const fs::path target = dir / "plan.orn";
    Put(target, "old", 0640);
    // Killed halfway through writing, again and again: each save clears what the one
    // before it left, so one leftover remains at the most.
    std::string last;
    for (int kill = 0; kill < 3; ++kill) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Leaving by _exit inside the writer runs no destructor and no cleanup, much as a kill
            // would, so the half-written file stays behind. The exit after the call is reached
            // only if the save returns.
            SaveFileAtomically(target.string(), [](int Fd) -> std::error_code {
                WriteAll(Fd, std::string(4096, 'x'));
                ::_exit(0);
            });
            ::_exit(1);
        }
        ::waitpid(pid, nullptr, 0);
        const std::vector<std::string> names = Names(dir.Path());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(IsTempOf(names[0], "plan.orn")) << names[0];
        // The leftover must be a new one: the same name again would mean that the earlier file was
        // not cleared.
        EXPECT_NE(names[0], last);
        EXPECT_EQ(ModeOf(dir / names[0]), 0600u);
        last = names[0];
    }
    EXPECT_EQ(ReadFile(target), "old");
    // Names that are not a leftover of this file's saves stay.
    const std::vector<std::string> others = {
        TempFilePrefix("other.orn") + "abcdef", // another file's
        TempFilePrefix("plan.orn") + "abcdefg", // one letter more
        TempFilePrefix("plan.orn").substr(1) + "abcdef",
    };
    for (const std::string& n : others) {
        Put(dir / n, "kept", 0600);
    }
    // "folder" has six letters, so this name fits the pattern of a leftover exactly. Only its
    // being a directory sets it apart, and it must stay.
    fs::create_directory(dir / (TempFilePrefix("plan.orn") + "folder"));

    EXPECT_FALSE(SaveFileAtomically(target.string(), "new"));
    EXPECT_EQ(ReadFile(target), "new");
    // The last leftover of the loop is missing from this list on purpose: the save above must have
    // removed it.
    std::vector<std::string> expected = others;
    expected.push_back("plan.orn");
    expected.push_back(TempFilePrefix("plan.orn") + "folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.Path()), expected);
}

TEST(SaveFile, TheFileOfASaveStillRunningIsLeftAlone)
{
    Folder dir;
    const fs::path target = dir / "plan.orn";
    // The child reports on started that its bytes are written, and the parent lets it go on
    // through resume. This fixes the order of the two saves without any sleeping.
    int started[2], resume[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(resume), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The first save stops inside its writer, with its temporary file open and written but not
        // yet renamed.
        const std::error_code ec = SaveFileAtomically(target.string(), [&](int Fd) {
            const std::error_code written = WriteAll(Fd, "first");
            char c = 0;
            (void)!::write(started[1], "s", 1);
            (void)!::read(resume[0], &c, 1);
            return written;
        });
        ::_exit(ec ? 1 : 0);
    }
    char c = 0;
    // Blocks until the child's temporary file exists, so the second save is sure to come across
    // it.
    ASSERT_EQ(::read(started[0], &c, 1), 1);
    EXPECT_FALSE(SaveFileAtomically(target.string(), "second"));
    EXPECT_EQ(ReadFile(target), "second");
    const std::vector<std::string> during = Names(dir.Path());
    // These are plan.orn from the second save and the file of the paused one. A size of 1 would
    // mean that the running save had lost its file.
    EXPECT_EQ(during.size(), 2u);
    ASSERT_EQ(::write(resume[1], "r", 1), 1);
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child renames last, so its bytes replace "second".
    EXPECT_EQ(ReadFile(target), "first");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.orn"});
    for (int fd : {started[0], started[1], resume[0], resume[1]}) {
        ::close(fd);
    }
}

TEST(SaveFile, ANameAsLongAsAFolderHoldsStillSaves)
{
    Folder dir;
    // With NAME_MAX at 255 this is 251 letters and the four of ".orn". A temporary name made of
    // the whole name and six more characters would be too long to create, so the prefix has to be
    // shorter than that.
    const std::string name = std::string(NAME_MAX - 4, 'n') + ".orn";
    EXPECT_FALSE(SaveFileAtomically((dir / name).string(), "new"));
    EXPECT_EQ(ReadFile(dir / name), "new");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{name});
}
