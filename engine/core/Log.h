#pragma once
// The engine log: one line per message, with its level, the frame number and, where one is
// given, the path of the object it concerns. Tests read the lines back.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tx {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    long frame;
    std::string object;  // path of the object concerned, empty if none
    std::string text;
};

/// Joins any streamable values into one string: `cat("speed ", 3.5f)`.
template <class... Args>
std::string cat(const Args&... args) {
    std::ostringstream os;
    (os << ... << args);
    return os.str();
}

class Log {
public:
    static void info(std::string_view text, std::string_view objectPath = {});
    static void warning(std::string_view text, std::string_view objectPath = {});
    static void error(std::string_view text, std::string_view objectPath = {});
    static void write(LogLevel level, std::string_view text, std::string_view objectPath = {});

    /// The last lines, kept in memory for tests (at most 10,000); cleared by `clear`.
    static const std::vector<LogLine>& lines();
    static void clear();
    /// Lines of `level` written since `clear`, also those no longer kept (`--strict`).
    static int count(LogLevel level);
    /// True if any kept line contains `fragment`.
    static bool contains(std::string_view fragment);

    static void setQuiet(bool quiet);
    static bool quiet();
    /// Also append every line to this file (empty: none). False if it cannot be opened.
    static bool setFile(const std::string& path);
    /// Source of the frame number printed with each line.
    static void setFrameSource(std::function<long()> source);
    static std::string format(const LogLine& line);
};

}  // namespace tx
