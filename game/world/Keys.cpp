/*
 * Handles what the player needs to get through doors: keys, cards and a code keypad. PickKey and
 * GetCard react to tagged colliders and switch scene objects on and off; PickKey also waits for a
 * button press. Keypad uses the text of Ans as its only entry buffer, which AddDigit extends,
 * CheckCode compares and ClearCode empties. A right code starts two timers that run side by side:
 * a sequence that freezes the door, and a count in update that closes the panel. While the panel
 * is up, update also hides the touch controls beneath it, and they return when the panel or the
 * keypad goes off.
 */
#include "game/world/Keys.h"

#include <algorithm>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FP_Joystick.h"
#include "game/player/TouchButtons.h"
#include "engine/core/Trace.h"

TX_REGISTER(PickKey);
TX_REGISTER(GetCard);
TX_REGISTER(Keypad);

// ---- PickKey ------------------------------------------------------------------------------------

void PickKey::describe(Schema<PickKey>& s) {
    s.field("keyObject", &PickKey::keyObject, "the key in the level; hidden when taken")
        .required()
        .field("keyInventory", &PickKey::keyInventory, "the inventory icon; shown when taken")
        .required()
        .field("keyButton", &PickKey::keyButton, "shown within reach; bind its click to PickUpKey")
        .required()
        .field("keyText", &PickKey::keyText, "shown with the button")
        .required();
    s.op("PickUpKey", &PickKey::PickUpKey);
    s.help("On the key's trigger volume: the player's reach (tag Reach) shows keyButton, which takes the key.");
}

void PickKey::start() {
    isReach = false;
    // Only the inventory icon is hidden at the start. The button and its text stay as the scene
    // has them until a Reach collider enters or leaves.
    keyInventory->setActive(false);
}

void PickKey::triggerEntered(Collider& other) {
    if (!other.hasTag("Reach"))
        return;
    isReach = true;
    keyButton->setActive(true);
    keyText->setActive(true);
}

void PickKey::triggerLeft(Collider& other) {
    if (!other.hasTag("Reach"))
        return;
    isReach = false;
    keyButton->setActive(false);
    keyText->setActive(false);
}

void PickKey::PickUpKey() {
    if (Trace::on())
        Trace::note("pickup: key '" + keyObject->path() + "'");
    keyObject->setActive(false);
    keyInventory->setActive(true);
    // The player is still within reach when the key is taken, so the prompt is put away here and
    // not left to triggerLeft.
    keyButton->setActive(false);
    keyText->setActive(false);
}

// ---- GetCard ------------------------------------------------------------------------------------

void GetCard::describe(Schema<GetCard>& s) {
    s.field("card", &GetCard::card, "shown when the player touches the volume")
        .required()
        .field("prize", &GetCard::prize, "hidden when the player touches the volume")
        .required();
    s.help("On a trigger volume: the player touching it shows card and hides prize.");
}

void GetCard::triggerEntered(Collider& other) {
    if (!other.hasTag("Player"))
        return;
    card->setActive(true);
    prize->setActive(false);
}

// ---- Keypad -------------------------------------------------------------------------------------

void Keypad::describe(Schema<Keypad>& s) {
    s.field("Ans", &Keypad::Ans, "the entered digits and the verdict")
        .required()
        .field("Door", &Keypad::Door, "the door's animation controller; its bool Open opens it")
        .required()
        .field("keypadCode", &Keypad::keypadCode, "the code that opens the door")
        .field("digitSound", &Keypad::digitSound)
        .field("correctSound", &Keypad::correctSound)
        .field("invalidSound", &Keypad::invalidSound)
        .field("panel", &Keypad::panel, "the on-screen keys; unset: the panel holding Ans")
        .field("closeAfterCorrect", &Keypad::closeAfterCorrect, "seconds \"Correct\" stays before the panel closes");
    s.op("AddDigit", &Keypad::AddDigit)
        .argCheck([](const Value& arg) -> std::string {
            std::string text = toString(arg);
            // A binding may pass an integer or a one-character string: 7 and "7" are accepted,
            // while 12, -1 and "07" are refused.
            bool digit = kindOf(arg) == ValueKind::Int
                             ? toInt(arg) >= 0 && toInt(arg) <= 9
                             : kindOf(arg) == ValueKind::String && text.size() == 1 && text[0] >= '0' && text[0] <= '9';
            if (digit)
                return "";
            return "expected one digit 0 to 9, got " + toString(arg);
        })
        .op("CheckCode", &Keypad::CheckCode)
        .op("ClearCode", &Keypad::ClearCode);
    s.check([](const Keypad& k) -> std::string {
        // AddDigit only ever writes digits, so any other character makes the code unreachable.
        if (k.keypadCode.empty() || k.keypadCode.find_first_not_of("0123456789") != std::string::npos)
            return "keypadCode: \"" + k.keypadCode + "\" can never be entered: a keypad code is digits only";
        return "";
    });
    s.help(
        "A code keypad: bind digit buttons to AddDigit(n), the confirm button to CheckCode, a clear button "
        "to ClearCode. A wrong code leaves \"Invalid\" shown and digits add to it: bind ClearCode before a new "
        "try. Sounds play on an AudioSource of this object if it has one.");
}

namespace {
struct ScreenBox {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that merely share an edge do not overlap: with x from 0
    // to 100 and from 100 to 200, 100 < 100 fails.
    bool overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
// Gives no box for an object whose transform is not a RectTransform. Corners 0 and 2 are taken as
// diagonal opposites, and min and max order them so that x0 <= x1 and y0 <= y1, which overlaps
// relies on.
std::optional<ScreenBox> screenBoxOf(SceneObject& o) {
    auto* r = dynamic_cast<RectTransform*>(&o.transform());
    if (!r)
        return std::nullopt;
    Vector3 c[4];
    r->worldCorners(c);
    return ScreenBox{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                     std::max(c[0].y, c[2].y)};
}
}  // namespace

void Keypad::start() {
    if (panel || !Ans)
        return;
    // The panel is the outermost part of the canvas that holds the display.
    Transform* t = &Ans->transform();
    // Climbs until the next parent is the canvas: for Canvas > Keys > Row > Ans it stops at Keys.
    // When Ans lies directly under the canvas, the panel is the object of Ans itself.
    while (t->parent() && !t->parent()->sceneObject().component<Canvas>())
        t = t->parent();
    // Without a canvas above, the climb ends at the root and panel stays unset, so update hides no
    // controls and closes nothing.
    if (t->parent())
        panel = t->sceneObject();
}

void Keypad::update() {
    bool up = panel && panel->activeWithParents();
    if (up && m_solved) {
        // Time counts only while the panel is up. With closeAfterCorrect at 1 and frames of 0.4
        // seconds, the panel closes on the third frame, at 1.2. The sum is not reset on closing,
        // so a solved panel shown again closes at its next update.
        m_sinceCorrect += Time::delta();
        if (m_sinceCorrect >= closeAfterCorrect) {
            // Solved stays solved: walking back into reach must not bring the keys up again.
            panel->setActive(false);
            up = false;
        }
    }
    if (!up) {
        uncoverControls();
        return;
    }
    // Measured anew each frame, so a control that comes to lie under the panel later is hidden
    // too.
    std::optional<ScreenBox> box = screenBoxOf(*panel);
    if (!box)
        return;
    // A finger meant for a key must not land on a control drawn under it.
    for (FP_Button* b : world().findAll<FP_Button>())
        if (std::optional<ScreenBox> c = screenBoxOf(b->sceneObject()); c && c->overlaps(*box)) {
            b->sceneObject().setActive(false);
            m_covered.push_back(b->sceneObject());
        }
    for (FP_Joystick* j : world().findAll<FP_Joystick>())
        if (std::optional<ScreenBox> c = screenBoxOf(j->sceneObject()); c && c->overlaps(*box)) {
            j->sceneObject().setActive(false);
            m_covered.push_back(j->sceneObject());
        }
}

// Returns the controls when the keypad itself goes off, without relying on a further update to
// notice that the panel is gone.
void Keypad::turnedOff() {
    uncoverControls();
}

void Keypad::uncoverControls() {
    for (Ref<SceneObject>& o : m_covered)
        if (o)
            o->setActive(true);
    // Emptied so that later calls do nothing; update calls this every frame while the panel is
    // down, and must not keep showing controls that something else has since hidden.
    m_covered.clear();
}

void Keypad::beep(const std::shared_ptr<AudioClip>& clip) {
    if (!clip)
        return;
    // An on-screen keypad sounds flat through its own source; one placed in the level without
    // a source sounds from where it stands.
    if (AudioSource* source = component<AudioSource>())
        source->playOnce(clip);
    else
        AudioSource::playAt(clip, transform().position());
}

void Keypad::AddDigit(int d) {
    // The digit goes at the end: "47" and 0 give "470". The range 0 to 9 is checked by the op's
    // argCheck and not here, so a direct call must pass a single digit.
    Ans->setText(Ans->text + std::to_string(d));
    beep(digitSound);
}

void Keypad::CheckCode() {
    if (Ans->text != keypadCode) {
        Ans->setText("Invalid");
        beep(invalidSound);
        return;
    }
    Ans->setText("Correct");
    beep(correctSound);
    // Starts the closing count in update. Nothing sets it back: confirming again while "Correct"
    // is shown turns the text to "Invalid", yet the panel still closes.
    m_solved = true;
    m_sinceCorrect = 0;
    if (Trace::on())
        Trace::note("door opens: keypad '" + sceneObject().path() + "' took its code");
    Door->setBoolParameter("Open", true);
    // The sequence does the waiting, so CheckCode returns at once. Open is raised first, since the
    // half second is the time the door has to move.
    startSequence(StopDoor());
}

void Keypad::ClearCode() {
    Ans->setText("");
}

// Freezes the door in the pose it reached: the controller is switched off, not reset.
Routine Keypad::StopDoor() {
    co_await seconds(0.5f);
    // There is no wait between lowering Open and switching the controller off, so the door gets no
    // time to react to the lowered bool.
    Door->setBoolParameter("Open", false);
    Door->setEnabled(false);
}
