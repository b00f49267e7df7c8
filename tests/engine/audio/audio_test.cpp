/*
 * Tests sound as data, with no need to listen: sources are played in a simulated world, and after
 * a step the voices handed to the output are inspected for gain, direction, pause flag and id.
 * Calls such as play and stop change the source's own state at once, whereas the voices are read
 * after the next step. Listener volume, listener pause, project settings and loaded assets are
 * shared outside any one world, so tests that change settings or register assets undo that at
 * their end. Later tests cover mixer routing, decoding and configuring a source from scene data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Project.h"
#include "tests/support/AudioSim.h"

using namespace tx;
using namespace tx::test;

// ---- play state ---------------------------------------------------------------------------
struct PlayCase {
    const char* what;
    float length;
    bool loop;
    float pitch;
    int frames;  // of 0.1 s each
    bool playing;
    float time;
};

TEST(AudioSource, PlayPositionFollowsRealTimeEvenWhenTheGameIsPaused) {
    // The position is frames * 0.1 * pitch. Seven frames of a looping 0.5 s clip give 0.7 - 0.5 =
    // 0.2. At pitch 2, three frames give 0.6, and five reach the full 1.0 s and end the clip.
    // Pitch 0 never advances, so the source keeps playing at 0.
    const PlayCase cases[] = {
        {"half way", 1.0f, false, 1, 5, true, 0.5f},
        {"one frame before the end", 0.5f, false, 1, 4, true, 0.4f},
        {"stops at its length", 0.5f, false, 1, 5, false, 0},
        {"a loop wraps", 0.5f, true, 1, 7, true, 0.2f},
        {"pitch 2 plays twice as fast", 1.0f, false, 2, 3, true, 0.6f},
        {"pitch 2 ends early", 1.0f, false, 2, 5, false, 0},
        {"pitch 0 holds", 1.0f, false, 0, 5, true, 0},
    };
    for (const PlayCase& c : cases) {
        Sim sim;
        sim.dt = 0.1f;
        sim.world.setTimeScale(0);  // paused game: sound goes on
        AudioSource& s = spawnSource(sim, makeClip(c.length));
        s.loop = c.loop;
        s.pitch = c.pitch;
        s.play();
        sim.steps(c.frames);
        EXPECT_EQ(s.isPlaying(), c.playing) << c.what;
        EXPECT_NEAR(s.time(), c.time, 1e-4f) << c.what;
    }
}

TEST(AudioSource, PlayOnAPausedSourceRestartsAndUnPauseResumes) {
    Sim sim;
    sim.dt = 0.1f;
    AudioSource& s = spawnSource(sim, makeClip(2));
    s.play();
    sim.steps(3);
    s.pause();
    sim.steps(3);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3f, 1e-4f) << "paused: the position holds";
    ASSERT_NE(heardVoice(sim, s.clip), nullptr);
    // A paused sound keeps its voice in the list, marked as paused, so the output can hold it in
    // place and need not start it over.
    EXPECT_TRUE(heardVoice(sim, s.clip)->paused);

    s.resume();
    sim.step();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f) << "resumed where it was";

    // The id tells the output whether a voice is the same sound going on or a new start. Position
    // alone could not show this for a sound that restarts between two steps.
    uint64_t before = heardVoice(sim, s.clip)->id;
    s.pause();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // The position is reset inside play itself, before any step has run.
    EXPECT_EQ(s.time(), 0) << "Play on a paused source starts again from the beginning";
    sim.step();
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
    EXPECT_NE(heardVoice(sim, s.clip)->id, before) << "the output is told to restart";
}

TEST(AudioSource, OneShotsOverlapAmplifyAndStopWithTheSource) {
    Sim sim;
    sim.dt = 0.1f;
    auto shot = makeClip(0.35f, "shot");
    AudioSource& s = spawnSource(sim, makeClip(0.15f, "clip"));
    s.volume = 0.5f;
    s.play();
    // The second argument scales the source's volume for this one shot: 0.5 * 1.1 = 0.55. The
    // later shot gives 0.5 * 30 = 15.
    s.playOnce(shot, 1.1f);
    sim.step();
    s.playOnce(shot, 30);  // game code plays some one-shots at 30: louder, not clamped here
    sim.step();
    // Now 0.2 s in: the main clip of 0.15 s is over, the first shot has played 0.2 of its 0.35 s
    // and the second 0.1.
    std::vector<float> gains = heardGains(sim, shot);
    ASSERT_EQ(gains.size(), 2u) << "both one-shots sound at once";
    EXPECT_FLOAT_EQ(gains[0], 0.55f);
    EXPECT_FLOAT_EQ(gains[1], 15.0f);
    EXPECT_TRUE(heardGains(sim, s.clip).empty()) << "the 0.15 s clip has ended";
    EXPECT_TRUE(s.isPlaying()) << "a sounding one-shot counts as playing";
    // time() follows the main clip alone, so it reads 0 although isPlaying() is still true because
    // of the one-shots.
    EXPECT_EQ(s.time(), 0);

    // The first shot reaches 0.4 s, past its 0.35, while the second is at 0.3 and still sounds.
    sim.steps(2);
    EXPECT_EQ(heardGains(sim, shot).size(), 1u) << "the first one-shot ended on its own";
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // The voice list is rebuilt by a step, so it is read only after one, though isPlaying() was
    // already false right after stop.
    sim.step();
    EXPECT_TRUE(audio(sim).voices().empty()) << "Stop silences the one-shots too";
}

TEST(AudioSource, DisablingStopsAndEnablingAPlayOnAwakeSourceStarts) {
    Sim sim;
    sim.dt = 0.1f;
    SceneObject& o = sim.spawn("Radio");
    // The object is inactive while the source is set up. Activating it is what starts playback,
    // and by then the clip and loop flag must be in place.
    o.setActive(false);
    auto& s = sim.add<AudioSource>(o);
    s.clip = makeClip(5);
    s.loop = true;
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying()) << "play on start";
    sim.steps(2);

    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    // The refused call leaves one warning in the log and has no later effect: enabling the source
    // below starts it because of playOnStart, not because of this call.
    s.play();
    sim.step();
    EXPECT_FALSE(s.isPlaying()) << "a disabled source does not play";
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << sim.logText();

    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0) << "enabled again: starts from the beginning";

    o.setActive(false);
    EXPECT_FALSE(s.isPlaying()) << "deactivating the object stops it";
    // With playOnStart off, activating the object again must leave the source silent, even though
    // it was playing when the object was deactivated.
    s.playOnStart = false;
    o.setActive(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, PlayingWithoutAClipIsReportedOncePerSource) {
    Sim sim;
    AudioSource& a = spawnSource(sim);
    AudioSource& b = spawnSource(sim);
    // Six calls without a clip, three of each kind, share a single warning. The report is
    // remembered for each source, so calling every frame does not flood the log.
    for (int i = 0; i < 3; ++i) {
        a.play();
        a.playOnce(nullptr);
        sim.step();
    }
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("no audio clip assigned"));
    b.play();
    EXPECT_EQ(Log::count(LogLevel::Warning), 2) << "another source reports for itself";
    spawnSource(sim).playOnStart = true;  // an empty play-on-start source is not a fault
    sim.step();
    EXPECT_EQ(Log::count(LogLevel::Warning), 2);
}

TEST(AudioSource, PlayClipAtPointUsesATemporary3DSourceRemovedWhenItEnds) {
    Sim sim;
    sim.dt = 0.1f;
    auto clip = makeClip(0.25f);
    // The temporary source is an object in the world, so counting objects shows both that it
    // appears and that it is removed.
    size_t before = sim.world.objects().size();
    AudioSource::playAt(clip, {3, 0, 4}, 0.8f);
    sim.step();
    ASSERT_EQ(sim.world.objects().size(), before + 1);
    const VoiceOutput* v = heardVoice(sim, clip);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->spatial);
    // The test places no listener, and the distance is taken from the origin: (3, 0, 4) is 5 units
    // away, so the gain is 0.8 / 5 = 0.16.
    EXPECT_NEAR(v->gain, 0.8f / 5, 1e-5f) << "3D: logarithmic fade at 5 units";
    // Four steps in all make 0.4 s, enough for the 0.25 s clip to end and its object to be taken
    // away.
    sim.steps(3);
    EXPECT_EQ(sim.world.objects().size(), before) << "removed once the clip has played";
    // A null clip must not leave an object behind, since no sound would ever end and cause it to
    // be removed.
    AudioSource::playAt(nullptr, {}, 1);
    sim.step();
    EXPECT_EQ(sim.world.objects().size(), before);
}

// ---- what is heard ------------------------------------------------------------------------
struct SpatialCase {
    const char* what;
    float blend;
    Rolloff rolloff;
    float distance;
    float gain;
};

TEST(AudioSource, ThreeDSoundsFadeWithDistanceFromTheListener) {
    // With a minimum distance of 1 and a maximum of 20, inverse gives 1 / 4 = 0.25 at 4 units and
    // stops falling at 1 / 20 = 0.05. Linear at 10.5 gives (20 - 10.5) / (20 - 1) = 0.5. A blend
    // of 0.5 mixes the flat and the faded gain: 0.5 * 1 + 0.5 * 0.25 = 0.625.
    const SpatialCase cases[] = {
        {"2D ignores distance", 0, Rolloff::Inverse, 40, 1},
        {"inside min distance", 1, Rolloff::Inverse, 0.5f, 1},
        {"inverse: min / distance", 1, Rolloff::Inverse, 4, 0.25f},
        {"inverse stops at max distance", 1, Rolloff::Inverse, 50, 0.05f},
        {"linear half way", 1, Rolloff::Linear, 10.5f, 0.5f},
        {"linear silent beyond max", 1, Rolloff::Linear, 30, 0},
        {"half blend", 0.5f, Rolloff::Inverse, 4, 0.625f},
    };
    for (const SpatialCase& c : cases) {
        Sim sim;
        SceneObject& ear = sim.spawn("Camera", {0, 1, 0});
        // Turning the listener proves that directions are given in its own space: the source lies
        // along world x, yet must come out along z.
        ear.transform().setRotation(Quaternion::fromEuler(0, 90, 0));  // facing +x
        sim.add<AudioListener>(ear);
        AudioSource& s = spawnSource(sim, makeClip(1), {c.distance, 1, 0});
        s.spatialBlend = c.blend;
        s.rolloff = c.rolloff;
        s.maxDistance = 20;
        s.play();
        sim.step();
        const VoiceOutput* v = heardVoice(sim, s.clip);
        ASSERT_NE(v, nullptr) << c.what;
        EXPECT_NEAR(v->gain, c.gain, 1e-5f) << c.what;
        EXPECT_EQ(v->spatial, c.blend > 0) << c.what;
        // The direction is not scaled to length 1, so z holds the full distance in units.
        EXPECT_NEAR(v->direction.z, c.distance, 1e-4f) << c.what << ": straight ahead of the listener";
        EXPECT_NEAR(v->direction.x, 0, 1e-4f) << c.what;
    }
}

TEST(AudioListener, VolumeScalesEverySoundAndPauseHoldsThem) {
    Sim sim;
    sim.dt = 0.1f;
    AudioSource& s = spawnSource(sim, makeClip(3));
    s.volume = 0.8f;
    s.play();
    EXPECT_EQ(AudioListener::volume(), 1);
    AudioListener::setVolume(0.5f);
    sim.step();
    // Source volume times listener volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(heardGains(sim, s.clip).at(0), 0.4f);
    AudioListener::setVolume(-2);
    EXPECT_EQ(AudioListener::volume(), 0) << "a negative volume is silence";
    sim.step();
    EXPECT_EQ(heardGains(sim, s.clip).at(0), 0);
    EXPECT_TRUE(s.isPlaying()) << "muted by the listener, still playing";

    AudioListener::setVolume(1);
    AudioListener::setPaused(true);
    // Taken after pausing and compared exactly below, since a held position must not move at all.
    float t = s.time();
    sim.steps(3);
    EXPECT_EQ(s.time(), t) << "listener pause holds every sound";
    AudioListener::setPaused(false);
    sim.step();
    // Only the one step after the pause is counted. The three paused steps are not caught up.
    EXPECT_NEAR(s.time(), t + 0.1f, 1e-4f);

    s.mute = true;
    sim.step();
    EXPECT_EQ(heardGains(sim, s.clip).at(0), 0);
    EXPECT_TRUE(s.isPlaying()) << "a muted source goes on playing";
}

// The volume belongs to AudioListener as a static value and not to the component on the camera, so
// removing that component with its scene must not reset it.
TEST(AudioListener, ListenerVolumeSurvivesDestroyingTheScene) {
    Sim sim;
    sim.add<AudioListener>(sim.spawn("Camera"));
    AudioListener::setVolume(0);  // the pause menu silences the game, then a scene loads
    sim.world.removeAllObjects(false);
    sim.step();
    EXPECT_EQ(AudioListener::volume(), 0);
}

// ---- mixer --------------------------------------------------------------------------------
namespace {
// Parses a mixer and registers it under a fixed path, so a test can use the returned pointer or
// have the project settings find it by that path. Callers clear Assets when they are done. A parse
// error fails the test but does not stop it, hence the null check before registering.
std::shared_ptr<AudioMixer> mixerFrom(const char* text) {
    std::string error;
    auto m = AudioMixer::parse(Json::parse(text), error);
    EXPECT_TRUE(m) << error;
    if (m)
        Assets::put("audio/test.mixer.json", m);
    return m;
}
// Effects sits 6 dB below Master, and "Volume" sets the level of Master, so a source in Effects
// hears both added together.
constexpr const char* kMixer = R"({
  "groups": [ {"name": "Master"}, {"name": "Effects", "parent": "Master", "volume": -6} ],
  "parameters": [ {"name": "Volume", "group": "Master"} ] })";
}  // namespace

TEST(AudioMixer, VolumeParameterInDecibelsReachesTheSourcesRoutedToIt) {
    Sim sim;
    auto mixer = mixerFrom(kMixer);
    AudioSource& s = spawnSource(sim, makeClip(5));
    s.mixerGroup = {mixer, "Effects"};
    s.loop = true;
    s.play();
    struct {
        float decibels;
        float gain;
    } cases[] = {{0, 0.501187f}, {-6, 0.251189f}, {6, 1.0f}, {-80, 0}};
    // Levels add in decibels along the parents and then become a gain of 10^(dB / 20). Volume 0
    // gives -6 dB, or 0.501187; -6 gives -12 dB, or 0.251189; 6 cancels out to 1. At -80 the gain
    // is cut to 0.
    for (auto c : cases) {
        EXPECT_TRUE(mixer->setParameter("Volume", c.decibels));
        sim.step();
        EXPECT_NEAR(heardGains(sim, s.clip).at(0), c.gain, 1e-5f) << c.decibels << " dB";
        float read = 1234;
        EXPECT_TRUE(mixer->readParameter("Volume", read));
        EXPECT_EQ(read, c.decibels);
    }
    // A NaN is refused through the return value alone: the error count below has room only for the
    // unknown parameter.
    EXPECT_FALSE(mixer->setParameter("Volume", std::nanf("")));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(mixer->setParameter("MusicVolume", -10));
        // A value that readParameter would not produce by itself, to show that a failed read
        // leaves the caller's variable alone.
        float unchanged = 7;
        EXPECT_FALSE(mixer->readParameter("MusicVolume", unchanged));
        EXPECT_EQ(unchanged, 7);
    }
    EXPECT_EQ(sim.errors(), 1) << "an unknown parameter is reported once\n" << sim.logText();
    // The group name is changed while the source is playing and takes effect at the next step. An
    // unknown name falls back to the root group and does not cut the routing.
    s.mixerGroup.group = "Musik";
    sim.steps(2);
    EXPECT_EQ(sim.errors(), 2) << "an unknown group is reported once";
    // Volume is still -80 from the last case. The formula alone would give 0.0001, which this
    // tolerance rejects, so -80 dB has to mean full silence.
    EXPECT_NEAR(heardGains(sim, s.clip).at(0), 0, 1e-6f) << "routed to the root, at -80 dB";
    Assets::clear();
}

TEST(AudioMixer, SourcesRoutedNowhereFollowTheProjectsMainMixer) {
    Sim sim;
    auto mixer = mixerFrom(kMixer);
    AudioSource& s = spawnSource(sim, makeClip(5));
    s.loop = true;
    s.play();
    sim.step();
    EXPECT_NEAR(heardGains(sim, s.clip).at(0), 1.0f, 1e-5f) << "no main mixer named: full gain";
    // The source is already playing when the main mixer is named, so the setting is picked up
    // without a restart. The path is the one that mixerFrom registered.
    Project::settings().raw["audio"] = {{"mixer", "audio/test.mixer.json"}};
    mixer->setParameter("Volume", -6);
    sim.step();
    // A source with no group goes to the root, so only the -6 dB of Master applies and the Effects
    // level is not added.
    EXPECT_NEAR(heardGains(sim, s.clip).at(0), 0.501187f, 1e-5f) << "the master volume applies";
    // The settings outlive this test's world, so the entry is removed to keep later tests from
    // being routed through the mixer.
    Project::settings().raw.erase("audio");
    Assets::clear();
}

TEST(AudioMixer, BrokenMixerFilesAreRefusedWithTheReason) {
    // Each text breaks one rule: groups must exist, the first one is the root and has no parent, a
    // parent is listed before its children, names are unique, a volume is a number, and a
    // parameter names a known group.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "groups"},
        {R"({"groups": [{"name": "Master", "parent": "X"}]})", "root"},
        {R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "B"}, {"name": "B"}]})", "listed before"},
        {R"({"groups": [{"name": "Master"}, {"name": "Master"}]})", "second group"},
        {R"({"groups": [{"name": "Master", "volume": "loud"}]})", "decibels"},
        {R"({"groups": [{"name": "Master"}], "parameters": [{"name": "Volume", "group": "Sfx"}]})", "Sfx"},
    };
    for (auto [text, reason] : cases) {
        std::string error;
        EXPECT_EQ(AudioMixer::parse(Json::parse(text), error), nullptr) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    }
}

// ---- clips and scene data -----------------------------------------------------------------
TEST(AudioClip, ClipsDecodeOnceFromContentAndBadFilesAreReportedOnce) {
    Sim sim;
    Assets::clear();
    auto a = Assets::load<AudioClip>("audio/step_concrete_1.wav");
    ASSERT_TRUE(a) << sim.logText();
    EXPECT_EQ(a->channels(), 1);
    EXPECT_EQ(a->frequency(), 44100);
    EXPECT_GT(a->length(), 0.05f);
    // The pointers are equal, so the second load returns the same clip object.
    EXPECT_EQ(Assets::load<AudioClip>("audio/step_concrete_1.wav"), a) << "decoded once, shared";

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tx_audio_test";
    std::filesystem::create_directories(dir / "audio");
    // Each stream is a temporary that closes at the end of its line, so the files are complete on
    // disk before they are loaded.
    std::ofstream(dir / "audio/broken.wav") << "RIFF? not really";
    std::ofstream(dir / "audio/song.mp3") << "ID3";
    Application::setContentPath(dir.string());
    // Three bad paths loaded twice make six failures but only three errors, one for each path.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Assets::load<AudioClip>("audio/broken.wav"), nullptr);
        EXPECT_EQ(Assets::load<AudioClip>("audio/song.mp3"), nullptr);
        EXPECT_EQ(Assets::load<AudioClip>("audio/missing.ogg"), nullptr);
    }
    // The content path is shared by the whole process, so it is put back before the temporary
    // folder is deleted.
    Application::setContentPath("content");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(sim.errors(), 3) << sim.logText();
    EXPECT_TRUE(sim.logged("cannot decode"));
    EXPECT_TRUE(sim.logged("use .wav, .ogg or .flac"));
    Assets::clear();
}

TEST(AudioSource, SceneDataConfiguresTheSource) {
    Sim sim;
    Assets::clear();
    AudioSource& s = spawnSource(sim);
    SnippetReader reader;
    reader.configure(s, Json::parse(R"({
        "clip": "audio/ambient_drone.wav", "loop": true, "volume": 0.4, "spatialBlend": 1,
        "rolloff": "Linear", "maxDistance": 12,
        "mixerGroup": {"mixer": "audio/main.mixer.json", "group": "Ambience"} })"));
    // The message after << is evaluated only when the check fails, so at(0) is not reached while
    // the list is empty.
    EXPECT_TRUE(reader.faults.empty()) << reader.faults.at(0);
    ASSERT_TRUE(s.clip);
    EXPECT_GE(s.clip->length(), 10.0f);
    EXPECT_EQ(s.rolloff, Rolloff::Linear);
    EXPECT_NEAR(s.mixerGroup.gain(), 0.501187f, 1e-5f) << "the Ambience group sits at -6 dB";
    // Writing the field turns the loaded clip back into its content path, so scene data survives
    // being read and saved again.
    EXPECT_EQ(typeInfo<AudioSource>().findField("clip")->type->write(&s.clip), "audio/ambient_drone.wav");

    reader.configure(s, Json::parse(R"({"clip": "audio/no_such_sound.wav", "rolloff": "Loud"})"));
    // The missing clip and the unknown rolloff are each noted, so one bad field does not stop the
    // fields after it from being read.
    EXPECT_EQ(reader.faults.size(), 2u);
    EXPECT_FALSE(s.clip) << "a missing clip reads as empty";
    Assets::clear();
}
