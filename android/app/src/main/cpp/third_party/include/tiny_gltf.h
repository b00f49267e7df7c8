#pragma once
// Stands before tinygltf's own header. Its release includes the copies of nlohmann-json and stb
// it carries; the program must see one JSON library (the engine's, 3.11.2) and one stb (whose
// code is in ../stb.c), so they are included here and the copies are skipped, as Debian's
// packaged header does.
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>
#ifndef TINYGLTF_NO_INCLUDE_JSON
#define TINYGLTF_NO_INCLUDE_JSON
#endif
#ifndef TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#endif
#ifndef TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#endif
#include_next <tiny_gltf.h>
