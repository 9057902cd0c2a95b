#pragma once
// The first place of a piece of text inside a longer one, as fast as the C library's own search
// where it has one, written in standard C++ so that every platform builds it.
#include <cstddef>
#include <string_view>

namespace jet {

// The offset of the first `needle` in `haystack`, or std::string_view::npos; an empty needle is
// found at 0.
std::size_t findText(std::string_view haystack, std::string_view needle);

}  // namespace jet
