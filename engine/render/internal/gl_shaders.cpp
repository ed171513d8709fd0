/*
 * Holds the GLSL for two programs, one for meshes and loose triangles and one for the sky, and
 * builds them for desktop GL or GLES. The sources carry no version line; a header chosen by the es
 * flag is put in front when a program is linked. Both public functions go through the same path,
 * which compiles each stage, links them and throws std::runtime_error with the driver's log if a
 * step fails. Otherwise the caller receives a program it owns. The attribute locations written in
 * the mesh source must agree with the enum in gl_resources.h.
 */
#include "engine/render/internal/gl_shaders.h"

#include <stdexcept>
#include <string>

namespace engine::gl_detail {
namespace {

// Normals go through the inverse transpose so they stay at right angles to the surface under
// uneven scale: stretching x by 2 halves a normal's x before the fragment stage normalizes it. The
// model and tint come from instance arrays for batches and from constant values for loose
// triangles.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in float aGlyph;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vGlyph = aGlyph;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vColor = aColor * aTint;
    gl_Position = uViewProjection * world;
}
)";

// The colour texture is sampled before the glyph branch, since automatic mipmap selection needs
// neighbouring pixels to run the same code. A surface edge-on to the light has wrap 0.5, which
// squared and times 0.7 gives 0.175 of the light colour. Fog is squared too: with a range of 50 to
// 150, a point at 100 is half way and takes a quarter of the fog colour. Fog leaves alpha alone.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;  // one channel of cover, no mipmaps
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    // Colour textures are stored premultiplied so filtering and mipmaps never pull in the
    // colour of transparent texels; the blend state wants straight alpha back.
    if (texel.a > 0.0) texel.rgb /= texel.a;
    // Letters and images share a draw call: a letter's triangles take their cover from the
    // glyph atlas (explicit level: this branch may differ between neighbouring triangles).
    if (vGlyph > 0.5) texel = vec4(1.0, 1.0, 1.0, textureLod(uGlyphs, vUv, 0.0).r);
    vec4 base = texel * vColor;
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // Wrapped diffuse keeps the far side of a shape soft instead of black.
        float wrap = clamp(dot(n, -uLightDirection) * 0.5 + 0.5, 0.0, 1.0);
        vec3 hemisphere = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0);
        vec3 ambient = uAmbient * 0.95 * mix(vec3(1.0), hemisphere * 1.3, 0.2);
        color = base.rgb * (ambient + uLightColor * (wrap * wrap) * 0.7) + rim * 0.15 * uSkyColor;
    }
    float distance = length(uCameraPosition - vWorld);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog), base.a);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle whose
// middle covers the whole screen. Depth 1 puts it on the far plane.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is taken back to a world direction through the far plane. The nearer hills are tested
// last so they cover the farther ones. Just below the horizon the sea starts from the nearer
// hills' colour, so the two meet without a seam, and it is fully water once up reaches -0.025.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizonColor;
uniform vec3 uTopColor;
uniform vec3 uWaterColor;
uniform vec3 uHillColor;
out vec4 fragColor;
// Height above the horizon (radians of elevation) of a range of hills at an azimuth.
float Ridge(float azimuth, float base, float phase) {
    return base + 0.006 * sin(azimuth * 3.0 + phase) + 0.004 * sin(azimuth * 7.0 + phase * 2.3) +
           0.002 * sin(azimuth * 17.0 + phase * 0.7);
}
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float up = direction.y;
    float azimuth = atan(direction.x, direction.z);
    vec3 color;
    if (up >= 0.0) {
        color = mix(uHorizonColor, uTopColor, pow(clamp(up, 0.0, 1.0), 0.6));
        // Two ranges of hills far off, the nearer one darker, both hazed toward the horizon.
        if (up < Ridge(azimuth, 0.012, 1.3)) color = mix(uHillColor, uHorizonColor, 0.55);
        if (up < Ridge(azimuth, 0.006, 4.1)) color = mix(uHillColor, uHorizonColor, 0.3);
    } else {
        // The sea the land stands in, deepening below the horizon.
        color = mix(mix(uHillColor, uHorizonColor, 0.3), uWaterColor, clamp(-up * 40.0, 0.0, 1.0));
        color = mix(color, uWaterColor * 0.8, clamp(-up * 3.0, 0.0, 1.0));
    }
    fragColor = vec4(color, 1.0);
}
)";

// The version has to be the first line of a shader, so this goes in front of the source. ES
// fragment shaders have no default float precision, so one is declared.
std::string Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Returns a shader the caller must delete. On failure it reads the log before deleting the shader,
// as the log goes with it.
GLuint Compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader did not compile: " + log);
    }
    return shader;
}

GLuint Link(bool es, const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, Header(es) + vertex);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, Header(es) + fragment);
    } catch (...) {
        // The vertex shader already exists when the fragment one fails, so it is deleted before
        // the error goes on.
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Both shaders are still attached, so GL only marks them and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program did not link: ") + log);
    }
    return program;
}

}  // namespace

GLuint LinkMeshProgram(bool es) {
    return Link(es, kMeshVertex, kMeshFragment);
}

GLuint LinkSkyProgram(bool es) {
    return Link(es, kSkyVertex, kSkyFragment);
}

}  // namespace engine::gl_detail
