/*
 * Builds GUI skins: a built-in dark look, skins read from JSON text, and font and padding sizes
 * scaled to the screen. A parsed skin begins as a fresh copy of the built-in look, and each valid
 * key overwrites one value in it, so a partial or faulty file still gives a full skin. Problems
 * are gathered as text in one error string while reading goes on. The asset loader at the end
 * reads a file, hands its text to the parser, and decides whether those problems fail the load or
 * are only logged.
 */
#include "engine/gui/GuiSkin.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace tx {
namespace {

using Json = nlohmann::json;

// Expects a checked "#rrggbb" or "#rrggbbaa" string: it skips the first character without looking
// at it, and std::stoul throws when it finds no hex digits. Alpha stays 255 unless eight digits
// follow. For "#101217e8", red is 0x10 = 16, giving 16 / 255 = 0.063, and alpha is 0xe8 = 232,
// giving 0.91.
Color hex(const char* s) {
    unsigned v = 0, a = 255;
    std::string t(s + 1);
    v = std::stoul(t.substr(0, 6), nullptr, 16);
    if (t.size() == 8)
        a = std::stoul(t.substr(6, 2), nullptr, 16);
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a / 255.0f};
}

// Writes `out` only on success, so a malformed value leaves the colour the skin already had.
bool readColor(const Json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = s.size() == 7 || s.size() == 9;
        // The digits are checked before hex() runs because std::stoul would throw on bad ones. The
        // cast matters: std::isxdigit is undefined for negative char values, which bytes of
        // non-ASCII text can be.
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(s[i]));
        if (!ok || s[0] != '#')
            return false;
        out = hex(s.c_str());
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Filled locally first, so a non-number in the middle of the array cannot leave `out` half
        // changed. Alpha starts at 1 for arrays of three.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number())
                return false;
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// Merges one control kind's object into `st`, key by key. Colours not named keep their value, and
// every message ends in "; ", which parse() relies on when it trims the last one.
void readStyle(const Json& j, ControlStyle& st, const std::string& kind, std::string& error) {
    if (!j.is_object()) {
        error += kind + ": expected an object; ";
        return;
    }
    // Maps each JSON key to a member pointer, so the loop below handles all colours alike. A new
    // ControlStyle colour needs an entry here, or its key is reported as unknown.
    static const std::pair<const char*, Color ControlStyle::*> keys[] = {{"background", &ControlStyle::background},
                                                                         {"hover", &ControlStyle::hover},
                                                                         {"active", &ControlStyle::active},
                                                                         {"text", &ControlStyle::text},
                                                                         {"border", &ControlStyle::border}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto& [name, member] : keys)
            if (it.key() == name) {
                known = true;
                if (!readColor(*it, st.*member))
                    error += kind + "." + name + ": expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]; ";
            }
        if (!known)
            error += kind + ": unknown key \"" + clipped(it.key()) + "\"; ";
    }
}

GuiSkin makeDefaults() {
    GuiSkin s;
    // The accent is copied by value into the `active` colours of the controls below.
    const Color ink = hex("#e8e4dcff"), dim = hex("#9a968eff"), accent = s.accent;
    // Each style is filled by position, in the order background, hover, active, text, border. An
    // empty {} leaves that colour default-constructed.
    s.window = {hex("#101217e8"), {}, {}, ink, hex("#2a2f3aff")};
    s.title = {hex("#1b1f27ff"), {}, {}, ink, {}};
    s.label = {{}, {}, {}, ink, {}};
    s.box = {hex("#181b22d0"), {}, {}, ink, hex("#2a2f3aff")};
    s.button = {hex("#262b35ff"), hex("#323845ff"), accent, ink, hex("#3a4150ff")};
    s.toggle = {hex("#1c2029ff"), hex("#262b35ff"), accent, ink, hex("#3a4150ff")};
    s.slider = {hex("#1c2029ff"), hex("#262b35ff"), accent, dim, hex("#3a4150ff")};
    s.textArea = {hex("#0b0d11ff"), hex("#0e1116ff"), hex("#12151bff"), ink, hex("#2a2f3aff")};
    s.scrollbar = {hex("#0e1014a0"), hex("#3a4150ff"), accent, {}, {}};
    return s;
}

}  // namespace

const std::shared_ptr<GuiSkin>& GuiSkin::defaults() {
    // Built on the first call and then shared by every caller, so a change made through the
    // pointer would show wherever the defaults are used.
    static const std::shared_ptr<GuiSkin> d = std::make_shared<GuiSkin>(makeDefaults());
    return d;
}

float GuiSkin::scaledFontSize(int screenHeight) const {
    // With the default 28 px at 1080, a short side of 720 gives 28 * 720 / 1080 = 18.7 px, while
    // 480 gives 12.4 and is raised to minFontSize, 14. The minimum also applies when
    // referenceHeight is 0 and no scaling is done.
    float px = referenceHeight > 0 ? fontSize * screenHeight / referenceHeight : fontSize;
    return std::max(px, minFontSize);
}
float GuiSkin::scaledPadding(int screenHeight) const {
    // Scales like the font but has no lower limit: 12 at 1080 becomes 8 at 720.
    return referenceHeight > 0 ? padding * screenHeight / referenceHeight : padding;
}

std::shared_ptr<GuiSkin> GuiSkin::parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value and is
    // tested below.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    // A new object rather than the shared defaults(), since the keys below are written straight
    // into it.
    auto skin = std::make_shared<GuiSkin>(makeDefaults());
    static const std::pair<const char*, float GuiSkin::*> numbers[] = {
        {"fontSize", &GuiSkin::fontSize},       {"referenceHeight", &GuiSkin::referenceHeight},
        {"minFontSize", &GuiSkin::minFontSize}, {"padding", &GuiSkin::padding},
        {"rounding", &GuiSkin::rounding},       {"borderSize", &GuiSkin::borderSize}};
    static const std::pair<const char*, ControlStyle GuiSkin::*> styles[] = {
        {"window", &GuiSkin::window}, {"title", &GuiSkin::title},       {"label", &GuiSkin::label},
        {"box", &GuiSkin::box},       {"button", &GuiSkin::button},     {"toggle", &GuiSkin::toggle},
        {"slider", &GuiSkin::slider}, {"textArea", &GuiSkin::textArea}, {"scrollbar", &GuiSkin::scrollbar}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        if (key == "font") {
            known = true;
            std::string file = it->is_string() ? it->get<std::string>() : std::string();
            // A skin may name a font shipped in content/ or an installed system font, nothing else.
            std::string full;
            // rfind from position 0 matches only a prefix. A path containing ".." fails this
            // branch and goes on to the asset lookup. A system font path is stored without
            // checking that the file exists.
            if (file.rfind("/usr/share/fonts/", 0) == 0 && file.find("..") == std::string::npos)
                skin->font = file;
            else if (std::string why; Assets::locateFile(file, full, why))
                skin->font = full;
            else if (Assets::resolvePath(file, full))
                error += "font: " + clipped(file) + " " + why + "; ";
            else
                error += "font: expected a path under content/ or /usr/share/fonts/; ";
        } else if (key == "accent") {
            known = true;
            if (!readColor(*it, skin->accent))
                error += "accent: expected a colour; ";
        }
        for (auto& [name, member] : numbers)
            if (key == name) {
                known = true;
                // Zero is accepted because referenceHeight 0 means sizes in plain screen pixels.
                if (it->is_number() && it->get<float>() >= 0)
                    skin.get()->*member = it->get<float>();
                else
                    error += key + ": expected a number >= 0; ";
            }
        for (auto& [name, member] : styles)
            if (key == name) {
                known = true;
                readStyle(*it, skin.get()->*member, key, error);
            }
        if (!known)
            error += "unknown key \"" + clipped(key) + "\"; ";
    }
    // Drops the "; " that ends the last message.
    if (error.size() >= 2)
        error.resize(error.size() - 2);
    return skin;
}

// Skins load from content/skins/*.json; a faulty key is reported and the rest of the skin kept.
static const bool kSkinLoader [[maybe_unused]] =
    Assets::registerLoader<GuiSkin>([](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
        std::ifstream in(path);
        if (!in) {
            error = "cannot read the file";
            return nullptr;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string problems;
        auto skin = GuiSkin::parse(ss.str(), problems);
        // Without a skin the problems become the load error; with one they are only logged below,
        // and the skin is still used.
        if (!skin) {
            error = problems;
            return nullptr;
        }
        if (!problems.empty())
            Log::warning("skin " + path + ": " + problems);
        return skin;
    });

}  // namespace tx
