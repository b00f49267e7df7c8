/*
 * Formats each message, sends it to the console and an optional file, and keeps the recent ones in
 * memory for `lines` and `contains`. All calls share one `LogState`, and `info`, `warning` and
 * `error` lead into `write`. There is no locking, so calls must not overlap between threads.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace tx {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    std::vector<LogLine> spare;  // trimmed lines whose strings the next writes reuse
    bool quiet = false;
    std::ofstream file;
    std::function<long()> frame;
    // Indexed by the `LogLevel` value, so a new level needs a larger array.
    long long counts[3] = {};  // every line written since `clear`, kept or not
};
// Built on first use, so logging also works from constructors of other static objects.
LogState& state() {
    static LogState s;
    return s;
}
constexpr size_t kMaxKeptLines = 10000;  // a runaway per-frame error must not eat memory
}  // namespace

std::string Log::format(const LogLine& l) {
    const char* level = l.level == LogLevel::Error ? "error" : l.level == LogLevel::Warning ? "warning" : "info";
    std::string s = cat("[", l.frame, "] ", level, ": ");
    if (!l.object.empty())
        s += l.object + ": ";
    return s + l.text;
}

// Once the kept lines have been trimmed the first time, a line of a known length costs no
// allocation: per-frame logging in a long run stays off the heap.
void Log::write(LogLevel level, std::string_view text, std::string_view objectPath) {
    LogState& s = state();
    ++s.counts[static_cast<int>(level)];
    // At 10000 lines the older 5000 move to `spare`, and the next 5000 writes each take one back,
    // so `spare` is used up just as the next trim is due. This shifts the kept lines, so don't
    // hold references to them across a write.
    if (s.lines.size() >= kMaxKeptLines) {
        auto half = s.lines.begin() + kMaxKeptLines / 2;
        s.spare.insert(s.spare.end(), std::make_move_iterator(s.lines.begin()), std::make_move_iterator(half));
        s.lines.erase(s.lines.begin(), half);
    }
    LogLine line;
    if (!s.spare.empty()) {
        line = std::move(s.spare.back());
        s.spare.pop_back();
    }
    line.level = level;
    // The source runs for every line and must not log itself, or it would call `write` without
    // end. Without a source the frame is 0.
    line.frame = s.frame ? s.frame() : 0;
    line.object.assign(objectPath);
    line.text.assign(text);
    if (!s.quiet || s.file.is_open()) {
        std::string formatted = format(line);
        if (!s.quiet)
            (level == LogLevel::Info ? std::cout : std::cerr) << formatted << std::endl;
        if (s.file.is_open())
            s.file << formatted << '\n' << std::flush;
    }
    s.lines.push_back(std::move(line));
}
void Log::info(std::string_view t, std::string_view o) { write(LogLevel::Info, t, o); }
void Log::warning(std::string_view t, std::string_view o) { write(LogLevel::Warning, t, o); }
void Log::error(std::string_view t, std::string_view o) { write(LogLevel::Error, t, o); }
const std::vector<LogLine>& Log::lines() { return state().lines; }
void Log::clear() {
    LogState& s = state();
    s.lines.clear();
    s.spare.clear();
    for (long long& n : s.counts)
        n = 0;
}
int Log::count(LogLevel level) {
    return static_cast<int>(std::min<long long>(state().counts[static_cast<int>(level)], INT_MAX));
}
// Searches the formatted line, so a fragment can also match the level, frame number or object
// path.
bool Log::contains(std::string_view fragment) {
    for (const LogLine& l : state().lines)
        if (format(l).find(fragment) != std::string::npos)
            return true;
    return false;
}
void Log::setQuiet(bool q) { state().quiet = q; }
bool Log::quiet() { return state().quiet; }
// The previous file is closed first, even if the new one then fails to open. Existing contents are
// kept, as the file is opened for appending.
bool Log::setFile(const std::string& path) {
    LogState& s = state();
    if (s.file.is_open())
        s.file.close();
    if (path.empty())
        return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}
void Log::setFrameSource(std::function<long()> f) { state().frame = std::move(f); }

}  // namespace tx
