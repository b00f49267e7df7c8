#pragma once
// Preferences helpers for tests: a fresh store that leaves the player's own untouched, and a
// temporary folder for tests that need a real file.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/prefs/Preferences.h"
#include "tests/support/Sim.h"

namespace tx::test {

/// An empty store in memory for this test; the player's own store is never opened.
inline void useMemoryPrefs(Sim&) {
    Preferences::openInMemory();
}

/// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("tethrix-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace tx::test
