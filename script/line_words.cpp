/*
 * Narrows a view from both ends, copying nothing, so the result lives only as long as the caller's
 * text.
 */
#include "script/line_words.h"

namespace script {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return isBlank(c) || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace script
