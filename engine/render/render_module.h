// engine::RenderModule: the rendering facility of the frame. Headless runs keep it without a
// GL context and it draws nothing; once a window (or the offscreen driver) makes a context
// current and attaches it, every frame's render phase draws the loaded scenes into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/render/frame_stats.h"

namespace engine {

class GlRenderer;

class RenderModule final : public EngineModule {
public:
    static constexpr int kOrder = 900;

    RenderModule();
    ~RenderModule() override;

    static RenderModule* Current();

    // A GL context is current: build the renderer for it (throws std::runtime_error when
    // its shaders do not build). `width` × `height` is the drawable size in pixels.
    void AttachContext(int width, int height);
    // Before the context goes away: frees what lives on the GPU.
    void DetachContext();
    bool HasContext() const { return renderer_ != nullptr; }
    GlRenderer* Renderer() const { return renderer_.get(); }
    void SetDrawableSize(int width, int height);
    int DrawableWidth() const { return width_; }
    int DrawableHeight() const { return height_; }

    void Render() override;
    // Frames drawn since the context was attached, and the last one's figures.
    std::int64_t FramesDrawn() const { return framesDrawn_; }
    const FrameStats& LastFrame() const { return stats_; }

    // The last drawn frame, rows from the top, RGBA (empty without a context).
    std::vector<std::uint8_t> ReadPixels() const;
    // Writes the last drawn frame; false with `error` set when there is none or the file
    // cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

private:
    std::unique_ptr<GlRenderer> renderer_;
    int width_ = 0;
    int height_ = 0;
    std::int64_t framesDrawn_ = 0;
    FrameStats stats_;
};

}  // namespace engine
