// Input recordings: the text format, and replays that repeat a run bit for bit.
#include "engine/input/Recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "tests/support/InputSim.h"

using namespace tx;
using namespace tx::test;

namespace {

/// Walks with the key axes, turns with the mouse and drifts with finger 0, integrating each
/// frame's input into its position: any difference in input shows up in the position bits.
struct Walker : Behaviour {
    // One position per update, so an index here is a frame number and a mismatch can name its
    // frame.
    std::vector<Vector3> trail;
    void update() override {
        Vector3 p = transform().position();
        // Scaling by the frame time makes the trail depend on the recorded times as well as on the
        // events.
        p.x += Input::axis("Horizontal") * 4.0f * Time::delta();
        p.z += Input::axis("Vertical") * 4.0f * Time::delta();
        p.y += Input::axis("Mouse X") * 0.01f + (Input::buttonHeld("Jump") ? 0.5f : 0.0f);
        for (const Touch& t : Input::touches())
            p.x += t.delta.x * 0.001f;
        transform().setPosition(p);
        trail.push_back(p);
    }
};

/// An irregular frame time, so a replay that used any other would drift.
double frameTime(int i) {
    // (i * 7) % 5 runs through 0, 2, 4, 1, 3, which adds 0 to 4 ms to the 16.7 ms base; frame 1,
    // for example, gets 2 ms more.
    return 1.0 / 60.0 + 0.003 * ((i * 7) % 5) / 3.0;
}

// Each call builds its own world, so nothing from an earlier replay can influence the trail.
std::vector<Vector3> replay(const Recording& recording) {
    Sim sim;
    auto& walker = sim.add<Walker>(sim.spawn());
    Replay r(recording);
    while (!r.finished()) {
        // Most recorded frames are longer than the 1/60 passed here, so the trail would drift if
        // this number won over the recorded one.
        double dt = r.nextFrameTime(1.0 / 60.0);
        // Events go in before the frame runs, so that the walker's update already sees them.
        r.feed(sim.world);
        sim.world.frame(dt);
    }
    return walker.trail;
}

// Bits are compared because == on floats takes -0 and 0 as equal. The size check leaves this
// helper early, which keeps the loop from indexing past the shorter trail.
void expectBitIdentical(const std::vector<Vector3>& a, const std::vector<Vector3>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i].x), std::bit_cast<uint32_t>(b[i].x)) << what << ", frame " << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i].y), std::bit_cast<uint32_t>(b[i].y)) << what << ", frame " << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i].z), std::bit_cast<uint32_t>(b[i].z)) << what << ", frame " << i;
    }
}

// Positions and deltas must match to the last bit, so a digit lost in the text form counts as a
// difference.
bool sameEvent(const InputEvent& a, const InputEvent& b) {
    auto bits = [](Vector2 v) { return std::pair(std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)); };
    return a.type == b.type && a.key == b.key && a.button == b.button && a.finger == b.finger &&
           bits(a.position) == bits(b.position) && bits(a.delta) == bits(b.delta);
}

// The result of `parseRecording` is not passed on: callers judge by `errors`, and after a fault
// they still get whatever had been read.
Recording parse(const std::string& text, std::vector<std::string>& errors) {
    std::istringstream in(text);
    Recording r;
    parseRecording(in, "test.input", r, errors);
    return r;
}

}  // namespace

// The run is recorded to a file, loaded back and replayed twice. Comparing the two replays shows
// that a replay repeats itself; comparing one with the original shows that nothing was lost on the
// way through the file.
TEST(Replay, ARecordedRunReplaysBitForBitEveryTime) {
    std::string path = (std::filesystem::temp_directory_path() / "tx_replay_test.input").string();
    std::vector<Vector3> original;
    {
        Sim sim;
        auto& walker = sim.add<Walker>(sim.spawn());
        Recorder recorder;
        ASSERT_TRUE(recorder.open(path));
        // A scripted run: walk, strafe with a reversal, look around, jump, drag a finger.
        for (int i = 0; i < 240; ++i) {
            if (i == 3)
                keyDown(sim, "w");
            if (i == 40)
                keyDown(sim, "d");
            if (i == 70) {
                keyUp(sim, "d");
                keyDown(sim, "a");
            }
            if (i == 71)
                keyUp(sim, "a");  // a release before the press was seen: waits a frame
            // The motion varies from one move to the next, for example 9 * 0.37 = 3.33 at frame 9,
            // so a move replayed in the wrong frame changes the trail.
            if (i % 9 == 0)
                moveMouseBy(sim, {static_cast<float>(i % 13) * 0.37f, -1.1f});
            if (i == 100) {
                keyDown(sim, "space");
                keyUp(sim, "space");  // within one frame: held for one, released the next
            }
            if (i == 120)
                fingerDown(sim, 0, {400.25f, 300.5f});
            // Thirds have no exact binary or short decimal form, so rounding in the file would
            // show up in the deltas.
            if (i > 120 && i < 150)
                fingerMove(sim, 0, {400.25f + static_cast<float>(i - 120) / 3.0f, 300.5f});
            if (i == 150)
                lift(sim, 0);
            if (i == 200)
                keyUp(sim, "w");
            double dt = frameTime(i);
            sim.world.frame(dt);
            // Recorded after the frame has run, and with the same `dt`, so that events and time
            // belong to one frame.
            recorder.recordFrame(sim.world, dt);
        }
        // Closed before the file is loaded further down, so that the load sees the complete text.
        recorder.close();
        EXPECT_EQ(recorder.framesWritten(), 240);
        original = walker.trail;
    }
    Recording recording;
    std::vector<std::string> errors;
    ASSERT_TRUE(loadRecording(path, recording, errors)) << (errors.empty() ? "" : errors[0]);
    // The recording is in memory by now, so the replays no longer need the file.
    std::remove(path.c_str());
    ASSERT_EQ(recording.frames.size(), original.size());

    std::vector<Vector3> first = replay(recording);
    std::vector<Vector3> second = replay(recording);
    expectBitIdentical(first, second, "replay against replay");
    expectBitIdentical(original, first, "replay against the recorded run");
    // Two trails that never left the origin would match as well, so this rules out an empty
    // success.
    EXPECT_NE(original.back().x, 0.0f);  // the run did move
    EXPECT_NE(original.back().z, 0.0f);
}

TEST(Recording, EveryEventKindSurvivesWritingAndReading) {
    Recording r;
    r.screenWidth = 1920;
    r.screenHeight = 1080;
    using T = InputEvent::Type;
    // Fields that a kind does not use keep their defaults, which `sameEvent` then expects back
    // too.
    auto ev = [](T t) {
        InputEvent e;
        e.type = t;
        return e;
    };
    // 1/3 has no finite decimal form, so the written text needs enough digits to give back the
    // same double.
    RecordedFrame f{1.0 / 3.0, {}};
    InputEvent e = ev(T::KeyDown);
    e.key = "left shift";
    f.events.push_back(e);
    e = ev(T::KeyUp);
    e.key = "[5]";
    f.events.push_back(e);
    e = ev(T::MouseMove);
    e.position = {0.1f, 1.0f / 3.0f};
    // A tiny and a large value together catch a fixed number of decimals: six places would turn
    // -1e-7 into 0.
    e.delta = {-1e-7f, 123456.789f};
    f.events.push_back(e);
    e = ev(T::MouseDown);
    e.button = 2;
    e.position = {5, 6};
    f.events.push_back(e);
    e = ev(T::MouseUp);
    e.button = 1;
    f.events.push_back(e);
    e = ev(T::Wheel);
    e.delta = {0, -2.5f};
    f.events.push_back(e);
    for (T t : {T::FingerDown, T::FingerMove, T::FingerUp}) {
        e = ev(t);
        e.finger = 7;
        e.position = {640.125f, 0.5f};
        f.events.push_back(e);
    }
    e = ev(T::Text);
    // The quotes and the # would end the string or start a comment if they were not handled in
    // writing and reading; the last two bytes are one UTF-8 character.
    e.key = "a \"quoted\" # not a comment \xC3\xA9";
    f.events.push_back(e);
    r.frames.push_back(f);
    // A frame without events must survive too, since it still carries time.
    r.frames.push_back(RecordedFrame{0.016666666666666666, {}});

    std::stringstream text;
    writeRecording(text, r);
    std::vector<std::string> errors;
    Recording back = parse(text.str(), errors);
    ASSERT_TRUE(errors.empty()) << errors[0] << "\n" << text.str();
    EXPECT_EQ(back.screenWidth, 1920);
    EXPECT_EQ(back.screenHeight, 1080);
    ASSERT_EQ(back.frames.size(), 2u);
    EXPECT_EQ(back.frames[0].frameTime, 1.0 / 3.0);
    EXPECT_EQ(back.frames[1].frameTime, 0.016666666666666666);
    // Sizes must agree before the loop indexes both lists.
    ASSERT_EQ(back.frames[0].events.size(), f.events.size());
    for (size_t i = 0; i < f.events.size(); ++i)
        EXPECT_TRUE(sameEvent(back.frames[0].events[i], f.events[i])) << "event " << i << "\n" << text.str();
}

TEST(Recording, AHandWrittenScriptHoldsAKeyThenJumps) {
    const char* script = R"(tethrix-input 1
# hold W for 2 s, then press space
screen 800 600
dt 0.02
frame
key down w
wait 2s
frame          # release and jump together
key up w
key down space
frame 0.05
key up space
mouse move 10 20
mouse move 15 20
mouse down 0
finger down 1 5 5
finger up 1
wait 3
)";
    std::vector<std::string> errors;
    Recording r = parse(script, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(r.screenWidth, 800);
    // The terms follow the script: the first frame, 2 s / 0.02 = 100 waited frames, the
    // release-and-jump frame, the 0.05 frame and three more. Index 101 is thus the jump and 102
    // the frame with the mouse and finger lines.
    ASSERT_EQ(r.frames.size(), 1u + 100u + 1u + 1u + 3u);
    EXPECT_EQ(r.frames[0].events.size(), 1u);
    EXPECT_EQ(r.frames[0].frameTime, 0.02);
    EXPECT_EQ(r.frames[102].frameTime, 0.05);
    const auto& last = r.frames[102].events;
    ASSERT_EQ(last.size(), 6u);
    EXPECT_EQ(last[2].delta, Vector2(5, 0));       // motion worked out from the previous position
    EXPECT_EQ(last[3].position, Vector2(15, 20));  // a button at the mouse's position
    EXPECT_EQ(last[5].position, Vector2(5, 5));    // a finger lifted where it was

    // Played, the key is held exactly the 2 s of frames.
    Sim sim;
    Replay replayer(r);
    int held = 0, jumps = 0;
    while (!replayer.finished()) {
        double dt = replayer.nextFrameTime(0.02);
        replayer.feed(sim.world);
        sim.world.frame(dt);
        // The bool counts as 0 or 1 and is read after the frame has run, so this adds up the
        // frames in which "w" was held.
        held += Input::held("w");
        jumps += Input::buttonPressed("Jump");
    }
    // The opening frame plus the 100 waited ones; the release arrives in frame 101.
    EXPECT_EQ(held, 101);
    EXPECT_EQ(jumps, 1);
}

TEST(Recording, FaultyLinesAreEachReportedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"frame\n", "not an input recording"},
        {"tethrix-input 9\n", "format 9"},
        {"tethrix-input 1\nkey down w\n", ":2: an event before the first"},
        {"tethrix-input 1\nframe\nkey down spacebar\n", ":3: unknown key name \"spacebar\""},
        {"tethrix-input 1\nframe\nmouse move 1\n", ":3: expected \"mouse move X Y\""},
        {"tethrix-input 1\nframe\nmouse down 5\n", ":3: expected \"mouse down BUTTON\""},
        {"tethrix-input 1\nframe\nfinger up 4\n", ":3: expected \"finger up ID X Y\""},
        {"tethrix-input 1\nframe\nfinger move -1 2 3\n", ":3:"},
        {"tethrix-input 1\nframe\ntext hello\n", ":3: expected \"text"},
        {"tethrix-input 1\nframe nan\n", ":2: expected \"frame\""},
        {"tethrix-input 1\ndt 0\n", ":2: expected \"dt SECONDS\""},
        {"tethrix-input 1\nwait -3\n", ":2: expected \"wait FRAMES\""},
        {"tethrix-input 1\nframe\nscreen 10 10\n", ":3: \"screen\" must come before"},
        {"tethrix-input 1\nframe\njump\n", ":3: unknown line \"jump\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        std::istringstream in(c.text);
        Recording r;
        EXPECT_FALSE(parseRecording(in, "bad.input", r, errors)) << c.text;
        // Stops here if the list is empty, as the checks below read errors[0].
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);  // one line each
    }
    // Every faulty line is reported, not just the first.
    std::vector<std::string> errors;
    parse("tethrix-input 1\nframe\nkey down nope\nwheel x\nframe\n", errors);
    EXPECT_EQ(errors.size(), 2u);

    Recording r;
    // Cleared so that errors[0] below comes from the load and not from the parse above.
    errors.clear();
    EXPECT_FALSE(loadRecording("/nonexistent/dir/x.input", r, errors));
    EXPECT_NE(errors[0].find("cannot read"), std::string::npos);
}

TEST(Recording, WhatOneRecordingMayAskForIsBoundedAndRefusedWithItsLine) {
    struct Case {
        std::string text;
        std::string fragment;
    };
    std::string crowdedFrame = "tethrix-input 1\nframe\n";
    for (size_t i = 0; i <= kMaxEventsPerFrame; ++i)
        crowdedFrame += "key down a\n";
    const Case cases[] = {
        {"tethrix-input 1\nwait 2000000000\n", ":2: the recording would run past"},
        {"tethrix-input 1\ndt 1e-300\nwait 86400s\n", ":3: the recording would run past"},  // 8.64e304 frames
        {"tethrix-input 1\nwait 999999\nframe\nwait 1\n", ":4: the recording would run past"},
        {"tethrix-input 1\nwait 10000000s\n", ":2: the recording would run past"},
        {crowdedFrame, cat(":", kMaxEventsPerFrame + 3, ": more than ")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        Recording r = parse(c.text, errors);
        ASSERT_EQ(errors.size(), 1u) << c.fragment;
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
        // A refused wait must not leave the list longer than the limit.
        EXPECT_LE(r.frames.size(), kMaxRecordedFrames);
    }
    // A file of nothing but bad lines stops being read after a hundred faults.
    std::string junk = "tethrix-input 1\n";
    for (int i = 0; i < 5000; ++i)
        junk += "jump\n";
    std::vector<std::string> errors;
    parse(junk, errors);
    // The extra entry is the closing "too many faults" line, which comes after the counted ones.
    EXPECT_EQ(errors.size(), kMaxRecordingFaults + 1);
    EXPECT_NE(errors.back().find("too many faults"), std::string::npos);
}

TEST(Recording, OnlyARegularFileOfBoundedSizeIsRead) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tx-recording-" + std::to_string(::getpid()));
    // Creates the test folder and, inside it, a directory whose name looks like a recording.
    fs::create_directories(dir / "folder.input");
    {
        std::ofstream big(dir / "big.input");
        // A valid header, so that size is the only reason left to refuse the file.
        big << "tethrix-input 1\n";
    }
    // One byte over the limit. The stream was closed at the end of the block above, so no later
    // write can interfere.
    fs::resize_file(dir / "big.input", kMaxRecordingBytes + 1);  // sparse: costs no disk
    ASSERT_EQ(::mkfifo((dir / "pipe.input").c_str(), 0600), 0);  // opening it to read would block
    const std::pair<const char*, const char*> cases[] = {
        {"folder.input", "is a folder, not a file"},
        {"big.input", "may be at most 32.0 MB"},
        {"pipe.input", "is not a regular file"},
    };
    // Exactly one error per path shows that the load stops at the refusal and does not go on to
    // parse. For the pipe, a regression could hang the test instead of failing it.
    for (auto [file, fragment] : cases) {
        Recording r;
        std::vector<std::string> errors;
        EXPECT_FALSE(loadRecording((dir / file).string(), r, errors)) << file;
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_NE(errors[0].find(fragment), std::string::npos) << errors[0];
    }
    fs::remove_all(dir);
}

TEST(Recording, ARecorderThatCannotWriteSaysSoAndRecordsNothing) {
    Sim sim;
    Recorder recorder;
    EXPECT_FALSE(recorder.open("/nonexistent/dir/x.input"));
    EXPECT_TRUE(sim.logged("cannot write the input recording"));
    // Called although `open` failed: the frame is dropped and the count stays at 0.
    recorder.recordFrame(sim.world, 0.016);  // harmless
    EXPECT_EQ(recorder.framesWritten(), 0);
}
