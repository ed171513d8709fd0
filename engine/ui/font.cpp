#include "engine/ui/font.h"

// stb_truetype is compiled here, for this file alone, rather than taken from the system's stb:
// that copy is built with the rasterizer's asserts on, and they check floating-point error
// bounds that an odd outline can exceed, which stopped the game on a damaged font. With them
// off such an outline only draws slightly wrong coverage (every write stays inside the
// bitmap, which the fuzz target checks under AddressSanitizer).
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STBTT_assert(condition) static_cast<void>(0)
// A contour that starts at a glyph's last point, off the curve, makes the outline reader look one
// point past its list: each block comes with zeroed room to spare.
#define STBTT_malloc(size, user) (static_cast<void>(user), std::calloc(1, (size) + 64))
#define STBTT_free(block, user) (static_cast<void>(user), std::free(block))
// A composite glyph scales and moves its parts' points; in 16 bits a damaged one's points
// overflow (undefined behaviour). In 32 bits they cannot, as long as parts nest at most
// kDeepestComposite deep (each level grows a point by at most about twelve times).
struct StbVertex32 {
    int x, y, cx, cy, cx1, cy1;
    unsigned char type, padding;
};
#define stbtt_vertex StbVertex32
#define stbtt_vertex_type int
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // The glyph a character map names, or 0 (the missing glyph) when it names one past the
    // font's glyphs: the metrics and outline readers index their tables with it unchecked.
    int Glyph(std::uint32_t codepoint) const {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        return glyph > 0 && glyph < info.numGlyphs ? glyph : 0;
    }
};

namespace {

std::uint32_t BigEndian(const std::vector<std::uint8_t>& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

// stb_truetype follows the 16-bit offsets and counts inside a table without checking them; the
// farthest such read lands under 800 KB past a table's start (a character map's segments, a
// glyph's points, the kerning pairs). The font is kept with this many zero bytes after it, so
// such a read in a damaged font yields zeros instead of leaving the buffer.
constexpr std::size_t kReadGuard = std::size_t{1} << 20;

struct Table {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The one read of the pair kerning that two counts multiply: the class pairs of a class-based
// subtable must lie in the file. The walk follows the path the kerning lookup takes.
std::string PairKerningProblem(const std::vector<std::uint8_t>& data, std::optional<Table> gpos) {
    if (!gpos) return {};
    const std::size_t size = data.size();
    auto u16 = [&](std::size_t at) -> std::optional<std::size_t> {
        if (at + 2 > size) return std::nullopt;
        return BigEndian(data, at, 2);
    };
    const std::size_t start = gpos->offset;
    if (u16(start) != 1 || u16(start + 2) != 0) return {};  // a version the game does not read
    const std::optional<std::size_t> listOffset = u16(start + 8);
    if (!listOffset) return "its kerning table runs past the end of the file";
    const std::size_t list = start + *listOffset;
    const std::size_t lookups = u16(list).value_or(0);
    for (std::size_t i = 0; i < lookups; ++i) {
        const std::optional<std::size_t> lookupOffset = u16(list + 2 + 2 * i);
        if (!lookupOffset) return "its kerning lookups run past the end of the file";
        const std::size_t lookup = list + *lookupOffset;
        if (u16(lookup) != 2) continue;  // only pair kerning is read
        const std::size_t subtables = u16(lookup + 4).value_or(0);
        for (std::size_t k = 0; k < subtables; ++k) {
            const std::optional<std::size_t> subtableOffset = u16(lookup + 6 + 2 * k);
            if (!subtableOffset) return "its kerning lookups run past the end of the file";
            const std::size_t subtable = lookup + *subtableOffset;
            if (u16(subtable) != 2 || u16(subtable + 4) != 4 || u16(subtable + 6) != 0) continue;
            const std::optional<std::size_t> classes1 = u16(subtable + 12);
            const std::optional<std::size_t> classes2 = u16(subtable + 14);
            if (!classes1 || !classes2 || subtable + 16 + 2 * *classes1 * *classes2 > size)
                return "its kerning classes run past the end of the file";
        }
    }
    return {};
}

// stb_truetype trusts every offset and count in the file; these are the ones it follows when it
// opens a font and lays out text, checked against the file's size first. "" when they hold,
// else what does not.
std::string TrueTypeProblem(const std::vector<std::uint8_t>& data) {
    const std::size_t size = data.size();
    if (size < 12) return "shorter than a font's header";
    const std::uint32_t version = BigEndian(data, 0, 4);
    if (version != 0x00010000 && version != 0x74727565)  // 1.0, "true"
        return "not a TrueType font (collections and CFF outlines are not read)";
    const std::size_t tableCount = BigEndian(data, 4, 2);
    if (12 + 16 * tableCount > size) return "its table directory runs past the end of the file";
    auto table = [&](const char* tag) -> std::optional<Table> {
        for (std::size_t i = 0; i < tableCount; ++i) {
            const std::size_t record = 12 + 16 * i;
            if (std::equal(tag, tag + 4, data.begin() + static_cast<std::ptrdiff_t>(record)))
                return Table{BigEndian(data, record + 8, 4), BigEndian(data, record + 12, 4)};
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < tableCount; ++i) {
        const std::size_t record = 12 + 16 * i;
        const std::size_t offset = BigEndian(data, record + 8, 4);
        const std::size_t length = BigEndian(data, record + 12, 4);
        if (offset > size || length > size - offset) return "a table runs past the end of the file";
    }
    struct Needed {
        const char* tag;
        std::size_t minimum;
    };
    for (const Needed& needed : {Needed{"cmap", 4}, Needed{"head", 54}, Needed{"hhea", 36}, Needed{"hmtx", 0},
                                 Needed{"loca", 0}, Needed{"glyf", 0}, Needed{"maxp", 6}}) {
        std::optional<Table> found = table(needed.tag);
        if (!found) return std::string("it has no '") + needed.tag + "' table";
        if (found->length < needed.minimum) return std::string("its '") + needed.tag + "' table is too short";
    }
    const Table cmap = *table("cmap");
    const std::size_t encodings = BigEndian(data, cmap.offset + 2, 2);
    if (4 + 8 * encodings > cmap.length) return "its character map runs past its table";
    // The decoder reads the last Unicode map it finds (and asserts on kinds it does not know).
    std::optional<std::size_t> unicodeMap;
    for (std::size_t i = 0; i < encodings; ++i) {
        const std::size_t record = cmap.offset + 4 + 8 * i;
        const std::size_t subtable = BigEndian(data, record + 4, 4);
        if (subtable + 4 > cmap.length) return "a character map runs past its table";
        const std::uint32_t platform = BigEndian(data, record, 2);
        const std::uint32_t encoding = BigEndian(data, record + 2, 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) unicodeMap = subtable;
    }
    if (!unicodeMap) return "it has no Unicode character map";
    const std::uint32_t mapFormat = BigEndian(data, cmap.offset + *unicodeMap, 2);
    if (mapFormat != 0 && mapFormat != 4 && mapFormat != 6 && mapFormat != 12 && mapFormat != 13)
        return "its Unicode character map is of a kind the game does not read";
    if (mapFormat == 12 || mapFormat == 13) {
        const std::size_t map = cmap.offset + *unicodeMap;
        if (map + 16 > cmap.offset + cmap.length) return "its character map runs past its table";
        const std::size_t groups = BigEndian(data, map + 12, 4);
        if (groups > (cmap.offset + cmap.length - map - 16) / 12)
            return "its character map's groups run past its table";
    }
    const std::size_t glyphs = BigEndian(data, table("maxp")->offset + 4, 2);
    const bool longOffsets = BigEndian(data, table("head")->offset + 50, 2) != 0;
    const Table loca = *table("loca");
    const Table glyf = *table("glyf");
    const std::size_t entry = longOffsets ? 4 : 2;
    if ((glyphs + 1) * entry > loca.length) return "its glyph index runs past its table";
    for (std::size_t g = 0; g <= glyphs; ++g) {
        std::size_t at = BigEndian(data, loca.offset + g * entry, static_cast<int>(entry));
        if (!longOffsets) at *= 2;
        if (at > glyf.length) return "a glyph lies outside the glyph table";
    }
    // Real fonts nest a composite's parts one or two deep (an accented letter of letters).
    constexpr std::size_t kDeepestComposite = 4;
    // Composite glyphs: stb_truetype asserts on a component placed by matching points and
    // follows component indices without end, so each component must be placed by offsets,
    // lie inside its glyph, name a glyph of the font, and no glyph may contain itself.
    std::vector<std::vector<std::size_t>> parts(glyphs);
    auto glyphStart = [&](std::size_t g) {
        std::size_t at = BigEndian(data, loca.offset + g * entry, static_cast<int>(entry));
        return longOffsets ? at : at * 2;
    };
    for (std::size_t g = 0; g < glyphs; ++g) {
        const std::size_t begin = glyphStart(g);
        const std::size_t end = glyphStart(g + 1);
        if (end <= begin) continue;  // an empty glyph
        if (end - begin < 10) return "a glyph is shorter than its header";
        const std::size_t base = glyf.offset + begin;
        if (static_cast<std::int16_t>(BigEndian(data, base, 2)) >= 0) continue;  // a simple glyph
        std::size_t at = base + 10;
        for (bool more = true; more;) {
            if (at + 4 > glyf.offset + end) return "a composite glyph runs past its end";
            const std::uint32_t flags = BigEndian(data, at, 2);
            const std::size_t component = BigEndian(data, at + 2, 2);
            if ((flags & 2) == 0) return "a composite glyph places a part by matching points";
            if (component >= glyphs) return "a composite glyph names a glyph the font does not have";
            parts[g].push_back(component);
            at += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
            more = (flags & 0x20) != 0;
        }
        if (at > glyf.offset + end) return "a composite glyph runs past its end";
    }
    // 0 not seen, 1 on the current path, 2 done.
    std::vector<std::uint8_t> state(glyphs, 0);
    // How deep a glyph's parts nest (0 for a simple glyph).
    std::vector<std::size_t> height(glyphs, 0);
    std::vector<std::pair<std::size_t, std::size_t>> path;
    for (std::size_t root = 0; root < glyphs; ++root) {
        if (state[root] != 0 || parts[root].empty()) continue;
        path.push_back({root, 0});
        state[root] = 1;
        while (!path.empty()) {
            auto& [g, next] = path.back();
            if (next == parts[g].size()) {
                for (std::size_t part : parts[g])
                    height[g] = std::max(height[g], height[part] + 1);
                if (height[g] > kDeepestComposite) return "a composite glyph nests its parts too deep";
                state[g] = 2;
                path.pop_back();
                continue;
            }
            const std::size_t part = parts[g][next++];
            if (state[part] == 1) return "a composite glyph contains itself";
            if (state[part] == 0) {
                state[part] = 1;
                path.push_back({part, 0});
            }
        }
    }
    const std::size_t metrics = BigEndian(data, table("hhea")->offset + 34, 2);
    if (metrics == 0 || 4 * metrics > table("hmtx")->length) return "its glyph metrics run past their table";
    if (std::string problem = PairKerningProblem(data, table("GPOS")); !problem.empty()) return problem;
    return {};
}

}  // namespace

Font::Font(std::vector<std::uint8_t> data, const std::string& file) : impl_(std::make_unique<Impl>()) {
    impl_->data = std::move(data);
    if (std::string problem = TrueTypeProblem(impl_->data); !problem.empty())
        throw ContentError(file, "", "", "not a readable TrueType font: " + problem);
    impl_->data.resize(impl_->data.size() + kReadGuard, 0);
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        throw ContentError(file, "", "", "not a readable TrueType font");
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    // Every size is scaled by the line's height: none, or an upside-down one, draws nothing usable.
    if (impl_->ascent <= impl_->descent)
        throw ContentError(file, "", "", "not a readable TrueType font: its ascent is not above its descent");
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

bool Font::HasGlyph(std::uint32_t codepoint) const {
    return impl_->Glyph(codepoint) != 0;
}

float Font::Advance(std::uint32_t codepoint, std::uint32_t next, float size) const {
    int advance = 0;
    int bearing = 0;
    const int glyph = impl_->Glyph(codepoint);
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    const int kern = next ? stbtt_GetGlyphKernAdvance(&impl_->info, glyph, impl_->Glyph(next)) : 0;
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
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&impl_->info, impl_->Glyph(codepoint), &vertices);
    auto freeShape = [info = &impl_->info](stbtt_vertex* shape) { stbtt_FreeShape(info, shape); };
    const std::unique_ptr<stbtt_vertex, decltype(freeShape)> shape(vertices, freeShape);
    if (count <= 0) return glyph;
    // The box comes from the outline's own points, curve controls included, not from the
    // glyph's header: the rasterizer asserts on an edge outside its bitmap, which a damaged
    // header would place. One larger than any text the game draws is drawn as nothing rather
    // than allocated.
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    auto extend = [&](float x, float y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    };
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        extend(v.x, v.y);
        if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) extend(v.cx, v.cy);
        if (v.type == STBTT_vcubic) extend(v.cx1, v.cy1);
    }
    const float scale = impl_->Scale(size);
    const float left = std::floor(minX * scale), right = std::ceil(maxX * scale);
    const float top = std::floor(-maxY * scale), bottom = std::ceil(-minY * scale);
    constexpr float kMaxGlyphSide = 4096.0f;
    if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)) ||
        right < left || bottom < top || right - left > kMaxGlyphSide || bottom - top > kMaxGlyphSide ||
        std::fabs(left) > kMaxGlyphSide || std::fabs(top) > kMaxGlyphSide)
        return glyph;
    glyph.offsetX = static_cast<int>(left);
    glyph.offsetY = static_cast<int>(top);
    glyph.width = static_cast<int>(right - left);
    glyph.height = static_cast<int>(bottom - top);
    if (glyph.width == 0 || glyph.height == 0) return glyph;
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height), 0);
    stbtt__bitmap bitmap{glyph.width, glyph.height, glyph.width, glyph.coverage.data()};
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, 0.0f, 0.0f, glyph.offsetX, glyph.offsetY,
                    1, nullptr);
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
