/*
 * Builds a small world around one Tethrixkit and gives a test the controls to play it frame by
 * frame. The constructor loads the project settings, spawns the player, hands, cables and props,
 * wires them into the kit and runs one frame. From then on a test places targets, sends mouse or
 * key input and advances time through the rig's stepping methods. These end in a pass over the
 * audio voices, so sounds are logged only for frames run through the rig, not for frames stepped
 * on the Sim directly.
 */
#pragma once
// A device on a floating player body, built in code, for the device's tests: both hands at rest
// on the backpack looking along +z, the three right hands, their cables, the green power
// effect, the flare barrel and the battery seats. Targets are boxes on the project's layers.
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "engine/scene/ProjectFile.h"
#include "game/tethrix/Tethrixkit.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"

namespace tx::test {

/// Every sound started, in order, with the gain it was given.
struct HeardSound {
    std::string clip;
    float gain;
};

struct DeviceRig {
    // Held by reference, so the Sim must be created before the rig and outlive it.
    Sim& sim;
    SceneObject* player = nullptr;
    RigidBody* body = nullptr;
    Tethrixkit* kit = nullptr;
    Transform *left = nullptr, *green = nullptr, *purple = nullptr, *empty = nullptr;
    Transform *restLeft = nullptr, *restRight = nullptr;
    LineStrip *leftCable = nullptr, *greenCable = nullptr, *purpleCable = nullptr, *emptyCable = nullptr;
    SceneObject *effect = nullptr, *light = nullptr, *reloading = nullptr, *flare = nullptr;
    MeshRenderer* greenMesh = nullptr;
    TextMesh* ammo = nullptr;
    std::shared_ptr<Material> glow = std::make_shared<Material>(), plain = std::make_shared<Material>();
    std::vector<HeardSound> heard;
    // Ids of voices already logged. A sound lasting many frames shows up in the voice list again
    // and again but is recorded once.
    std::set<uint64_t> seenVoices;

    static int layer(const char* name) { return Project::layerNamed(name); }

    explicit DeviceRig(Sim& s) : sim(s) {
        std::vector<std::string> faults;
        // The settings are loaded before any layer name is looked up, since the masks and targets
        // below find their layers by name.
        loadProjectSettings("content/project.json", faults);
        applyProjectSettings(sim.world);
        useFixedFrames(sim);

        player = &sim.spawn("Player", {0, 1, 0});
        body = &sim.add<RigidBody>(*player);
        // Without gravity the player stays at height 1, which is also the default height of a
        // target.
        body->affectedByGravity = false;
        SceneObject& device = sim.spawn("Device", {}, &player->transform());
        kit = device.attach<Tethrixkit>();
        AudioSource& audio = sim.add<AudioSource>(device);
        audio.playOnStart = false;
        Transform& d = device.transform();

        auto node = [&](const char* name, Vector3 at, Transform* parent) -> Transform& {
            return sim.spawn(name, at, parent).transform();
        };
        restLeft = &node("RestLeft", {-0.3f, 0, 0.3f}, &d);
        restRight = &node("RestRight", {0.3f, 0, 0.3f}, &d);
        left = &node("LeftHand", {-0.3f, 0, 0.3f}, &d);
        // The green and purple hands each hang from a parent of their own and the empty one from
        // the device. The parents add no offset, so all three hands start at the same point.
        SceneObject& greenParent = sim.spawn("GreenParent", {}, &d);
        SceneObject& purpleParent = sim.spawn("PurpleParent", {}, &d);
        green = &node("GreenHand", {0.3f, 0, 0.3f}, &greenParent.transform());
        purple = &node("PurpleHand", {0.3f, 0, 0.3f}, &purpleParent.transform());
        empty = &node("EmptyHand", {0.3f, 0, 0.3f}, &d);
        auto cable = [&](const char* name) {
            LineStrip& l = sim.add<LineStrip>(sim.spawn(name));
            // Cables start hidden, so a visible one means something switched it on later.
            l.setEnabled(false);
            return &l;
        };
        leftCable = cable("LeftCable");
        greenCable = cable("GreenCable");
        purpleCable = cable("PurpleCable");
        emptyCable = cable("EmptyCable");
        // The effect, light and mesh are children of the green hand and follow it wherever it
        // goes.
        effect = &sim.spawn("Effect", {}, green);
        light = &sim.spawn("PowerLight", {}, green);
        SceneObject& meshObject = sim.spawn("GreenMesh", {}, green);
        sim.add<MeshFilter>(meshObject).primitive = MeshFilter::Shape::Cube;
        greenMesh = &sim.add<MeshRenderer>(meshObject);
        reloading = &sim.spawn("Reloading", {}, &d);
        ammo = &sim.add<TextMesh>(sim.spawn("Ammo", {}, &d));
        // The flare template: a body without gravity, far from everything.
        flare = &sim.spawn("Flare", {0, -50, 0});
        sim.add<RigidBody>(*flare).affectedByGravity = false;
        SceneObject& barrel = sim.spawn("Barrel", {0.3f, 0, 0.6f}, &d);
        // The seats are children of the hands, not of the device, so they travel with a hand that
        // has left its rest. At rest they lie at z = 0.3 + 0.4 = 0.7.
        SceneObject& seatRight = sim.spawn("RightSeat", {0, 0, 0.4f}, green);
        SceneObject& seatLeft = sim.spawn("LeftSeat", {0, 0, 0.4f}, left);

        Tethrixkit& k = *kit;
        k.audioPlayer = &audio;
        k.handgrab = Assets::load<AudioClip>("audio/device_grab.wav");
        k.handretract = Assets::load<AudioClip>("audio/device_retract.wav");
        k.grabElectricity = Assets::load<AudioClip>("audio/electric_buzz.wav");
        // The same file as grabElectricity, so a count by clip path cannot tell the two apart.
        k.electricbuzz = Assets::load<AudioClip>("audio/electric_buzz.wav");
        k.flaresound = Assets::load<AudioClip>("audio/flare_shot.wav");
        k.leftHand = left;
        k.rightHand = green;
        // The rest points are nodes separate from the hands, so they stay with the device when a
        // hand moves or changes parent.
        k.ogposleft = restLeft;
        k.ogposright = restRight;
        k.leftHandPlaceholder = restLeft;
        k.rightHandPlaceholder = restRight;
        k.leftRetractParent = &d;
        k.rightRetractParent = &greenParent.transform();
        k.leftCableRenderer = leftCable;
        k.rightCableRenderer = greenCable;
        k.leftCableHolder = &node("LeftHolder", {-0.2f, 0, -0.2f}, &d);
        k.rightCableHolder = &node("RightHolder", {0.2f, 0, -0.2f}, &d);
        k.rigidbodyObject = body;
        k.grabbableLayer = LayerMask::layer(layer("Grabbable"));
        k.purplehandscanner = LayerMask::layer(layer("PurpleHandScanner"));
        k.battery = LayerMask::layer(layer("Battery"));
        k.handleLayer = LayerMask::layer(layer("Handle"));
        k.greenSupply = LayerMask::layer(layer("GreenPowerSupply"));
        // The spelling is part of the lookup: the name must match the layer letter for letter, and
        // tests pass the same string to target().
        k.greenReceiver = LayerMask::layer(layer("GreenPowerReciever"));
        k.GreenHand = &green->sceneObject();
        k.PurpleHand = &purple->sceneObject();
        k.EMPTY = &empty->sceneObject();
        k.GreenHandParent = &greenParent;
        k.PurpleHandParent = &purpleParent;
        k.GreenLineRenderer = greenCable;
        k.PurpleLineRenderer = purpleCable;
        k.EMPTYrenderer = emptyCable;
        k.Greenpowereffect = effect;
        k.GreenPowerLight = light;
        k.greenhandmeshrenderer = &meshObject;
        k.GreenGlow = glow;
        k.normalgreen = plain;
        k.FlareProjectile = flare;
        k.Barrel = &barrel;
        k.reloading = reloading;
        k.textMesh = ammo;
        k.RightBatteryLocation = &seatRight;
        k.LeftBatteryLocation = &seatLeft;
        // The first frame's automatic release happens here, before any test looks.
        step();
        // Only the log is emptied. The seen ids stay, so a voice still playing from the first
        // frame is not logged as new.
        heard.clear();
        Log::clear();
    }

    /// A box target on a named layer, its near face `distance` ahead of the backpack.
    SceneObject& target(const char* layerName, float distance, Vector3 size = {2, 2, 0.2f}, float y = 1,
                        const char* name = "Target") {
        // The 0.3 is the z of the resting hands, in world space with the player at z = 0. A
        // distance of 2 and a depth of 0.2 put the centre at 2.4 and the near face at 2.3.
        BoxCollider& b = spawnBox(sim, {0, y, 0.3f + distance + size.z / 2}, size, name, layer(layerName));
        return b.sceneObject();
    }

    void step() {
        sim.step();
        listen();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    // The cast cuts off fractions, so adding 0.5 rounds to the nearest frame: a quotient of 99.99
    // gives 100 steps, not 99.
    void run(float seconds) { steps(static_cast<int>(seconds / sim.dt + 0.5f)); }
    void listen() {
        for (const VoiceOutput& v : sim.world.service<AudioSystem>().voices())
            if (v.clip && seenVoices.insert(v.id).second)
                heard.push_back({v.clip->path(), v.gain});
    }
    // Matches any part of the clip's path, so a file name without its folder is enough. An empty
    // fragment counts every entry.
    int heardCount(const std::string& fragment) const {
        int n = 0;
        for (const HeardSound& h : heard)
            n += h.clip.find(fragment) != std::string::npos;
        return n;
    }

    /// Presses a mouse button for one frame (the release lands on the next).
    void click(int button) {
        mouseDown(sim, button);
        step();
        // No step follows, so the caller must advance a frame before the release has any effect.
        mouseUp(sim, button);
    }
    void press(int button) {
        mouseDown(sim, button);
        step();
    }
    void release(int button) {
        mouseUp(sim, button);
        step();
    }
    // Unlike click(), this runs a frame for the press and another for the release, so both have
    // been handled on return.
    void key(const char* name) {
        keyDown(sim, name);
        step();
        keyUp(sim, name);
        step();
    }
};

}  // namespace tx::test
