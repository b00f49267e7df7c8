/*
 * Copies a packed content folder into a plain directory, and skips the work when the directory
 * already holds the same stamp. unpackContent reads the index, has parseContentIndex check it,
 * compares stamps, then empties the target and copies file by file through copyOne. Files are
 * written under a temporary name and renamed when complete. The stamp file is written after all
 * the others, so its presence means the copy finished.
 */
#include "engine/backends/sdl/PackedContent.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tx {

namespace {
namespace fs = std::filesystem;

constexpr const char* kHeader = "tethrix content index 1";
constexpr const char* kStampFile = ".unpacked";

// Refuses a path that could name something outside the folder. "a/b.txt" passes; "/a", "a/",
// "a//b", "../a", "c:a" and anything with a backslash or control character do not.
bool safeRelativePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.back() == '/')
        return false;
    for (char c : p)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':')
            return false;
    std::stringstream parts(p);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

/// All of an SDL stream (an asset or a file) as text; false if it cannot be opened.
bool readAll(const std::string& name, std::string& out) {
    SDL_RWops* in = SDL_RWFromFile(name.c_str(), "rb");
    if (!in)
        return false;
    char buffer[16384];
    out.clear();
    for (size_t n; (n = SDL_RWread(in, buffer, 1, sizeof buffer)) > 0;)
        out.append(buffer, n);
    SDL_RWclose(in);
    return true;
}

/// Copies one packed file to `to` through a temporary name; the reason on failure.
std::string copyOne(const std::string& from, const fs::path& to, uint64_t size) {
    SDL_RWops* in = SDL_RWFromFile(from.c_str(), "rb");
    if (!in)
        return "cannot read " + from + " from the package: " + SDL_GetError();
    // An error here is not checked at once: if the folder is missing, opening the file below fails
    // and is reported.
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::path part = to;
    part += ".part";
    uint64_t copied = 0;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        char buffer[65536];
        // out is tested before the read, so copying stops at the first failed write.
        for (size_t n; out && (n = SDL_RWread(in, buffer, 1, sizeof buffer)) > 0;) {
            out.write(buffer, static_cast<std::streamsize>(n));
            copied += n;
        }
        // Buffered bytes may fail only when written out, so the stream is checked after this
        // flush.
        out.flush();
        if (!out) {
            SDL_RWclose(in);
            fs::remove(part, ec);
            return "cannot write " + to.string() + " (is the device full?)";
        }
    }
    SDL_RWclose(in);
    // Catches a read that ended early as well as an index that does not fit the package. The
    // partial file is removed, not renamed.
    if (copied != size) {
        fs::remove(part, ec);
        return from + " holds " + std::to_string(copied) + " bytes; the index says " + std::to_string(size);
    }
    fs::rename(part, to, ec);
    if (ec)
        return "cannot write " + to.string() + ": " + ec.message();
    return {};
}
}  // namespace

// On failure, files may hold the entries read so far and stamp may already be set, so callers must
// check the result first.
bool parseContentIndex(const std::string& text, std::string& stamp, std::vector<PackedFile>& files,
                       std::string& error) {
    std::istringstream in(text);
    std::string line;
    files.clear();
    if (!std::getline(in, line) || line != kHeader) {
        error = "the content index does not start with '" + std::string(kHeader) + "'";
        return false;
    }
    if (!std::getline(in, line) || line.rfind("stamp ", 0) != 0 || line.size() <= 6) {
        error = "the content index has no stamp line";
        return false;
    }
    // Cannot be empty, as the check above asks for more than the six characters of "stamp ".
    // unpackContent relies on this.
    stamp = line.substr(6);
    // Counts from 3 because two lines are already read; blank lines are skipped but still counted,
    // so the number in an error fits the file.
    for (int number = 3; std::getline(in, line); ++number) {
        if (line.empty())
            continue;
        size_t space = line.find(' ');
        PackedFile f;
        // The size must be 1 to 18 digits, which also keeps stoull below from throwing. "120 a/b
        // c.txt" gives size 120 and path "a/b c.txt", since only the first space splits.
        bool sized = space != std::string::npos && space > 0 && space <= 18;  // fits 64 bits
        for (size_t i = 0; sized && i < space; ++i)
            sized = line[i] >= '0' && line[i] <= '9';
        if (sized) {
            f.size = std::stoull(line.substr(0, space));
            f.path = line.substr(space + 1);
        }
        if (!sized || !safeRelativePath(f.path)) {
            error = "line " + std::to_string(number) + " of the content index is not 'SIZE PATH' with a path inside the folder";
            return false;
        }
        files.push_back(std::move(f));
    }
    return true;
}

UnpackResult unpackContent(const std::string& source, const std::string& target) {
    UnpackResult r;
    std::string text, stamp;
    std::vector<PackedFile> files;
    if (!readAll(source + kContentIndexName, text)) {
        r.error = "the package has no " + std::string(kContentIndexName) + ": " + SDL_GetError();
        return r;
    }
    if (!parseContentIndex(text, stamp, files, r.error))
        return r;
    const fs::path root(target);
    // Stays empty when there is no stamp file, and so cannot equal the index's stamp.
    std::string held;
    {
        std::ifstream in(root / kStampFile, std::ios::binary);
        std::getline(in, held);
    }
    r.files = files.size();
    if (held == stamp) {
        r.ok = true;
        return r;
    }
    // Only the unpacked copy lives here (the stored preferences sit beside it, not inside):
    // files an older version had and this one dropped go too.
    std::error_code ec;
    // Deletes everything under target, so it must be a folder used for nothing else. The old stamp
    // goes too, and a copy broken off from here on is done again at the next start.
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    if (ec) {
        r.error = "cannot make " + target + ": " + ec.message();
        return r;
    }
    for (const PackedFile& f : files)
        if (std::string why = copyOne(source + f.path, root / f.path, f.size); !why.empty()) {
            r.error = why;
            return r;
        }
    {
        std::ofstream out(root / (std::string(kStampFile) + ".part"), std::ios::binary | std::ios::trunc);
        out << stamp << "\n";
        out.flush();
        if (!out) {
            r.error = "cannot write " + target + "/" + kStampFile;
            return r;
        }
    }
    // The rename is the last step, so a half-written stamp is not taken for a finished copy.
    fs::rename(root / (std::string(kStampFile) + ".part"), root / kStampFile, ec);
    if (ec) {
        r.error = "cannot write " + target + "/" + kStampFile + ": " + ec.message();
        return r;
    }
    r.ok = true;
    r.copied = true;
    return r;
}

}  // namespace tx
