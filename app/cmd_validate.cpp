// `tethrix validate [FILES...]`: the level designer's check of project.json, scenes and
// prefabs. Prints every fault with its file and JSON path; exits 1 if there is any.
#include <iostream>

#include "app/Command.h"
#include "engine/core/Log.h"
#include "engine/scene/Validate.h"

namespace tx::app {
namespace {

int validate(const std::vector<std::string>& argv) {
    Args args(argv);
    if (std::string p = args.problem("validate"); !p.empty()) {
        std::cerr << p << "\n";
        return 2;
    }
    Log::setQuiet(true);  // nothing runs; the faults below are the whole story
    ValidateResult r = validateContent(args.rest());
    Log::setQuiet(false);
    for (const std::string& f : r.faults)
        std::cout << f << "\n";
    for (const std::string& h : r.hints)
        std::cout << "hint: " << h << "\n";
    if (!r.faults.empty()) {
        std::cout << "validate: " << r.faultCount << " fault(s) in " << r.files << " file(s)\n";
        return 1;
    }
    std::cout << "validate: " << r.files << " file(s), " << r.objects << " object(s), no faults\n";
    return 0;
}

}  // namespace

TX_COMMAND(validate, {"validate", "check project.json, scenes and prefabs; print every fault with its place",
                      "usage: tethrix validate [FILE...]\n"
                      "  with no FILE: content/project.json and every scene and prefab under content/\n"
                      "  exits 1 if any fault was found",
                      validate});

}  // namespace tx::app
