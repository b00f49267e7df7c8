#pragma once
// Reads the animation data files: typed getters that stop at the first fault with a message
// naming its JSON path ("/curves/2/keys/0: expected a number, got \"x\"").
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace tx {

class JsonReader {
public:
    struct Fault : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    void push(std::string segment) { m_path.push_back(std::move(segment)); }
    void pop() { m_path.pop_back(); }
    std::string path() const;

    [[noreturn]] void fail(const std::string& message) const { throw Fault(path() + ": " + message); }
    [[noreturn]] void failAt(const std::string& key, const std::string& message) {
        push(key);
        fail(message);
    }

    void expectObject(const Json& j, const char* what) const;
    float number(const Json& j) const;
    Vector3 vector3(const Json& j, const char* what = "[x, y, z]") const;
    const Json& array(const Json& owner, const char* key);
    std::string string(const Json& owner, const char* key);
    std::string optString(const Json& owner, const char* key, const char* fallback);
    bool optBool(const Json& owner, const char* key, bool fallback);
    float optNumber(const Json& owner, const char* key, float fallback);
    float numberAt(const Json& owner, const char* key);

    /// Parses the file at `fullPath`, which must end in `ending`; false with `error` set.
    static bool parseFile(const std::string& fullPath, const std::string& ending, const char* what, Json& out,
                          std::string& error);

private:
    std::vector<std::string> m_path;
};

}  // namespace tx
