#pragma once

#include "values/picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// Resampling in integer arithmetic only, so that a picture gives the same
// bytes on every CPU, with every compiler and library version. Each axis is
// resampled on its own: the pixels of each row first, then the rows.
//
// - An axis that shrinks from n pixels to m is area-averaged. Laid over one
//   another, the n input pixels and the m output pixels cover the same
//   length, n × m units, an input pixel m units and an output pixel n. Each
//   input pixel under an output pixel weighs its share of that output pixel
//   in 65536ths: the share up to a point u units into the output pixel is
//   ⌊u × 65536 / n + ½⌋, and an input pixel weighs the difference between the
//   shares at its two ends, so the weights of an output pixel add up to
//   exactly 65536. The output is the weighted sum, plus 32768, divided by
//   65536 and rounded down: the weighted mean, rounded.
// - An axis that grows from n pixels to m is interpolated linearly. The
//   centre of output pixel i lies at input position (i + ½) × n / m − ½, in
//   whole 256ths (rounded towards zero); the two input pixels on either side
//   are weighted by their nearness in 256ths, the edge pixel stands in for
//   the pixels beyond the edges, and the sum, plus 128, is divided by 256.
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

    // One axis: how n input pixels make m output pixels.
    struct Axis {
        Axis(int n, int m);
        int n, m;
        // Shrinking: output i takes inputs first[i] .. first[i] + count[i]
        // - 1, weighted weights[start[i]] onwards.
        std::vector<int> first, count, start;
        std::vector<std::uint32_t> weights;
        // Shrinking, by input: the first output an input pixel falls in, and
        // its weights there and in the next.
        std::vector<int> into;
        std::vector<std::uint32_t> here, next;
        // Shrinking, each output from `taps` inputs from taps.first[i], the
        // missing ones weighted zero: the same sums, in loops of one length.
        int taps = 0;
        std::vector<int> tapFirst;
        std::vector<std::uint32_t> tapWeights;
        // The same weights, each four times, two taps to eight 16-bit lanes:
        // what the vector code multiplies by.
        std::vector<std::uint16_t> tapLanes;
        // Exactly half: output i is inputs 2i and 2i + 1, each weighted
        // 32768, which rounds as (a + b + 1) / 2 does.
        bool halves = false;
        // Growing: output i lies between inputs left[i] and left[i] + 1
        // (clamped), the right one weighted right[i] / 256.
        std::vector<int> left;
        std::vector<std::uint32_t> right;
    };

    // A weighted sum of pixels, a channel in each 32-bit lane: 255 × 65536
    // fits.
    using Sum = std::uint32_t __attribute__((vector_size(16)));

private:
    void resampleRow(const std::uint32_t* in, std::uint32_t* out) const;
    void emitBlend(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weightOfB);

    Size m_source, m_target;
    Axis m_columns, m_rows;
    int m_pushed = 0; // source rows taken so far
    int m_emitted = 0; // target rows done so far
    std::vector<std::uint32_t> m_row; // the last source row, resampled across
    std::vector<std::uint32_t> m_previous; // the row before it, when rows grow or halve
    // When rows shrink: the sums of the output row under way and of the
    // next, and whether no row has been added to them yet (they then hold
    // an earlier row's sums, which the next row's products replace).
    std::vector<Sum> m_sum, m_nextSum;
    bool m_sumEmpty = true, m_nextSumEmpty = true;
    Picture m_out;
};

// A whole picture at another size.
Picture Resample(const Picture& source, Size target);

} // namespace monoslate
