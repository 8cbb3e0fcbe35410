#pragma once

// The slope the library gives a vertical line, whose x it keeps in the intercept.
inline constexpr double kVertical = 100001.0;
