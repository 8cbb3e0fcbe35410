/*
 * Builds, joins, widens and transforms axis-aligned boxes, all in place.
 */
#include "CvBoxFunctions.h"

#include "nlib/geometry.h"
#include "nlib/points.h"

#include <algorithm>

void SetBoxToPoint(const point& p, minmaxbox& box) {
    box = minmaxbox{p.x, p.x, p.y, p.y, p.z, p.z};
}

void AddPointToBox(const point& p, minmaxbox& box) {
    AccumlateBoxes(box, minmaxbox{p.x, p.x, p.y, p.y, p.z, p.z});
}

void AccumlateBoxes(minmaxbox& box, const minmaxbox& other) {
    box.xmin = std::min(box.xmin, other.xmin);
    box.xmax = std::max(box.xmax, other.xmax);
    box.ymin = std::min(box.ymin, other.ymin);
    box.ymax = std::max(box.ymax, other.ymax);
    box.zmin = std::min(box.zmin, other.zmin);
    box.zmax = std::max(box.zmax, other.zmax);
}

void WidenBox(minmaxbox& box, double amount) {
    box.xmin -= amount;
    box.ymin -= amount;
    box.zmin -= amount;
    box.xmax += amount;
    box.ymax += amount;
    box.zmax += amount;
}

// Each side moves out by the given percentage of the diagonal: a 3 by 4 by 0 box has diagonal 5,
// so 10 percent widens it by 0.5 on every side, z included.
void ExpandBox(minmaxbox& box, double percent) {
    double diagonal = 0.0;
    if (G_boxdia(&box, &diagonal) != 0)
        return;
    WidenBox(box, diagonal * 0.01 * percent);
}

// All eight corners are moved, since after a rotation any of them may be the extreme one. The box
// is replaced only at the end, so a 1001 leaves it as it was.
long TransformBox(minmaxbox& box, const rmatrix* m) {
    const point corners[8] = {
        {box.xmin, box.ymin, box.zmin}, {box.xmin, box.ymin, box.zmax},
        {box.xmin, box.ymax, box.zmin}, {box.xmin, box.ymax, box.zmax},
        {box.xmax, box.ymin, box.zmin}, {box.xmax, box.ymin, box.zmax},
        {box.xmax, box.ymax, box.zmin}, {box.xmax, box.ymax, box.zmax},
    };
    minmaxbox result{};
    for (int i = 0; i < 8; ++i) {
        point image{};
        if (A_trapoi(&corners[i], m, &image) != 0)
            return 1001;
        // The first image starts the box; growing the zeroed result instead would always include
        // the origin.
        if (i == 0)
            SetBoxToPoint(image, result);
        else
            AddPointToBox(image, result);
    }
    box = result;
    return 1000;
}
