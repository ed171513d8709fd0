/*
 * Draws a whole frame with OpenGL, back to front in stages: clear, sky, opaque batches,
 * transparent batches, world text, then the UI. DrawFrame sets the camera, light and fog uniforms
 * that the later stages share, and these stay in program_ until they are overwritten. Without a
 * main camera it clears the screen and draws only the UI. The constructor builds the programs,
 * buffers and built-in textures that live as long as the renderer, so construction, drawing and
 * destruction all need the same current GL context.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/internal/gl_resources.h"
#include "engine/render/internal/gl_shaders.h"

namespace engine {

using namespace gl_detail;

namespace {

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

GlRenderer::GlRenderer() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) throw std::runtime_error("no OpenGL context is current");
    es_ = std::strstr(version, "OpenGL ES") != nullptr;
    program_ = LinkMeshProgram(es_);
    try {
        skyProgram_ = LinkSkyProgram(es_);
    } catch (...) {
        // A constructor that throws never reaches the destructor, so the mesh program already
        // linked has to be freed here.
        glDeleteProgram(program_);
        throw;
    }
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textBuffer_);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(1, 1, white, GL_RGBA, false, true);
    // Meshes never read the glyph atlas: their VAOs leave the flag to this constant.
    glVertexAttrib1f(kGlyph, 0.0f);
    // A soft round spark: white, its alpha falling off toward the rim.
    constexpr int kSpark = 64;
    // Every byte starts at 255, so the loop below only has to write alpha and the colour stays
    // white.
    std::vector<std::uint8_t> spark(kSpark * kSpark * 4, 255);
    for (int y = 0; y < kSpark; ++y) {
        for (int x = 0; x < kSpark; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSpark * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSpark * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Alpha is full up to radius 0.55 and falls to zero at the rim, and squaring it
            // softens the edge. At r = 0.775, a is 0.5 and the stored byte is 63. The corners lie
            // beyond r = 1 and clamp to 0.
            const float a = std::clamp((1.0f - r) / 0.45f, 0.0f, 1.0f);
            spark[static_cast<std::size_t>((y * kSpark + x) * 4 + 3)] =
                static_cast<std::uint8_t>(a * a * 255.0f);
        }
    }
    particleTexture_ = MakeTexture(kSpark, kSpark, spark.data(), GL_RGBA, true, false);

    // The particle square faces -Z, toward a camera looking along +Z.
    quad_ = std::make_shared<Mesh>();
    // Seen from the -Z side the corners run clockwise, which matches the GL_CW front face set in
    // DrawFrame. Reversing the order would get the square culled.
    quad_->positions = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    quad_->normals.assign(4, Vec3(0.0f, 0.0f, -1.0f));
    quad_->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad_->indices = {0, 1, 2, 0, 2, 3};
    quad_->Finish();
}

GlRenderer::~GlRenderer() {
    meshes_.clear();
    textures_.clear();
    glDeleteProgram(program_);
    glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &textVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &textBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &particleTexture_);
    // The atlas texture may never have been created; its name is then still 0, which
    // glDeleteTextures ignores.
    glDeleteTextures(1, &atlasTexture_);
}

// Looks a location up once and remembers it by name. A missing uniform is cached as -1, which the
// glUniform calls silently ignore. The cache holds locations of program_ only, so DrawSky asks for
// its own.
int GlRenderer::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, location);
    return location;
}

void GlRenderer::DrawSky(const Camera* camera) {
    if (!camera) return;
    glUseProgram(skyProgram_);
    // The inverse takes clip-space points back into the world, so the sky can be worked out per
    // pixel without any sky geometry.
    const Mat4 inverse = glm::inverse(camera->ProjectionMatrix() * camera->ViewMatrix());
    glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE,
                       &inverse[0][0]);
    const Vec3 eye = camera->GetObject().Position();
    glUniform3fv(glGetUniformLocation(skyProgram_, "uCameraPosition"), 1, &eye[0]);
    const Vec3 horizon = Rgb(camera->skyHorizonColor), top = Rgb(camera->skyTopColor),
               water = Rgb(kWaterColor), hills = Rgb(kHillColor);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uHorizonColor"), 1, &horizon[0]);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uTopColor"), 1, &top[0]);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uWaterColor"), 1, &water[0]);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uHillColor"), 1, &hills[0]);
    // The sky neither tests nor writes depth, so it covers the cleared picture and everything
    // drawn later can cover it, however far away.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The core profile refuses to draw without a bound vertex array, even for a single triangle
    // like this one.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void GlRenderer::DrawFrame(int width, int height) {
    // The counters start from zero here, so Stats() describes the latest frame only.
    stats_ = FrameStats{};
    ++frame_;
    if (frame_ % 120 == 0) ForgetDeadAssets();

    glViewport(0, 0, width, height);
    Camera* camera = Camera::Main();
    const Color clear = camera ? camera->skyHorizonColor : Color{0.74f, 0.90f, 1.0f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask. DrawSky turns depth writes off, so they must be on again here
    // or the old depth values would survive the clear.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        // Without a camera there is no world to see, but the screen's UI still shows.
        glUseProgram(program_);
        glUniform1i(Uniform("uTexture"), 0);
        glUniform1i(Uniform("uGlyphs"), 1);
        glActiveTexture(GL_TEXTURE0);
        // Uniforms keep their values between frames, so fog left from an earlier frame with a
        // camera has to be replaced before the UI is drawn.
        fogRange_ = kNoFog;
        glUniform2fv(Uniform("uFogRange"), 1, &fogRange_[0]);
        DrawUi(nullptr, width, height);
        glBindVertexArray(0);
        return;
    }

    // A window of zero height would otherwise divide by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    DrawSky(camera);

    // Collect has to run before the draws below, which use the batches and labels it gathers for
    // this camera.
    Collect(*camera);

    // glUniform calls act on the program in use, and DrawSky left its own bound, so this comes
    // before any mesh uniform is set.
    glUseProgram(program_);
    glUniformMatrix4fv(Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(Uniform("uTexture"), 0);
    glUniform1i(Uniform("uGlyphs"), 1);
    glActiveTexture(GL_TEXTURE0);
    const DirectionalLight* light = DirectionalLight::Main();
    // A scene without a directional light still gets a slanting white light and a bluish ambient,
    // so its meshes do not go black.
    const Vec3 direction = light ? light->Direction() : glm::normalize(Vec3(-0.35f, -0.8f, 0.5f));
    const Vec3 lightColor = light ? Rgb(light->color) * light->intensity : Vec3(1.0f);
    const Vec3 ambient = light ? Rgb(light->ambientColor) : Vec3(0.55f, 0.58f, 0.66f);
    glUniform3fv(Uniform("uLightDirection"), 1, &direction[0]);
    glUniform3fv(Uniform("uLightColor"), 1, &lightColor[0]);
    glUniform3fv(Uniform("uAmbient"), 1, &ambient[0]);
    const Vec3 sky = Rgb(camera->skyTopColor), ground = Rgb(kGroundColor), fog = Rgb(camera->skyHorizonColor);
    glUniform3fv(Uniform("uSkyColor"), 1, &sky[0]);
    glUniform3fv(Uniform("uGroundColor"), 1, &ground[0]);
    glUniform3fv(Uniform("uFogColor"), 1, &fog[0]);
    const Vec3 eye = camera->GetObject().Position();
    glUniform3fv(Uniform("uCameraPosition"), 1, &eye[0]);
    const float farPlane = camera->farClipPlane;
    // Fog begins at 80 m at the latest and is full by 300 m, or sooner when the far plane is near.
    // A far plane of 1000 gives 80 to 300, and one of 100 gives 50 to 100, so distant things fade
    // out before they are clipped.
    fogRange_ = Vec2(std::min(80.0f, farPlane * 0.5f), std::min(300.0f, farPlane));
    glUniform2fv(Uniform("uFogRange"), 1, &fogRange_[0]);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Opaque batches go first so that their depth hides whatever lies behind them and the
    // transparent ones have a finished picture to blend over.
    DrawBatches(opaque_, false);
    DrawBatches(transparent_, true);
    DrawText();
    DrawUi(&viewProjection, width, height);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    // The width is widened before multiplying, so the byte count is computed in size_t rather than
    // int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(row);
    // Rows are swapped in pairs from the outside in. With an odd height the middle row stays put:
    // for 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = &pixels[static_cast<std::size_t>(y) * row];
        std::uint8_t* bottom = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(line.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, line.data(), row);
    }
    return pixels;
}

}  // namespace engine
