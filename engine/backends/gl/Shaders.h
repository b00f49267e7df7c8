/*
 * GLSL source text kept as string constants, where a vertex body's out variables feed the in
 * variables of a fragment body. The lit and depth vertex bodies share one skinning macro, so a
 * skinned object has the same shape in both. The line and overlay bodies draw plain colours, while
 * one full-screen triangle serves the copy and the colour grading bodies. Attribute locations and
 * uniform names are fixed in the text, so code that fills vertex arrays and sets uniforms has to
 * match them.
 */
#pragma once
// GLSL bodies in the subset GLSL ES 3.00 and GLSL 3.30 share; GlDevice prepends the version
// line. Lighting works in linear light and writes gamma-encoded colour: material colours and
// textures are as seen on screen, light, ambient and fog values are linear.
namespace tx::shaders {

// The lit fragment body writes this number out as 32, in its four light arrays and in its loop
// bound. Change them together; a u_lightCount above 32 is cut off by the loop.
inline constexpr int kMaxLights = 32;

// Must stay a third of the 192 written in TX_SKINNING. Joint j reads rows 3j to 3j + 2, so the
// last one, 63, reads 189 to 191.
inline constexpr int kMaxJoints = 64;  // three vec4 rows each: 192 of GLES 3.0's 256 vertex vectors

// Skinned draws turn the vertex by its four joints' matrices (in the object's space) before
// the instance's model matrix; rigid draws leave u_skinned at 0 and never read the joints.
#define TX_SKINNING \
    "layout(location = 10) in vec4 a_joints;\n" \
    "layout(location = 11) in vec4 a_weights;\n" \
    "uniform int u_skinned;\n" \
    "uniform vec4 u_joints[192];\n" \
    "mat4 skinMatrix() {\n" \
    "    mat4 m = mat4(0.0);\n" \
    "    for (int k = 0; k < 4; ++k) {\n" \
    "        int j = int(a_joints[k] + 0.5) * 3;\n" \
    "        mat4 rows = mat4(u_joints[j], u_joints[j + 1], u_joints[j + 2], vec4(0.0, 0.0, 0.0, 1.0));\n" \
    "        m += transpose(rows) * a_weights[k];\n" \
    "    }\n" \
    "    return m;\n" \
    "}\n"

// A mat4 attribute takes four locations and a mat3 three, so a_model fills 3 to 6, a_normalMatrix
// 7 to 9, and the joints start at 10. GLSL builds a matrix from columns, hence the transpose of
// the joint rows in skinMatrix. The four weights have to add up to 1: their sum becomes the w of
// the skinned position, and any other value would scale the object's translation.
inline const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normalMatrix;  // per instance, so no vertex inverts a matrix
)" TX_SKINNING R"(
uniform mat4 u_viewProj;
uniform mat4 u_shadowVP;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadow;
void main() {
    vec4 local = vec4(a_pos, 1.0);
    vec3 normal = a_normal;
    if (u_skinned != 0) {
        mat4 skin = skinMatrix();
        local = skin * local;
        normal = mat3(skin) * normal;  // joints turn and move; they do not shear
    }
    vec4 world = a_model * local;
    v_world = world.xyz;
    v_normal = a_normalMatrix * normal;
    v_uv = a_uv;
    v_shadow = u_shadowVP * world;
    gl_Position = u_viewProj * world;
}
)";

inline const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
out vec4 o_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform vec3 u_eye;
uniform int u_lit;        // 0: unlit, 1: lit, 2: unlit alpha-tested text
uniform int u_lightCount;
uniform vec4 u_lightPos[32];    // xyz, w = kind (0 directional, 1 point, 2 spot)
uniform vec4 u_lightDir[32];    // xyz, w = range
uniform vec3 u_lightColor[32];
uniform vec2 u_lightCone[32];   // cos outer, cos inner
uniform int u_shadowLight;      // index of the shadowed light, -1 for none
uniform float u_shadowStrength;
uniform highp sampler2DShadow u_shadowMap;
uniform float u_worldUV;        // > 0: texture repeats every this many units, projected in world space
uniform sampler2D u_normalMap;  // tangent-space normals, +Y up the picture
uniform sampler2D u_surfaceMap; // red: roughness, green: how much of the emission shows
uniform int u_maps;             // 1: a normal map, 2: a surface map (bits)
uniform float u_roughness;      // 0 glossy .. 1 matt; < 0: the plain highlight every surface had

// The tangent frame from the screen-space slopes of position and texture coordinates, so
// meshes need no tangents of their own.
vec3 mappedNormal(vec3 n, vec2 uv) {
    vec3 dp1 = dFdx(v_world), dp2 = dFdy(v_world);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float longest = max(dot(t, t), dot(b, b));
    if (longest <= 1e-20)
        return n;  // no texture slope here (a flat colour, a sliver): the surface's own normal
    float s = inversesqrt(longest);
    vec3 m = texture(u_normalMap, uv).xyz * 2.0 - 1.0;
    return normalize(mat3(t * s, b * s, n) * m);
}

float shadowFactor() {
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0)
        return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.002));
    return mix(1.0, lit / 9.0, u_shadowStrength);
}

void main() {
    vec2 uv = v_uv;
    if (u_worldUV > 0.0) {
        // Scaled boxes (walls, floors) keep their texture's size instead of stretching it.
        vec3 an = abs(normalize(v_normal));
        vec3 p = v_world / u_worldUV;
        uv = an.x > an.y && an.x > an.z ? p.zy : an.y > an.z ? p.xz : p.xy;
    }
    vec4 tex = texture(u_texture, uv);
    vec4 base = u_color * tex;
    if (u_lit == 2 && base.a < 0.35)
        discard;
    // Material colours and textures are authored as seen on screen; light adds up linearly.
    vec3 rgb = pow(max(base.rgb, vec3(0.0)), vec3(2.2));
    vec3 color;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing)
            n = -n;
        if ((u_maps & 1) != 0)
            n = mappedNormal(n, uv);
        float rough = u_roughness;
        if ((u_maps & 2) != 0)
            rough = (rough < 0.0 ? 1.0 : rough) * texture(u_surfaceMap, uv).r;
        float power = rough < 0.0 ? 24.0 : mix(64.0, 4.0, rough);
        float shine = rough < 0.0 ? 0.12 : mix(0.5, 0.03, rough);
        vec3 toEye = normalize(u_eye - v_world);
        vec3 light = u_ambient;
        for (int i = 0; i < 32; ++i) {
            if (i >= u_lightCount)
                break;
            int kind = int(u_lightPos[i].w + 0.5);
            vec3 l;
            float att = 1.0;
            if (kind == 0) {
                l = -u_lightDir[i].xyz;
            } else {
                vec3 d = u_lightPos[i].xyz - v_world;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float r = dist / u_lightDir[i].w;
                att = clamp(1.0 - r * r, 0.0, 1.0);
                att = att * att / (1.0 + 8.0 * r * r);
                if (kind == 2) {
                    float c = dot(-l, u_lightDir[i].xyz);
                    att *= smoothstep(u_lightCone[i].x, u_lightCone[i].y, c);
                }
            }
            float diffuse = max(dot(n, l), 0.0);
            float spec = pow(max(dot(n, normalize(l + toEye)), 0.0), power) * shine;
            float s = i == u_shadowLight ? shadowFactor() : 1.0;
            light += u_lightColor[i] * (diffuse + spec * diffuse) * att * s;
        }
        color = rgb * light;
    } else {
        color = rgb;
    }
    color += (u_maps & 2) != 0 ? u_emission * texture(u_surfaceMap, uv).g : u_emission;
    float dist = length(u_eye - v_world);
    float fog = exp(-(u_fogDensity * dist) * (u_fogDensity * dist));
    color = mix(u_fogColor, color, fog);
    o_color = vec4(pow(max(color, vec3(0.0)), vec3(1.0 / 2.2)), base.a);
}
)";

// Reads position, model matrix and joints from the same locations as kLitVertex, so one vertex
// layout fits both. Its positions must match those kLitVertex computes, or shadows would part from
// the objects that cast them.
inline const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 3) in mat4 a_model;
)" TX_SKINNING R"(
uniform mat4 u_viewProj;
void main() {
    vec4 local = vec4(a_pos, 1.0);
    if (u_skinned != 0)
        local = skinMatrix() * local;
    gl_Position = u_viewProj * a_model * local;
}
)";
// The depth comes from gl_Position alone and the colour is a constant. Nothing is discarded by
// texture, so a cut-out picture still fills its whole triangle in depth.
inline const char* const kDepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// There is no model matrix, so positions must already be in world space. Location 1 holds a colour
// here, not a normal, so the layout of lit meshes does not fit.
inline const char* const kLineVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() { v_color = a_color; gl_Position = u_viewProj * vec4(a_pos, 1.0); }
)";
// Positions are in the units of u_screen, counted from the bottom left. With a 1280 by 720 screen,
// (960, 180) becomes (0.5, -0.5). u_screen must not be zero.
inline const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Works after kLineVertex or kOverlayVertex, since both write v_color. The colour goes out as
// given, with no gamma step.
inline const char* const kColorFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";
// Only the texture's alpha counts, as coverage: 0.5 under a colour of alpha 0.8 gives 0.4. Without
// blending the full rectangle would show.
inline const char* const kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = v_color * vec4(1.0, 1.0, 1.0, texture(u_tex, v_uv).a); }
)";

// Full-screen passes: one triangle covering the target, made from the vertex index.
inline const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Replaces the source's alpha with u_alpha. Its triangle comes from vertices 0, 1 and 2 at (0, 0),
// (2, 0) and (0, 2), which reach past the screen, so v_uv runs from 0 to 1 across the visible
// part.
inline const char* const kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_alpha;
out vec4 o_color;
void main() { o_color = vec4(texture(u_source, v_uv).rgb, u_alpha); }
)";
// The order matters: saturation, contrast, tint, vignette, then grain, clamped only at the end. A
// contrast of 1.2 leaves 0.25 alone and lifts 0.5 to 0.55. The vignette has full strength in the
// corners, where dot(d, d) * 2 is 1, and none near the middle. Saturation, contrast and tint of 1
// with vignette and grain of 0 leave the picture as it was.
inline const char* const kPostFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_vignette;
uniform float u_saturation;
uniform float u_contrast;
uniform vec3 u_tint;
uniform float u_grain;
uniform float u_time;
out vec4 o_color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, u_saturation);
    c = (c - 0.25) * u_contrast + 0.25;  // pivot low: dark scenes keep their shadows' detail
    c *= u_tint;
    vec2 d = v_uv - 0.5;
    c *= 1.0 - u_vignette * smoothstep(0.2, 0.75, dot(d, d) * 2.0);
    float n = fract(sin(dot(v_uv * 1000.0 + u_time, vec2(12.9898, 78.233))) * 43758.5453);
    c += (n - 0.5) * u_grain;
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

#undef TX_SKINNING

}  // namespace tx::shaders
