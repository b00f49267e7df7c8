#pragma once
// The game's content/ folder packed inside an app package. The Android build packs it as the
// app's assets with an index (content.index, written by android/app/build.gradle); the first
// start, and the first after an update, copies it into the app's own data folder, where the
// scene, sound, texture and video readers open files by path as on desktop. Reads go through
// SDL_RWFromFile, which reads the package's assets on Android and plain files elsewhere.
#include <cstdint>
#include <string>
#include <vector>

namespace tx {

/// The index's name beside the packed files.
inline constexpr const char* kContentIndexName = "content.index";

struct PackedFile {
    std::string path;  // relative, '/'-separated
    uint64_t size = 0;
};

/// The index: a first line "tethrix content index 1", a line "stamp HEX" naming this build of
/// the content, then one line "SIZE PATH" per file. False with the reason in `error` for any
/// other text, and for a path that is absolute, empty, or leaves the folder ("..").
bool parseContentIndex(const std::string& text, std::string& stamp, std::vector<PackedFile>& files,
                       std::string& error);

struct UnpackResult {
    bool ok = false;
    bool copied = false;  // false: `target` already held this stamp's content
    size_t files = 0;
    std::string error;    // one line: the file and what went wrong
};

/// Makes `target` a copy of the packed content whose index is `source` + kContentIndexName
/// (`source` is "" for the asset root on Android, or a folder ending in '/'). Nothing is copied
/// when `target` already holds the index's stamp. Otherwise `target` is emptied and every file
/// copied and checked against its size; the stamp is written last, so a start cut short (or a
/// failed copy) copies again next time.
UnpackResult unpackContent(const std::string& source, const std::string& target);

}  // namespace tx
