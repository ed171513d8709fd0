// Draws small scenes through the offscreen video driver (Mesa's software GL) and checks the
// picture: the renderer, the camera's projections and the window agree.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/game_loop.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_module.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/window.h"
#include "engine/render/world_text.h"
#include "support/fixed_step_options.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec3;

// Colour channels from 0 to 255, without the alpha.
struct Pixel {
    int r, g, b;
};

class OffscreenRenderTest : public ::testing::Test {
protected:
    // Has to happen before a test opens its window, since the video driver is picked when SDL's
    // video starts. The last argument replaces a value already set in the environment.
    OffscreenRenderTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    engine::Engine engine{velkar_test::FixedStepOptions()};

    static engine::MeshRenderer& Add(Object& object, std::shared_ptr<engine::Mesh> mesh, const Color& color,
                                     engine::Shading shading = engine::Shading::Unlit) {
        // Unlit by default, so a pixel can be compared with the material's colour without
        // reckoning with light.
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetSharedMaterial(0, std::make_shared<engine::Material>(color, shading));
        return renderer;
    }

    // A camera 10 m behind the origin looking along +Z.
    engine::Camera& MakeCamera() {
        Object& object = Object::Create("Camera");
        object.SetPosition({0, 0, -10});
        return object.AddComponent<engine::Camera>();
    }

    Pixel At(const std::vector<std::uint8_t>& pixels, int width, int height, const Vec3& screen) const {
        // Screen points count from the bottom; the pixel rows from the top.
        const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        // Flips the row: in a picture 320 high, screen y 318 becomes row 1. The clamp keeps points
        // on or past the border inside the buffer.
        const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        // Four bytes per pixel, rows stored one after another.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(OffscreenRenderTest, AFrameShowsKnownColoursWhereTheCameraProjectsThem) {
    engine::Window window({.width = 180, .height = 320, .vsync = false});
    engine::Camera& camera = MakeCamera();
    Object& red = Object::Create("Red");
    red.SetPosition({-1.5f, 1.5f, 0});
    Add(red, engine::MeshPrimitives::Box(Vec3(1.5f)), Color::Red());
    Object& blue = Object::Create("Blue");
    blue.SetPosition({1.5f, -1.5f, 0});
    Add(blue, engine::MeshPrimitives::Sphere(0.8f), Color{0, 0, 1, 1});

    engine::GameLoop loop(engine, &window);
    // Returns the exit code, so 0 means both frames ran without a content error; the picture read
    // below is from the last of them.
    ASSERT_EQ(loop.Run({.frames = 2}), 0);
    auto* module = engine::RenderModule::Current();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->FramesDrawn(), 2);
    const int w = module->DrawableWidth(), h = module->DrawableHeight();
    ASSERT_EQ(w, window.DrawableWidth());
    const std::vector<std::uint8_t> pixels = module->ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h * 4);

    // Samples where the camera says the box's centre is, so a mismatch between the projection and
    // the drawn picture shows up as a wrong colour.
    const Pixel r = At(pixels, w, h, camera.WorldToScreenPoint(red.Position()));
    // The limits are loose so that small differences in rounding or colour handling do not fail
    // the test.
    EXPECT_GT(r.r, 200);
    EXPECT_LT(r.g, 60);
    EXPECT_LT(r.b, 60);
    const Pixel b = At(pixels, w, h, camera.WorldToScreenPoint(blue.Position()));
    EXPECT_LT(b.r, 60);
    EXPECT_GT(b.b, 200);
    // Top of the picture: the sky's blue, lighter than its red; bottom: the sea below the
    // horizon, a deeper blue than the sky's.
    const Pixel top = At(pixels, w, h, {w * 0.5f, h - 2.0f, 0});
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(top.b, 150);
    const Pixel bottom = At(pixels, w, h, {w * 0.5f, 1.0f, 0});
    EXPECT_GT(bottom.b, bottom.g);
    EXPECT_GT(bottom.g, bottom.r);
    // The bottom must be darker in blue by more than 40 steps, which a plain sky from top to
    // bottom would have to show too; the order of the channels above tells the sea's tint.
    EXPECT_LT(bottom.b + 40, top.b);
    EXPECT_GE(module->LastFrame().drawCalls, 3) << "sky, box, sphere";
    // Saves the picture for a look by eye when the variable names a folder; otherwise nothing is
    // written.
    if (const char* keep = std::getenv("VELKAR_KEEP_TEST_PICTURES")) {
        std::string error;
        EXPECT_TRUE(module->SaveScreenshot(std::string(keep) + "/known_colours.png", error)) << error;
    }
}

TEST_F(OffscreenRenderTest, SharedMeshesGoOutInOneDrawCallAndLitFacesAreShaded) {
    engine::Window window({.width = 120, .height = 200, .vsync = false});
    MakeCamera();
    Object& sun = Object::Create("Sun");
    sun.SetEulerAngles({90, 0, 0});  // straight down
    sun.AddComponent<engine::DirectionalLight>();
    auto box = engine::MeshPrimitives::Box();
    for (int i = 0; i < 20; ++i) {
        Object& crate = Object::Create("Crate");
        // A grid five wide and four high: crate 7 sits at x = 7 % 5 - 2 = 0 and y = 7 / 5 - 2 =
        // -1.
        crate.SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 5.0f});
        // Different colours of their own: still one batch.
        auto& renderer = Add(crate, box, Color::White(), engine::Shading::Lit);
        // Gives each crate a material copy of its own, with red rising from 0.2 to 0.96. Batching
        // must therefore not depend on all crates holding the same material object.
        renderer.GetMaterial()->SetColor(Color{0.2f + 0.04f * static_cast<float>(i), 0.5f, 0.5f, 1.0f});
    }
    engine.RunFrame();
    const engine::FrameStats& stats = engine::RenderModule::Current()->LastFrame();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.instances, 20);
    EXPECT_EQ(stats.drawCalls, 2) << "the sky and one instanced call";
    // One triangle for the sky and twelve for each box: 241 in all.
    EXPECT_EQ(stats.triangles, 1 + 20 * 12);
}

TEST_F(OffscreenRenderTest, ASkinnedRendererDrawsTheMeshItHoldsNow) {
    engine::Window window({.width = 64, .height = 64, .vsync = false});
    MakeCamera();
    Object& body = Object::Create("Body");
    auto& renderer = body.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMaterial(0, std::make_shared<engine::Material>(Color::Red(), engine::Shading::Unlit));
    // Each call runs a whole frame first, so the count belongs to the mesh as it is at that
    // moment.
    auto trianglesDrawn = [&] {
        engine.RunFrame();
        return engine::RenderModule::Current()->LastFrame().triangles - 1;  // less the sky's
    };
    renderer.SetMesh(engine::MeshPrimitives::Box());
    EXPECT_EQ(trianglesDrawn(), 12);
    // Another mesh, then that mesh changed in place: the deformed copy follows at once.
    auto sphere = engine::MeshPrimitives::Sphere();
    renderer.SetMesh(sphere);
    EXPECT_EQ(trianglesDrawn(), sphere->TriangleCount());
    // Drops the last triangle. The renderer still holds the same pointer, so the change has to be
    // noticed by something other than a new mesh; Finish is called again after the edit.
    sphere->indices.resize(sphere->indices.size() - 3);
    sphere->Finish();
    EXPECT_EQ(trianglesDrawn(), sphere->TriangleCount());
}

TEST_F(OffscreenRenderTest, ParticlesAndWorldTextAreDrawn) {
    engine::Window window({.width = 160, .height = 160, .vsync = false});
    MakeCamera();
    Object& sparks = Object::Create("Sparks");
    auto& effect = sparks.AddComponent<engine::ParticleEffect>();
    // No speed and no gravity keep the sparks where they start, at the origin the camera looks at,
    // so they cover the centre pixel read below.
    effect.startSpeed = {0.0f, 0.0f};
    effect.gravity = 0.0f;
    effect.startSize = {2.0f, 2.0f};
    effect.startColor = Color{1.0f, 0.9f, 0.0f, 1.0f};
    // All five appear at time zero, so a single frame is enough to have them drawn.
    effect.bursts = {{.time = 0.0f, .count = 5}};
    effect.Play();
    Object& label = Object::Create("Label");
    label.SetPosition({0, 3, 0});
    auto& text = label.AddComponent<engine::WorldText>();
    text.SetText("Lv12");
    engine.RunFrame();
    const engine::FrameStats& stats = engine::RenderModule::Current()->LastFrame();
    EXPECT_EQ(stats.particles, effect.ParticleCount());
    EXPECT_EQ(stats.textLabels, 1);
    EXPECT_EQ(stats.drawCalls, 3) << "sky, one batch of sparks, all text";
    const auto pixels = engine::RenderModule::Current()->ReadPixels();
    const Pixel centre = At(pixels, 160, 160, {80, 80, 0});
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 170);
    EXPECT_LT(centre.b, 120) << "the yellow spark at the centre";
}

TEST_F(OffscreenRenderTest, ShadersBuildForOpenGlEs) {
    // Asks for an ES context; the next checks make sure one was really given, or the test would
    // say nothing about the ES shaders.
    engine::Window window({.width = 64, .height = 64, .vsync = false, .preferEs = true});
    auto* renderer = engine::RenderModule::Current()->Renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsEs()) << window.GlVersion();
    MakeCamera();
    Object& box = Object::Create("Box");
    Add(box, engine::MeshPrimitives::Box(), Color::Red(), engine::Shading::Lit);
    engine.RunFrame();
    // The sky and the lit box, so both kinds of drawing went through on ES.
    EXPECT_EQ(engine::RenderModule::Current()->LastFrame().drawCalls, 2);
}

TEST_F(OffscreenRenderTest, WindowAndHeadlessLoopsRunTheSameFrames) {
    // A component that notes every frame moment it gets, and the engine's frame count.
    struct Recorder final : engine::Component {
        // Set right after the component is added and before a frame runs; the callbacks use it
        // without a null check.
        std::vector<std::string>* log = nullptr;
        void OnSceneStart() override { log->push_back("start"); }
        void OnFrame() override { log->push_back("frame " + std::to_string(engine::Time::FrameCount())); }
        void OnAfterFrame() override { log->push_back("after"); }
    };
    // Runs the same three frames with or without a window and returns what was noted.
    auto run = [&](engine::Window* window) {
        std::vector<std::string> log;
        Object& probe = Object::Create("Probe");
        probe.AddComponent<Recorder>().log = &log;
        engine::GameLoop loop(engine, window);
        loop.beforeFrame = [&] { log.push_back("before"); };
        EXPECT_EQ(loop.Run({.frames = 3}), 0);
        // The probe points at a log local to this lambda, so it is destroyed and a frame is run
        // before the log goes out of scope.
        engine::Destroy(probe);
        engine.RunFrame();
        return log;
    };
    const std::vector<std::string> headless = run(nullptr);
    std::vector<std::string> windowed;
    {
        engine::Window window({.width = 64, .height = 64, .vsync = false});
        windowed = run(&window);
        // Three frames from the loop and the one run after destroying the probe.
        EXPECT_EQ(engine::RenderModule::Current()->FramesDrawn(), 4);
    }
    ASSERT_EQ(headless.size(), windowed.size());
    // Same moments in the same order; only the frame numbers moved on.
    for (std::size_t i = 0; i < headless.size(); ++i)
        EXPECT_EQ(headless[i].substr(0, 5), windowed[i].substr(0, 5)) << i;
    // Checked after the block above, whose end destroys the window.
    EXPECT_EQ(engine::RenderModule::Current()->HasContext(), false)
        << "the closed window detached its context";
}

}  // namespace
