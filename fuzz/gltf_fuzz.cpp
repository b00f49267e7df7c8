// Any bytes as a model file (.glb, or .gltf when the input starts with '{'): reading must never
// crash or hang, and a refusal is one line. What reads is posed once, so broken joints or
// parents that slipped through would be met here.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/scene/World.h"

namespace fs = std::filesystem;

namespace {
fs::path g_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fs::temp_directory_path() / ("tx_fuzz_gltf_" + std::to_string(getpid()));
    fs::create_directories(g_folder / "models");
    tx::Application::setContentPath(g_folder.string());
    tx::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool text = size > 0 && data[0] == '{';
    const fs::path file = g_folder / "models" / (text ? "m.gltf" : "m.glb");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    if (auto model = tx::Model::loadGltf(file.string(), error)) {
        tx::World world;
        world.makeCurrent();
        tx::SceneObject& o = world.createObject("Model");
        tx::ModelRenderer* r = o.attach<tx::ModelRenderer>();
        r->model = model;
        r->created();
        r->pose();
        for (size_t p = 0; p < model->parts.size(); ++p)
            for (size_t v = 0; v < model->parts[p].mesh->vertices().size() && v < 64; ++v)
                r->skinnedVertex(static_cast<int>(p), v);
        for (const auto& clip : model->clips)
            for (const auto& curve : clip->curves)
                curve.sample(clip->length * 0.5f);
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        std::fprintf(stderr, "refused without one line of reason: [%s]\n", error.c_str());
        std::abort();  // a refusal says why, in one line
    }
    std::error_code ec;
    fs::remove(file, ec);
    return 0;
}
