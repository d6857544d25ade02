/*
 * Reads JSON text into a document in three steps: a scan over the raw characters, the library's
 * parse, and a walk over the finished tree that checks keys and strings. The scan has to come
 * first, since what it refuses must be caught before a tree exists. The scan takes the paths for
 * its messages from a stack of open containers, while the walk extends and cuts back one string.
 * Failure in either of the first two steps adds one problem and gives no document; the walk only
 * adds problems.
 */
#include "platform/data/JsonText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine::loading {

namespace {

// A JSON path for messages; long ones keep their start and their end.
std::string Shorten(std::string path) {
    // The first 40 characters, 5 for the dots and their spaces, and the last 55 make exactly 100,
    // so a longer path comes out at Max.
    constexpr std::size_t Max = 100;
    if (path.size() <= Max) return path;
    return path.substr(0, 40) + " ... " + path.substr(path.size() - 55);
}

std::string ShortKey(std::string_view key) {
    return key.size() <= 24 ? std::string(key) : std::string(key.substr(0, 21)) + "...";
}

// One array or object still open during the scan. Arrays use index; objects use key, and expectKey
// is true after '{' or ',' so that the next string is taken as a key and not as a value.
struct Frame {
    bool object = false;
    std::size_t index = 0;
    std::string key;
    bool expectKey = false;
};

std::string PathOf(const std::vector<Frame>& stack, std::size_t depth) {
    std::string out;
    for (std::size_t i = 0; i < depth && i < stack.size(); ++i) {
        const Frame& f = stack[i];
        if (f.object) {
            if (!out.empty()) out += '.';
            out += f.key;
        } else {
            out += '[' + std::to_string(f.index) + ']';
        }
    }
    return Shorten(std::move(out));
}

bool NumberChar(char c) {
    // strchr also matches the terminating NUL, so without the first test a NUL in the text would
    // count as part of a number.
    return c != '\0' && std::strchr("0123456789+-.eE", c) != nullptr;
}

// Finds what the parser must never see: nesting past the limit (the parser copes, but every
// walk over the document afterwards would recurse that deep) and numbers no double holds.
// Lenient about everything else; the parser reports malformed text.
std::optional<TextProblem> Scan(std::string_view t) {
    std::vector<Frame> stack;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '"') {
            // A backslash skips the character after it too, so an escaped quote does not end the
            // string. In unterminated text i can pass the end, hence the min below.
            std::size_t start = ++i;
            while (i < t.size() && t[i] != '"') i += t[i] == '\\' ? 2 : 1;
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                stack.back().key = ShortKey(t.substr(start, std::min(i, t.size()) - start));
                stack.back().expectKey = false;
            }
            continue;
        }
        if (c == '{' || c == '[') {
            stack.push_back({c == '{', 0, {}, c == '{'});
            // The 65th open container is refused. Its own frame is left out of the path, which
            // would otherwise point at the container's first element.
            if (stack.size() > static_cast<std::size_t>(MaxNesting))
                return TextProblem{PathOf(stack, stack.size() - 1),
                                   "nested too deep: more than " + std::to_string(MaxNesting) +
                                       " levels of arrays and objects"};
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
        } else if (c == ',') {
            if (!stack.empty()) {
                if (stack.back().object)
                    stack.back().expectKey = true;
                else
                    ++stack.back().index;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t start = i;
            while (i + 1 < t.size() && NumberChar(t[i + 1])) ++i;
            // strtod needs a terminated string, which a view into the text does not give.
            std::string token(t.substr(start, i + 1 - start));
            errno = 0;
            double d = std::strtod(token.c_str(), nullptr);
            // ERANGE can also mean too small: 1e-400 sets it but is let through, while 1e400
            // becomes infinity and is refused. In {"a":[1,1e400]} the path reads a[1].
            if (errno == ERANGE && std::isinf(d))
                return TextProblem{
                    PathOf(stack, stack.size()),
                    "the number " + ShortKey(token) + " is out of range (too large for a double)"};
        }
    }
    return std::nullopt;
}

constexpr std::size_t MaxTextProblems = 20;

void CheckText(const std::string& s, bool key, const std::string& path,
               std::vector<TextProblem>& problems) {
    const char* what = nullptr;
    if (s.find('\0') != std::string::npos)
        what = "a NUL character";
    else if (s.find_first_of("\r\n") != std::string::npos)
        what = "a line break";
    // The limit counts what the caller's list already holds, not just what this walk added.
    if (!what || problems.size() >= MaxTextProblems) return;
    problems.push_back({Shorten(path), std::string(key ? "a key" : "a string") + " holds " + what +
                                           ", which no name or text in the data may hold"});
}

void CheckStrings(const json& j, std::string& path, int depth, std::vector<TextProblem>& problems) {
    // The root is at depth 0, so a value inside 64 nested containers is at depth 64 and is still
    // checked.
    if (depth > MaxNesting) return;
    if (j.is_string()) {
        CheckText(j.get_ref<const std::string&>(), false, path, problems);
    } else if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            // The whole walk shares one path buffer; unless it is cut back to this length, the
            // next sibling's path would start with this one's.
            std::size_t mark = path.size();
            if (!path.empty()) path += '.';
            path += ShortKey(key);
            CheckText(key, true, path, problems);
            CheckStrings(value, path, depth + 1, problems);
            path.resize(mark);
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::size_t mark = path.size();
            path += '[' + std::to_string(i) + ']';
            CheckStrings(j[i], path, depth + 1, problems);
            path.resize(mark);
        }
    }
}

// The parser's own words without its "[json.exception.parse_error.101] " tag, cut short: its
// "last read" part can quote a whole line of the file.
std::string ParserMessage(const std::string& what) {
    std::string out = what;
    if (auto close = out.find("] "); out.starts_with("[") && close != std::string::npos)
        out = out.substr(close + 2);
    if (out.size() > 160) out = out.substr(0, 157) + "...";
    return out;
}

}  // namespace

std::optional<json> ParseJsonText(std::string_view text, std::vector<TextProblem>& problems) {
    if (auto problem = Scan(text)) {
        problems.push_back(std::move(*problem));
        return std::nullopt;
    }
    json doc;
    try {
        // parse_error derives from json::exception, so its handler must stay ahead of the general
        // one.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        problems.push_back({"", "malformed JSON: " + ParserMessage(e.what())});
        return std::nullopt;
    } catch (const json::exception& e) {
        problems.push_back({"", "unreadable JSON: " + ParserMessage(e.what())});
        return std::nullopt;
    }
    std::string path;
    CheckStrings(doc, path, 0, problems);
    return doc;
}

}  // namespace engine::loading
