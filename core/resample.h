#pragma once

#include "picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// Resampling in integer arithmetic only, so that a picture gives the same
// bytes on every CPU, with every compiler and library version. Each axis is
// resampled on its own: the pixels of each row first, then the rows.
//
// - An axis that shrinks from n pixels to m is area-averaged. Laid over one
//   another, the n input pixels and the m output pixels cover the same
//   length of n × m units, an input pixel m units and an output pixel n. An
//   output pixel is the sum of the input pixels under it, each weighted by
//   the units of it that the output pixel covers, divided by n and rounded
//   to the nearest integer, halves up.
// - An axis that grows from n pixels to m is interpolated linearly. The
//   centre of output pixel i lies at input position (i + ½) × n / m − ½, in
//   whole 256ths (rounded down); the two input pixels on either side are
//   weighted by their nearness in 256ths, the edge pixel stands in for the
//   pixels beyond the edges, and the sum is rounded likewise.
// - An axis that keeps its length is copied.
//
// All four channels of a pixel are resampled alike. Alpha is premultiplied,
// so a transparent pixel adds no colour. A row's results are rounded to
// eight bits before the rows are resampled.

// Resamples rows as they arrive, top first: a decoder pushes each row it
// decodes, so that a large picture is never held whole.
class RowResampler {
public:
    RowResampler(Size source, Size target);

    // The next row of the source: source.width pixels.
    void push(const std::uint32_t* row);
    // The resampled picture, once every source row has been pushed.
    Picture finish();

private:
    // One axis: how n input pixels make m output pixels.
    struct Axis {
        Axis(int n, int m);
        int n, m;
        // Shrinking: output i covers inputs first[i] .. last[i], with the
        // first and last weighted firstUnits[i] and lastUnits[i] (in units
        // as above) and any between weighted m.
        std::vector<int> first, last, firstUnits, lastUnits;
        // Growing: output i lies between inputs left[i] and left[i] + 1
        // (clamped), the right one weighted right[i] / 256.
        std::vector<int> left, right;
    };

    void resampleRow(const std::uint32_t* in, std::uint32_t* out) const;
    void flushMiddle();
    void emitRow(const std::uint32_t* row);
    void emitBlend(const std::uint32_t* a, const std::uint32_t* b, int weightOfB);

    Size m_source, m_target;
    Axis m_columns, m_rows;
    int m_pushed = 0; // source rows taken so far
    int m_emitted = 0; // target rows done so far
    std::vector<std::uint32_t> m_row; // the last source row, resampled across
    std::vector<std::uint32_t> m_previous; // the row before it, when rows grow
    std::vector<std::uint64_t> m_sum, m_nextSum; // weighted: two words a pixel, when rows shrink
    std::vector<std::uint32_t> m_middle; // rows wholly inside the output row, 16-bit lanes
    int m_middleRows = 0;
    Picture m_out;
};

// A whole picture at another size.
Picture Resample(const Picture& source, Size target);

} // namespace monoslate
