#pragma once
// Points and rectangles in pixels. A rectangle's Right and Bottom lie just
// outside it, so Width = Right - Left.

#include <algorithm>
#include <cstdint>

namespace qvn {

// Positions and sizes of controls stay within +-kMaxCoord, the largest widget
// size the window backend takes: sums of a few of them (right edges, centres,
// origins of nested controls) then always fit an int.
constexpr int kMaxCoord = (1 << 24) - 1;
// A position, or any distance that may be negative, held to that range.
inline int ClampCoord(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kMaxCoord, kMaxCoord)); }
// A size: 0 to kMaxCoord.
inline int ClampSize(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxCoord)); }

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int x, int y) { return TPoint{x, y}; }
inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) { return TRect{left, top, left + width, top + height}; }
inline bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

}  // namespace qvn
