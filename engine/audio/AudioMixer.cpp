/*
 * Reads a mixer from JSON, as a tree of named groups with volumes in decibels, and works out the
 * linear gain of a group. parse fills the group list and then the exposed parameters, which are
 * names bound to a group's volume. setParameter changes that stored volume, and the next groupGain
 * call picks it up because gains are computed on demand and not cached. AudioMixerGroup::gain
 * finds its group by name and asks the mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/scene/Component.h"

namespace tx {
namespace {
constexpr float kSilentDecibels = -80;

const bool g_loader =
    Assets::registerLoader<AudioMixer>([](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
        std::ifstream in(fullPath);
        // With exceptions off, bad input gives a discarded value; a file that could not be opened
        // yields no text and ends the same way.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            error = "not valid JSON";
            return nullptr;
        }
        return AudioMixer::parse(j, error);
    });
}  // namespace

float decibelsToGain(float decibels) {
    // The negated test also sends NaN to 0. At or below -80 dB the result is exact silence; above
    // it, 0 dB gives 1 and -20 dB gives 0.1.
    if (!(decibels > kSilentDecibels))
        return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::parse(const Json& j, std::string& error) {
    (void)g_loader;
    auto mixer = std::make_shared<AudioMixer>();
    const Json* groups = j.is_object() && j.contains("groups") ? &j["groups"] : nullptr;
    if (!groups || !groups->is_array() || groups->empty()) {
        error = "needs \"groups\": a list with at least the root group";
        return nullptr;
    }
    for (size_t i = 0; i < groups->size(); ++i) {
        const Json& g = (*groups)[i];
        std::string at = "groups/" + std::to_string(i) + ": ";
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
            error = at + "a group needs a \"name\"";
            return nullptr;
        }
        AudioMixerGroupInfo info;
        info.name = g["name"].get<std::string>();
        if (mixer->findGroup(info.name) >= 0) {
            error = at + "a second group named '" + info.name + "'";
            return nullptr;
        }
        if (g.contains("volume")) {
            if (!g["volume"].is_number()) {
                error = at + "\"volume\" is in decibels, a number";
                return nullptr;
            }
            info.volume = g["volume"].get<float>();
        }
        // Entry 0 is the root, and a later group without "parent" hangs off it. The group being
        // read is not in the list yet, so it cannot be its own parent.
        if (i > 0) {
            // Parents come first, so the tree cannot have cycles.
            std::string parent = g.value("parent", mixer->m_groups[0].name);
            info.parent = mixer->findGroup(parent);
            if (info.parent < 0) {
                error = at + "parent '" + parent + "' is not a group listed before it";
                return nullptr;
            }
        } else if (g.contains("parent")) {
            error = at + "the first group is the root and has no parent";
            return nullptr;
        }
        mixer->m_groups.push_back(std::move(info));
    }
    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        // A value that is not a list skips the loop and is rejected by the check after it.
        for (size_t i = 0; ps.is_array() && i < ps.size(); ++i) {
            const Json& p = ps[i];
            std::string at = "parameters/" + std::to_string(i) + ": ";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("group") ||
                !p["group"].is_string()) {
                error = at + "a parameter needs a \"name\" and a \"group\"";
                return nullptr;
            }
            int group = mixer->findGroup(p["group"].get<std::string>());
            if (group < 0) {
                error = at + "no group named '" + p["group"].get<std::string>() + "'";
                return nullptr;
            }
            mixer->m_parameters.push_back({p["name"].get<std::string>(), group});
        }
        if (!ps.is_array()) {
            error = "\"parameters\" must be a list";
            return nullptr;
        }
    }
    return mixer;
}

const AudioMixer::Parameter* AudioMixer::findParameter(std::string_view name) const {
    for (const Parameter& p : m_parameters)
        if (p.name == name)
            return &p;
    // insert tells whether the name is new, so a wrong name asked for every frame is logged once
    // per mixer.
    if (m_reported.insert(std::string(name)).second)
        Log::error("audio mixer '" + path() + "' has no exposed parameter '" + std::string(name) + "'");
    return nullptr;
}

// The value is in decibels and is written to the group itself, so it affects everything that uses
// this mixer object. NaN and infinities are refused and leave the old volume.
bool AudioMixer::setParameter(std::string_view name, float value) {
    const Parameter* p = findParameter(name);
    if (!p || !std::isfinite(value))
        return false;
    m_groups[p->group].volume = value;
    return true;
}

bool AudioMixer::readParameter(std::string_view name, float& value) const {
    const Parameter* p = findParameter(name);
    if (!p)
        return false;
    value = m_groups[p->group].volume;
    return true;
}

int AudioMixer::findGroup(std::string_view name) const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].name == name)
            return static_cast<int>(i);
    return -1;
}

float AudioMixer::groupGain(int group) const {
    float gain = 1;
    // Multiplying gains equals adding decibels: a group at -20 under a root at -20 gives 0.1 * 0.1
    // = 0.01. One silent ancestor makes the result 0. An index outside the list skips the loop and
    // gives 1.
    for (int g = group; g >= 0 && g < static_cast<int>(m_groups.size()); g = m_groups[g].parent)
        gain *= decibelsToGain(m_groups[g].volume);
    return gain;
}

void AudioMixerGroup::describe(Schema<AudioMixerGroup>& s) {
    s.field("mixer", &AudioMixerGroup::mixer).field("group", &AudioMixerGroup::group);
}

const std::string* AudioMixer::projectMixerPath() {
    const Json& raw = Project::settings().raw;
    auto audio = raw.find("audio");
    if (audio == raw.end() || !audio->is_object())
        return nullptr;
    auto path = audio->find("mixer");
    if (path == audio->end() || !path->is_string())
        return nullptr;
    // Points into the settings' JSON, not at a copy, so it must not be kept past a change to those
    // settings.
    return &path->get_ref<const std::string&>();
}

std::shared_ptr<AudioMixer> AudioMixer::projectMixer() {
    const std::string* path = projectMixerPath();
    return path ? Assets::load<AudioMixer>(*path) : nullptr;
}

float AudioMixerGroup::gain() const {
    if (!mixer)
        return 1;
    int g = mixer->findGroup(group);
    if (g < 0) {
        // The "group:" prefix keeps group names apart from parameter names, which share this set.
        if (mixer->m_reported.insert("group:" + group).second)
            Log::error("audio mixer '" + mixer->path() + "' has no group '" + group + "'; routed to '" +
                       mixer->groups()[0].name + "'");
        // Falls back to the root, which parse requires every mixer to have.
        g = 0;
    }
    return mixer->groupGain(g);
}

}  // namespace tx
