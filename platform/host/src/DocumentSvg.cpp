#include "simhost/DocumentSvg.h"

#include "HostObjectTypes.h"

#include "simhost/ShapeGeometry.h"
#include "simhost/UnitText.h"

#include <algorithm>
#include <fstream>

namespace simhost {
namespace {

// Line weights are mils; drawing lengths millimetres.
constexpr double kMillimetresPerMil = 0.0254;

std::string Number(double value) {
    return FormatDecimal(value, 4);
}

std::string Escape(const std::string& text) {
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
               "\" fill=\"none\" stroke=\"black\">\n" + body_ + "</svg>\n";
    }

private:
    bool Shown(const HostObject& object) const {
        const ClassEntry* entry = doc_.Classes().Find(object.classIndex);
        return object.visible && (entry == nullptr || entry->visible);
    }

    void Object(intptr_t handle) {
        const HostObject& object = *doc_.Find(handle);
        if (!Shown(object))
            return;
        const int16_t type = doc_.TypeOf(handle);
        const double weight = std::max(1, int(object.attributes.lineWeight)) * kMillimetresPerMil;
        std::string style = " stroke-width=\"" + Number(weight) + "\"";
        if (type == kWallObject || type == kSecondWallObject) {
            style = " stroke-width=\"" + Number(std::max(object.shape.wall.thickness, weight)) +
                    "\" stroke-opacity=\"0.6\"";
        }
        if (type == kTextObject) {
            Text(object);
            return;
        }
        for (const Chain& chain : Outlines(doc_, handle))
            Path(chain, style, object.attributes.fillPattern != 0);
        // Members of groups and extrusions are drawn with their container.
        if (type == kRoofObject) {
            for (const intptr_t member : object.members)
                Object(member);
        }
    }

    void Path(const Chain& chain, const std::string& style, bool filled) {
        for (const XY& p : chain.points)
            Extend(p);
        if (chain.points.size() == 1) {
            body_ += "<circle cx=\"" + Number(chain.points[0].x) + "\" cy=\"" +
                     Number(-chain.points[0].y) + "\" r=\"2\"" + style + "/>\n";
            return;
        }
        std::string points;
        for (const XY& p : chain.points) {
            if (!points.empty())
                points += ' ';
            points += Number(p.x);
            points += ',';
            points += Number(-p.y);
        }
        if (chain.closed) {
            body_ += "<polygon points=\"" + points + "\"" + style +
                     (filled ? " fill=\"#e8e8e8\" fill-opacity=\"0.5\"" : "") + "/>\n";
        } else {
            body_ += "<polyline points=\"" + points + "\"" + style + "/>\n";
        }
    }

    void Text(const HostObject& object) {
        const Bounds& b = object.bounds;
        Extend({b.left, b.bottom});
        Extend({b.right, b.top});
        body_ += "<text x=\"" + Number(b.left) + "\" y=\"" + Number(-b.bottom) +
                 "\" fill=\"black\" stroke=\"none\" transform=\"rotate(" +
                 Number(-object.shape.text.rotation) + " " + Number(b.left) + " " +
                 Number(-b.bottom) + ")\">" + Escape(object.shape.text.characters) + "</text>\n";
    }

    void Extend(XY p) {
        left_ = std::min(left_, p.x);
        right_ = std::max(right_, p.x);
        bottom_ = std::min(bottom_, p.y);
        top_ = std::max(top_, p.y);
    }

    const Document& doc_;
    std::string body_;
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
