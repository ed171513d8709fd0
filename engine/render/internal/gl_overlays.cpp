// The GL renderer's loose triangles over the meshes: world text labels, and the UI's draw
// list (world canvases in the scene, then screen canvases over everything), both built
// without GL and drawn here in runs.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/internal/gl_resources.h"
#include "engine/render/world_text_geometry.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_module.h"

namespace engine {

using namespace gl_detail;

void GlRenderer::DrawText() {
    if (texts_.empty()) return;
    std::vector<LooseVertex> vertices;
    const ui::Font& font = *ui::Font::Default();
    for (const WorldText* label : texts_) {
        AppendWorldText(atlas_, font, *label, vertices);
        ++stats_.textLabels;
    }
    if (vertices.empty()) return;
    StreamVertices(vertices);
    BindAtlas();
    glUniform1i(Uniform("uLit"), 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(vertices.size() / 3);
}

void GlRenderer::DrawUi(const Mat4* viewProjection, int width, int height) {
    ui::UiModule* module = ui::UiModule::Find();
    if (!module) return;
    const std::vector<ui::UiDrawItem> items = module->BuildDrawList();
    if (items.empty()) return;

    uiGeometry_.Build(items, atlas_, viewProjection != nullptr);
    stats_.uiItems += uiGeometry_.ItemCount();
    const std::vector<LooseVertex>& vertices = uiGeometry_.Vertices();
    const std::vector<UiGeometry::Run>& runs = uiGeometry_.Runs();
    if (vertices.empty()) return;

    StreamVertices(vertices);
    glUniform1i(Uniform("uLit"), 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const Mat4 screen =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    BindAtlas();
    bool worldState = true;
    auto useSpace = [&](bool world) {
        if (world == worldState) return;
        worldState = world;
        const Mat4& matrix = world ? *viewProjection : screen;
        glUniformMatrix4fv(Uniform("uViewProjection"), 1, GL_FALSE, &matrix[0][0]);
        // Fog is distance from the camera; a screen canvas's positions are pixels, not metres,
        // and fogging them would turn every HUD colour into the sky's.
        glUniform2fv(Uniform("uFogRange"), 1, world ? &fogRange_[0] : &kNoFog[0]);
        if (world) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    };
    worldState = !runs.front().world;
    // World canvases first, in the scene; then the screen's, in their order.
    for (bool world : {true, false}) {
        for (const UiGeometry::Run& run : runs) {
            if (run.world != world || run.count == 0) continue;
            useSpace(world);
            glBindTexture(GL_TEXTURE_2D, run.image ? TextureOf(run.sprite) : whiteTexture_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(run.count / 3);
        }
    }
    glUniform2fv(Uniform("uFogRange"), 1, &fogRange_[0]);
    glEnable(GL_DEPTH_TEST);
    if (viewProjection) glUniformMatrix4fv(Uniform("uViewProjection"), 1, GL_FALSE, &(*viewProjection)[0][0]);
}

}  // namespace engine
