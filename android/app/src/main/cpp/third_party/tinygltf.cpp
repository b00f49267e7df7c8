// tinygltf's code, compiled once as Debian's libtinygltf has it. The header comes through
// include/tiny_gltf.h beside this file: the program's one JSON library and one stb.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
