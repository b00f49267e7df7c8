#pragma once
// Scene optimisers that run once before the first frame.
#include "engine/render/Texture.h"
#include "game/Game.h"

/// Trades the look of far and static things for memory and fill rate on small phones.
class MobileMapOptimization : public Behaviour {
public:
    float distanceThreshold = 50;
    int targetResolution = 64;

    static void describe(Schema<MobileMapOptimization>& s);
    void start() override;
    /// A `size` x `size` copy of `source`, scaled through a temporary render target.
    static std::shared_ptr<Texture> DownscaleTexture(const TextureBase& source, int size);
};

/// Gives its renderer's material a copy of `textureToReduce` without mip maps.
class TextureReducer : public Behaviour {
public:
    std::shared_ptr<Texture> textureToReduce;
    int newTextureSize = 256;

    static void describe(Schema<TextureReducer>& s);
    void start() override;
};
