#pragma once

// What the generic constructions share: the name under which they report.

// The name under which the generic sources report to the error hook.
inline constexpr const char* kGenericSourceFile = ".\\src\\CvNlibGeneric";
