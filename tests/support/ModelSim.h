#pragma once
// Model helpers for tests: a small skinned glTF written from numbers, so a test can work out
// by hand where each vertex must go.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"

namespace tx::test {

/// Bytes of one glTF buffer, each accessor's data appended four-byte aligned.
struct GltfBytes {
    std::vector<unsigned char> data;
    std::string views, accessors;
    int count = 0;

    /// Appends `values` and returns the accessor's index.
    template <class T>
    int add(const std::vector<T>& values, int componentType, const char* type, size_t elements,
            const std::string& extra = "") {
        while (data.size() % 4)
            data.push_back(0);
        size_t offset = data.size();
        data.resize(offset + values.size() * sizeof(T));
        std::memcpy(data.data() + offset, values.data(), values.size() * sizeof(T));
        views += std::string(count ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                 ",\"byteLength\":" + std::to_string(values.size() * sizeof(T)) + "}";
        accessors += std::string(count ? "," : "") + "{\"bufferView\":" + std::to_string(count) +
                     ",\"componentType\":" + std::to_string(componentType) + ",\"count\":" + std::to_string(elements) +
                     ",\"type\":\"" + type + "\"" + extra + "}";
        return count++;
    }

    std::string base64() const {
        static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < data.size(); i += 3) {
            uint32_t n =
                data[i] << 16 | (i + 1 < data.size() ? data[i + 1] << 8 : 0) | (i + 2 < data.size() ? data[i + 2] : 0);
            out += k[n >> 18 & 63];
            out += k[n >> 12 & 63];
            out += i + 1 < data.size() ? k[n >> 6 & 63] : '=';
            out += i + 2 < data.size() ? k[n & 63] : '=';
        }
        return out;
    }
};

/// The arm: nodes "Arm" (holds the skinned mesh), "Base" at the origin and its child "Tip"
/// one unit up (glTF axes). One triangle: vertex 0 (0,0,0) on Base, vertex 1 (0,2,0) on Tip,
/// vertex 2 (1,1,0) half on each. Clip "bend" turns Tip from rest to 90 degrees about +Z
/// over one second with `interpolation` (LINEAR, STEP or CUBICSPLINE, whose tangents are 0).
inline std::string armGltf(const std::string& interpolation = "LINEAR") {
    GltfBytes b;
    int pos = b.add<float>({0, 0, 0, 0, 2, 0, 1, 1, 0}, 5126, "VEC3", 3, ",\"min\":[0,0,0],\"max\":[1,2,0]");
    // Clockwise seen from +Z: the front faces -Z, and so do the normals.
    int nrm = b.add<float>({0, 0, -1, 0, 0, -1, 0, 0, -1}, 5126, "VEC3", 3);
    int jnt = b.add<uint16_t>({0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, 5123, "VEC4", 3);
    int wgt = b.add<float>({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, 5126, "VEC4", 3);
    int ibm = b.add<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,   // Base: at the origin
                            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},  // Tip: one up, undone
                           5126, "MAT4", 2);
    int times = b.add<float>({0, 1}, 5126, "SCALAR", 2, ",\"min\":[0],\"max\":[1]");
    const float s = 0.70710678f;
    std::vector<float> rot = {0, 0, 0, 1, 0, 0, s, s};
    if (interpolation == "CUBICSPLINE")
        rot = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, s, s, 0, 0, 0, 0};
    int rots = b.add<float>(rot, 5126, "VEC4", interpolation == "CUBICSPLINE" ? 6 : 2);
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1]}],
      "nodes":[{"name":"Arm","mesh":0,"skin":0},{"name":"Base","children":[2]},
               {"name":"Tip","translation":[0,1,0]}],
      "skins":[{"joints":[1,2],"inverseBindMatrices":)" +
           std::to_string(ibm) + R"(}],
      "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[1,0.5,0.25,1]}}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":)" +
           std::to_string(pos) + ",\"NORMAL\":" + std::to_string(nrm) + ",\"JOINTS_0\":" + std::to_string(jnt) +
           ",\"WEIGHTS_0\":" + std::to_string(wgt) + R"(},"material":0}]}],
      "animations":[{"name":"bend","channels":[{"sampler":0,"target":{"node":2,"path":"rotation"}}],
        "samplers":[{"input":)" +
           std::to_string(times) + ",\"output\":" + std::to_string(rots) + ",\"interpolation\":\"" + interpolation +
           R"("}]}],
      "accessors":[)" +
           b.accessors + "],\"bufferViews\":[" + b.views +
           "],\"buffers\":[{\"byteLength\":" + std::to_string(b.data.size()) +
           ",\"uri\":\"data:application/octet-stream;base64," + b.base64() + "\"}]}";
}

/// A content folder of its own for the test's files, put back (and the asset cache emptied)
/// when it goes.
class ContentFolder {
public:
    explicit ContentFolder(const std::string& name)
        : m_dir(std::filesystem::temp_directory_path() / name), m_saved(Application::contentPath()) {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "models");
        Application::setContentPath(m_dir.string());
    }
    ~ContentFolder() {
        Application::setContentPath(m_saved);
        Assets::clear();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    void write(const std::string& path, const std::string& text) const {
        std::ofstream(m_dir / path, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_dir;
    std::string m_saved;
};

}  // namespace tx::test
