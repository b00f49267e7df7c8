/*
 * Converts input recordings between text and lists of frames, and drives recording and replay
 * while the game runs. Loading reads the whole text, strips comments line by line and hands each
 * line to a parser that remembers the frame time, the mouse position and the fingers from earlier
 * lines, so the order of lines matters. Faults are gathered up to a limit instead of stopping at
 * the first. Writing uses the same line syntax, with positions and times spelled out. A recorder
 * takes the events after a frame has run; a replay queues them before it, and its frame time has
 * to be asked for before feeding, because feeding moves on to the next frame.
 */
#include "engine/input/Recording.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <map>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"

namespace tx {
namespace {

constexpr const char* kMagic = "tethrix-input";
// The parser accepts exactly this number. The message for an empty file in parseRecording spells
// the number out separately.
constexpr int kVersion = 1;

// Shortest text that reads back to the same bits, so a replay is exact.
template <class F>
std::string num(F v) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the conversion cannot run out of room and its error code is not looked at.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class F>
bool parseNum(std::string_view s, F& out) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    // strtof/strtod in the "C" locale the game runs in, both correctly rounded like the
    // writer's to_chars: the phones' C++ library reads no floating point with from_chars.
    // Only a plain decimal number is taken: no blanks, second sign, hex or words.
    if (s.empty() || s.front() == '+' || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return false;
    // A string_view has no terminating zero, which strtof and strtod need to know where to stop.
    const std::string text(s);
    char* end = nullptr;
    // The library sets errno on a range error but never clears it, so an old ERANGE would make a
    // good number fail.
    errno = 0;
    if constexpr (std::is_same_v<F, float>)
        out = std::strtof(text.c_str(), &end);
    else
        out = std::strtod(text.c_str(), &end);
    // The end check refuses text that is only partly a number: "1.5.2" stops after "1.5". `out`
    // has been written by then, so callers must not use it after a false.
    return errno != ERANGE && end == text.c_str() + text.size() && std::isfinite(out);
}
// Takes the whole word or nothing: "12x" and "1.5" stop early and fail, and a value too large for
// int gives an error code. Unlike parseNum it accepts no leading '+'.
bool parseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at blanks and tabs. The results are views into `line`, so they are good only while its
// text lives; no word is ever empty, which lets the parser call back() on one.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            w.push_back(line.substr(start, i - start));
    }
    return w;
}

// What comes after the first `n` words, trimmed: key names may hold spaces ("left shift").
std::string_view after(std::string_view line, size_t n) {
    size_t i = 0;
    for (size_t k = 0; k < n; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    // For "key down left shift" and n = 2, i is 8 here, and dropping the blank leaves "left
    // shift". With n = 0 the whole line comes back trimmed.
    line.remove_prefix(i);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view stripComment(std::string_view line) {
    // A '#' starts a comment unless it is inside a text string.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // A quote right after a backslash does not end the string, so the '#' in text "a\"#b" is
        // kept.
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\'))
            quoted = !quoted;
        if (line[i] == '#' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

// Reads one line at a time and carries over what later lines may leave out. It only refers to the
// name, the recording and the error list, so it must not outlive them; the caller sets `line`
// before each call.
struct Parser {
    const std::string& name;
    Recording& out;
    std::vector<std::string>& errors;
    int line = 0;
    // Length of each frame made by "wait" and of a "frame" line without a time; a "dt" line
    // changes it for the lines that follow.
    double dt = 1.0 / 60.0;
    bool sawHeader = false;
    // Last mouse position given by a move or a button line; fills in missing positions and motion.
    Vector2 mouse;
    // Last position of each finger until it is lifted, so that "finger up ID" can do without one.
    std::map<int, Vector2> fingers;

    void error(const std::string& what) { errors.push_back(cat(name, ":", line, ": ", what)); }
    void tooManyFrames() {
        error(cat("the recording would run past ", kMaxRecordedFrames, " frames, the most one recording may hold"));
    }

    // The caller must have checked that w[at + 1] exists; the conditions below test the word count
    // first for that reason.
    bool point(const std::vector<std::string_view>& w, size_t at, Vector2& p) {
        return parseNum(w[at], p.x) && parseNum(w[at + 1], p.y);
    }

    // Handles one line whose comment is already removed. Blank lines are dropped before the header
    // test, so comments may stand above the header. A faulty line is reported and adds nothing to
    // the recording.
    void parseLine(std::string_view text) {
        std::vector<std::string_view> w = words(text);
        if (w.empty())
            return;
        if (!sawHeader) {
            int version = 0;
            if (w[0] != kMagic || w.size() != 2 || !parseInt(w[1], version)) {
                error(cat("not an input recording: the first line must be \"", kMagic, " ", kVersion, "\""));
                // Marked as seen even though it was wrong, so the fault is reported once and not
                // again for each later line.
                sawHeader = true;
                return;
            }
            // Reading goes on after an unknown version to report further faults; the error already
            // makes the result false.
            if (version != kVersion)
                error(cat("recording format ", version, " is not known; this build reads format ", kVersion));
            sawHeader = true;
            return;
        }
        std::string_view cmd = w[0];
        if (cmd == "screen") {
            int width = 0, height = 0;
            if (w.size() != 3 || !parseInt(w[1], width) || !parseInt(w[2], height) || width <= 0 || height <= 0)
                return error("expected \"screen WIDTH HEIGHT\" in whole pixels");
            if (!out.frames.empty())
                return error("\"screen\" must come before the first frame");
            out.screenWidth = width;
            out.screenHeight = height;
            return;
        }
        if (cmd == "dt") {
            double v = 0;
            // Zero is refused here though a single "frame 0" is allowed, because "wait" divides by
            // this value.
            if (w.size() != 2 || !parseNum(w[1], v) || !(v > 0 && v <= 1))
                return error("expected \"dt SECONDS\" with 0 < SECONDS <= 1");
            dt = v;
            return;
        }
        if (cmd == "frame") {
            double v = dt;
            if (w.size() > 2 || (w.size() == 2 && (!parseNum(w[1], v) || !(v >= 0 && v <= 1))))
                return error("expected \"frame\" or \"frame SECONDS\" with 0 <= SECONDS <= 1");
            if (out.frames.size() >= kMaxRecordedFrames)
                return tooManyFrames();
            out.frames.push_back(RecordedFrame{v, {}});
            return;
        }
        if (cmd == "wait") {
            if (w.size() != 2)
                return error("expected \"wait FRAMES\" or \"wait SECONDSs\"");
            std::string_view n = w[1];
            double count = 0;  // a double first: seconds over a tiny dt may not fit any integer
            if (n.back() == 's') {
                double seconds = 0;
                if (!parseNum(n.substr(0, n.size() - 1), seconds) || !(seconds >= 0) || std::isinf(seconds))
                    return error("expected \"wait SECONDSs\", such as \"wait 2s\"");
                // Rounds to whole frames: at 1/60 s a frame, "wait 2s" gives 120, and "wait 0.02s"
                // gives 1.2 and so 1.
                count = std::round(seconds / dt);
            } else {
                int frames = 0;
                if (!parseInt(n, frames) || frames < 0)
                    return error("expected \"wait FRAMES\" with a whole number of frames");
                count = frames;
            }
            // Compared as doubles before the cast below, as converting a double that does not fit
            // an integer is undefined. The subtraction cannot wrap, since frames never grow past
            // the limit.
            if (!(count <= static_cast<double>(kMaxRecordedFrames - out.frames.size())))
                return tooManyFrames();
            // Events on the next lines join the last of these frames, so after "wait 3" they land
            // in the third unless a "frame" line comes first.
            out.frames.insert(out.frames.end(), static_cast<size_t>(count), RecordedFrame{dt, {}});
            return;
        }
        if (out.frames.empty())
            return error("an event before the first \"frame\" line");
        if (out.frames.back().events.size() >= kMaxEventsPerFrame)
            return error(cat("more than ", kMaxEventsPerFrame, " events in one frame"));
        InputEvent e;
        if (!parseEvent(text, w, e))
            return;
        out.frames.back().events.push_back(std::move(e));
    }

    // Fills `e` from one event line, or reports one fault and returns false. With no second word
    // `verb` is empty, so "key" alone falls through to the unknown-line message.
    bool parseEvent(std::string_view text, const std::vector<std::string_view>& w, InputEvent& e) {
        using T = InputEvent::Type;
        std::string_view cmd = w[0];
        std::string_view verb = w.size() > 1 ? w[1] : "";
        if (cmd == "key" && (verb == "down" || verb == "up")) {
            e.type = verb == "down" ? T::KeyDown : T::KeyUp;
            e.key = std::string(after(text, 2));
            if (!isKnownKeyName(e.key)) {
                error("unknown key name \"" + clipped(e.key) + "\"; use names such as \"space\", \"left shift\", \"e\"");
                return false;
            }
            return true;
        }
        if (cmd == "mouse" && verb == "move") {
            e.type = T::MouseMove;
            if ((w.size() != 4 && w.size() != 6) || !point(w, 2, e.position) ||
                (w.size() == 6 && !point(w, 4, e.delta))) {
                error("expected \"mouse move X Y\" or \"mouse move X Y DX DY\"");
                return false;
            }
            // Measured before `mouse` is updated: after 100 50, the line "mouse move 110 45" gives
            // a motion of (10, -5).
            if (w.size() == 4)
                e.delta = e.position - mouse;
            mouse = e.position;
            return true;
        }
        if (cmd == "mouse" && (verb == "down" || verb == "up")) {
            e.type = verb == "down" ? T::MouseDown : T::MouseUp;
            // The remembered position is the default; a line with X Y overwrites it in the
            // condition below.
            e.position = mouse;
            if ((w.size() != 3 && w.size() != 5) || !parseInt(w[2], e.button) || e.button < 0 || e.button > 2 ||
                (w.size() == 5 && !point(w, 3, e.position))) {
                error(cat("expected \"mouse ", verb, " BUTTON\" or \"mouse ", verb, " BUTTON X Y\"; BUTTON 0, 1 or 2"));
                return false;
            }
            // A click at a new place moves the remembered mouse without a move event, so the next
            // move without DX DY is measured from the click.
            mouse = e.position;
            return true;
        }
        if (cmd == "wheel") {
            e.type = T::Wheel;
            if (w.size() != 3 || !point(w, 1, e.delta)) {
                error("expected \"wheel DX DY\"");
                return false;
            }
            return true;
        }
        if (cmd == "finger" && (verb == "down" || verb == "move" || verb == "up")) {
            e.type = verb == "down" ? T::FingerDown : verb == "move" ? T::FingerMove : T::FingerUp;
            bool ok = w.size() >= 3 && parseInt(w[2], e.finger) && e.finger >= 0;
            // Leaving out the position is allowed only for a finger whose last place is known from
            // an earlier line.
            bool positionOptional = e.type == T::FingerUp && fingers.count(e.finger);
            if (ok && w.size() == 5)
                ok = point(w, 3, e.position);
            else if (ok && w.size() == 3 && positionOptional)
                e.position = fingers[e.finger];
            else
                ok = false;
            if (!ok) {
                error(cat("expected \"finger ", verb, " ID X Y\"", e.type == T::FingerUp ? " or \"finger up ID\"" : "",
                          " with a finger ID of 0 or more"));
                return false;
            }
            // Once lifted, the finger is forgotten, so a second "finger up ID" without a position
            // is a fault.
            if (e.type == T::FingerUp)
                fingers.erase(e.finger);
            else
                fingers[e.finger] = e.position;
            return true;
        }
        if (cmd == "text") {
            e.type = T::Text;
            try {
                Json s = Json::parse(after(text, 1));
                // Valid JSON of another kind, such as a number, is thrown so that it ends in the
                // same message as broken JSON.
                if (!s.is_string())
                    throw std::runtime_error("not a string");
                e.key = s.get<std::string>();
            } catch (const std::exception&) {
                error("expected \"text \\\"CHARACTERS\\\"\", the characters as a quoted string");
                return false;
            }
            return true;
        }
        error("unknown line \"" + clipped(after(text, 0)) + "\"; see docs/input-recording.md");
        return false;
    }
};

}  // namespace

bool parseRecording(std::istream& in, const std::string& name, Recording& out, std::vector<std::string>& errors) {
    // Clears any earlier content, while `errors` is only added to. The count taken next separates
    // this file's faults from those already in the list.
    out = Recording{};
    size_t before = errors.size();
    Parser p{name, out, errors};
    std::string text;
    while (std::getline(in, text)) {
        // Counted before parsing and for blank lines too, so messages use line numbers that start
        // at 1.
        ++p.line;
        p.parseLine(stripComment(text));
        if (errors.size() - before >= kMaxRecordingFaults) {
            errors.push_back(name + ": too many faults; the rest of the file is not read");
            return false;
        }
    }
    // Also reached when the file holds nothing but blank lines and comments.
    if (!p.sawHeader)
        errors.push_back(name + ": empty file; an input recording starts with \"" + kMagic + " 1\"");
    return errors.size() == before;
}

// If the file cannot be read, `out` keeps its old content, because only parseRecording resets it.
bool loadRecording(const std::string& path, Recording& out, std::vector<std::string>& errors) {
    std::string text;
    std::string why;
    if (!readWholeFile(path, kMaxRecordingBytes, text, why)) {
        errors.push_back(path + ": cannot read the input recording: " + why);
        return false;
    }
    std::istringstream in(std::move(text));
    return parseRecording(in, path, out, errors);
}

void writeRecordingHeader(std::ostream& out, int screenWidth, int screenHeight) {
    out << kMagic << ' ' << kVersion << '\n';
    // The parser refuses sizes of 0 or less, so an unknown size is left out and reads back as 0.
    if (screenWidth > 0 && screenHeight > 0)
        out << "screen " << screenWidth << ' ' << screenHeight << '\n';
}

// Writes the frame time and full positions each time, never relying on what the parser would fill
// in, so a frame's lines mean the same wherever they stand.
void writeRecordedFrame(std::ostream& out, const RecordedFrame& f) {
    using T = InputEvent::Type;
    out << "frame " << num(f.frameTime) << '\n';
    for (const InputEvent& e : f.events) {
        auto pos = [&](Vector2 p) { return num(p.x) + " " + num(p.y); };
        switch (e.type) {
            case T::KeyDown:
            case T::KeyUp:
                out << "key " << (e.type == T::KeyDown ? "down " : "up ") << e.key << '\n';
                break;
            case T::MouseMove:
                out << "mouse move " << pos(e.position) << ' ' << pos(e.delta) << '\n';
                break;
            case T::MouseDown:
            case T::MouseUp:
                out << "mouse " << (e.type == T::MouseDown ? "down " : "up ") << e.button << ' ' << pos(e.position)
                    << '\n';
                break;
            case T::Wheel:
                out << "wheel " << pos(e.delta) << '\n';
                break;
            case T::FingerDown:
            case T::FingerMove:
            case T::FingerUp: {
                const char* verb = e.type == T::FingerDown ? "down " : e.type == T::FingerMove ? "move " : "up ";
                out << "finger " << verb << e.finger << ' ' << pos(e.position) << '\n';
                break;
            }
            case T::Text:
                // Dumped without indentation and with line breaks escaped, so the text stays on
                // one line. Bytes that are not valid UTF-8 are replaced, where the default would
                // throw.
                out << "text " << Json(e.key).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
                break;
        }
    }
}

void writeRecording(std::ostream& out, const Recording& r) {
    writeRecordingHeader(out, r.screenWidth, r.screenHeight);
    for (const RecordedFrame& f : r.frames)
        writeRecordedFrame(out, f);
}

// ---- Recorder -------------------------------------------------------------------------------
bool Recorder::open(const std::string& path) {
    // Ends a recording still running, since opening a file stream that is already open fails.
    close();
    m_out.open(path, std::ios::out | std::ios::trunc);
    if (!m_out) {
        Log::error("cannot write the input recording " + path);
        return false;
    }
    m_path = path;
    m_frames = 0;
    writeRecordingHeader(m_out, Screen::width(), Screen::height());
    m_out.flush();
    return true;
}

void Recorder::recordFrame(World& world, double frameTime) {
    if (!m_out.is_open())
        return;
    m_frame.frameTime = frameTime;
    // These are the events as they arrived, before any was held over to a later frame; the input
    // step does the holding over again during a replay.
    m_frame.events = world.service<InputSystem>().frameEvents();
    writeRecordedFrame(m_out, m_frame);
    m_out.flush();
    // Checked after the flush, because a write error may not show while the data is still
    // buffered.
    if (!m_out) {
        Log::error("writing the input recording " + m_path + " failed; recording stopped");
        // With the file closed, later calls return at the top, so the failure is logged once.
        m_out.close();
        return;
    }
    ++m_frames;
}

void Recorder::close() {
    if (m_out.is_open())
        m_out.close();
}

// ---- Replay ---------------------------------------------------------------------------------
Replay::Replay(Recording recording) : m_recording(std::move(recording)) {}

// Does not move on, so it may be asked repeatedly; it must be called before `feed` to get the time
// of the frame being fed.
double Replay::nextFrameTime(double fallback) const {
    return finished() ? fallback : m_recording.frames[m_next].frameTime;
}

// Only queues the events; they take effect at the world's next input step, so call this before
// running the frame.
void Replay::feed(World& world) {
    if (finished())
        return;
    InputSystem& input = world.service<InputSystem>();
    for (const InputEvent& e : m_recording.frames[m_next].events)
        input.push(e);
    ++m_next;
}

}  // namespace tx
