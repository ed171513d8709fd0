/*
 * Owns the GL renderer from AttachContext to DetachContext and draws a frame with it at the stored
 * drawable size. Without a renderer, drawing does nothing, reading pixels gives an empty list and
 * a screenshot fails with a message.
 */
#include "engine/render/render_module.h"

#include "engine/core/engine.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screenshot.h"

namespace engine {

namespace {
const bool kRenderModuleRegistered =
    RegisterModule(RenderModule::kOrder,
                   [](Engine&) -> std::unique_ptr<EngineModule> { return std::make_unique<RenderModule>(); });
}  // namespace

RenderModule::RenderModule() = default;

RenderModule::~RenderModule() {
    // The window that owns the context detaches first; a renderer left here means the
    // context is already gone, so its GPU objects cannot be freed through it.
    if (renderer_) (void)renderer_.release();
}

RenderModule* RenderModule::Current() {
    return Engine::CurrentModule<RenderModule>();
}

void RenderModule::AttachContext(int width, int height) {
    // If construction throws, the previous renderer, size and frame count stay as they were.
    renderer_ = std::make_unique<GlRenderer>();
    SetDrawableSize(width, height);
    framesDrawn_ = 0;
}

void RenderModule::DetachContext() {
    renderer_.reset();
}

void RenderModule::SetDrawableSize(int width, int height) {
    // A window reported as 0 by 0 is kept as 1 by 1.
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
}

void RenderModule::Render() {
    if (!renderer_) return;
    renderer_->DrawFrame(width_, height_);
    // Copied, so the figures stay readable after the context is detached.
    stats_ = renderer_->Stats();
    ++framesDrawn_;
}

std::vector<std::uint8_t> RenderModule::ReadPixels() const {
    if (!renderer_) return {};
    return renderer_->ReadPixels(width_, height_);
}

bool RenderModule::SaveScreenshot(const std::string& path, std::string& error) const {
    // Detaching does not reset the frame count, so both tests are needed.
    if (!renderer_ || framesDrawn_ == 0) {
        error = "no frame has been drawn (screenshots need a window or SDL_VIDEODRIVER=offscreen)";
        return false;
    }
    return Screenshot::WritePng(path, width_, height_, ReadPixels(), error);
}

}  // namespace engine
