/*
 * Draws camera passes, lines, the overlay and full-screen blits through OpenGL or GLES, and keeps
 * GPU copies of meshes, textures and render targets. Impl holds the programs and shared buffers;
 * its mesh(), texture() and target() hang each copy on the asset's own gpu pointer and rebuild it
 * when the asset's version or size, or the device generation, no longer matches. drawPass renders
 * the shadow map first and then the items, into the target itself or into a multisampled buffer
 * resolved at the end. The methods that reach GL need the device's context to be current.
 */
#include "engine/backends/gl/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/backends/gl/GlApi.h"

#include "engine/backends/gl/Shaders.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Settings.h"

namespace tx {

// Compares the first nine characters, so "OpenGL ES 3.0" gives true and a desktop string such as
// "3.3.0" gives false. A null string, as without a current context, gives false too.
bool glContextIsEs() {
    const GLubyte* v = glGetString(GL_VERSION);
    return v && std::strncmp(reinterpret_cast<const char*>(v), "OpenGL ES", 9) == 0;
}

namespace {

// GPU copies outlive nothing: once the device is gone their GL names are simply dropped
// (the context that owned them is gone too).
bool g_contextAlive = false;
// Each device gets its own number; copies made for an earlier one are remade, not used.
uint32_t g_generation = 0;
constexpr int kInstanceAttributes = 7;  // a 4x4 model matrix and a 3x3 normal matrix
// 16 floats of model matrix and 9 of normal matrix, which makes 100 bytes per instance.
// uploadInstances writes this layout and drawBatches points the attributes into it, so the two
// must change together.
constexpr int kInstanceFloats = 25;
constexpr int kInstanceBytes = kInstanceFloats * 4;
// Gates every delete in the destructors below and every reuse of a cached copy. A GL name from an
// earlier context may by now belong to another object, so it must be neither deleted nor bound.
bool ours(const GpuResource* r) {
    return g_contextAlive && r && r->device == g_generation;
}

// The GPU copy of a Mesh. The vertex array remembers the attribute layout and the index buffer, so
// a draw only has to bind it and point the instance attributes.
struct GlMesh final : GpuResource {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool skinned = false;  // its vertices carry joints and weights
    ~GlMesh() override {
        if (ours(this)) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
};
struct GlTexture final : GpuResource {
    GLuint tex = 0;
    ~GlTexture() override {
        if (ours(this))
            glDeleteTextures(1, &tex);
    }
};
// A colour texture with an optional depth renderbuffer. Without depth the name stays 0, which GL
// ignores on deletion.
struct GlTarget final : GpuResource {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    ~GlTarget() override {
        if (ours(this)) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
    }
};

/// A multisampled colour and depth buffer a pass draws into before it is resolved.
struct GlMultisample final : GpuResource {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    ~GlMultisample() override { release(); }
    // Zeroing the names makes a second call harmless, and the zero fbo makes ensureMultisample
    // build a new buffer. Names of an earlier device are forgotten without a delete.
    void release() {
        if (fbo && ours(this)) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
        fbo = color = depth = 0;
        width = height = samples = 0;
    }
};

// The preamble carries the #version line, which GLSL wants before anything else, so the bodies
// must not bring their own. On failure the log is written and the shader name is still returned;
// link() then reports its own error as well.
GLuint compile(GLenum kind, const char* preamble, const char* body, const char* name) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {preamble, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("shader ") + name + " does not compile: " + log);
    }
    return s;
}

struct Program {
    GLuint id = 0;
    // Gives -1 for a uniform the linked program does not use. GL ignores writes to location -1, so
    // callers set uniforms without checking.
    GLint loc(const char* n) const { return glGetUniformLocation(id, n); }
};

Program link(const char* preamble, const char* vs, const char* fs, const char* name) {
    Program p;
    p.id = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, preamble, vs, name), f = compile(GL_FRAGMENT_SHADER, preamble, fs, name);
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        Log::error(std::string("shader ") + name + " does not link: " + log);
    }
    // The shaders are still attached, so this only marks them; GL frees them when the program is
    // deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

}  // namespace

/// Where a program takes a skinned draw's joints.
struct SkinLocations {
    GLint skinned = -1, joints = -1;
};

// Everything that belongs to one GL context. contextReplaced swaps the whole object for a fresh
// one, so state that must survive a new context has to be carried over there by hand.
struct GlDevice::Impl {
    bool gles;
    Program lit, depth, lines, overlay, blit, post;
    struct LitLocations {
        GLint viewProj, shadowVP, color, emission, baseTex, ambient, fogColor, fogDensity, eye, litMode, lightCount,
            lightPos, lightDir, lightColor, lightCone, shadowLight, shadowStrength, shadowMap, worldUV, normalMap,
            surfaceMap, maps, roughness;
    } L{};
    SkinLocations litSkin, depthSkin;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint streamVao = 0, streamVbo = 0;  // lines and overlay
    GLuint emptyVao = 0;                  // full-screen passes
    std::vector<float> instanceData;
    int windowW = 1, windowH = 1;
    GlTarget offscreen;  // the "screen" for screenshots when width > 0
    GlTarget shadowMap;
    GlMultisample msaa;
    bool msaaFailed = false;
    // GLES resolves only into a buffer of the same format; each kind of destination (the
    // window, an offscreen buffer) is checked on its first resolve.
    bool resolveChecked[2] = {false, false};
    int maxSamples = -1;  // the driver's limit, asked once
    GLuint shadowDepthTex = 0;
    int shadowSize = 0;

    // Framebuffer 0 is the window. While an offscreen buffer is set it takes the window's place
    // for all screen drawing.
    GLuint screenFbo() const { return offscreen.width > 0 ? offscreen.fbo : 0; }

    // Builds a target of w x h and leaves its framebuffer bound, so a caller that was drawing
    // elsewhere has to bind its own again. The generation is stamped on it so that ours() accepts
    // it later.
    void makeTarget(GlTarget& t, int w, int h, bool depth) {
        t.width = w, t.height = h;
        t.device = g_generation;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Without mip levels the default minifying filter would leave the texture incomplete, and
        // sampling it would not give the image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (depth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
    }

    /// A `samples`-times multisampled buffer of `w` x `h`; false when the driver has none.
    bool ensureMultisample(int w, int h, int samples) {
        if (maxSamples < 0) {
            GLint most = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &most);
            maxSamples = most;
        }
        // Clamped before the comparison below: a request for 8 samples on a driver with 4 is
        // stored as 4 and matches next time. Comparing the raw request would rebuild the buffer on
        // every pass.
        samples = std::min(samples, maxSamples);
        if (samples < 2 || msaaFailed)
            return false;
        // One buffer is kept for all targets, so passes that alternate between two sizes make it
        // anew each time.
        if (msaa.fbo && ours(&msaa) && msaa.width == w && msaa.height == h && msaa.samples == samples)
            return true;
        msaa.release();
        msaa.device = g_generation;
        msaa.width = w, msaa.height = h, msaa.samples = samples;
        glGenFramebuffers(1, &msaa.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaa.fbo);
        glGenRenderbuffers(1, &msaa.color);
        glBindRenderbuffer(GL_RENDERBUFFER, msaa.color);
        // Colour uses the same RGBA8 format as makeTarget, which lets GLES resolve into a render
        // texture or the offscreen screen.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa.color);
        glGenRenderbuffers(1, &msaa.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaa.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning("anti-aliasing with " + std::to_string(samples) + " samples is not available; drawn without");
            msaa.release();
            msaaFailed = true;  // said once; the driver will not change its mind
            return false;
        }
        return true;
    }

    GlTarget& target(RenderTexture& rt) {
        auto* t = dynamic_cast<GlTarget*>(rt.gpu.get());
        // A new target is made on first use, after a resize, and after the context was replaced.
        // Assigning it to rt.gpu drops the old copy, whose destructor deletes its names if they
        // belong to this device.
        if (!t || !ours(t) || t->width != rt.width() || t->height != rt.height()) {
            auto fresh = std::make_unique<GlTarget>();
            makeTarget(*fresh, rt.width(), rt.height(), rt.depth() > 0);
            t = fresh.get();
            rt.gpu = std::move(fresh);
        }
        return *t;
    }

    /// One float attribute of an interleaved vertex: its component count and byte offset.
    struct StreamAttribute {
        GLint size;
        size_t offset;
    };
    static constexpr GLuint kStreamAttributes = 3;  // the most a stream vertex has (overlay)
    /// Binds the stream vertex array, uploads `count` vertices of `stride` bytes and points
    /// attributes 0, 1 ... at the listed fields; the stream's other attributes are switched off.
    /// The vertex array stays bound for the draw.
    void streamVertices(const void* vertices, size_t count, size_t stride,
                        std::initializer_list<StreamAttribute> attributes) {
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        // Each call gives the buffer new storage, so the driver need not wait for an earlier draw
        // that still reads the old contents.
        glBufferData(GL_ARRAY_BUFFER, count * stride, vertices, GL_STREAM_DRAW);
        // Lines list two fields and the overlay three, and both share one vertex array. After an
        // overlay, a line draw therefore has to switch attribute 2 off, or it would read with the
        // overlay's stale layout.
        GLuint index = 0;
        for (const StreamAttribute& a : attributes) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, a.size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                  reinterpret_cast<void*>(a.offset));
            ++index;
        }
        for (; index < kStreamAttributes; ++index)
            glDisableVertexAttribArray(index);
    }

    /// Binds `rt` (nullptr: the screen) for drawing; gives its size.
    void bindTarget(RenderTexture* rt, int& w, int& h) {
        if (rt) {
            GlTarget& t = target(*rt);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            w = t.width, h = t.height;
            // Counts each bind for drawing as a write to the texture. readPixels binds through
            // here too and takes its count back.
            ++rt->gpuWrites;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, screenFbo());
            w = offscreen.width > 0 ? offscreen.width : windowW;
            h = offscreen.width > 0 ? offscreen.height : windowH;
        }
    }

    GLuint texture(const TextureBase* t) {
        // A missing texture is replaced by the white one, so the caller always gets a name to
        // bind.
        if (!t)
            return texture(Texture::whiteTexture().get());
        // Sampling a render texture uses its colour attachment. The const_cast is needed because
        // target() may have to create or resize the GPU copy first.
        if (auto* rt = dynamic_cast<const RenderTexture*>(t))
            return target(const_cast<RenderTexture&>(*rt)).color;
        const auto* t2 = static_cast<const Texture*>(t);
        auto* g = dynamic_cast<GlTexture*>(t2->gpu.get());
        // The version changes what is uploaded, not the name: a stale copy of this device keeps
        // its GL texture and only gets new contents below.
        if (g && ours(g) && g->version == t2->version())
            return g->tex;
        if (!g || !ours(g)) {
            auto fresh = std::make_unique<GlTexture>();
            fresh->device = g_generation;
            glGenTextures(1, &fresh->tex);
            g = fresh.get();
            t2->gpu = std::move(fresh);
        }
        glBindTexture(GL_TEXTURE_2D, g->tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The quality level's texture limit skips the top mip levels: a smaller upload.
        int skip = t2->mipChain() ? Quality::mipSkip() : 0;
        // Owns the reduced copy until glTexImage2D has read its pixels through `src`.
        std::shared_ptr<Texture> small;
        const Texture* src = t2;
        // A 1024 x 1024 texture with skip 2 is uploaded at 256 x 256. An 8 x 8 one would shrink to
        // 2 x 2, below the limit of 4, and so goes up at full size.
        if (skip > 0 && (t2->width() >> skip) >= 4 && (t2->height() >> skip) >= 4) {
            small = t2->scaledCopy(t2->width() >> skip, t2->height() >> skip);
            src = small.get();
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, src->width(), src->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     src->pixels().data());
        bool mips = t2->mipChain();
        if (mips)
            glGenerateMipmap(GL_TEXTURE_2D);
        GLint mag = t2->filtering == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        // A mipmapping filter may be chosen only when the levels exist, otherwise the texture is
        // incomplete. Bilinear filtering with mips picks the nearest level, while trilinear blends
        // two.
        GLint min = t2->filtering == TextureFilter::Point       ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                    : !mips                                   ? GL_LINEAR
                    : t2->filtering == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                              : GL_LINEAR_MIPMAP_NEAREST;
        GLint wrap = t2->edgeMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g->version = t2->version();
        return g->tex;
    }

    GlMesh& mesh(const Mesh& m) {
        auto* g = dynamic_cast<GlMesh*>(m.gpu.get());
        // Any change to the mesh must raise its version, or this returns the old buffers.
        if (g && ours(g) && g->version == m.version())
            return *g;
        if (!g || !ours(g)) {
            auto fresh = std::make_unique<GlMesh>();
            fresh->device = g_generation;
            glGenVertexArrays(1, &fresh->vao);
            glGenBuffers(1, &fresh->vbo);
            glGenBuffers(1, &fresh->ibo);
            g = fresh.get();
            m.gpu = std::move(fresh);
        }
        size_t n = m.vertices().size();
        // Skinned vertices carry their four joints and weights after the rigid fields.
        const bool skinned = m.skinned() && m.weights().size() == n;
        // Position 3, normal 3 and uv 2 make 8 floats, or 32 bytes. Four joints and four weights
        // bring a skinned vertex to 16 floats, or 64 bytes, with joints at byte 32 and weights at
        // byte 48.
        const size_t floats = skinned ? 16 : 8;
        std::vector<float> data(n * floats);
        for (size_t i = 0; i < n; ++i) {
            Vector3 p = m.vertices()[i];
            // Normal and uv lists may be shorter than the vertex list; the gaps get an upward
            // normal and a default uv.
            Vector3 nn = i < m.normals().size() ? m.normals()[i] : Vector3::up;
            Vector2 uv = i < m.uv().size() ? m.uv()[i] : Vector2{};
            float* d = &data[i * floats];
            d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z, d[6] = uv.x, d[7] = uv.y;
            if (skinned) {
                // Joint numbers are sent as floats and capped at the last slot, so the shader does
                // not index past its joint array.
                for (int k = 0; k < 4; ++k)
                    d[8 + k] = float(std::min<int>(m.joints()[i][k], shaders::kMaxJoints - 1));
                const Vector4 w = m.weights()[i];
                d[12] = w.x, d[13] = w.y, d[14] = w.z, d[15] = w.w;
            }
        }
        const GLsizei stride = static_cast<GLsizei>(floats * 4);
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        for (GLuint a : {10u, 11u}) {
            if (skinned) {
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a == 10 ? 32 : 48));
            } else {
                // The vertex array is reused when a mesh gets a new version, so a mesh that is no
                // longer skinned has to switch these two off.
                glDisableVertexAttribArray(a);
            }
        }
        g->skinned = skinned;
        // The index buffer binding is part of the vertex array's state. It has to be made while
        // g->vao is bound, or the draw would find no indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.triangles().size() * 4, m.triangles().data(), GL_STATIC_DRAW);
        // Attributes 3 to 9 step once per instance instead of once per vertex. Their pointers are
        // left to drawBatches, because the offset differs from batch to batch.
        for (int c = 0; c < kInstanceAttributes; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribDivisor(3 + c, 1);
        }
        glBindVertexArray(0);
        g->indexCount = static_cast<GLsizei>(m.triangles().size());
        g->version = m.version();
        return *g;
    }

    /// Per instance: the model matrix, then the normal matrix (inverse transpose of its 3x3).
    void uploadInstances(const DrawItem* items, size_t count) {
        instanceData.resize(count * kInstanceFloats);
        for (size_t i = 0; i < count; ++i) {
            float* d = &instanceData[i * kInstanceFloats];
            const Matrix4& m = items[i].model;
            std::memcpy(d, m.data(), 64);
            // The names run row by row through the upper 3x3, leaving out the translation and
            // skipping `d`, `i` and `j`.
            const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
            const float e = m.at(1, 0), f = m.at(1, 1), g = m.at(1, 2);
            const float h = m.at(2, 0), k = m.at(2, 1), l = m.at(2, 2);
            float det = a * (f * l - g * k) - b * (e * l - g * h) + c * (e * k - f * h);
            // A flattened model, such as one scaled to 0 on an axis, has no inverse; its normal
            // matrix becomes all zeros instead of infinities. For a scale of (2, 1, 1) the
            // determinant is 2 and n[0] is 0.5.
            float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
            // Cofactors divided by the determinant: the inverse transpose, column by column.
            float n[9] = {(f * l - g * k) * inv,  -(b * l - c * k) * inv, (b * g - c * f) * inv,
                          -(e * l - g * h) * inv, (a * l - c * h) * inv,  -(a * g - c * e) * inv,
                          (e * k - f * h) * inv,  -(a * k - b * h) * inv, (a * f - b * e) * inv};
            // n holds the inverse row by row, which is its transpose column by column.
            std::memcpy(d + 16, n, sizeof n);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        size_t bytes = std::max<size_t>(kInstanceBytes, count * kInstanceBytes);
        if (bytes > instanceCapacity) {
            // Doubling saves reallocations: three instances need 300 bytes and get 600, so up to
            // six fit later without new storage. The floor of one instance keeps the buffer
            // allocated even for an empty list.
            instanceCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        }
        if (count)
            glBufferSubData(GL_ARRAY_BUFFER, 0, count * kInstanceBytes, instanceData.data());
    }

    /// Draws runs of equal sort keys as instanced batches; `perMaterial` sets uniforms. A
    /// skinned item is a batch of its own: its joints are its alone.
    template <class PerMaterial>
    void drawBatches(const DrawItem* items, size_t count, int& drawCalls, const SkinLocations& skin,
                     PerMaterial&& perMaterial) {
        // All instances go up in one upload, and each batch below reads its own stretch of the
        // buffer. Items must arrive sorted, because only neighbours with equal keys are merged.
        uploadInstances(items, count);
        const Material* lastMaterial = nullptr;
        bool skinning = false;
        // Uniforms keep their value between passes, so the flag is reset to match `skinning`.
        glUniform1i(skin.skinned, 0);
        for (size_t i = 0; i < count;) {
            size_t j = i + 1;
            // Keys 5, 5, 7 give one draw with two instances and one with a single instance. A run
            // uses the mesh and material of its first item, so equal keys must stand for the same
            // mesh and material.
            while (j < count && items[j].sortKey == items[i].sortKey && !items[i].joints && !items[j].joints)
                ++j;
            if (items[i].material != lastMaterial) {
                perMaterial(*items[i].material, items[i]);
                lastMaterial = items[i].material;
            }
            GlMesh& g = mesh(*items[i].mesh);
            // Joints on an item whose mesh has no weights are ignored, and the item is drawn
            // rigid. Each joint takes three vec4 values, so ten joints send 30 of them.
            const bool skinned = items[i].joints && g.skinned && items[i].jointCount > 0;
            if (skinned)
                glUniform4fv(skin.joints, std::min(items[i].jointCount, shaders::kMaxJoints) * 3, items[i].joints);
            if (skinned != skinning) {
                glUniform1i(skin.skinned, skinned ? 1 : 0);
                skinning = skinned;
            }
            glBindVertexArray(g.vao);
            // mesh() may have just uploaded and left its vertex buffer bound.
            // glVertexAttribPointer records whichever buffer is bound, so the instance buffer has
            // to be bound again here.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // GLES 3.0 has no base-instance draw, so the pointers themselves move to the batch's
            // first instance: a batch starting at item 2 reads from byte 200. Attributes 3 to 6
            // take the model columns, and 7 to 9 the normal matrix behind its 64 bytes.
            for (int c = 0; c < 4; ++c)
                glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                                      reinterpret_cast<void*>(i * kInstanceBytes + c * 16));
            for (int c = 0; c < 3; ++c)
                glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, kInstanceBytes,
                                      reinterpret_cast<void*>(i * kInstanceBytes + 64 + c * 12));
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
            ++drawCalls;
            i = j;
        }
        glBindVertexArray(0);
    }

    void ensureShadowMap(int size) {
        if (shadowSize == size)
            return;
        // The shadow map's texture and framebuffer are deleted by hand here and in ~GlDevice,
        // since the depth texture is not part of GlTarget.
        if (shadowMap.fbo) {
            glDeleteFramebuffers(1, &shadowMap.fbo);
            glDeleteTextures(1, &shadowDepthTex);
        }
        shadowSize = size;
        glGenTextures(1, &shadowDepthTex);
        glBindTexture(GL_TEXTURE_2D, shadowDepthTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling now returns the result of a depth comparison instead of the depth, and linear
        // filtering blends neighbouring results into a softer edge. The shader needs a shadow
        // sampler for it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowMap.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepthTex, 0);
        // There is no colour attachment, so drawing and reading of colour are switched off;
        // desktop GL may otherwise call the framebuffer incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
};

// The generation is raised before any object is made, so copies that assets still hold from an
// earlier device count as stale and are replaced on their next use.
GlDevice::GlDevice(bool gles) : m(std::make_unique<Impl>()) {
    g_contextAlive = true;
    ++g_generation;
    makeContextObjects(gles);
}

void GlDevice::contextReplaced() {
    // Read before `m` is replaced: the window size, the offscreen size and the GLES flag are all
    // that is carried over. Driver findings such as the sample limit and msaaFailed start afresh
    // and are asked again.
    const int w = m->windowW, h = m->windowH;
    const int offW = m->offscreen.width, offH = m->offscreen.height;
    const bool gles = m->gles;
    // The old context took every name with it, and the new one may hand the same numbers out
    // again: a new generation drops the old state without deleting anything, and each mesh,
    // texture and target is made again in this context the next time a frame uses it.
    ++g_generation;
    m = std::make_unique<Impl>();
    makeContextObjects(gles);
    setScreenSize(w, h);
    if (offW > 0)
        setOffscreenScreen(offW, offH);
}

// Builds what a new context needs before the first frame: the programs, their uniform locations,
// the shared buffers and a first shadow map. It expects a fresh Impl, since it overwrites names
// without deleting them.
void GlDevice::makeContextObjects(bool gles) {
    m->gles = gles;
    const char* pre = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    m->lit = link(pre, shaders::kLitVertex, shaders::kLitFragment, "Lit");
    m->depth = link(pre, shaders::kDepthVertex, shaders::kDepthFragment, "shadow depth");
    m->lines = link(pre, shaders::kLineVertex, shaders::kColorFragment, "lines");
    m->overlay = link(pre, shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay");
    m->blit = link(pre, shaders::kFullscreenVertex, shaders::kBlitFragment, "Blit");
    m->post = link(pre, shaders::kFullscreenVertex, shaders::kPostFragment, "PostProcess");
    const Program& p = m->lit;
    // The order must follow the fields of LitLocations exactly. All of them are GLint, so a
    // swapped pair would compile and send values to the wrong uniform.
    m->L = {p.loc("u_viewProj"),    p.loc("u_shadowVP"),       p.loc("u_color"),
            p.loc("u_emission"),    p.loc("u_texture"),        p.loc("u_ambient"),
            p.loc("u_fogColor"),    p.loc("u_fogDensity"),     p.loc("u_eye"),
            p.loc("u_lit"),         p.loc("u_lightCount"),     p.loc("u_lightPos"),
            p.loc("u_lightDir"),    p.loc("u_lightColor"),     p.loc("u_lightCone"),
            p.loc("u_shadowLight"), p.loc("u_shadowStrength"), p.loc("u_shadowMap"),
            p.loc("u_worldUV"),     p.loc("u_normalMap"),      p.loc("u_surfaceMap"),
            p.loc("u_maps"),        p.loc("u_roughness")};
    m->litSkin = {p.loc("u_skinned"), p.loc("u_joints")};
    m->depthSkin = {m->depth.loc("u_skinned"), m->depth.loc("u_joints")};
    glGenBuffers(1, &m->instanceVbo);
    glGenVertexArrays(1, &m->streamVao);
    glGenBuffers(1, &m->streamVbo);
    glGenVertexArrays(1, &m->emptyVao);
    // The first size is only a start; drawPass makes the map again when a pass asks for another
    // resolution. Having one from the outset gives the lit shader a depth texture to bind even
    // before any shadow is drawn.
    m->ensureShadowMap(1024);
}

// The context must still be current here, as the shared objects are deleted by name. Copies hung
// on assets may outlive the device; their destructors see g_contextAlive as false and leave GL
// alone.
GlDevice::~GlDevice() {
    glDeleteBuffers(1, &m->instanceVbo);
    glDeleteBuffers(1, &m->streamVbo);
    glDeleteVertexArrays(1, &m->streamVao);
    glDeleteVertexArrays(1, &m->emptyVao);
    for (const Program* p : {&m->lit, &m->depth, &m->lines, &m->overlay, &m->blit, &m->post})
        glDeleteProgram(p->id);
    glDeleteTextures(1, &m->shadowDepthTex);
    glDeleteFramebuffers(1, &m->shadowMap.fbo);
    m->shadowMap.fbo = 0;
    g_contextAlive = false;  // before `offscreen` goes: its GL names die with the context
}

void GlDevice::setScreenSize(int w, int h) {
    // At least 1 x 1, so a window reported as 0 x 0 still gives a valid viewport.
    m->windowW = std::max(1, w);
    m->windowH = std::max(1, h);
}
// Puts an offscreen buffer in place of the window, or returns to the window when either size is 0
// or less. The old buffer is deleted first, because assigning over the struct would lose its
// names.
void GlDevice::setOffscreenScreen(int w, int h) {
    if (m->offscreen.fbo) {
        glDeleteFramebuffers(1, &m->offscreen.fbo);
        glDeleteTextures(1, &m->offscreen.color);
        glDeleteRenderbuffers(1, &m->offscreen.depth);
        m->offscreen = {};
        m->offscreen.fbo = m->offscreen.color = m->offscreen.depth = 0;
    }
    m->offscreen.width = 0;
    if (w > 0 && h > 0)
        m->makeTarget(m->offscreen, w, h, true);
}

DeviceInfo GlDevice::info() const {
    DeviceInfo d;
    const GLubyte* r = glGetString(GL_RENDERER);
    d.name = r ? reinterpret_cast<const char*>(r) : "unknown";
    // GL_NVX_gpu_memory_info / GL_ATI_meminfo say it on desktop drivers; others do not.
#if !defined(TX_GL_ES_HEADERS)
    if (!m->gles && epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(0x9047, &kb);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
        // The driver answers in kilobytes: 8388608 becomes 8192 MB.
        d.graphicsMemoryMB = kb / 1024;
    } else if (!m->gles && epoxy_has_gl_extension("GL_ATI_meminfo")) {
        GLint info[4] = {0, 0, 0, 0};
        glGetIntegerv(0x87FC, info);  // TEXTURE_FREE_MEMORY_ATI
        // The first of the four numbers is the free memory, so this figure can differ between
        // calls.
        d.graphicsMemoryMB = info[0] / 1024;
    }
#endif
    return d;
}

void GlDevice::screenSize(int& w, int& h) const {
    w = m->offscreen.width > 0 ? m->offscreen.width : m->windowW;
    h = m->offscreen.width > 0 ? m->offscreen.height : m->windowH;
}

void GlDevice::beginFrame() {
    m_drawCalls = 0;
    // The screen starts black each frame: a scene without a camera (a menu) still shows its
    // interface, drawn afterwards into this same target.
    Impl& I = *m;
    glBindFramebuffer(GL_FRAMEBUFFER, I.screenFbo());
    int w = I.offscreen.width > 0 ? I.offscreen.width : I.windowW;
    int h = I.offscreen.width > 0 ? I.offscreen.height : I.windowH;
    glViewport(0, 0, w, h);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset; otherwise only
    // part of the screen, or no depth, would be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera: shadow map, clear, lit items, then the resolve. The fixed state is set anew at
// the top because drawLines, drawOverlay and blit leave depth testing and culling off.
void GlDevice::drawPass(const CameraPass& pass) {
    Impl& I = *m;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    // Shadow map of the main shadowed light.
    int shadowLight = -1;
    // Done before bindTarget, since drawing the shadow map binds a framebuffer and viewport of its
    // own.
    if (pass.shadow.enabled && pass.shadowCasterCount > 0) {
        I.ensureShadowMap(pass.shadow.resolution);
        glBindFramebuffer(GL_FRAMEBUFFER, I.shadowMap.fbo);
        glViewport(0, 0, I.shadowSize, I.shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(I.depth.id);
        glUniformMatrix4fv(I.depth.loc("u_viewProj"), 1, GL_FALSE, pass.shadow.viewProjection.data());
        // Front faces culled: the back of a caster writes depth, so lit faces do not shadow themselves.
        glCullFace(GL_FRONT);
        I.drawBatches(pass.shadowCasters, pass.shadowCasterCount, m_drawCalls, I.depthSkin,
                      [](const Material&, const DrawItem&) {});
        glCullFace(GL_BACK);
        // The first light that is not a point light is taken as the one the shadow map belongs to.
        // If there is none, shadowLight stays -1.
        for (size_t i = 0; i < pass.lightCount; ++i)
            if (pass.lights[i].kind != LightData::Point) {
                shadowLight = static_cast<int>(i);
                break;
            }
    }

    int tw, th;
    I.bindTarget(pass.target, tw, th);
    int vx = pass.viewport[0], vy = pass.viewport[1], vw = pass.viewport[2], vh = pass.viewport[3];
    // Multisampled: drawn into a buffer of the target's size at the same place, resolved at the
    // end. GLES resolves only between equal rectangles, so the viewport is not moved to 0, 0.
    GLint destination = 0;
    // Only a pass that clears colour can be multisampled: the separate buffer does not hold what
    // the target already shows, and the resolve would overwrite that.
    bool multisample = pass.samples > 1 && pass.clearColor;
    if (multisample) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &destination);  // before ensureMultisample binds its own
        multisample = I.ensureMultisample(tw, th, pass.samples);
    }
    if (multisample)
        glBindFramebuffer(GL_FRAMEBUFFER, I.msaa.fbo);
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear, so the scissor confines it to this camera's rectangle
    // and leaves other cameras' parts of the target alone.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        // Background colours are linear, like fog: encoded as the lit shader encodes its output.
        auto enc = [](float v) { return std::pow(std::max(v, 0.0f), 1.0f / 2.2f); };
        // A linear 0.5 is stored as about 0.73. Negative values are raised to 0 first, because pow
        // would turn them into NaN.
        glClearColor(enc(pass.background.r), enc(pass.background.g), enc(pass.background.b), 1);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth)
        clear |= GL_DEPTH_BUFFER_BIT;
    if (clear)
        glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    glUseProgram(I.lit.id);
    const auto& L = I.L;
    Matrix4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(L.viewProj, 1, GL_FALSE, vp.data());
    glUniformMatrix4fv(L.shadowVP, 1, GL_FALSE, pass.shadow.viewProjection.data());
    glUniform3f(L.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
    glUniform3f(L.fogColor, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
    glUniform1f(L.fogDensity, pass.fogDensity);
    glUniform3f(L.eye, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    // Lights beyond the shader's limit are left out, so the order of pass.lights decides which
    // ones count.
    int n = static_cast<int>(std::min<size_t>(pass.lightCount, shaders::kMaxLights));
    float pos[shaders::kMaxLights * 4], dir[shaders::kMaxLights * 4], col[shaders::kMaxLights * 3],
        cone[shaders::kMaxLights * 2];
    for (int i = 0; i < n; ++i) {
        const LightData& l = pass.lights[i];
        // Spare fourth components carry extra data: the light's kind goes with the position and
        // its range with the direction. The cone pair holds the outer cosine first, then the
        // inner.
        pos[i * 4] = l.position.x, pos[i * 4 + 1] = l.position.y, pos[i * 4 + 2] = l.position.z,
                pos[i * 4 + 3] = float(l.kind);
        dir[i * 4] = l.direction.x, dir[i * 4 + 1] = l.direction.y, dir[i * 4 + 2] = l.direction.z,
                dir[i * 4 + 3] = l.range;
        col[i * 3] = l.color.r, col[i * 3 + 1] = l.color.g, col[i * 3 + 2] = l.color.b;
        cone[i * 2] = l.cosOuter, cone[i * 2 + 1] = l.cosInner;
    }
    glUniform1i(L.lightCount, n);
    // Without lights the arrays were never filled, so nothing is sent from them.
    if (n) {
        glUniform4fv(L.lightPos, n, pos);
        glUniform4fv(L.lightDir, n, dir);
        glUniform3fv(L.lightColor, n, col);
        glUniform2fv(L.lightCone, n, cone);
    }
    glUniform1i(L.shadowLight, shadowLight);
    glUniform1f(L.shadowStrength, pass.shadow.strength);
    // Texture units are fixed for the pass: 0 base texture, 1 shadow map, 2 normal map, 3 surface
    // map. The shadow map is bound once; the others change with the material.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, I.shadowDepthTex);
    glUniform1i(L.shadowMap, 1);
    glUniform1i(L.baseTex, 0);
    glUniform1i(L.normalMap, 2);
    glUniform1i(L.surfaceMap, 3);
    I.drawBatches(pass.items, pass.itemCount, m_drawCalls, I.litSkin, [&](const Material& mat, const DrawItem& item) {
        const std::string& s = mat.shader();
        // "Text" gives 2, "Unlit" and names such as "Unlit/Color" give 0, and everything else is
        // lit with 1. Requiring the slash keeps a name that merely begins with "Unlit" in the lit
        // mode.
        int mode = s == "Text" ? 2 : (s == "Unlit" || s.rfind("Unlit/", 0) == 0) ? 0 : 1;
        glUniform1i(L.litMode, mode);
        // Text and line strips are seen from both sides.
        if (mode == 1)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        Color c = mat.color();
        glUniform4f(L.color, c.r, c.g, c.b, c.a);
        Color e = mat.getColor("emission");
        glUniform3f(L.emission, e.r, e.g, e.b);
        glUniform1f(L.worldUV, mat.getFloat("worldUV"));
        glUniform1i(L.shadowLight, item.takesShadows ? shadowLight : -1);
        // -1 marks a material that sets no roughness, which a plain 0 could not be told apart
        // from.
        glUniform1f(L.roughness,
                    mat.hasProperty("roughness") ? std::clamp(mat.getFloat("roughness"), 0.0f, 1.0f) : -1.0f);
        const TextureBase* normalMap = mat.getTexture("normalMap").get();
        const TextureBase* surfaceMap = mat.getTexture("surfaceMap").get();
        // Bit 1 stands for a normal map and bit 2 for a surface map, so 3 means both. The shader
        // needs this because an absent map is bound as the white texture and cannot be recognised
        // by its contents.
        glUniform1i(L.maps, (normalMap ? 1 : 0) | (surfaceMap ? 2 : 0));
        // The unit is selected before texture() runs, because an upload binds the texture to
        // whichever unit is active. In another order it could displace a map already bound there.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, I.texture(normalMap));
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, I.texture(surfaceMap));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, I.texture(mat.baseTexture().get()));
    });
    glActiveTexture(GL_TEXTURE0);
    if (multisample) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, I.msaa.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(destination));
        // Slot 0 is the window's framebuffer and slot 1 any other. Desktop contexts skip the
        // check.
        bool& checked = I.resolveChecked[destination != 0];
        const bool check = I.gles && !checked;
        // Earlier faults are not this resolve's (bounded: a lost context reports without end).
        for (int i = 0; check && i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        }
        // Averages the samples into the same rectangle of the destination. Only colour is copied,
        // so the destination's depth buffer is not touched.
        glBlitFramebuffer(vx, vy, vx + vw, vy + vh, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(destination));
        if (check) {
            checked = true;
            if (glGetError() != GL_NO_ERROR) {
                Log::warning("anti-aliasing cannot be resolved into this GLES surface; drawn without");
                // The buffer is given up, and msaaFailed makes ensureMultisample refuse from the
                // next pass on.
                I.msaa.release();
                I.msaaFailed = true;
            }
        }
    }
}

// `vp` takes the positions to clip space. With the depth test off, lines show through whatever was
// drawn before them, and they cover the whole target rather than one camera's viewport.
void GlDevice::drawLines(const LineVertex* v, size_t count, const Matrix4& vp, RenderTexture* target) {
    if (!count)
        return;
    Impl& I = *m;
    int w, h;
    I.bindTarget(target, w, h);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(I.lines.id);
    glUniformMatrix4fv(I.lines.loc("u_viewProj"), 1, GL_FALSE, vp.data());
    I.streamVertices(v, count, sizeof(LineVertex),
                     {{3, offsetof(LineVertex, position)}, {4, offsetof(LineVertex, color)}});
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    ++m_drawCalls;
    glBindVertexArray(0);
}

// Draws the interface triangles over the finished screen. Without a depth test, later vertices
// cover earlier ones, so the caller's order is the stacking order.
void GlDevice::drawOverlay(const TextureBase* atlas, const OverlayVertex* v, size_t count) {
    if (!count)
        return;
    Impl& I = *m;
    int w, h;
    I.bindTarget(nullptr, w, h);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(I.overlay.id);
    // The shader gets the screen size in pixels, which is the offscreen buffer's size while one is
    // set.
    glUniform2f(I.overlay.loc("u_screen"), float(w), float(h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.texture(atlas));
    glUniform1i(I.overlay.loc("u_tex"), 0);
    I.streamVertices(v, count, sizeof(OverlayVertex),
                     {{2, offsetof(OverlayVertex, position)},
                      {2, offsetof(OverlayVertex, uv)},
                      {4, offsetof(OverlayVertex, color)}});
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++m_drawCalls;
    glBindVertexArray(0);
    // drawLines does not set the blend state itself, so it is switched off again for whatever
    // follows.
    glDisable(GL_BLEND);
}

void GlDevice::blit(const TextureBase* source, RenderTexture* target, const Material* material) {
    Impl& I = *m;
    // Fetched before bindTarget: making a missing copy of a render texture binds that texture's
    // framebuffer, which would otherwise replace the target.
    GLuint src = I.texture(source);
    if (target && source == target)
        return;  // reading and writing one texture is undefined in GL
    int w, h;
    I.bindTarget(target, w, h);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const std::string shader = material ? material->shader() : "Blit";
    // Without a material the name is "Blit", so the PostProcess branch below can use `material`
    // without a null check.
    const Program& p = shader == "PostProcess" ? I.post : I.blit;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src);
    glUniform1i(p.loc("u_source"), 0);
    if (&p == &I.post) {
        glUniform1f(p.loc("u_vignette"), material->getFloat("vignette"));
        glUniform1f(p.loc("u_saturation"), material->getFloat("saturation"));
        glUniform1f(p.loc("u_contrast"), material->getFloat("contrast"));
        Color t = material->getColor("tint");
        glUniform3f(p.loc("u_tint"), t.r, t.g, t.b);
        glUniform1f(p.loc("u_grain"), material->getFloat("grain"));
        glUniform1f(p.loc("u_time"), material->getFloat("time"));
        glDisable(GL_BLEND);
    } else if (shader == "MotionBlur") {
        // Blends over what the destination held: last frame's image, faded by the blur amount.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // A blurAmount of 0.8 gives an alpha of 0.2, so 80 percent of the old image stays. The
        // floor of 0.05 lets the new image come through even at a blurAmount of 1, which would
        // otherwise freeze the picture.
        glUniform1f(p.loc("u_alpha"), std::clamp(1.0f - material->getFloat("blurAmount"), 0.05f, 1.0f));
    } else {
        glDisable(GL_BLEND);
        glUniform1f(p.loc("u_alpha"), 1.0f);
    }
    // The three vertices take no attributes, but a core context still requires a vertex array to
    // be bound for the draw.
    glBindVertexArray(I.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Reads a rectangle from a render texture, or from the screen when `source` is null, into `out`,
// which must have room for w * h pixels. GL counts y from the bottom, so the lowest row comes
// first.
bool GlDevice::readPixels(RenderTexture* source, int x, int y, int w, int h, Rgba8* out) {
    int tw, th;
    m->bindTarget(source, tw, th);
    if (source)
        --source->gpuWrites;  // binding to read is not a write
    // A rectangle that reaches outside the target is refused as a whole, not cut to fit, and `out`
    // is left untouched.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > tw || y + h > th)
        return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return glGetError() == GL_NO_ERROR;
}

// Hands the GL name to interface code, uploading the texture first if needed. The name belongs to
// the asset's copy and should be asked for again rather than stored, as a replaced context or a
// resized render texture gets a new one.
uintptr_t GlDevice::guiTextureName(const TextureBase* texture) { return m->texture(texture); }

}  // namespace tx
