#include "TextSearch.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jet {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t load(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// 0x80 in every byte of `word` that is zero, 0 elsewhere (no false marks above a zero byte).
std::uint64_t zeroBytes(std::uint64_t word)
{
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// Which of the eight bytes of a loaded word the lowest mark stands for, in memory order.
int firstMarkedByte(std::uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(marks) / 8;
    else
        return std::countl_zero(marks) / 8;
}

std::uint64_t withoutFirstMark(std::uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return marks & (marks - 1);
    else
        return marks & ~(std::uint64_t(0x80) << (56 - 8 * firstMarkedByte(marks)));
}

}  // namespace

// Eight places at a time: a place can hold the needle only where both its first and its last
// byte match, which two word comparisons tell for eight places at once; only those places are
// compared in full. Text is mostly not the needle, so most words end without a candidate.
std::size_t findText(std::string_view haystack, std::string_view needle)
{
    const std::size_t length = needle.size();
    if (length == 0)
        return 0;
    if (length > haystack.size())
        return std::string_view::npos;
    const char* const text = haystack.data();
    if (length == 1) {
        const void* hit = std::memchr(text, needle[0], haystack.size());
        return hit ? std::size_t(static_cast<const char*>(hit) - text) : std::string_view::npos;
    }
    std::size_t at = 0;
#if defined(__SSE2__)
    // Thirty-two places at a time where the processor compares sixteen bytes at once (every
    // 64-bit x86 does): the same test of first and last bytes, as one mask of candidates.
    const __m128i firstBytes = _mm_set1_epi8(needle.front());
    const __m128i lastBytes = _mm_set1_epi8(needle.back());
    const auto candidates = [&](std::size_t from) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from + length - 1));
        return unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, firstBytes), _mm_cmpeq_epi8(ends, lastBytes))));
    };
    for (; at + 32 <= haystack.size() - length + 1; at += 32) {
        for (std::uint32_t marks = candidates(at) | (candidates(at + 16) << 16); marks; marks &= marks - 1) {
            const std::size_t place = at + std::size_t(std::countr_zero(marks));
            if (std::memcmp(text + place + 1, needle.data() + 1, length - 2) == 0)
                return place;
        }
    }
#endif
    const std::uint64_t first = kOnes * static_cast<unsigned char>(needle.front());
    const std::uint64_t last = kOnes * static_cast<unsigned char>(needle.back());
    const std::size_t places = haystack.size() - length + 1;
    for (; at + 8 <= places; at += 8) {
        std::uint64_t marks = zeroBytes((load(text + at) ^ first) | (load(text + at + length - 1) ^ last));
        for (; marks; marks = withoutFirstMark(marks)) {
            const std::size_t place = at + std::size_t(firstMarkedByte(marks));
            if (std::memcmp(text + place + 1, needle.data() + 1, length - 2) == 0)
                return place;
        }
    }
    for (; at < places; ++at)
        if (text[at] == needle.front() && std::memcmp(text + at + 1, needle.data() + 1, length - 1) == 0)
            return at;
    return std::string_view::npos;
}

}  // namespace jet
