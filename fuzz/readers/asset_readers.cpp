// Content files the engine loads by path: the settings asset, pointer timelines, meshes,
// materials, animation clips and controllers, fonts, images and sounds. Each input is written
// where its kind lives in the content folder and loaded as the game loads it.
#include <string>
#include <typeindex>

#include "appcore/foundation/app_core_settings.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/resources.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"
#include "fuzz_content.h"
#include "readers/readers.h"

namespace velkar_fuzz {
namespace {

// Loads the input as an asset of type T from content/FOLDER/FuzzInput.EXT.
template <class T>
std::shared_ptr<T> LoadAs(std::string_view input, const std::string& folder, const std::string& extension,
                          bool pathHasExtension) {
    FuzzContent& content = FuzzContent::Instance();
    const std::string file = folder + "/FuzzInput";
    content.Put(file + extension, input);
    try {
        return std::static_pointer_cast<T>(
            engine::AssetLoaders::Load(typeid(T), pathHasExtension ? file + extension : file));
    } catch (const engine::ContentError&) {
        return nullptr;
    }
}

}  // namespace

void ReadSettings(std::string_view input) {
    FuzzContent::Instance().Put("resources/FuzzInput.json", input);
    try {
        AppCore::AppCoreSettings settings;
        engine::Resources::LoadRecord("FuzzInput", settings);
        settings.customPrefs.GetKeys();
    } catch (const engine::ContentError&) {
    }
}

void ReadPointerTimeline(std::string_view input) {
    FuzzContent::Instance();
    try {
        auto timeline = engine::ScriptedPointerSource::FromText(std::string(input), "FuzzInput.json");
        // Played as the input facility plays it, a frame at a time.
        std::vector<engine::PointerEvent> events;
        for (std::int64_t frame = 1; frame <= 4 && timeline->PendingCount() > 0; ++frame)
            timeline->Poll(frame, events);
    } catch (const engine::ContentError&) {
    }
}

void ReadMesh(std::string_view input) {
    LoadAs<engine::Mesh>(input, "meshes", ".json", false);
}

void ReadMaterial(std::string_view input) {
    LoadAs<engine::Material>(input, "materials", ".json", false);
}

void ReadAnimationClip(std::string_view input) {
    if (auto clip = LoadAs<engine::AnimationClip>(input, "animations", ".json", false)) {
        // Sampled as the animator samples it: the key lists a clip has, at times in and past it.
        for (float time : {-1.0f, 0.0f, 0.5f, clip->length, clip->length + 1.0f}) {
            for (const auto& track : clip->tracks) {
                if (!track.position.empty()) engine::AnimationClip::Sample(track.position, time);
                if (!track.rotation.empty()) engine::AnimationClip::Sample(track.rotation, time);
                if (!track.scale.empty()) engine::AnimationClip::Sample(track.scale, time);
            }
        }
    }
}

void ReadAnimatorController(std::string_view input) {
    LoadAs<engine::AnimatorController>(input, "animations", ".controller.json", false);
}

void ReadFont(std::string_view input) {
    if (auto font = LoadAs<engine::ui::Font>(input, "fonts", ".ttf", true)) {
        // Metrics, kerning and outlines are read when text is laid out and drawn.
        font->Measure("Level 12\nx2 +1", 32.0f);
        for (std::uint32_t codepoint : {0x41u, 0x67u, 0x31u, 0x263Au, 0xFFFDu})
            font->Render(codepoint, 24.0f);
    }
}

void ReadImage(std::string_view input) {
    // A sprite decodes its pixels when first asked for them, as the renderer drawing it does.
    if (auto sprite = LoadAs<engine::ui::Sprite>(input, "sprites", ".png", true)) sprite->Pixels();
}

void ReadSound(std::string_view input) {
    // The game's clips are OGG; WAV and the other formats libsndfile knows go the other way.
    // An OGG clip decodes its samples when first asked for them, as a back end playing it does.
    if (auto clip = LoadAs<engine::AudioClip>(input, "sounds", ".ogg", true)) clip->Samples();
    LoadAs<engine::AudioClip>(input, "sounds", ".wav", true);
}

}  // namespace velkar_fuzz
