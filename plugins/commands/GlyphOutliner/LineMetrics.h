// The metric of each line of a text: the greatest over its characters of the
// font ascent (first line) or of the spacing to the line before (the others).
// The first line's value places the first baseline below the text's top.
#pragma once

#include <cstdint>

// The metrics of every line, kept in a host handle: a 32-bit count followed
// by that many doubles.
class LineMetricList {
public:
    LineMetricList();
    ~LineMetricList();
    LineMetricList(const LineMetricList&) = delete;
    LineMetricList& operator=(const LineMetricList&) = delete;

    // False when the host could not grow the handle.
    bool Append(double value);
    int32_t Count() const;
    // 0 for a line without a value.
    double At(int32_t line) const;

private:
    intptr_t handle_ = 0;
};

// The greatest metric over the characters of the line.
double LineMetric(intptr_t text, int32_t line, int32_t lineCount);

// Fills the list with the metric of every line of the text.
void FirstLineMetrics(intptr_t text, LineMetricList& metrics);
