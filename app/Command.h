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
};

const std::vector<Command>& commands();
bool addCommand(Command c);

/// Small helper for "--flag value" style options.
class Args {
public:
    explicit Args(std::vector<std::string> args) : m_args(std::move(args)) {}
    bool flag(const std::string& name);
    /// The value after `name`, removed from the list; `fallback` if absent.
    std::string option(const std::string& name, const std::string& fallback = {});
    bool has(const std::string& name) const;
    /// What is left once options were taken, in order.
    const std::vector<std::string>& rest() const { return m_args; }
    /// An option left that starts with "--" (unknown), or empty.
    std::string unknownOption() const;

private:
    std::vector<std::string> m_args;
};

}  // namespace tx::app

#define TX_COMMAND(id, ...) static const bool tx_command_##id [[maybe_unused]] = ::tx::app::addCommand(__VA_ARGS__)
