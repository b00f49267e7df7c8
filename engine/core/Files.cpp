/*
 * Checks and reads files under a size limit, and prepares sizes, long texts and near-miss names
 * for messages. `readWholeFile` first lets `isReadableFile` turn away anything that is not a
 * regular file, then counts the bytes itself while reading. Failures are returned as false with a
 * reason in `why`.
 */
#include "engine/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tx {
namespace fs = std::filesystem;

// Units are steps of 1024: 1023 gives "1023 bytes" and 1536 gives "1.5 KB".
std::string sizeText(size_t bytes) {
    char buf[32];
    if (bytes < 1024)
        std::snprintf(buf, sizeof buf, "%zu bytes", bytes);
    else if (bytes < (1u << 20))
        std::snprintf(buf, sizeof buf, "%.1f KB", bytes / 1024.0);
    else
        std::snprintf(buf, sizeof buf, "%.1f MB", bytes / 1048576.0);
    return buf;
}

// Keeps a single row of the usual distance table. `row[j]` is the cost of turning the part of `a`
// handled so far into the first `j` characters of `b`; `diag` saves the upper-left value before it
// is overwritten. For "ab" and "b" the row goes from 0,1 to 1,1 to 2,1, so the distance is 1.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// `max` counts bytes, and the note about the full length comes on top of it. If a two-byte
// character occupies bytes 79 and 80, a limit of 80 cuts at 79.
std::string clipped(std::string_view text, size_t max) {
    if (text.size() <= max)
        return std::string(text);
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a UTF-8 sequence
    return std::string(text.substr(0, cut)) + "...(" + std::to_string(text.size()) + " bytes)";
}

bool isReadableFile(const std::string& path, std::string& why, size_t maxBytes) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec) {
        if (ec.value() == ENAMETOOLONG)
            why = "the name is too long for a file name";
        else if (ec.value() == ENOENT || ec.value() == ENOTDIR)
            why = "no such file";
        else
            why = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (st.type() == fs::file_type::directory) {
        why = "is a folder, not a file";
        return false;
    }
    if (st.type() != fs::file_type::regular) {
        why = "is not a regular file";
        return false;
    }
    if (maxBytes > 0) {
        // If the size cannot be found, the file is not refused here; the count in `readWholeFile`
        // still applies.
        uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > maxBytes) {
            why = "is " + sizeText(static_cast<size_t>(size)) + "; files of this kind may be at most " +
                  sizeText(maxBytes);
            return false;
        }
    }
    return true;
}

bool readWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    if (!isReadableFile(path, why, maxBytes))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    // Read at most one byte past the limit: the file may have grown since it was measured.
    char buf[1 << 16];
    // The last block is usually short, which makes `read` fail although it delivered data, so
    // `gcount` is tested as well. A file of 70000 bytes arrives as 65536 and then 4464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<size_t>(in.gcount()));
        if (out.size() > maxBytes) {
            out.clear();
            why = "is larger than " + sizeText(maxBytes) + ", the most a file of this kind may be";
            return false;
        }
    }
    // Tells a real read error from the normal end of the file, so that a partial text is not
    // returned as complete.
    if (in.bad()) {
        out.clear();
        why = "could not be read to the end";
        return false;
    }
    return true;
}

}  // namespace tx
