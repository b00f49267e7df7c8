#pragma once
// The GL entry points the renderer calls. Desktop builds load them through libepoxy, which
// serves a desktop core context and a GLES 3.0 one alike (`play --gles`); Android links the
// system's GLES 3.0 library, so everything drawn here keeps to the subset both share.
// TX_GL_ES_HEADERS: the GLES 3.0 headers alone, as on Android. The desktop build also compiles
// the renderer so (tests/engine/render), so a name only desktop GL has fails to build there.
#if defined(__ANDROID__) && !defined(TX_GL_ES_HEADERS)
#define TX_GL_ES_HEADERS 1
#endif
#if defined(TX_GL_ES_HEADERS)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace tx {
/// True when the current context speaks GLES (its version string says so).
bool glContextIsEs();
}  // namespace tx
