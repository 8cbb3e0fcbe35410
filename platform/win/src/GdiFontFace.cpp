/*
 * Finds, loads, sizes and measures the font faces. MatchFace turns a request into a key, and
 * LoadMatchedFace asks fontconfig for a file and opens it with FreeType. Fonts with the same
 * family, weight and slant share one face, and its size is part of that shared state, so ScaleFace
 * has to run before a glyph is loaded for a particular font and context. The functions here that
 * touch a face rely on GdiMutex being held; GetTextMetricsA takes it itself.
 */
#include "GdiState.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace win {
namespace {

// The em used when a request leaves its height at 0.
constexpr double kDefaultEmDots = 16.0;

// Set up once, at the first call; a failed start is remembered as null, and no face can be loaded
// from then on.
FT_Library FreeType() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        return FT_Init_FreeType(&created) == 0 ? created : nullptr;
    }();
    return library;
}

using FaceKey = std::tuple<std::string, int, bool>;

// The family, weight and slant reach fontconfig as typed values of a pattern
// built here; the face name is never parsed as a pattern or used as a path.
FontFace LoadMatchedFace(const FaceKey& key) {
    FT_Library library = FreeType();
    if (!library || !FcInit())
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    const auto& [family, weight, italic] = key;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // fontconfig expects both substitutions before FcFontMatch: the first applies the configured
    // aliases, such as those for generic families, and the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    // The file string belongs to match, so the face must be opened before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0)
            face = nullptr;
    }
    FcPatternDestroy(match);
    // Asking for a scalable font is only a preference in the match, so the result is tested too;
    // the outline and em arithmetic needs a scalable face.
    if (face && !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    // The last owner to let go closes the face through FT_Done_Face.
    return face ? FontFace(face, FT_Done_Face) : nullptr;
}

} // namespace

FontFace MatchFace(const LOGFONTA& request) {
    // Successful loads stay here for the rest of the process. Failures are not stored, so the same
    // request is tried again next time.
    static std::map<FaceKey, FontFace> faces;
    // A weight of 0 means no preference and shares the key of 400.
    const int weight = request.lfWeight > 0 ? request.lfWeight : 400;
    FaceKey key{request.lfFaceName, weight, request.lfItalic != 0};
    const auto found = faces.find(key);
    if (found != faces.end())
        return found->second;
    FontFace face = LoadMatchedFace(key);
    if (face)
        faces.emplace(std::move(key), face);
    return face;
}

// Uses the horizontal extents because both are positive; the vertical viewport extent is negative
// in MM_LOMETRIC and would flip the sign of a length.
double DeviceToLogical(const DeviceContext& context, double dots) {
    const SIZE window = WindowExtent(context);
    const SIZE viewport = ViewportExtent(context);
    return dots * window.cx / viewport.cx;
}

// A negative height gives the em itself, a positive one the cell from ascender to descender. In
// MM_TEXT, height 20 with 1000 units per em, ascender 900 and descender -300 gives 20 * 1000 /
// 1200, about 16.67 dots; height -20 gives 20.
double ScaleFace(const GdiFont& font, const DeviceContext& context) {
    FT_Face face = font.face.get();
    const double height = std::abs(static_cast<double>(font.request.lfHeight));
    const double heightDots = height / DeviceToLogical(context, 1.0);
    double emDots = kDefaultEmDots;
    if (font.request.lfHeight < 0)
        emDots = heightDots;
    else if (font.request.lfHeight > 0 && face->ascender > face->descender)
        emDots = heightDots * face->units_per_EM / (face->ascender - face->descender);
    // Sizes are in 1/64 point, and at 72 dpi a point is one dot, so the em in dots goes in
    // directly: 16.67 becomes 1067.
    const auto size = static_cast<FT_F26Dot6>(std::lround(emDots * 64.0));
    FT_Set_Char_Size(face, 0, size > 0 ? size : 1, 72, 72);
    return emDots;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    const std::lock_guard lock(GdiMutex());
    const DeviceContext* context = FindContext(dc);
    const GdiFont* font = SelectedFont(dc);
    if (!context || !font || !metrics)
        return false;
    const FT_Face face = font->face.get();
    const double emDots = ScaleFace(*font, *context);
    // Font units to logical units, by way of dots. With 1000 units per em at 16 dots in MM_TEXT,
    // an ascender of 900 gives 14 and a descender of -250 gives 4; the height is then 18 and the
    // internal leading 18 - 16 = 2.
    const auto logical = [&](double fontUnits) {
        return static_cast<std::int32_t>(
            std::lround(DeviceToLogical(*context, fontUnits * emDots / face->units_per_EM)));
    };
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    *metrics = {};
    metrics->tmAscent = logical(face->ascender);
    metrics->tmDescent = logical(-face->descender);
    // Summed from the rounded parts, so that ascent and descent add up to the height exactly.
    metrics->tmHeight = metrics->tmAscent + metrics->tmDescent;
    metrics->tmInternalLeading = metrics->tmHeight - logical(face->units_per_EM);
    metrics->tmExternalLeading = std::max(0, logical(face->height) - metrics->tmHeight);
    metrics->tmMaxCharWidth = logical(face->max_advance_width);
    // Without an OS/2 table there is no average width to read, and half the widest advance stands
    // in for it.
    metrics->tmAveCharWidth = os2 ? logical(os2->xAvgCharWidth) : metrics->tmMaxCharWidth / 2;
    metrics->tmWeight = font->request.lfWeight > 0 ? font->request.lfWeight : 400;
    return true;
}

} // namespace win
