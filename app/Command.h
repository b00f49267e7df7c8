#pragma once
// Subcommands of the tethrix executable. Each lives in its own cmd_*.cpp and registers itself.
#include <functional>
#include <string>
#include <vector>

namespace tx::app {

struct Command {
    std::string name;
    std::string summary;  // one line for `tethrix --help`
    std::string usage;    // printed by `tethrix NAME --help`
    std::function<int(const std::vector<std::string>& args)> run;
    /// False for commands that read nothing under content/ (they run from anywhere).
    bool usesContent = true;
};

const std::vector<Command>& commands();
bool addCommand(Command c);

/// Small helper for "--flag value" style options.
class Args {
public:
    explicit Args(std::vector<std::string> args) : m_args(std::move(args)) {}
    bool flag(const std::string& name);
    /// The value after `name`, removed from the list; `fallback` if absent. An option given
    /// without its value is remembered for `problem`.
    std::string option(const std::string& name, const std::string& fallback = {});
    bool has(const std::string& name) const;
    /// What is left once options were taken, in order.
    const std::vector<std::string>& rest() const { return m_args; }
    /// An option left that starts with "--" (unknown), or empty.
    std::string unknownOption() const;
    /// One line on what is wrong with the options taken so far (a missing value, then an
    /// unknown option), or empty. `command` names the command in the line.
    std::string problem(const std::string& command) const;

private:
    std::vector<std::string> m_args;
    std::string m_withoutValue;
};

/// A whole number written in full ("12"); false for "abc", "1.5", "" or out of range.
bool parseWhole(const std::string& text, long& value);
/// A finite number written in full ("0.5", "-1"); false for "abc" or "".
bool parseNumber(const std::string& text, double& value);

/// Finds content/ for this run and makes it the content folder: `--content DIR` (taken out of
/// `args`), else $TETHRIX_CONTENT, else ./content, else the content/ of the project the
/// executable was built in (a folder above it). False, after one line on stderr, if none is
/// found or the one given has no project.json.
bool findContent(std::vector<std::string>& args, const char* argv0);

}  // namespace tx::app

#define TX_COMMAND(id, ...) static const bool tx_command_##id [[maybe_unused]] = ::tx::app::addCommand(__VA_ARGS__)
