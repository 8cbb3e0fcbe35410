// The objects behind the graphics-interface handles: device contexts and
// fonts, kept in one registry that checks every handle it is given back.
#pragma once

#include "win/Gdi.h"

#include <memory>
#include <mutex>

struct FT_FaceRec_;

namespace win {

using FontFace = std::shared_ptr<FT_FaceRec_>;

struct GdiFont {
    LOGFONTA request;
    FontFace face;
};

struct DeviceContext {
    int mapMode = MM_TEXT;
    HGDIOBJ font = nullptr;
};

// Held by every call that reaches the registry or FreeType.
std::mutex& GdiMutex();

DeviceContext* FindContext(HDC dc);
// The stock font included; null for a handle that is no font.
GdiFont* FindFont(HGDIOBJ object);
// The font selected into the context, null when there is none.
GdiFont* SelectedFont(HDC dc);

SIZE WindowExtent(const DeviceContext& context);
SIZE ViewportExtent(const DeviceContext& context);

// The face fontconfig finds for the request's family, weight and slant;
// null when none can be loaded.
FontFace MatchFace(const LOGFONTA& request);

// Sizes the font's face for the context (the request's height is logical)
// and gives its em in device dots.
double ScaleFace(const GdiFont& font, const DeviceContext& context);
// Device dots to the context's logical units.
double DeviceToLogical(const DeviceContext& context, double dots);

// True once when a test asked that call to fail.
bool TakeInjectedFailure(GdiCall call);

} // namespace win
