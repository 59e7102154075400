#pragma once
// How a line of a script or a recording is taken apart: words parted by
// spaces and tabs, and the blanks around them (a CR or LF left at either end
// counts as blank) not part of any.

#include <array>
#include <cstddef>
#include <string_view>

namespace script {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text);

// At most `count` words of a line; a word beyond them shows up as the last
// one, so that a reader can name what is too much.
template <std::size_t count>
struct Words {
    std::array<std::string_view, count> word{};
    std::size_t size = 0;
    std::string_view operator[](std::size_t i) const { return i < size ? word[i] : std::string_view{}; }
};

template <std::size_t count>
Words<count> words(std::string_view text)
{
    Words<count> out;
    std::size_t i = 0;
    while (i < text.size() && out.size < count) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            out.word[out.size++] = text.substr(start, i - start);
    }
    return out;
}

} // namespace script
