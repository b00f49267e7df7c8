#pragma once
// Dear ImGui's GL backend is built in its GLES 3 mode everywhere, so the GUI keeps to calls a
// GLES 3.0 context has. On desktop it must still call through libepoxy, which serves both kinds
// of context: this stands in for the system header that mode includes.
#include <epoxy/gl.h>
// Set by epoxy's desktop header; the backend would call glPolygonMode, which GLES lacks.
#undef GL_POLYGON_MODE
