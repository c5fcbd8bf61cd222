#pragma once

#include <cstddef>
#include <string>

namespace ferrolink::cli {

/// `text` wrapped at blanks to lines of at most `width` columns, each ended by a line feed. A
/// line feed in `text` starts a new paragraph, set off by an empty line. Lines after a
/// paragraph's first are indented by `hangingIndent` blanks.
std::string wrapped(const std::string& text, std::size_t width = 79, std::size_t hangingIndent = 0);

}  // namespace ferrolink::cli
