/*
 * Gives each object its number and the shared handle that tells every `Ref` when it is gone, and
 * makes C++ type names readable.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <cctype>
#include <cxxabi.h>
#include <cstdlib>

namespace tx {
namespace {
// Starts at 1, so no object gets 0; atomic, so objects built on different threads get different
// numbers.
std::atomic<uint64_t> g_nextId{1};
}

std::string demangledName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : mangled;
    std::free(d);
    // Drop namespaces: designers know "Vector3", not "tx::Vector3".
    const std::string anon = "(anonymous namespace)::";
    // Must go before the loop below, which strips only letters, digits and underscores and would
    // stop at the bracket.
    for (size_t at; (at = s.find(anon)) != std::string::npos;)
        s.erase(at, anon.size());
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            // Remove the qualifier just written: back to the start of its identifier.
            while (!out.empty() && (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_'))
                out.pop_back();
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

Object::Object() : m_handle(std::make_shared<Handle>(Handle{this})), m_id(g_nextId++) {}
// The handle outlives the object while a `Ref` holds it, so it must read null.
Object::~Object() { m_handle->object = nullptr; }

}  // namespace tx
