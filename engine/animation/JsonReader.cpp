/*
 * Typed access to parsed JSON for the animation files, plus the loading of such a file. The
 * getters throw a Fault that carries the path built by push and pop, so callers push a segment
 * before going down into a value and pop it afterwards. parseFile works without that path and
 * reports through its return value and error text instead.
 */
#include "engine/animation/JsonReader.h"

#include "engine/core/Files.h"

#include <fstream>
#include <sstream>

namespace tx {

// Joins the pushed segments, so "curves" and "2" give "/curves/2"; with nothing pushed the root is
// shown as "/".
std::string JsonReader::path() const {
    std::string p;
    for (const std::string& s : m_path)
        p += "/" + s;
    return p.empty() ? "/" : p;
}

void JsonReader::expectObject(const Json& j, const char* what) const {
    if (!j.is_object())
        fail(std::string("expected ") + what + ", got " + detail::jsonKind(j));
}

float JsonReader::number(const Json& j) const {
    if (!j.is_number())
        fail("expected a number, got " + detail::jsonKind(j));
    return j.get<float>();
}

Vector3 JsonReader::vector3(const Json& j, const char* what) const {
    // The size test must stand before the element tests, since indexing past the end of a const
    // array is not allowed.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        fail(std::string("expected ") + what + ", got " + detail::jsonKind(j));
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Returns a reference into owner, so owner must outlive its use. The key is not left on the path;
// a caller that walks the list pushes it itself.
const Json& JsonReader::array(const Json& owner, const char* key) {
    if (!owner.contains(key))
        failAt(key, "missing");
    const Json& j = owner[key];
    if (!j.is_array())
        failAt(key, "expected a list, got " + detail::jsonKind(j));
    return j;
}

std::string JsonReader::string(const Json& owner, const char* key) {
    if (!owner.contains(key))
        failAt(key, "missing");
    const Json& j = owner[key];
    if (!j.is_string())
        failAt(key, "expected a string, got " + detail::jsonKind(j));
    return j.get<std::string>();
}

std::string JsonReader::optString(const Json& owner, const char* key, const char* fallback) {
    // The fallback stands in for an absent key only; a present value of another type, null
    // included, is still a fault.
    return owner.contains(key) ? string(owner, key) : fallback;
}

bool JsonReader::optBool(const Json& owner, const char* key, bool fallback) {
    if (!owner.contains(key))
        return fallback;
    const Json& j = owner[key];
    if (!j.is_boolean())
        failAt(key, "expected true or false, got " + detail::jsonKind(j));
    return j.get<bool>();
}

float JsonReader::optNumber(const Json& owner, const char* key, float fallback) {
    return owner.contains(key) ? numberAt(owner, key) : fallback;
}

float JsonReader::numberAt(const Json& owner, const char* key) {
    if (!owner.contains(key))
        failAt(key, "missing");
    // number knows nothing of the key, so it is put on the path first for a fault to name it.
    push(key);
    float v = number(owner[key]);
    pop();
    return v;
}

bool JsonReader::parseFile(const std::string& fullPath, const std::string& ending, const char* what, Json& out,
                           std::string& error) {
    // The length is compared first because the unsigned subtraction would wrap for a name shorter
    // than the ending. A name of 12 characters and an ending of 5 are compared from position 7.
    if (fullPath.size() < ending.size() || fullPath.compare(fullPath.size() - ending.size(), ending.size(), ending)) {
        error = std::string("not ") + what + ": its file name must end in " + ending;
        return false;
    }
    // Graphs and clips come from the same places scenes do, and get the same limits.
    std::string text;
    if (!readWholeFile(fullPath, kMaxSceneFileBytes, text, error))
        return false;
    try {
        // If parsing throws, the assignment does not happen and out keeps its earlier value.
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        // A syntax fault or a number out of range (1e999): a fault of this file, not the scene's.
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace tx
