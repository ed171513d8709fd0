/*
 * Computes a mesh's world-space vertices on the CPU, either rigidly from this object's matrix or
 * by blending up to four bone matrices per vertex. Both output vectors are cleared first and stay
 * empty without a mesh; otherwise they run parallel to the source's positions.
 */
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

VELKAR_REFLECT(engine::SkinnedMeshRenderer) {
    type.Field<&SkinnedMeshRenderer::bones>();
}

void SkinnedMeshRenderer::Skin(std::vector<Vec3>& positions, std::vector<Vec3>& normals) const {
    positions.clear();
    normals.clear();
    if (!mesh_) return;
    const Mesh& source = *mesh_;
    const Mat4& own = GetObject().LocalToWorld();
    if (!source.IsSkinned() || bones.empty()) {
        // The inverse transpose keeps normals perpendicular to the surface under non-uniform
        // scale.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(own)));
        for (std::size_t i = 0; i < source.positions.size(); ++i) {
            positions.push_back(Vec3(own * Vec4(source.positions[i], 1.0f)));
            normals.push_back(glm::normalize(normalMatrix * source.normals[i]));
        }
        return;
    }
    // Skin matrix of a bone = its world pose × the inverse bind pose; a missing bone keeps
    // the mesh where this object would put it.
    std::vector<Mat4> skin(source.bindPoses.size(), own);
    // Stops at the shorter list: surplus bones are ignored, and bind poses without a bone keep
    // `own`.
    for (std::size_t b = 0; b < skin.size() && b < bones.size(); ++b) {
        if (Object* bone = bones[b].Get()) skin[b] = bone->LocalToWorld() * source.bindPoses[b];
    }
    for (std::size_t i = 0; i < source.positions.size(); ++i) {
        const BoneWeights& w = source.boneWeights[i];
        Mat4 m(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const int bone = w.bones[k];
            if (w.weights[k] <= 0.0f || bone < 0 || bone >= static_cast<int>(skin.size())) continue;
            m += skin[static_cast<std::size_t>(bone)] * w.weights[k];
            total += w.weights[k];
        }
        // Skipped influences leave a total below one, so the blend is rescaled: weights 0.5 and
        // 0.25 are multiplied by 1 / 0.75. With nothing usable the vertex follows this object.
        if (total <= 0.0f)
            m = own;
        else if (total != 1.0f)
            m = m * (1.0f / total);
        positions.push_back(Vec3(m * Vec4(source.positions[i], 1.0f)));
        Vec3 n = glm::mat3(m) * source.normals[i];
        float length = glm::length(n);
        normals.push_back(length > 1e-12f ? n / length : kUp);
    }
}

}  // namespace engine
