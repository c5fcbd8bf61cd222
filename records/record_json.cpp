/*
 * Parses a record's text as strict JSON and keeps only the scalar members of its top-level object.
 * Reader moves a single cursor at_ through the text by recursive descent, from document to object,
 * array or value, and from there to strings, numbers and literals. Each step returns false at the
 * first byte that cannot continue the text, leaving at_ there for the error message. Nested
 * objects and arrays are checked fully but not stored, with their depth bounded. readRecordMembers
 * clears the output, runs the reader, and tells invalid JSON apart from valid JSON that is not an
 * object.
 */
#include "records/record_json.hpp"

#include <charconv>

namespace ferrolink::records {

namespace {

// Bounds the nesting so that deeply nested input fails instead of exhausting the stack through the
// mutual recursion of value, object and array. The top object is at depth 0.
constexpr int depthLimit = 64;

/// A strict JSON reader over one text, failing at the first byte that cannot continue it.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool document(RecordMembers& members) {
        // A byte-order mark, as an editor may have put there, is not part of the text.
        if (text_.starts_with("\xEF\xBB\xBF")) {
            // Starting after the mark means error positions count its three bytes.
            at_ = 3;
        }
        skipSpace();
        // A text that is not an object is still parsed to its end, so invalid JSON reports its
        // byte position. Valid JSON of another kind leaves isObject_ false, and readRecordMembers
        // turns that into "not a JSON object"; members stays untouched.
        if (peek() != '{') {
            isObject_ = false;
            return value(0, nullptr) && end();
        }
        return object(0, &members) && end();
    }

    std::size_t position() const { return at_; }
    bool isObject() const { return isObject_; }

private:
    // Only whitespace may follow the top value; anything else fails with at_ at that byte.
    bool end() {
        skipSpace();
        return at_ == text_.size();
    }

    // At the end of the text this gives '\0'. No case accepts it and number() fails on it, so a
    // truncated text fails.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    void skipSpace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // Only the four whitespace characters JSON allows are skipped; a form feed or a
            // vertical tab fails.
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                return;
            }
            ++at_;
        }
    }

    bool literal(std::string_view word) {
        // substr clamps at the end of the text, so a truncated word such as "tru" compares unequal
        // and fails.
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    /// A value; at depth 1 (a member of the top object) a scalar is stored in `kept`.
    bool value(int depth, RecordScalar* kept) {
        // The leading character alone chooses the kind. A literal's scalar is set before its
        // spelling is checked, but the caller stores it only after this returns true.
        switch (peek()) {
            case '{':
                return object(depth + 1, nullptr);
            case '[':
                return array(depth + 1);
            case '"':
                if (kept) {
                    std::string decoded;
                    if (!string(&decoded)) {
                        return false;
                    }
                    *kept = std::move(decoded);
                    return true;
                }
                return string(nullptr);
            case 't':
                if (kept) {
                    *kept = true;
                }
                return literal("true");
            case 'f':
                if (kept) {
                    *kept = false;
                }
                return literal("false");
            case 'n':
                if (kept) {
                    *kept = nullptr;
                }
                return literal("null");
            default:
                // Everything else goes to number(), which also rejects characters that cannot
                // start a value.
                return number(kept);
        }
    }

    bool object(int depth, RecordMembers* members) {
        if (depth > depthLimit) {
            return false;
        }
        // Callers call this only when peek() is '{', so the brace is skipped without a check.
        ++at_;  // '{'
        skipSpace();
        if (peek() == '}') {
            ++at_;
            return true;
        }
        std::string key;
        for (;;) {
            skipSpace();
            // Keys are decoded only for the top object; nested keys are validated without building
            // strings.
            if (peek() != '"' || !string(members ? &key : nullptr)) {
                return false;
            }
            skipSpace();
            if (peek() != ':') {
                return false;
            }
            ++at_;
            skipSpace();
            if (members) {
                RecordScalar scalar;
                const char first = peek();
                // A top-level member whose value is an object or an array is checked one level
                // deeper and removes any earlier scalar under the same key. So {"a":"x","a":[1]}
                // keeps no "a", while {"a":1,"a":2} keeps 2 through insert_or_assign.
                if (first == '{' || first == '[') {
                    if (!value(depth, nullptr)) {
                        return false;
                    }
                    members->scalars.erase(key);
                } else {
                    if (!value(depth, &scalar)) {
                        return false;
                    }
                    members->scalars.insert_or_assign(key, std::move(scalar));
                }
            } else if (!value(depth, nullptr)) {
                return false;
            }
            skipSpace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            if (peek() == '}') {
                ++at_;
                return true;
            }
            // Anything but a comma or a closing brace fails. A trailing comma fails too, as the
            // next loop requires a quote: {"a":1,} stops at the '}'.
            return false;
        }
    }

    bool array(int depth) {
        if (depth > depthLimit) {
            return false;
        }
        ++at_;  // '['
        skipSpace();
        if (peek() == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            skipSpace();
            // A trailing comma as in [1,] fails here, because number() rejects ']'.
            if (!value(depth, nullptr)) {
                return false;
            }
            skipSpace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            if (peek() == ']') {
                ++at_;
                return true;
            }
            return false;
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && isDigit(text_[at_])) {
            ++at_;
        }
        return at_ > start;
    }

    // Follows JSON's number grammar: an optional minus, then a single 0 or a run of digits, then
    // an optional fraction and exponent. "012" stops after the 0, and the caller then fails at the
    // '1'.
    bool number(RecordScalar* kept) {
        const std::size_t start = at_;
        if (peek() == '-') {
            ++at_;
        }
        if (peek() == '0') {
            ++at_;
        } else if (!digits()) {
            return false;
        }
        bool integer = true;
        if (peek() == '.') {
            ++at_;
            integer = false;
            if (!digits()) {
                return false;
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            integer = false;
            if (peek() == '+' || peek() == '-') {
                ++at_;
            }
            if (!digits()) {
                return false;
            }
        }
        // Only integers that fit std::int64_t are kept as numbers; the rest become null. For
        // example "-5" gives -5, while "1.5", "1e3" and "9223372036854775808" (out of range) all
        // give null.
        if (kept) {
            std::int64_t value = 0;
            const char* first = text_.data() + start;
            const char* last = text_.data() + at_;
            const auto [end, error] = std::from_chars(first, last, value);
            if (integer && error == std::errc() && end == last) {
                *kept = value;
            } else {
                *kept = nullptr;
            }
        }
        return true;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // The cursor moves past each digit read, so a failure leaves at_ after the bad digit.
    bool hex4(unsigned& code) {
        if (at_ + 4 > text_.size()) {
            return false;
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(text_[at_++]);
            if (digit < 0) {
                return false;
            }
            code = code * 16 + static_cast<unsigned>(digit);
        }
        return true;
    }

    // Standard UTF-8 encoding of one code point up to U+10FFFF; for example U+00E9 gives 0xC3
    // 0xA9.
    static void appendUTF8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    /// One escape after its backslash; a \u escape of a high surrogate takes its low one too.
    bool escape(std::string* out) {
        const char c = peek();
        ++at_;
        char plain = 0;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                plain = c;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                unsigned code = 0;
                if (!hex4(code)) {
                    return false;
                }
                // A low surrogate without a high one before it is rejected.
                if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low = 0;
                    if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                        return false;
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                if (out) {
                    appendUTF8(*out, code);
                }
                return true;
            }
            default:
                return false;
        }
        if (out) {
            *out += plain;
        }
        return true;
    }

    /// The continuation bytes of a UTF-8 sequence whose lead byte is at at_ - 1.
    bool utf8Sequence(unsigned char lead) {
        // The lead byte and the first continuation byte follow UTF-8's well-formed ranges. C0, C1
        // and F5 to FF are refused; after E0 and F0 the narrower low bound refuses overlong forms;
        // after ED the bound refuses surrogates; after F4 it refuses values above U+10FFFF.
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (int i = 0; i < more; ++i) {
            if (at_ >= text_.size()) {
                return false;
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            // Only the first continuation byte has the narrowed range; later ones take any value
            // from 0x80 to 0xBF.
            if (c < (i == 0 ? low : 0x80) || c > (i == 0 ? high : 0xBF)) {
                return false;
            }
            ++at_;
        }
        return true;
    }

    bool string(std::string* out) {
        ++at_;  // '"'
        // Clearing the output lets the caller reuse a single key string for every member.
        if (out) {
            out->clear();
        }
        for (;;) {
            const std::size_t start = at_;
            // Plain ASCII runs are copied in one append; the loop stops at a quote, a backslash, a
            // control byte or a non-ASCII byte.
            while (at_ < text_.size()) {
                const auto c = static_cast<unsigned char>(text_[at_]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) {
                    break;
                }
                ++at_;
            }
            if (out) {
                out->append(text_.data() + start, at_ - start);
            }
            if (at_ >= text_.size()) {
                // A string that reaches the end of the text without its closing quote fails.
                return false;
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            ++at_;
            if (c == '"') {
                return true;
            }
            if (c == '\\') {
                if (!escape(out)) {
                    return false;
                }
            } else if (c < 0x20) {
                return false;
            } else {
                const std::size_t lead = at_ - 1;
                if (!utf8Sequence(c)) {
                    return false;
                }
                if (out) {
                    // A multi-byte character, once validated, is copied as it stands, with no
                    // decoding or re-encoding.
                    out->append(text_.data() + lead, at_ - lead);
                }
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool isObject_ = true;
};

}  // namespace

bool readRecordMembers(std::string_view text, RecordMembers& members, std::string& error) {
    Reader reader(text);
    // On failure, members may still hold the members parsed before the failing byte.
    members.scalars.clear();
    if (!reader.document(members)) {
        // The position is the byte offset where parsing stopped; for {"a":} it is 5, the '}' where
        // a value was expected.
        error = "not valid JSON at byte " + std::to_string(reader.position());
        return false;
    }
    if (!reader.isObject()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace ferrolink::records
