// `run` and `validate` given files that ask for too much: one line and an exit code each.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using tx::cat;

namespace {

// A default Result reads as a failure: exitCode moves off -1 when the shell reports a normal exit,
// so a run that never got that far cannot pass for exit code 0.
struct Result {
    int exitCode = -1;  // -1: killed by a signal
    std::string out;    // stdout and stderr together
};

// The process id in the name keeps test processes running side by side out of each other's files.
// The destructor deletes the whole tree, so paths handed out by write() hold only while the Folder
// lives.
struct Folder {
    fs::path root = fs::temp_directory_path() / ("tx-app-hostile-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(root); }
    ~Folder() { fs::remove_all(root); }
    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned and the program started.
        std::ofstream(root / name, std::ios::binary) << text;
        return (root / name).string();
    }
};

Result tethrix(const Folder& folder, const std::string& args) {
    std::string log = (folder.root / "out.txt").string();
    // The cd lets arguments name files relative to the folder, as the validate test does. The
    // order of the redirections matters: stdout goes to the log first, then 2>&1 sends stderr to
    // the same place.
    std::string command = cat("cd '", folder.root.string(), "' && ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '",
                              TX_TETHRIX, "' ", args, " >'", log, "' 2>&1");
    int status = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives here
    // as 512.
    if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    std::ifstream in(log);
    r.out.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

}  // namespace

TEST(AppHostile, ARecordingThatAsksForTooMuchIsRefusedWithItsLineAndExit2) {
    Folder folder;
    std::string scene = folder.write("empty.json", R"({"objects": []})");
    const std::pair<const char*, const char*> cases[] = {
        {"tethrix-input 1\nwait 2000000000\n", "x.input:2: the recording would run past"},
        {"tethrix-input 1\ndt 1e-300\nwait 86400s\n", "x.input:3: the recording would run past"},
    };
    for (auto [text, fragment] : cases) {
        std::string input = folder.write("x.input", text);
        Result r = tethrix(folder, "run '" + scene + "' --input '" + input + "'");
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_NE(r.out.find(fragment), std::string::npos) << r.out;
        // Counting newlines proves that the refusal is the whole output, with nothing printed
        // before or after it.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(AppHostile, SecondsOfAReplayAreCountedInTheRecordingsOwnFrameTimes) {
    Folder folder;
    std::string scene = folder.write("empty.json", R"({"objects": []})");
    // 40 frames of 0.05 s: one second is 20 of them, not 60 frames of the default --dt.
    std::string input = folder.write("slow.input", "tethrix-input 1\ndt 0.05\nwait 40\n");
    // 1 s at 0.05 s a frame is 20 frames, half of the recording, so the run stops before the
    // recording ends.
    Result r = tethrix(folder, "run '" + scene + "' --seconds 1 --input '" + input + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ran 20 frames replaying"), std::string::npos) << r.out;
    // Past its end the recording's frames give way to --dt ones: 2 s of it, then 30 of 1/30 s.
    r = tethrix(folder, "run '" + scene + "' --seconds 3 --dt 0.0333333333 --input '" + input + "'");
    EXPECT_NE(r.out.find("ran 70 frames replaying"), std::string::npos) << r.out;
}

TEST(AppHostile, ValidateGivenAFolderOrAHugeFileSaysSoInOneLineEach) {
    Folder folder;
    fs::create_directories(folder.root / "folder.json");
    folder.write("huge.json", "{}");
    // One byte more than 16 * 1024 * 1024, which still prints as 16.0 MB. Resizing extends the two
    // bytes already written without storing the rest.
    fs::resize_file(folder.root / "huge.json", (16u << 20) + 1);  // sparse
    Result r = tethrix(folder, "validate folder.json huge.json");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("folder.json: cannot be read: is a folder, not a file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("huge.json: cannot be read: is 16.0 MB"), std::string::npos) << r.out;
    // Both names are reported in one run: the fault of the first does not stop the second from
    // being looked at.
    EXPECT_NE(r.out.find("validate: 2 fault(s)"), std::string::npos) << r.out;
}
