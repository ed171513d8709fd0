#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/engine.h"

namespace engine::ui {

struct Font::Impl {
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    float Scale(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
};

Font::Font(std::vector<std::uint8_t> data, const std::string& file) : impl_(std::make_unique<Impl>()) {
    impl_->data = std::move(data);
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        throw ContentError(file, "", "", "not a readable TrueType font");
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    return Engine::Current().Load<Font>("fonts/DejaVuSans-Bold.ttf");
}

float Font::Ascent(float size) const {
    return static_cast<float>(impl_->ascent) * impl_->Scale(size);
}
float Font::Descent(float size) const {
    return static_cast<float>(-impl_->descent) * impl_->Scale(size);
}
float Font::LineHeight(float size) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Advance(std::uint32_t codepoint, std::uint32_t next, float size) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    int kern = next ? stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(codepoint),
                                                    static_cast<int>(next))
                    : 0;
    return static_cast<float>(advance + kern) * impl_->Scale(size);
}

Vec2 Font::Measure(std::string_view utf8, float size) const {
    std::vector<std::uint32_t> text = Decode(utf8);
    float widest = 0.0f;
    float line = 0.0f;
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        std::uint32_t next = i + 1 < text.size() && text[i + 1] != '\n' ? text[i + 1] : 0;
        line += Advance(text[i], next, size);
    }
    widest = std::max(widest, line);
    return {widest, LineHeight(size) * static_cast<float>(lines)};
}

Font::Glyph Font::Render(std::uint32_t codepoint, float size) const {
    Glyph glyph;
    unsigned char* bitmap =
        stbtt_GetCodepointBitmap(&impl_->info, 0, impl_->Scale(size), static_cast<int>(codepoint),
                                 &glyph.width, &glyph.height, &glyph.offsetX, &glyph.offsetY);
    if (bitmap) {
        glyph.coverage.assign(bitmap, bitmap + static_cast<std::size_t>(glyph.width) * glyph.height);
        stbtt_FreeBitmap(bitmap, nullptr);
    }
    return glyph;
}

std::vector<std::uint32_t> Font::Decode(std::string_view utf8) {
    std::vector<std::uint32_t> out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int extra = byte < 0x80         ? 0
                    : (byte >> 5) == 6  ? 1
                    : (byte >> 4) == 14 ? 2
                    : (byte >> 3) == 30 ? 3
                                        : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto follow = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((follow >> 6) != 2) valid = false;
            code = (code << 6) | (follow & 0x3F);
        }
        out.push_back(valid ? code : 0xFFFD);
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

namespace {
const bool kFontLoader = AssetLoaders::Register(typeid(Font), [](const std::string& path) {
    std::string file = Engine::Current().ContentPath(path);
    const std::string bytes = ReadContentFile(file, "the font");
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return std::make_shared<Font>(std::move(data), file);
});
}  // namespace

}  // namespace engine::ui
