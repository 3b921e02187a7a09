// Writing a file whole or not at all: what a failure leaves (the old file,
// no temporary, the system's reason) and what the write does to whatever
// stands at the name.
#include "system/replace_file.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/unprivileged.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A few kilobytes, every byte value among them.
std::vector<std::uint8_t> Bytes() {
    std::vector<std::uint8_t> bytes(4096);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

TEST(WriteFileReplacing, AnUnwritablePlaceIsReportedAndLeavesNothing) {
    TempDir dir;
    const auto missing = dir / "missing" / "logo.bmp";
    const auto error = WriteFileReplacing(missing, Bytes());
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;

    const auto locked = dir / "locked";
    std::filesystem::create_directory(locked);
    std::ofstream(locked / "logo.bmp") << "old";
    ::chmod(locked.c_str(), 0500);
    // Root would write anyway: the write is an ordinary user's.
    const std::string refused = RunUnprivileged(
        dir.Path(), [&] { return WriteFileReplacing(locked / "logo.bmp", Bytes()).value_or("written"); });
    EXPECT_NE(refused.find(": Permission denied"), std::string::npos) << refused;
    EXPECT_EQ(ReadBytes(locked / "logo.bmp").size(), 3u) << "the old file is untouched";
    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1) << "no temporary left";
}

// A file its user may not write is kept, as cp keeps it, by any name it is
// reached by; one it may write is replaced. Root may write any file, as
// with cp, and replaces it.
TEST(WriteFileReplacing, AFileTheUserMayNotWriteIsKept) {
    TempDir dir;
    const auto outcomes = [&] {
        std::string said;
        const auto write = [&](const std::filesystem::path& name, const std::filesystem::path& file) {
            const auto error = WriteFileReplacing(name, Bytes());
            said += name.filename().string() + ": " + (error ? error->substr(error->rfind(": ") + 2) : "written") +
                    (ReadBytes(file).size() == 3 ? ", kept\n" : ", replaced\n");
        };
        for (const auto& [name, mode] : {std::pair{"kept.bmp", 0444}, std::pair{"own.bmp", 0644}}) {
            std::ofstream(dir / name) << "old";
            ::chmod((dir / name).c_str(), static_cast<mode_t>(mode));
            write(dir / name, dir / name);
        }
        std::ofstream(dir / "linked.bmp") << "old";
        std::filesystem::create_hard_link(dir / "linked.bmp", dir / "other-name.bmp");
        ::chmod((dir / "linked.bmp").c_str(), 0444);
        write(dir / "other-name.bmp", dir / "linked.bmp");
        std::filesystem::create_symlink("kept.bmp", dir / "link.bmp");
        write(dir / "link.bmp", dir / "kept.bmp");
        int temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            temporaries += entry.path().filename().string().starts_with(".zedovude-") ? 1 : 0;
        return said + std::to_string(temporaries) + " temporaries";
    };
    EXPECT_EQ(RunUnprivileged(dir.Path(), outcomes), "kept.bmp: Permission denied, kept\n"
                                                     "own.bmp: written, replaced\n"
                                                     "other-name.bmp: Permission denied, kept\n"
                                                     "link.bmp: Permission denied, kept\n"
                                                     "0 temporaries");
    if (::geteuid() != 0)
        return;
    TempDir asRoot;
    std::ofstream(asRoot / "kept.bmp") << "old";
    ::chmod((asRoot / "kept.bmp").c_str(), 0444);
    EXPECT_FALSE(WriteFileReplacing(asRoot / "kept.bmp", Bytes()));
    EXPECT_EQ(ReadBytes(asRoot / "kept.bmp"), Bytes());
    struct stat status {};
    ::stat((asRoot / "kept.bmp").c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0444u) << "the mode is the old file's";
}

TEST(WriteFileReplacing, AFullDiskLeavesTheOldFile) {
    // A file-size limit makes the write fail as a full disk would (EFBIG
    // rather than ENOSPC); it runs in a child so the limit stays there.
    TempDir dir;
    const auto file = dir / "logo.bmp";
    std::ofstream(file) << "old";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto error = WriteFileReplacing(file, Bytes());
        ::_exit(error && error->find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed with the system's reason";
    EXPECT_EQ(ReadBytes(file).size(), 3u) << "the old file is untouched";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";
}

// What the write does to what already stands at the name: the bytes land
// where the user means, what is there keeps its kind, links, mode and name,
// and no temporary is left.
TEST(WriteFileReplacing, WhatStandsAtTheNameKeepsItsKind) {
    TempDir dir;
    const auto bmp = Bytes();
    const std::string bytes(bmp.begin(), bmp.end());
    const auto contents = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto leftovers = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
            count += entry.path().filename().string().starts_with(".zedovude-") ? 1 : 0;
        return count;
    };

    {  // A symbolic link (relative, into another folder): the target is replaced, the link stays.
        std::filesystem::create_directory(dir / "real");
        std::ofstream(dir / "real" / "logo.bmp") << "old";
        std::filesystem::create_symlink("real/logo.bmp", dir / "link.bmp");
        ASSERT_FALSE(WriteFileReplacing(dir / "link.bmp", bmp));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bmp"));
        EXPECT_TRUE(contents(dir / "real" / "logo.bmp") == bytes) << "the new file is there";
    }
    {  // A link whose target is not there yet: made at the target.
        std::filesystem::create_symlink("real/new.bmp", dir / "dangling.bmp");
        ASSERT_FALSE(WriteFileReplacing(dir / "dangling.bmp", bmp));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.bmp"));
        EXPECT_TRUE(contents(dir / "real" / "new.bmp") == bytes) << "the new file is there";
    }
    {  // Hard links: every name sees the new file.
        std::ofstream(dir / "one.bmp") << "old";
        std::filesystem::create_hard_link(dir / "one.bmp", dir / "two.bmp");
        ASSERT_FALSE(WriteFileReplacing(dir / "one.bmp", bmp));
        EXPECT_TRUE(contents(dir / "two.bmp") == bytes) << "the new file is there";
        EXPECT_EQ(std::filesystem::hard_link_count(dir / "one.bmp"), 2u);
    }
    {  // The mode of the file replaced, whatever the umask says.
        std::ofstream(dir / "private.bmp") << "old";
        ::chmod((dir / "private.bmp").c_str(), 0640);
        ASSERT_FALSE(WriteFileReplacing(dir / "private.bmp", bmp));
        struct stat status {};
        ::stat((dir / "private.bmp").c_str(), &status);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_TRUE(contents(dir / "private.bmp") == bytes) << "the new file is there";
    }
    {  // The longest name the folder takes (255 bytes) works.
        const auto longest = dir / std::string(251, 'n').append(".bmp");
        ASSERT_FALSE(WriteFileReplacing(longest, bmp));
        EXPECT_TRUE(contents(longest) == bytes) << "the new file is there";
    }
    {  // A pipe is written, not replaced: a reader gets the whole file.
        ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
        const CommandResult reader = [&] {
            const pid_t child = ::fork();
            if (child == 0) {
                ::_exit(WriteFileReplacing(dir / "pipe.bmp", bmp) ? 1 : 0);
            }
            CommandResult result = RunCommand({"/usr/bin/timeout", "20", "/bin/cat", (dir / "pipe.bmp").string()});
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            return result;
        }();
        EXPECT_TRUE(reader.out == bytes) << "the reader got the whole file";
        struct stat status {};
        ::lstat((dir / "pipe.bmp").c_str(), &status);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
    }
    {  // A device is written, not replaced. Root gets a null device of its
       // own, so that a faulty write cannot replace the system's.
        const std::filesystem::path device = ::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0
                                                 ? dir / "null"
                                             : ::geteuid() != 0 ? "/dev/null"
                                                                : "";
        if (!device.empty()) {
            ASSERT_FALSE(WriteFileReplacing(device, bmp));
            struct stat status {};
            ::lstat(device.c_str(), &status);
            EXPECT_TRUE(S_ISCHR(status.st_mode)) << device;
        }
    }
    EXPECT_EQ(leftovers(), 0);
}

}  // namespace
