/*
 * Keeps the device contexts and fonts behind the graphics handles and answers the calls made on
 * them. A call that takes a handle locks GdiMutex, then looks the handle up in the registry, so an
 * unknown or deleted one yields a failure value. FindContext, FindFont, SelectedFont and
 * TakeInjectedFailure take no lock themselves: their callers must hold the mutex and, as it is not
 * recursive, must not call a locking function meanwhile. A new context starts in MM_TEXT with the
 * stock font selected.
 */
#include "GdiState.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace win {
namespace {

std::int16_t rasterizerFlags = TT_AVAILABLE | TT_ENABLED;
std::uint16_t userLanguage = 0x409;
// Indexed by GdiCall; each flag is used up by the next call of its kind.
bool failNext[2] = {false, false};

// Handles are numbers from this registry, never addresses, so that a stale or
// forged handle is refused instead of followed.
struct Registry {
    // One counter numbers contexts and fonts alike, so the two kinds never share a number.
    // Starting at 16 keeps it clear of kStockFont, which is 1.
    std::uintptr_t next = 16;
    std::unordered_map<std::uintptr_t, DeviceContext> contexts;
    std::unordered_map<std::uintptr_t, GdiFont> fonts;
    std::unique_ptr<GdiFont> stockFont;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Has no entry in the font map; FindFont and DeleteObject test for it by value.
const HGDIOBJ kStockFont = reinterpret_cast<HGDIOBJ>(std::uintptr_t{1});

std::uintptr_t Key(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

// Built at the first use, under the caller's lock. Null is returned when no face was found, so a
// font that is handed out has a face to work with.
GdiFont* StockFont() {
    Registry& registry = TheRegistry();
    if (!registry.stockFont) {
        LOGFONTA request{};
        request.lfWeight = 400;
        std::strcpy(request.lfFaceName, "sans-serif");
        registry.stockFont = std::make_unique<GdiFont>(GdiFont{request, MatchFace(request)});
    }
    return registry.stockFont->face ? registry.stockFont.get() : nullptr;
}

// Walks all contexts, as a font keeps no count of the contexts it is selected into.
bool IsSelectedAnywhere(HGDIOBJ object) {
    for (const auto& [key, context] : TheRegistry().contexts)
        if (context.font == object)
            return true;
    return false;
}

// Multiplies before dividing and rounds halves away from zero: 5 * 1 / 2 gives 3, and -5 gives -3.
std::int32_t RoundDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    return static_cast<std::int32_t>(
        std::llround(static_cast<double>(value) * numerator / static_cast<double>(denominator)));
}

} // namespace

std::mutex& GdiMutex() {
    static std::mutex mutex;
    return mutex;
}

// The pointer stays good while other contexts are added, since an unordered_map does not move its
// elements, but it ends when the context is deleted. Use it only under the lock.
DeviceContext* FindContext(HDC dc) {
    auto& contexts = TheRegistry().contexts;
    const auto found = contexts.find(Key(dc));
    return found == contexts.end() ? nullptr : &found->second;
}

GdiFont* FindFont(HGDIOBJ object) {
    if (object == kStockFont)
        return StockFont();
    auto& fonts = TheRegistry().fonts;
    const auto found = fonts.find(Key(object));
    return found == fonts.end() ? nullptr : &found->second;
}

GdiFont* SelectedFont(HDC dc) {
    const DeviceContext* context = FindContext(dc);
    return context ? FindFont(context->font) : nullptr;
}

// MM_LOMETRIC: 254 tenths of a millimetre to the inch of kDeviceDpi dots,
// with y growing upward.
SIZE WindowExtent(const DeviceContext& context) {
    return context.mapMode == MM_LOMETRIC ? SIZE{254, 254} : SIZE{1, 1};
}

SIZE ViewportExtent(const DeviceContext& context) {
    return context.mapMode == MM_LOMETRIC ? SIZE{kDeviceDpi, -kDeviceDpi} : SIZE{1, 1};
}

// Reads and clears the flag in one step, which is why one request fails one call and not the ones
// after it.
bool TakeInjectedFailure(GdiCall call) {
    bool& flag = failNext[static_cast<int>(call)];
    const bool fail = flag;
    flag = false;
    return fail;
}

void FailNextGdiCall(GdiCall call) {
    const std::lock_guard lock(GdiMutex());
    failNext[static_cast<int>(call)] = true;
}

bool GetRasterizerCaps(RASTERIZER_STATUS* status, unsigned size) {
    // The size is checked before anything is written, so a caller with a smaller structure is not
    // overrun.
    if (!status || size < sizeof(RASTERIZER_STATUS))
        return false;
    const std::lock_guard lock(GdiMutex());
    *status = {sizeof(RASTERIZER_STATUS), rasterizerFlags, 0};
    return true;
}

void SetRasterizerFlags(std::int16_t flags) {
    const std::lock_guard lock(GdiMutex());
    rasterizerFlags = flags;
}

std::uint16_t GetUserDefaultLangID() {
    const std::lock_guard lock(GdiMutex());
    return userLanguage;
}

void SetUserDefaultLangID(std::uint16_t language) {
    const std::lock_guard lock(GdiMutex());
    userLanguage = language;
}

// The context passed in is ignored. An injected failure returns before a number is taken.
HDC CreateCompatibleDC(HDC) {
    const std::lock_guard lock(GdiMutex());
    if (TakeInjectedFailure(GdiCall::CreateCompatibleDC))
        return nullptr;
    Registry& registry = TheRegistry();
    const std::uintptr_t key = registry.next++;
    registry.contexts[key] = DeviceContext{MM_TEXT, kStockFont};
    return reinterpret_cast<HDC>(key);
}

// Erasing the context also ends its hold on the selected font, which DeleteObject may then remove.
// A second call with the same handle returns false.
bool DeleteDC(HDC dc) {
    const std::lock_guard lock(GdiMutex());
    return TheRegistry().contexts.erase(Key(dc)) == 1;
}

int SetMapMode(HDC dc, int mode) {
    const std::lock_guard lock(GdiMutex());
    DeviceContext* context = FindContext(dc);
    // 0 is the failure value, and an unsupported mode leaves the context unchanged.
    if (!context || (mode != MM_TEXT && mode != MM_LOMETRIC))
        return 0;
    const int previous = context->mapMode;
    context->mapMode = mode;
    return previous;
}

bool GetViewportExtEx(HDC dc, SIZE* size) {
    const std::lock_guard lock(GdiMutex());
    const DeviceContext* context = FindContext(dc);
    if (!context || !size)
        return false;
    *size = ViewportExtent(*context);
    return true;
}

bool GetWindowExtEx(HDC dc, SIZE* size) {
    const std::lock_guard lock(GdiMutex());
    const DeviceContext* context = FindContext(dc);
    if (!context || !size)
        return false;
    *size = WindowExtent(*context);
    return true;
}

// Multiplies by the window extent and divides by the viewport extent, in place. In MM_LOMETRIC a
// point kDeviceDpi dots right and down becomes (254, -254); in MM_TEXT points stay as they are. A
// count of 0 succeeds even without an array.
bool DPtoLP(HDC dc, POINT* points, int count) {
    const std::lock_guard lock(GdiMutex());
    const DeviceContext* context = FindContext(dc);
    if (!context || count < 0 || (count > 0 && !points))
        return false;
    const SIZE window = WindowExtent(*context);
    const SIZE viewport = ViewportExtent(*context);
    for (int i = 0; i < count; ++i) {
        points[i].x = RoundDiv(points[i].x, window.cx, viewport.cx);
        points[i].y = RoundDiv(points[i].y, window.cy, viewport.cy);
    }
    return true;
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font)
        return nullptr;
    const std::lock_guard lock(GdiMutex());
    if (TakeInjectedFailure(GdiCall::CreateFontIndirectA))
        return nullptr;
    // Works on a copy so that the face name can be cut off with a terminator; MatchFace reads it
    // as a C string and would otherwise run past a full array.
    LOGFONTA request = *font;
    request.lfFaceName[sizeof(request.lfFaceName) - 1] = '\0';
    FontFace face = MatchFace(request);
    // A request without a face gets no handle, so each font in the registry has a face that
    // ScaleFace can use.
    if (!face)
        return nullptr;
    Registry& registry = TheRegistry();
    const std::uintptr_t key = registry.next++;
    registry.fonts[key] = GdiFont{request, std::move(face)};
    return reinterpret_cast<HFONT>(key);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    const std::lock_guard lock(GdiMutex());
    DeviceContext* context = FindContext(dc);
    // Only fonts can be selected; any other handle leaves the context unchanged.
    if (!context || !FindFont(object))
        return nullptr;
    // The previous handle goes back to the caller, who needs it to restore the selection before
    // deleting the font.
    const HGDIOBJ previous = context->font;
    context->font = object;
    return previous;
}

bool DeleteObject(HGDIOBJ object) {
    const std::lock_guard lock(GdiMutex());
    if (object == kStockFont)
        return true;
    // Refusing here keeps a context from holding the handle of an erased font.
    if (IsSelectedAnywhere(object))
        return false;
    return TheRegistry().fonts.erase(Key(object)) == 1;
}

} // namespace win
