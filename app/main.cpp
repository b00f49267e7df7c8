// tethrix: the game's executable. Subcommands: see `tethrix --help`.
#include <algorithm>
#include <exception>
#include <iostream>

#include "app/Command.h"

namespace tx::app {

namespace {
std::vector<Command>& table() {
    static std::vector<Command> t;
    return t;
}
}  // namespace

const std::vector<Command>& commands() { return table(); }
bool addCommand(Command c) {
    table().push_back(std::move(c));
    return true;
}

bool Args::flag(const std::string& name) {
    auto it = std::find(m_args.begin(), m_args.end(), name);
    if (it == m_args.end())
        return false;
    m_args.erase(it);
    return true;
}
bool Args::has(const std::string& name) const { return std::find(m_args.begin(), m_args.end(), name) != m_args.end(); }
std::string Args::option(const std::string& name, const std::string& fallback) {
    auto it = std::find(m_args.begin(), m_args.end(), name);
    if (it == m_args.end() || it + 1 == m_args.end())
        return fallback;
    std::string v = *(it + 1);
    m_args.erase(it, it + 2);
    return v;
}
std::string Args::unknownOption() const {
    for (const std::string& a : m_args)
        if (a.rfind("--", 0) == 0)
            return a;
    return {};
}

}  // namespace tx::app

int main(int argc, char** argv) {
    using namespace tx::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    auto byName = [](const std::string& n) -> const Command* {
        for (const Command& c : commands())
            if (c.name == n)
                return &c;
        return nullptr;
    };
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << "tethrix: a first-person horror exploration game\n\nusage: tethrix COMMAND [options]\n\n";
        auto sorted = commands();
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; });
        for (const Command& c : sorted)
            std::cout << "  " << c.name << std::string(c.name.size() < 12 ? 12 - c.name.size() : 1, ' ') << c.summary
                      << "\n";
        std::cout << "\n`tethrix COMMAND --help` for a command's options.\n";
        return args.empty() ? 2 : 0;
    }
    const Command* c = byName(args[0]);
    if (!c) {
        std::cerr << "tethrix: unknown command '" << args[0] << "'; see `tethrix --help`\n";
        return 2;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        std::cout << c->usage << "\n";
        return 0;
    }
    // Engine code reports its faults and goes on; anything that still escapes (a library
    // refusing memory, say) ends the command with one line rather than an abort.
    try {
        return c->run(rest);
    } catch (const std::exception& e) {
        std::cerr << "tethrix " << c->name << ": stopped: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "tethrix " << c->name << ": stopped by an unknown fault\n";
    }
    return 1;
}
