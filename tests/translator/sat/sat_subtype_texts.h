#pragma once

// The text of every SAT subtype at any version, spelled field by field after the subtype
// layouts: each piece is written in the form the SAT writer gives it back (one blank after each
// token, whole reals without a point), so that reading and writing it again gives the same
// tokens.

#include <string>
#include <vector>

namespace sat_texts {

inline std::string If(bool condition, const std::string& text) {
    return condition ? text : "";
}

inline std::string Curve(unsigned v) {
    return "straight 0 0 0 1 0 0 " + If(v >= 106, "I I ");
}

inline std::string Surface(unsigned v) {
    if (v < 103)
        return "null_surface ";
    return "plane 0 0 0 0 0 1 1 0 0 forward_v " + If(v >= 106, "I I I I ");
}

// B-spline blocks: a straight segment in space and in a parameter plane, and a bilinear patch.
inline const std::string kSpaceCurve = "nubs 1 open 2 0 1 1 1 0 0 0 1 1 1 ";
inline const std::string kPlaneCurve = "nubs 1 open 2 0 1 1 1 0 0 1 1 ";
inline const std::string kPatch =
    "nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 0 0 0 1 0 0 0 1 0 1 1 0 ";
inline const std::string kDiscontinuities = "1 0.5000000000000000 0 2 0 1 ";

inline const std::string kTransf = "1 0 0 0 1 0 0 0 1 0 0 2 1 rotate no_reflect no_shear ";

inline const std::string kNullLaw = "8 null_law ";

// An edge law with three data items: a transformation, an edge and one that stands alone.
inline std::string Law(unsigned v) {
    const std::string edge = Curve(v) + "1 2 " + If(v > 500, "3 abc ");
    return "4 EDGE " + edge + "3 5 TRANS " + kTransf + "4 EDGE " + edge + "3 XYZ ";
}

// The approximation levels of procedural curves and surfaces from version 500.
enum class Level { Full, Summary, Range };

inline std::string LevelWord(Level level) {
    return level == Level::Full ? "full " : level == Level::Summary ? "summary " : "none ";
}

// What files of version 2000 on, and some of versions 1900 to 1999, carry after the
// discontinuities of a procedural curve.
inline const std::string kIntcurTail = "<empty> -1 none F ";
// The first version whose procedural curves end with that text, by default; files of versions
// 1900 to 1999 are spelled in the earlier layout with 2000 here.
constexpr unsigned kTailFrom = 1900;

inline std::string Intcur(unsigned v, Level level, unsigned tailFrom = kTailFrom) {
    std::string s = If(v >= 500, LevelWord(level));
    if (v < 500 || level == Level::Full)
        s += kSpaceCurve + "0 ";
    else if (level == Level::Summary)
        s += "2 0 1 0 w ";
    else
        s += "F 0 F 1 w ";
    s += Surface(v) + Surface(v) + kPlaneCurve + "nullbs ";
    s += If(v >= 1100, "1 2 ") + If(v >= 107, "F 0 F 1 ") + If(v >= 300, kDiscontinuities);
    return s + (v >= tailFrom ? kIntcurTail : If(v >= 1200, "3 " + kPlaneCurve));
}

inline std::string Splsur(unsigned v, Level level) {
    std::string s = If(v >= 500, LevelWord(level));
    if (v < 500 || level == Level::Full) {
        s += kPatch + If(v >= 103, "0 ");
    } else {
        s += level == Level::Summary ? "2 0 1 3 0 0.5000000000000000 1 0 " : "F 0 F 1 I I ";
        s += "a b c d ";
    }
    return s + If(v >= 300, kDiscontinuities + kDiscontinuities);
}

inline std::string RangesOrSplineData(unsigned v, Level level) {
    if (v >= 500)
        return Splsur(v, level);
    return "I I F 0 F 1 " + If(v >= 300, kDiscontinuities + kDiscontinuities);
}

inline std::string BlendRadius(unsigned v, Level level) {
    if (v < 200)
        return level == Level::Full ? "no_radius " : "x CIRCULAR ";
    switch (level) {
    case Level::Full:
        return "ONE_RADIUS calibrated 1 2 THUMBWEIGHTS 1 2 ";
    case Level::Summary:
        return "TWO_RADII uncalibrated 1 2 calibrated 3 4 ";
    default:
        return "x RND_CHAMFER radius uncalibrated 1 1 ";
    }
}

inline std::string Blendsur(unsigned v, Level level) {
    std::string s = "s1 blendsupsur " + Surface(v) + Curve(v) + kPlaneCurve + "0 0 0 ";
    s += "s2 blendsupcur " + Surface(v) + Curve(v) + "nullbs 1 1 1 ";
    s += Curve(v) + "1 2 " + BlendRadius(v, level);
    s += v < 500 ? "I I I I I I 1 2 " : "I I ";
    return s + If(v >= 201, "F 0 F 1 3 4 5 ") + "6 " + If(v >= 500, Splsur(v, level));
}

inline std::string Tapersur(unsigned v, Level level) {
    return Surface(v) + Curve(v) +
           (v >= 500 ? kPlaneCurve + "1 " + Splsur(v, level)
                     : "I I I I 3 " + If(v >= 300, kDiscontinuities + kDiscontinuities));
}

inline std::string Skinsur(unsigned v, Level level) {
    std::string s = If(v >= 202, "TRUE ARC SKIN ") + "2 ";
    for (int i = 0; i < 2; ++i) {
        s += "1 2 3 4 5 " + Curve(v) + "0 0 1 " + Surface(v) + "6 " + If(v >= 400, kNullLaw) +
             If(v >= 600, "w ");
    }
    return s + If(v >= 400, "1 " + Curve(v)) + Splsur(v, level);
}

// The fields of the subtype of the given name, as written inside its braces.
inline std::string SubtypeFields(const std::string& name, unsigned v, Level level,
                                 unsigned tailFrom = kTailFrom) {
    const std::string onSurface = If(v >= 105, "surf2 ");
    if (name == "int_cur" || name == "surfintcur")
        return Intcur(v, level, tailFrom);
    if (name == "exactcur")
        return Intcur(v, level, tailFrom) + If(v >= 201, "F 0 F 1 ");
    if (name == "offsetintcur")
        return Intcur(v, level, tailFrom) + Curve(v) + "1 2 1 0 0 " +
               (v < 400 ? "3 4 " : Law(v) + kNullLaw);
    if (name == "parcur" || name == "bldcur" || name == "surfcur")
        return Intcur(v, level, tailFrom) + onSurface;
    if (name == "offintcur")
        return Intcur(v, level, tailFrom) + "1 2 ";
    if (name == "projcur")
        return Intcur(v, level, tailFrom) + Curve(v) + "F 0 F 1 surf1 ";
    if (name == "lawintcur")
        return Intcur(v, level, tailFrom) + If(v < 500, "1 2 ") + Law(v) + "2 " + kNullLaw +
               "1 y 0 ";
    if (name == "spl_sur")
        return Splsur(v, level);
    if (name == "exactsur")
        return Splsur(v, level) + If(v >= 201, "F 0 F 1 I I ");
    if (name == "tubesur")
        return Splsur(v, level) + "2 " + Curve(v);
    if (name == "rotsur")
        return Curve(v) + "0 0 0 0 0 1 " + RangesOrSplineData(v, level);
    if (name == "offsur") {
        return Surface(v) + "2 " + If(v < 500, "1 2 3 4 ") + "reversed " +
               If(v >= 202, "forward ") + If(v >= 500, Splsur(v, level)) + If(v >= 1300, "word ");
    }
    if (name == "sumsur")
        return Curve(v) + Curve(v) + "1 2 3 " + RangesOrSplineData(v, level);
    if (name == "pipesur")
        return "2 " + Curve(v) + "null_curve F 0 F 1 " +
               If(v >= 300, kDiscontinuities + kDiscontinuities);
    if (name == "sweepsur") {
        return "normal " + Curve(v) + Curve(v) + "angled 1 0 0 0 0 0 1 0 0 0 1 0 0 0 1 " +
               (v < 500 ? "0 1 0 1 " : "5 6 ") + "7 8 " +
               If(v >= 400, Law(v) + kNullLaw + kNullLaw) + Splsur(v, level);
    }
    if (name == "skinsur")
        return Skinsur(v, level);
    if (name == "blendsur" || name == "rbblnsur")
        return Blendsur(v, level);
    if (name == "tapersur")
        return Tapersur(v, level);
    if (name == "edgetapersur")
        return Tapersur(v, level) + "0 0 1 ";
    if (name == "swepttapersur")
        return Tapersur(v, level) + "0 0 1 1 2 ";
    return "";
}

// The names of the procedural curve and surface subtypes.
inline const std::vector<std::string> kSubtypeNames = {
    "int_cur", "exactcur",  "offsetintcur", "surfintcur", "parcur",       "bldcur",
    "surfcur", "offintcur", "projcur",      "lawintcur",  "spl_sur",      "exactsur",
    "rotsur",  "offsur",    "sumsur",       "sweepsur",   "tubesur",      "pipesur",
    "skinsur", "blendsur",  "rbblnsur",     "tapersur",   "edgetapersur", "swepttapersur",
};

// Every version at which some subtype layout changes, and the one below it.
inline const std::vector<unsigned> kThresholdVersions = {
    102, 103, 104, 105,  106,  107,  199,  200,  201,  202,  299,  300,  399,  400,  499,  500,
    501, 599, 600, 1099, 1100, 1199, 1200, 1299, 1300, 1899, 1900, 1999, 2000, 2599, 2600,
};

} // namespace sat_texts
