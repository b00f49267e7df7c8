// tethrix: the game's executable. Subcommands: see `tethrix --help`.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <iostream>

#include "app/Command.h"
#include "engine/core/Application.h"

namespace tx::app {

namespace {
// Turns a command line into a call of one registered command. The commands sit in a table built on
// first use, so one can be added during static initialisation, before main runs, whatever order
// the source files initialise in. main sets a leading --content aside, finds the command by the
// next word, answers --help itself, settles the content folder where the command uses one, then
// runs it. The command reads its words through Args, whose flag and option remove what they match;
// problem has to come after them, since whatever still starts with "--" then counts as unknown.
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

// Removes the first match only: a flag given twice leaves its second copy behind, which problem()
// then reports as unknown.
bool Args::flag(const std::string& name) {
    auto it = std::find(m_args.begin(), m_args.end(), name);
    if (it == m_args.end())
        return false;
    m_args.erase(it);
    return true;
}
bool Args::has(const std::string& name) const { return std::find(m_args.begin(), m_args.end(), name) != m_args.end(); }
// Takes the name and its value out together. Only a leading "--" marks a missing value, so a
// negative number such as -5 is accepted as one.
std::string Args::option(const std::string& name, const std::string& fallback) {
    auto it = std::find(m_args.begin(), m_args.end(), name);
    if (it == m_args.end())
        return fallback;
    // "--frames --seconds 2" is a forgotten value, not a frame count of "--seconds".
    if (it + 1 == m_args.end() || (it + 1)->rfind("--", 0) == 0) {
        // The caller just gets the fallback, so the mistake is kept here for problem() to report;
        // the first one found wins.
        if (m_withoutValue.empty())
            m_withoutValue = name;
        // Only the name goes: in "--frames --seconds 2" the pair "--seconds 2" stays whole for its
        // own option() call.
        m_args.erase(it);
        return fallback;
    }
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
// An empty string means the words are fine. A missing value is reported ahead of an unknown
// option.
std::string Args::problem(const std::string& command) const {
    if (!m_withoutValue.empty())
        return "tethrix " + command + ": " + m_withoutValue + " needs a value; see `tethrix " + command + " --help`";
    if (std::string u = unknownOption(); !u.empty())
        return "tethrix " + command + ": unknown option " + u + "; see `tethrix " + command + " --help`";
    return {};
}

// Succeeds only if the number runs to the end of the text: "12" gives 12, "12x" stops at the x and
// fails. On failure value keeps what it held.
bool parseWhole(const std::string& text, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would make a good number
    // fail.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end || errno == ERANGE)
        return false;
    value = v;
    return true;
}
bool parseNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", and turns an overflow such as 1e999 into infinity; none
    // of these may pass as a number.
    if (*end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

namespace {
namespace fs = std::filesystem;

// The error_code overload makes an unreadable or absent folder a plain false instead of an
// exception.
bool hasProject(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "project.json", ec);
}

// The executable's own folder and those above it: build/tethrix finds the checkout's content/.
fs::path contentAboveExecutable(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        exe = fs::absolute(argv0 ? argv0 : "", ec);
    // For /a/build/tethrix this tries /a/build/content, /a/content, then /content; the nearest one
    // wins.
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (hasProject(dir / "content"))
            return dir / "content";
        // The root is its own parent, so without this stop the loop would never end.
        if (dir == dir.parent_path())
            break;
    }
    return {};
}
}  // namespace

// Tries --content, then TETHRIX_CONTENT, then ./content, then the folders above the executable. A
// folder named by either of the first two must be right: a wrong one fails here and does not fall
// through to the search.
bool findContent(std::vector<std::string>& args, const char* argv0) {
    std::string given;
    const char* from = "--content";
    if (auto it = std::find(args.begin(), args.end(), "--content"); it != args.end()) {
        if (it + 1 == args.end()) {
            std::cerr << "tethrix: --content needs a folder\n";
            return false;
        }
        given = *(it + 1);
        // Taken out so that the command's own Args does not meet it as an unknown option.
        args.erase(it, it + 2);
    } else if (const char* env = std::getenv("TETHRIX_CONTENT"); env && *env) {
        given = env;
        from = "TETHRIX_CONTENT";
    }
    if (!given.empty()) {
        if (!hasProject(given)) {
            std::cerr << "tethrix: " << from << " names " << given
                      << ", which is not a content folder (it has no project.json)\n";
            return false;
        }
        Application::setContentPath(given);
        return true;
    }
    if (hasProject("content")) {
        Application::setContentPath("content");
        return true;
    }
    if (fs::path found = contentAboveExecutable(argv0); !found.empty()) {
        Application::setContentPath(found.lexically_normal().string());
        return true;
    }
    std::cerr << "tethrix: cannot find the game's content/ folder (not in " << fs::current_path().string()
              << " nor above the executable); run from the project folder, or give --content DIR or "
                 "TETHRIX_CONTENT=DIR\n";
    return false;
}

}  // namespace tx::app

int main(int argc, char** argv) {
    using namespace tx::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    // --content may stand before the command too: `tethrix --content DIR validate`.
    std::vector<std::string> contentOption;
    if (auto it = std::find(args.begin(), args.end(), "--content"); it != args.end() && it == args.begin()) {
        contentOption.assign(it, std::min(it + 2, args.end()));
        args.erase(it, std::min(it + 2, args.end()));
    }
    // The sound library reports every driver it fails to open; a machine without sound gets
    // the game's own one line instead. ALSOFT_LOGLEVEL set by hand still wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto byName = [](const std::string& n) -> const Command* {
        for (const Command& c : commands())
            if (c.name == n)
                return &c;
        return nullptr;
    };
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << "tethrix: a first-person horror exploration game\n\nusage: tethrix COMMAND [options]\n\n";
        // Sorts a copy: registration order depends on how the files initialise, and the table
        // itself stays as it is.
        auto sorted = commands();
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; });
        for (const Command& c : sorted)
            std::cout << "  " << c.name << std::string(c.name.size() < 12 ? 12 - c.name.size() : 1, ' ') << c.summary
                      << "\n";
        std::cout << "\n`tethrix COMMAND --help` for a command's options. Commands find content/ in the current\n"
                     "folder or above the executable; --content DIR (or TETHRIX_CONTENT=DIR) names another.\n";
        // Help that was asked for is a success; a missing command is a usage error.
        return args.empty() ? 2 : 0;
    }
    const Command* c = byName(args[0]);
    if (!c) {
        std::cerr << "tethrix: unknown command '" << args[0] << "'; see `tethrix --help`\n";
        return 2;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Put back behind the command's words, so findContent handles both positions of the option
    // alike.
    rest.insert(rest.end(), contentOption.begin(), contentOption.end());
    // Answered before the content search, so usage can be read where no content folder exists.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        std::cout << c->usage << "\n";
        return 0;
    }
    if (c->usesContent && !findContent(rest, argv[0]))
        return 2;
    if (!c->usesContent)  // accepted everywhere, so scripts can pass it to every command
        if (auto it = std::find(rest.begin(), rest.end(), "--content"); it != rest.end())
            rest.erase(it, std::min(it + 2, rest.end()));
    // Engine code reports its faults and goes on; anything that still escapes (a library
    // refusing memory, say) ends the command with one line rather than an abort.
    try {
        return c->run(rest);
    } catch (const std::exception& e) {
        std::cerr << "tethrix " << c->name << ": stopped: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "tethrix " << c->name << ": stopped by an unknown fault\n";
    }
    // Reached only from the two handlers above; otherwise the command's own result is the exit
    // status.
    return 1;
}
