// Reading pictures through a decoder started ahead, as the windows do: it
// must give exactly what a decoder started for the read gives, hold the same
// lockdown, and never leave a process behind; a ready decoder that died
// while it waited is replaced by a fresh one. A read's cancel signal stops
// it at once, raised before it or during it. A decoder starts with an
// environment of its own, never the program's, and with no descriptor of
// the program's but those the read hands it. The pictures come from
// ImageMagick, or are written here.
#include "picture/picture_reader.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// This process's children (every thread's), as /proc lists them.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t pid = 0; list >> pid;)
            children.push_back(pid);
    }
    return children;
}

struct Made {
    const char* name;
    std::vector<std::string> magick;  // ImageMagick's arguments before the file
};

class StartedAhead : public testing::TestWithParam<Made> {};

TEST_P(StartedAhead, ReadsExactlyWhatAFreshDecoderReads) {
    const TempDir dir;
    const fs::path file = dir / GetParam().name;
    std::vector<std::string> argv = {"/usr/bin/convert"};
    argv.insert(argv.end(), GetParam().magick.begin(), GetParam().magick.end());
    argv.push_back(file.string());
    ASSERT_EQ(RunCommand(argv).exitStatus, 0);
    const std::string bytes = Slurp(file);

    PictureReadReport freshReport, aheadReport;
    const PictureRead fresh = ReadPictureBytes(bytes, GetParam().name, nullptr, &freshReport);
    KeepDecoderReady();
    const PictureRead ahead = ReadPictureBytes(bytes, GetParam().name, nullptr, &aheadReport);

    EXPECT_FALSE(freshReport.startedAhead);
    EXPECT_TRUE(aheadReport.startedAhead);
    ASSERT_TRUE(fresh.grey.has_value()) << fresh.error.source;
    ASSERT_TRUE(ahead.grey.has_value()) << ahead.error.source;
    EXPECT_EQ(ahead.grey->width, fresh.grey->width);
    EXPECT_EQ(ahead.grey->height, fresh.grey->height);
    EXPECT_TRUE(ahead.grey->grey == fresh.grey->grey);
    EXPECT_TRUE(ahead.picture.rgba == fresh.picture.rgba);
    EXPECT_EQ(ahead.size, fresh.size);
    EXPECT_EQ(aheadReport.lockdown.landlock, freshReport.lockdown.landlock);
    EXPECT_EQ(aheadReport.lockdown.seccomp, freshReport.lockdown.seccomp);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, StartedAhead,
    testing::Values(Made{"plasma.png", {"-seed", "3", "-size", "160x90", "plasma:red-blue"}},
                    Made{"plasma.gif", {"-seed", "3", "-size", "160x90", "plasma:green-yellow"}},
                    Made{"cmyk.jpg", {"-size", "120x80", "gradient:cyan-yellow", "-colorspace", "CMYK"}},
                    Made{"grey.bmp", {"-size", "64x48", "gradient:black-white", "-type", "Grayscale"}},
                    Made{"tiny.tif", {"-size", "3x2", "xc:gray40"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

// A ready decoder that died while it waited is not used: a fresh one reads
// the picture, and no process is left behind, over many reads.
TEST(StartedAheadDecoder, DeadOneIsReplacedAndNoneIsLeftBehind) {
    const TempDir dir;
    ASSERT_EQ(RunCommand({"/usr/bin/convert", "-size", "40x30", "xc:navy", (dir / "navy.png").string()}).exitStatus, 0);
    const std::string bytes = Slurp(dir / "navy.png");
    for (int round = 0; round < 6; ++round) {
        KeepDecoderReady();
        // Every read before was waited for, so the one waiting is the only child.
        const std::vector<pid_t> children = Children();
        ASSERT_EQ(children.size(), 1u) << "round " << round;
        const bool kill = round % 2 == 1;
        if (kill)
            ::kill(children.front(), SIGKILL);
        PictureReadReport report;
        const PictureRead read = ReadPictureBytes(bytes, "navy.png", nullptr, &report);
        EXPECT_TRUE(read.grey.has_value()) << "round " << round << ": " << read.error.source;
        EXPECT_EQ(report.startedAhead, !kill) << "round " << round;
        EXPECT_TRUE(Children().empty()) << "round " << round;
    }
}

// A drawing that takes the decoder seconds: hundreds of thousands of
// points in one line.
std::string SlowSvg() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="58">)"
                      R"(<polyline stroke="black" fill="none" points=")";
    for (int i = 0; i < 300000; ++i)
        svg += std::to_string(i % 100) + "," + std::to_string(i * 7 % 58) + " ";
    return svg + R"("/></svg>)";
}

// Raised before the read or while its decoder works, from another thread
// as a window does: the read ends as Cancelled, long before the decoder
// would, and leaves no process behind; read alike, an unraised picture is
// read.
TEST(PictureReadCancel, ARaiseEndsTheReadAtOnce) {
    using Clock = std::chrono::steady_clock;
    const std::string slow = SlowSvg();
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "raised before the read" : "raised during the read");
        CancelSignal cancel;
        if (before)
            cancel.Raise();
        std::thread raiser([&] {
            if (!before) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                cancel.Raise();
            }
        });
        const auto start = Clock::now();
        const PictureRead read = ReadPictureBytes(slow, "slow.svg", &cancel);
        const auto took = Clock::now() - start;
        raiser.join();
        EXPECT_EQ(read.problem, PictureProblem::Cancelled) << read.error.source;
        EXPECT_LT(took, std::chrono::seconds(4)) << "well before the decoder's own limits";
        EXPECT_TRUE(Children().empty());
    }
    const TempDir dir;
    ASSERT_EQ(RunCommand({"/usr/bin/convert", "-size", "40x30", "xc:navy", (dir / "navy.png").string()}).exitStatus, 0);
    const CancelSignal unraised;
    const PictureRead read = ReadPicture((dir / "navy.png").string(), &unraised);
    EXPECT_TRUE(read.grey.has_value()) << read.error.source;
}

// What a decoder's environment holds, as /proc shows it once the program
// is in place (a spawn returns while the kernel is still setting it up).
std::vector<std::string> EnvironmentOf(pid_t pid) {
    std::vector<std::string> variables;
    for (int tries = 0; tries < 500 && variables.empty(); ++tries) {
        if (tries > 0)
            ::usleep(10'000);
        std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
        for (std::string variable; std::getline(file, variable, '\0');)
            variables.push_back(variable);
    }
    return variables;
}

// Nothing of the program's own environment reaches a decoder but what it
// needs to find its fonts, and the allocator's tuning. (The decoder's C
// library rewrites the tunables' text as it starts, keeping the first for
// its own children: only that one shows here for certain.)
TEST(DecoderEnvironment, IsMadeForTheDecoder) {
    const std::vector<std::pair<const char*, const char*>> set = {{"ZEDOVUDE_DECODER_NO_LANDLOCK", "1"},
                                                                  {"ZEDOVUDE_DECODER_NO_SECCOMP", "1"},
                                                                  {"ZEDOVUDE_COM1", "/dev/ttyUSB0"},
                                                                  {"SOME_TOKEN", "kept here"},
                                                                  {"HOME", "/home/someone"}};
    for (const auto& [name, value] : set)
        ASSERT_EQ(::setenv(name, value, 1), 0);
    ASSERT_EQ(::unsetenv("GLIBC_TUNABLES"), 0);
    KeepDecoderReady();
    const std::vector<pid_t> children = Children();
    ASSERT_EQ(children.size(), 1u);
    const std::vector<std::string> environment = EnvironmentOf(children.front());
    for (const auto& [name, value] : set)
        ::unsetenv(name);
    ASSERT_FALSE(environment.empty());
    for (const std::string& variable : environment) {
        EXPECT_FALSE(variable.starts_with("ZEDOVUDE_")) << variable;
        EXPECT_FALSE(variable.starts_with("SOME_TOKEN=")) << variable;
    }
    EXPECT_NE(std::find(environment.begin(), environment.end(), "HOME=/home/someone"), environment.end());
    const auto tunables = std::find_if(environment.begin(), environment.end(),
                                       [](const std::string& v) { return v.starts_with("GLIBC_TUNABLES="); });
    ASSERT_NE(tunables, environment.end());
    EXPECT_TRUE(tunables->starts_with("GLIBC_TUNABLES=glibc.malloc.hugetlb=1")) << *tunables;
    // The decoder waiting goes, with its picture read.
    const TempDir dir;
    ASSERT_EQ(RunCommand({"/usr/bin/convert", "-size", "8x6", "xc:navy", (dir / "navy.png").string()}).exitStatus, 0);
    PictureReadReport report;
    EXPECT_TRUE(ReadPicture((dir / "navy.png").string(), nullptr, &report).grey.has_value());
    EXPECT_TRUE(report.startedAhead);
}

// The decoder program a child runs, once the program is in place.
bool RunsDecoder(pid_t pid) {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).filename() == "zedovude-decode";
}

// What each of a process's descriptors refers to (device and inode).
std::map<int, std::pair<dev_t, ino_t>> DescriptorsOf(pid_t pid) {
    std::map<int, std::pair<dev_t, ino_t>> descriptors;
    const fs::path folder = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            struct stat status {};
            if (entry->d_name[0] != '.' && ::stat((folder / entry->d_name).c_str(), &status) == 0)
                descriptors[std::atoi(entry->d_name)] = {status.st_dev, status.st_ino};
        }
        ::closedir(dir);
    }
    return descriptors;
}

// A decoder holds nothing of its caller's but what the read hands it (the
// picture, the answer's pipe, /dev/null): a descriptor the caller left open
// without close-on-exec, for writing (a shell's 7>>file), never reaches it,
// neither in a decoder started for a read nor in the one started ahead.
TEST(DecoderDescriptors, NothingTheCallerLeftOpenIsInherited) {
    const TempDir dir;
    const int left = ::open((dir / "left-open").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(left, 0);
    struct stat leftOpen {};
    ASSERT_EQ(::fstat(left, &leftOpen), 0);
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    const auto check = [&](pid_t decoder, const char* which) {
        const auto descriptors = DescriptorsOf(decoder);
        for (const auto& [fd, file] : descriptors)
            EXPECT_FALSE(file.first == leftOpen.st_dev && file.second == leftOpen.st_ino)
                << which << " holds the caller's file as " << fd;
        for (const int fd : {0, 1, 2})
            EXPECT_TRUE(descriptors.contains(fd)) << which << " lacks " << fd;
        EXPECT_EQ(descriptors.at(2), std::make_pair(null.st_dev, null.st_ino)) << which;
        return descriptors;
    };

    {  // A decoder started for the read, seen while it draws.
        CancelSignal cancel;
        std::thread reader([&] { (void)ReadPictureBytes(SlowSvg(), "slow.svg", &cancel); });
        pid_t decoder = -1;
        for (int tries = 0; tries < 1000 && decoder < 0; ++tries) {
            for (const pid_t child : Children())
                if (RunsDecoder(child))
                    decoder = child;
            ::usleep(5'000);
        }
        if (decoder > 0)
            check(decoder, "the decoder of a read");
        cancel.Raise();
        reader.join();
        ASSERT_GT(decoder, 0) << "no decoder was seen";
    }
    {  // The one started ahead holds exactly the three.
        KeepDecoderReady();
        const std::vector<pid_t> children = Children();
        ASSERT_EQ(children.size(), 1u);
        for (int tries = 0; tries < 500 && !RunsDecoder(children.front()); ++tries)
            ::usleep(10'000);
        // Once it waits: starting, its runtime may hold a file of its own a moment.
        auto descriptors = check(children.front(), "the decoder started ahead");
        for (int tries = 0; tries < 500 && descriptors.size() != 3; ++tries) {
            ::usleep(10'000);
            descriptors = DescriptorsOf(children.front());
        }
        std::string held;
        for (const auto& [fd, file] : descriptors) {
            std::error_code error;
            held += std::to_string(fd) + " " +
                    fs::read_symlink("/proc/" + std::to_string(children.front()) + "/fd/" + std::to_string(fd), error)
                        .string() +
                    "; ";
        }
        EXPECT_EQ(descriptors.size(), 3u) << held;
    }
    ::close(left);
}

}  // namespace
