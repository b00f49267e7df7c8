// `tethrix components`: every registered class with its fields, types, defaults and
// operations; the level designer's reference.
#include <algorithm>
#include <cctype>
#include <iostream>

#include "app/Command.h"
#include "engine/core/Files.h"
#include "engine/scene/World.h"

namespace tx::app {
namespace {

// Collects the chosen types into one JSON array and prints either that array or a text form made
// from it, so both outputs hold the same facts. Returns 2 for a bad option or name, before
// anything is written to stdout, else 0.
int listComponents(const std::vector<std::string>& argv) {
    Args args(argv);
    bool asJson = args.flag("--json");
    // Must follow the `flag` call, which takes --json out; an option still left counts as unknown.
    if (std::string p = args.problem("components"); !p.empty()) {
        std::cerr << p << "\n";
        return 2;
    }
    // A name that matches nothing is a typo worth a line, not an empty list.
    for (const std::string& wanted : args.rest()) {
        // A registered type that is no component is refused like an unknown name.
        const TypeInfo* found = Registry::find(wanted);
        if (found && found->isComponent)
            continue;
        std::string best;
        // Limit for a suggestion, growing with the name's length: 8 letters give 8 / 2 + 2 = 6, so
        // a score of 5 is the worst accepted.
        size_t bestScore = wanted.size() / 2 + 2;
        for (const TypeInfo* t : Registry::all()) {
            if (!t->isComponent)
                continue;
            std::string a = wanted, b = t->name;
            // `tolower` is undefined for negative values, which a plain char can hold, hence the
            // cast to unsigned char.
            for (char& ch : a)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            for (char& ch : b)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // 0 for a match but for case, 1 if the typed text is part of the name, else the number
            // of edits. "collider" scores 1 against BoxCollider, though 3 edits apart.
            size_t score = a == b ? 0 : b.find(a) != std::string::npos ? 1 : editDistance(a, b);
            // On equal scores the type met first in the registry wins.
            if (score < bestScore) {
                bestScore = score;
                best = t->name;
            }
        }
        std::cerr << "tethrix components: no component type '" << wanted << "'"
                  << (best.empty() ? "" : "; did you mean '" + best + "'?") << " (`tethrix components` lists all)\n";
        return 2;
    }
    Json all = Json::array();
    for (const TypeInfo* t : Registry::all()) {
        // Walking the registry rather than the arguments keeps its order and lists a type once
        // even if it was named twice.
        if (!t->isComponent || (!args.rest().empty() &&
                                   std::find(args.rest().begin(), args.rest().end(), t->name) == args.rest().end()))
            continue;
        Json entry{{"type", t->name}};
        if (!t->help.empty())
            entry["help"] = t->help;
        if (!t->needs.empty())
            entry["needs"] = t->needs;
        // Defaults are read off a freshly constructed, unattached instance.
        std::unique_ptr<Component> instance = t->create ? t->create() : nullptr;
        Json fields = Json::array();
        // A type without a `create` function still lists its fields, but without defaults.
        for (const FieldInfo& f : t->fields) {
            Json field{{"name", f.name}, {"type", f.type->name()}};
            if (instance)
                field["default"] = f.type->write(f.address(static_cast<Object*>(instance.get())));
            if (f.required)
                field["required"] = true;
            if (!f.help.empty())
                field["help"] = f.help;
            fields.push_back(field);
        }
        entry["fields"] = fields;
        Json ops = Json::array();
        // An operation that takes a parameter shows its kind in brackets after the name; one
        // without shows the name alone.
        for (const OpInfo& o : t->ops)
            ops.push_back(o.parameter == ValueKind::None ? o.name : o.name + "(" + kindName(o.parameter) + ")");
        entry["operations"] = ops;
        all.push_back(entry);
    }
    if (asJson) {
        std::cout << all.dump(2) << "\n";
        return 0;
    }
    for (const Json& e : all) {
        std::cout << e["type"].get<std::string>();
        // Optional keys are tested first, because reading a missing key from a const Json is not
        // allowed. "type", "fields" and "operations" are set for every entry, the last two
        // possibly empty.
        if (e.contains("help"))
            std::cout << "  - " << e["help"].get<std::string>();
        std::cout << "\n";
        if (e.contains("needs")) {
            std::cout << "    needs on its object:";
            for (const Json& n : e["needs"])
                std::cout << " " << n.get<std::string>();
            std::cout << "\n";
        }
        for (const Json& f : e["fields"]) {
            std::cout << "    " << f["name"].get<std::string>() << ": " << f["type"].get<std::string>();
            // Written as JSON, so a text default appears in quotes and an empty one as "".
            if (f.contains("default"))
                std::cout << " = " << f["default"].dump();
            if (f.contains("required"))
                std::cout << "  (required)";
            if (f.contains("help"))
                std::cout << "  - " << f["help"].get<std::string>();
            std::cout << "\n";
        }
        for (const Json& o : e["operations"])
            std::cout << "    op " << o.get<std::string>() << "\n";
    }
    return 0;
}

}  // namespace

// Registers the command during static initialisation, before main runs. The closing `false` is
// `usesContent`: the list comes from the registry, so no content folder is needed.
TX_COMMAND(components, {"components", "list every component a scene can use, with fields and defaults",
                        "usage: tethrix components [TYPE...] [--json]\n"
                        "  TYPE    only these component types (exits 2 for a name that is no component)\n"
                        "  --json  the same as one JSON array: per type its help, needed components, fields (name, type,\n"
                        "          default, required, help) and operations, for editors and scripts",
                        listComponents, false});

}  // namespace tx::app
