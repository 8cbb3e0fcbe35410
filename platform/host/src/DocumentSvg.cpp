#include "simhost/DocumentSvg.h"

#include "PlanColours.h"
#include "TextLayout.h"

#include "HostObjectTypes.h"

#include "simhost/ShapeGeometry.h"
#include "simhost/UnitText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

namespace simhost {
namespace {

// Outlines keep their width on the screen whatever the picture's size: a line
// weight (mils) becomes whole pixels at 96 per inch, one at least.
constexpr double kPixelsPerMil = 0.096;
// Where a renderer cannot keep a width on the screen, a pixel is this share
// (in percent) of the picture's size instead, about a pixel when the picture
// is shown a thousand pixels across.
constexpr double kPercentPerPixel = 0.1;
// A point is a dot of this many pixels.
constexpr int kDotPixels = 6;
// Fills are light enough to show the outlines under them.
constexpr double kFillOpacity = 0.2;
// Walls are drawn at their thickness, a drawing length.
constexpr double kWallOpacity = 0.6;
// The first baseline of a text, in line heights below the top of its box.
constexpr double kFirstBaseline = 0.8;

std::string Number(double value) {
    return FormatDecimal(value, 4);
}

std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

class SvgWriter {
public:
    explicit SvgWriter(const Document& doc) : doc_(doc) {}

    void Layer(intptr_t layer) {
        const HostObject& found = *doc_.Find(layer);
        if (!found.visible)
            return;
        body_ += "<g id=\"" + Escape(found.name) + "\">\n";
        for (const intptr_t member : found.members)
            Object(member);
        body_ += "</g>\n";
    }

    std::string Picture() const {
        const double margin = 10;
        const bool empty = left_ > right_;
        const double x = empty ? 0 : left_ - margin, y = empty ? 0 : -top_ - margin;
        const double w = empty ? 100 : right_ - left_ + 2 * margin;
        const double h = empty ? 100 : top_ - bottom_ + 2 * margin;
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Number(x) + " " +
               Number(y) + " " + Number(w) + " " + Number(h) +
               "\" fill=\"none\" stroke=\"black\" stroke-linejoin=\"round\">\n" + ScreenWidths() +
               body_ + "</svg>\n";
    }

private:
    // Renderers that keep strokes at a width on the screen draw each width
    // class so; the others keep the width relative to the picture.
    std::string ScreenWidths() const {
        if (screenWidths_.empty())
            return {};
        std::string rules;
        for (const int pixels : screenWidths_) {
            rules +=
                " .w" + std::to_string(pixels) +
                " { vector-effect: non-scaling-stroke; stroke-width: " + std::to_string(pixels) +
                "px }";
        }
        return "<style>@supports (vector-effect: non-scaling-stroke) {" + rules + " }</style>\n";
    }

    std::string ScreenWidth(int pixels) {
        screenWidths_.insert(pixels);
        return " class=\"w" + std::to_string(pixels) + "\" stroke-width=\"" +
               Number(pixels * kPercentPerPixel) + "%\"";
    }

    bool Shown(const HostObject& object) const {
        const ClassEntry* entry = doc_.Classes().Find(object.classIndex);
        return object.visible && (entry == nullptr || entry->visible);
    }

    void Object(intptr_t handle) {
        const HostObject& object = *doc_.Find(handle);
        if (!Shown(object))
            return;
        const int16_t type = doc_.TypeOf(handle);
        // A group's members are drawn each in its own colours.
        if (type == kGroupObject) {
            for (const intptr_t member : object.members)
                Object(member);
            return;
        }
        const PlanColours colours = ObjectPlanColours(doc_, handle);
        if (type == kTextObject) {
            Text(object, colours.pen);
            return;
        }
        const auto pixels = std::max(
            1, static_cast<int>(std::lround(object.attributes.lineWeight * kPixelsPerMil)));
        std::string style = ScreenWidth(pixels) + " stroke=\"" + colours.pen + "\"";
        const bool wall = type == kWallObject || type == kSecondWallObject;
        if (wall && object.shape.wall.thickness > 0) {
            style = " stroke-width=\"" + Number(object.shape.wall.thickness) + "\" stroke=\"" +
                    colours.pen + "\" stroke-opacity=\"" + Number(kWallOpacity) + "\"";
        }
        const std::string fill =
            object.attributes.fillPattern != 0
                ? " fill=\"" + colours.fill + "\" fill-opacity=\"" + Number(kFillOpacity) + "\""
                : std::string();
        const std::vector<Chain> chains = Outlines(doc_, handle);
        if ((type == kPolygonObject || type == kPolylineObject) && chains.size() > 1) {
            Area(chains, style + fill);
        } else {
            for (const Chain& chain : chains)
                Path(chain, style, fill, colours.pen);
        }
        // Members of extrusions are drawn with their container.
        if (type == kRoofObject) {
            for (const intptr_t member : object.members)
                Object(member);
        }
    }

    void Path(const Chain& chain, const std::string& style, const std::string& fill,
              const std::string& pen) {
        for (const XY& p : chain.points)
            Extend(p);
        if (chain.points.size() == 1) {
            // A line of no length with round ends: a dot of a fixed size.
            body_ += "<path d=\"M" + Number(chain.points[0].x) + "," + Number(-chain.points[0].y) +
                     "h0\"" + ScreenWidth(kDotPixels) + " stroke=\"" + pen +
                     "\" stroke-linecap=\"round\"/>\n";
            return;
        }
        if (chain.closed)
            body_ += "<polygon points=\"" + Points(chain) + "\"" + style + fill + "/>\n";
        else
            body_ += "<polyline points=\"" + Points(chain) + "\"" + style + "/>\n";
    }

    // A polygon and its holes as one shape whose holes stay open.
    void Area(const std::vector<Chain>& chains, const std::string& style) {
        std::string path;
        for (const Chain& chain : chains) {
            for (const XY& p : chain.points)
                Extend(p);
            path += (path.empty() ? "M" : " M") + Points(chain) + (chain.closed ? " Z" : "");
        }
        body_ += "<path d=\"" + path + "\" fill-rule=\"evenodd\"" + style + "/>\n";
    }

    static std::string Points(const Chain& chain) {
        std::string points;
        for (const XY& p : chain.points) {
            if (!points.empty())
                points += ' ';
            points += Number(p.x);
            points += ',';
            points += Number(-p.y);
        }
        return points;
    }

    // Each line of the text from the left of its box, the box turned by the
    // text's rotation about its centre.
    void Text(const HostObject& object, const std::string& colour) {
        const Bounds& b = object.bounds;
        const TextData& text = object.shape.text;
        Extend({b.left, b.bottom});
        Extend({b.right, b.top});
        const double lineHeight = LineHeight(text);
        const XY centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        body_ += "<text font-size=\"" + Number(text.size * kMillimetresPerPoint) + "\" fill=\"" +
                 colour + "\" stroke=\"none\" transform=\"rotate(" + Number(-text.rotation) + " " +
                 Number(centre.x) + " " + Number(-centre.y) + ")\">";
        double baseline = b.top - kFirstBaseline * lineHeight;
        for (const std::string_view line : TextLines(text.characters)) {
            body_ += "<tspan x=\"" + Number(b.left) + "\" y=\"" + Number(-baseline) + "\">" +
                     Escape(line) + "</tspan>";
            baseline -= lineHeight;
        }
        body_ += "</text>\n";
    }

    void Extend(XY p) {
        left_ = std::min(left_, p.x);
        right_ = std::max(right_, p.x);
        bottom_ = std::min(bottom_, p.y);
        top_ = std::max(top_, p.y);
    }

    const Document& doc_;
    std::string body_;
    std::set<int> screenWidths_;
    double left_ = 1e300, right_ = -1e300, bottom_ = 1e300, top_ = -1e300;
};

} // namespace

std::string DrawingSvg(SimHost& host) {
    SvgWriter writer(host.Doc());
    for (const intptr_t layer : host.Doc().Layers())
        writer.Layer(layer);
    return writer.Picture();
}

bool SaveDrawingSvg(SimHost& host, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << DrawingSvg(host);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace simhost
