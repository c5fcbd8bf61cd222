/*
 * Word-wraps text paragraph by paragraph, keeping each paragraph's leading blanks.
 */
#include "cli/text_wrap.hpp"

#include <sstream>

namespace ferrolink::cli {

std::string wrapped(const std::string& text, std::size_t width, std::size_t hangingIndent) {
    std::string result;
    std::istringstream paragraphs(text);
    bool first = true;
    // Each input line is one paragraph. A line feed is added before every paragraph but the first,
    // after the previous one's own, so paragraphs are set off by an empty line.
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        if (!first) {
            result += "\n";
        }
        first = false;
        // Blanks that open the paragraph are kept.
        const std::size_t lead = paragraph.find_first_not_of(' ');
        // An all-blank paragraph yields an empty line.
        std::string line = paragraph.substr(0, lead == std::string::npos ? 0 : lead);
        bool hasWord = false;
        std::istringstream words(paragraph);
        for (std::string word; words >> word;) {
            // A word is never split: one longer than width stays whole on its own line. Example:
            // width 10, line "abcd" (4) and word "efghij" (6) give 4+1+6=11>10, so it breaks. The
            // hanging indent counts toward the next line's width.
            if (hasWord && line.size() + 1 + word.size() > width) {
                result += line + "\n";
                line.assign(hangingIndent, ' ');
                hasWord = false;
            }
            if (hasWord) {
                line += ' ';
            }
            line += word;
            hasWord = true;
        }
        result += line + "\n";
    }
    return result;
}

}  // namespace ferrolink::cli
