/*
 * Holds a set of row numbers as one bit per row, packed into 64-bit words. Sets are combined word
 * by word with &=, |= and complementWithin, and read back with test, count or forEach.
 */
#pragma once
// A set of table rows as a bitmap, 64 rows a word.
#include <bit>
#include <cstdint>
#include <vector>

namespace jet {

class RowBits {
public:
    // 65 rows take (65 + 63) / 64 = 2 words, all bits clear.
    explicit RowBits(std::size_t rows = 0) : rows_(rows), words_((rows + 63) / 64, 0) {}

    static RowBits full(std::size_t rows)
    {
        RowBits bits(rows);
        for (std::size_t row = 0; row < rows; ++row)
            bits.set(row);
        return bits;
    }

    std::size_t rows() const { return rows_; }
    // Row r is bit r & 63 of word r >> 6, and r must be below rows().
    bool test(std::size_t row) const { return (words_[row >> 6] >> (row & 63)) & 1u; }
    void set(std::size_t row) { words_[row >> 6] |= std::uint64_t(1) << (row & 63); }

    // Both sets must cover the same number of rows, as the other set is indexed by this one's word
    // count.
    RowBits& operator&=(const RowBits& o)
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            words_[i] &= o.words_[i];
        return *this;
    }
    RowBits& operator|=(const RowBits& o)
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            words_[i] |= o.words_[i];
        return *this;
    }
    // Rows in `of` but not in this set.
    RowBits complementWithin(const RowBits& of) const
    {
        RowBits out(rows_);
        for (std::size_t i = 0; i < words_.size(); ++i)
            out.words_[i] = of.words_[i] & ~words_[i];
        return out;
    }
    std::size_t count() const
    {
        std::size_t n = 0;
        for (std::uint64_t w : words_)
            n += std::size_t(std::popcount(w));
        return n;
    }
    template <class F>
    void forEach(F&& f) const
    {
        // Visits rows in ascending order, clearing the lowest set bit of a copy at each step.
        for (std::size_t i = 0; i < words_.size(); ++i)
            for (std::uint64_t w = words_[i]; w; w &= w - 1)
                f(int(i * 64 + std::size_t(std::countr_zero(w))));
    }

private:
    std::size_t rows_;
    std::vector<std::uint64_t> words_;
};

}  // namespace jet
