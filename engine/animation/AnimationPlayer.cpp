/*
 * Plays one named clip at a time on the component's object. Turning the component on registers it
 * with AnimationSystem, which then calls evaluate: that moves the clock, samples the clip through
 * the mixer, writes the pose and then sends the events of the time just passed. The other ways to
 * start a clip end in play(name), which looks the clip up, binds it to a mixer slot and resets the
 * clock. Until that has set m_playing, evaluate does nothing.
 */
#include "engine/animation/AnimationPlayer.h"

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"

namespace tx {

TX_REGISTER(AnimationPlayer);

void AnimationPlayer::describe(Schema<AnimationPlayer>& s) {
    s.field("clip", &AnimationPlayer::clip)
        .field("clips", &AnimationPlayer::clips)
        .field("playOnStart", &AnimationPlayer::playOnStart)
        .field("atEnd", &AnimationPlayer::atEnd);
    // The capitalised forms have no overloads, so their addresses can be taken without choosing
    // between the variants of play and stop.
    s.op("Play", &AnimationPlayer::Play).op("Stop", &AnimationPlayer::Stop);
    s.help("Legacy player of named clips; scenes may call Play(name) (empty: the default clip) and Stop.");
}

void AnimationPlayer::start() {
    if (playOnStart && clip)
        play();
}
void AnimationPlayer::turnedOn() {
    world().service<AnimationSystem>().add(*this);
}
void AnimationPlayer::turnedOff() {
    // The lookup may give null, and then there is no list to leave.
    if (auto* s = world().findService<AnimationSystem>())
        s->remove(*this);
}

std::shared_ptr<AnimationClip> AnimationPlayer::find(const std::string& name, std::string* shownAs) const {
    auto match = [&](const std::shared_ptr<AnimationClip>& c, const std::string& as) {
        if (c && as == name) {
            if (shownAs)
                *shownAs = as;
            return true;
        }
        return false;
    };
    // Added clips are searched first, then the default clip, then the list; when several share a
    // name, the first in this order is played.
    for (const auto& [as, c] : m_added)
        if (match(c, as))
            return c;
    if (clip && match(clip, clip->name))
        return clip;
    for (const auto& c : clips)
        if (c && match(c, c->name))
            return c;
    return nullptr;
}

AnimationClip* AnimationPlayer::clipNamed(const std::string& name) const {
    return find(name).get();
}

void AnimationPlayer::addClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c)
        return;
    // The name has to be copied out before the next line moves from c.
    std::string as = name.empty() ? c->name : name;
    m_added.emplace_back(std::move(as), std::move(c));
}

bool AnimationPlayer::play() {
    if (!clip) {
        logError("AnimationPlayer has no default clip to play");
        return false;
    }
    return play(clip->name);
}

bool AnimationPlayer::play(const std::string& name) {
    std::string as;
    std::shared_ptr<AnimationClip> c = find(name, &as);
    if (!c) {
        if (std::find(m_reported.begin(), m_reported.end(), name) == m_reported.end()) {
            m_reported.push_back(name);
            logError("AnimationPlayer has no clip named '" + name + "'");
        }
        return false;
    }
    // The same clip found under a different name does not count as already playing and starts
    // over.
    if (m_playing == c && m_playingName == as)
        return true;
    m_playing = std::move(c);
    m_playingName = as;
    m_slot = m_mixer.bind(sceneObject(), m_playing);
    m_time = 0;
    m_previous = 0;
    m_fresh = true;
    return true;
}

void AnimationPlayer::Play(const std::string& name) {
    if (name.empty())
        play();
    else
        play(name);
}

void AnimationPlayer::stop() {
    m_playing.reset();
    m_playingName.clear();
}
void AnimationPlayer::stop(const std::string& name) {
    if (isPlaying(name))
        stop();
}
bool AnimationPlayer::isPlaying(const std::string& name) const {
    return m_playing && m_playingName == name;
}

// Needs a playing clip, because ClipSetting is settled by that clip's loop flag.
EndMode AnimationPlayer::effectiveEnd() const {
    if (atEnd != EndMode::ClipSetting)
        return atEnd;
    return m_playing->loop ? EndMode::Repeat : EndMode::Stop;
}

void AnimationPlayer::evaluate(float dt) {
    if (!m_playing)
        return;
    std::shared_ptr<AnimationClip> c = m_playing;  // an event may stop or switch the clip
    if (!m_fresh)
        m_previous = m_time;
    m_time += dt;
    const double len = c->duration();
    EndMode mode = effectiveEnd();
    bool finished = false;
    float t;
    switch (mode) {
        case EndMode::Repeat:
            t = c->timeAt(m_time / len);
            break;  // timeAt wraps only looping clips
        case EndMode::Bounce:
            t = math::bounce(static_cast<float>(m_time), c->length);
            break;
        default:
            t = static_cast<float>(std::min(m_time, static_cast<double>(c->length)));
            finished = mode == EndMode::Stop && m_time >= len;
            break;
    }
    // A clip not marked as looping is wrapped by hand here: with a length of 2 s and 5 s played, n
    // is 2.5, its fraction 0.5, and t becomes 1 s.
    if (mode == EndMode::Repeat && !c->loop) {
        double n = m_time / len;
        t = static_cast<float>((n - std::floor(n)) * c->length);
    }
    m_mixer.add(m_slot, t, 1);
    m_mixer.endLayer(1);
    m_mixer.apply();
    // A fresh clip's range opens just below 0, so that an event at the very start is not taken as
    // already passed.
    double from = m_fresh ? -1e-9 : m_previous / len;
    m_fresh = false;
    bool looping = mode == EndMode::Repeat || mode == EndMode::Bounce;
    // Stopping comes before the events, so a clip that a receiver starts in answer to the last
    // event is not stopped here.
    if (finished && m_playing == c)
        stop();
    if (!alive())
        return;
    c->eventsBetween(from, m_time / len, looping, [&](const AnimationEvent& e) {
        if (alive())
            m_mixer.sendEvent(sceneObject(), *c, e);
    });
}

}  // namespace tx
