#pragma once
// Reading files that came from anywhere (scene data, recordings, mods): size limits, only
// regular files, and text from a file cut short before it goes into a fault line.
#include <cstddef>
#include <string>
#include <string_view>

namespace tx {

/// Scene and prefab files larger than this are refused: the biggest real level is well
/// under a megabyte, and parsing a JSON file takes several times its size in memory.
inline constexpr size_t kMaxSceneFileBytes = 16u << 20;

/// Reads all of `path` into `out` if it is a regular file of at most `maxBytes` bytes. False
/// with the reason in `why` ("is a folder, not a file", "is 40 MB; the limit is 16 MB", ...)
/// for anything else: a folder, a device or pipe (which could block or never end), a name
/// the system refuses as too long.
bool readWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

/// Checks what `readWholeFile` checks before reading: false with the reason if `path` is not
/// an existing regular file (`maxBytes` 0: any size).
bool isReadableFile(const std::string& path, std::string& why, size_t maxBytes = 0);

/// "5.3 MB", "812 bytes": a size as a person reads it.
std::string sizeText(size_t bytes);

/// `text` as it may appear in a fault line: at most `max` characters, the rest replaced by
/// "...(N bytes)", so a 200 MB value gives a readable line.
std::string clipped(std::string_view text, size_t max = 80);

/// Insertions, deletions and substitutions that turn `a` into `b`: how near a misspelt name
/// is to a known one, for "did you mean" lines.
size_t editDistance(std::string_view a, std::string_view b);

}  // namespace tx
