/*
 * Turns JSON text into two flat arrays: one of nodes, and one holding, for each array or object, a
 * run of indices to its entries. Either a recursive descent parser fills them straight from the
 * text, or a recursive walk copies the shape of an nlohmann tree. Both ways put the root at node 0
 * and sort object members by key, which the lookups in Value rely on. Strings and keys are
 * pointers into the caller's text, the buffer of unescaped strings or the adopted tree, so text
 * and tree must outlive the document. A new parse or adopt clears the arrays, and Values handed
 * out earlier must not be used after it.
 */
#include "scene/SceneJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/CharConv.h"

namespace bl {

namespace {

// Bytes that stand for themselves inside a string: printable ASCII but the quote and backslash.
constexpr auto kPlain = [] {
    // Indexed by the unsigned byte. Bytes from 0x80 up stay false, so the scan in string() stops
    // at them and utf8() checks the sequence. 0x7F counts as plain, since JSON bars only the
    // control characters below 0x20.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// Stores a pointer and a length, no copy and no terminating NUL: the characters must stay where
// they are for as long as the node is read.
void setText(auto& node, std::string_view text) {
    node.kind = SceneJson::Kind::String;
    node.value.text = text.data();
    node.size = static_cast<uint32_t>(text.size());
}

// Key order and equality as std::string has them; keys mostly differ in their first byte,
// which settles it without a call.
bool keyLess(std::string_view a, std::string_view b) {
    // Compared as unsigned bytes, as std::string does. With a signed char, a key starting with
    // 0xC3 would sort before "z" (0x7A) instead of after it, and the order would differ from that
    // of an adopted tree.
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
}

bool keySame(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

}  // namespace

// Recursive descent over the text, one pass. Every "return false" hands the file to the full
// parser, so this one only has to be right about what it accepts.
class SceneJson::Parser {
public:
    Parser(SceneJson& doc, std::string_view text, int maxDepth)
        : doc_(doc), p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // The first value() call appends node 0, which root() later hands out. Depth counts open
    // containers: a root object is at depth 1, so a maxDepth of 1 admits no container inside it.
    bool run() {
        skipSpace();
        uint32_t root = 0;
        if (!value(0, root)) return false;
        skipSpace();
        return p_ == end_;  // a NUL byte too: the full parser stops at one, so it decides
    }

private:
    Node& node(uint32_t index) { return doc_.nodes_[index]; }
    std::string_view keyOf(uint32_t index) const {
        return {doc_.nodes_[index].key, doc_.nodes_[index].keySize};
    }

    void skipSpace() {
        const char* p = p_;  // a local, so that it stays in a register
        for (;;) {
            // Indentation eight spaces at a time: most of the space in a written-out file.
            while (end_ - p >= 8) {
                // Copied out with memcpy because p may have any alignment. The eight bytes of the
                // pattern are equal, so byte order does not matter. A newline and ten spaces take
                // one single step, one step of eight, then two single steps.
                uint64_t word;
                std::memcpy(&word, p, 8);
                if (word != 0x2020202020202020u) break;
                p += 8;
            }
            if (p == end_ || (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')) break;
            ++p;
        }
        p_ = p;
    }

    // Appends the node before reading what is inside, so a parent comes before its children in
    // nodes_. Callers get an index, not a reference, because nested values can make nodes_
    // reallocate. A failure may leave half-built nodes behind, which parse() drops.
    bool value(int depth, uint32_t& index) {
        if (p_ == end_) return false;
        index = static_cast<uint32_t>(doc_.nodes_.size());
        doc_.nodes_.emplace_back();
        switch (*p_) {
            case '{':
                return container(depth + 1, index, '}');
            case '[':
                return container(depth + 1, index, ']');
            case '"': {
                std::string_view s;
                if (!string(s)) return false;
                setText(node(index), s);
                return true;
            }
            case 't':
                node(index).kind = Kind::Bool;
                node(index).flag = true;
                return literal("true");
            case 'f':
                node(index).kind = Kind::Bool;
                return literal("false");
            case 'n':
                // A new node is already Null, so only the word needs checking.
                return literal("null");
            default:
                return number(node(index));
        }
    }

    // Checks the word alone. In "truex" the caller rejects the x, as it expects a comma, a closing
    // bracket or the end there.
    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    // Entries gather on the shared stack_ above `base` and move to kids_ in one block at the
    // closing bracket, so each container's run is contiguous even though inner ones finish first.
    // For [1,[2,3]] the nodes are 0 to 4 in reading order; the inner array puts 3,4 in kids_
    // (first 0), then the outer one adds 1,2 (first 2).
    bool container(int depth, uint32_t index, char close) {
        if (depth > maxDepth_) return false;
        const bool object = close == '}';
        ++p_;
        skipSpace();
        const std::size_t base = stack_.size();
        if (p_ != end_ && *p_ == close) {
            ++p_;
        } else {
            for (;;) {
                std::string_view key;
                if (object) {
                    if (p_ == end_ || *p_ != '"' || !string(key)) return false;
                    skipSpace();
                    if (p_ == end_ || *p_ != ':') return false;
                    ++p_;
                    skipSpace();
                }
                uint32_t entry = 0;
                if (!value(depth, entry)) return false;
                // Set only now, since value() creates the node. The index is looked up afresh
                // because nodes_ may have moved meanwhile. Array entries get an empty key.
                node(entry).key = key.data();
                node(entry).keySize = static_cast<uint32_t>(key.size());
                stack_.push_back(entry);
                skipSpace();
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    skipSpace();
                    // A comma must be followed by another entry: before a closing bracket, the
                    // quote check fails for an object and number() fails for an array.
                    continue;
                }
                if (*p_ != close) return false;
                ++p_;
                break;
            }
        }
        std::vector<uint32_t>& kids = doc_.kids_;
        // This reference holds to the end of the method, as only kids_ grows from here on, not
        // nodes_.
        Node& n = node(index);
        n.kind = object ? Kind::Object : Kind::Array;
        n.first = static_cast<uint32_t>(kids.size());
        n.size = static_cast<uint32_t>(stack_.size() - base);
        kids.insert(kids.end(), stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
        // Gives the stack back to the enclosing container, whose own entries lie below `base`.
        stack_.resize(base);
        if (!object) return true;
        // Key order, as the full parser keeps them; a key given twice is its to report. Files
        // written by a tool are often in key order already, which one look confirms.
        const auto begin = kids.begin() + n.first;
        const auto byKey = [this](uint32_t a, uint32_t b) { return keyLess(keyOf(a), keyOf(b)); };
        const auto notBefore = [this](uint32_t a, uint32_t b) {
            return !keyLess(keyOf(a), keyOf(b));
        };
        // Equal neighbours count as out of order too, so passing this look proves the keys both
        // sorted and distinct. Keys a, b, b fail it, go through the sort and are turned down by
        // the last check.
        if (std::adjacent_find(begin, kids.end(), notBefore) == kids.end()) return true;
        std::sort(begin, kids.end(), byKey);
        // Sorting has put equal keys side by side, so comparing neighbours finds any duplicate.
        const auto sameKey = [this](uint32_t a, uint32_t b) { return keySame(keyOf(a), keyOf(b)); };
        return std::adjacent_find(begin, kids.end(), sameKey) == kids.end();
    }

    // Expects p_ at the opening quote and leaves it after the closing one. Without escapes, `out`
    // is a view straight into the text. At the first backslash, escaped() takes over and gets
    // `start`, so that it can copy the part already scanned.
    bool string(std::string_view& out) {
        const char* start = ++p_;
        for (;;) {
            const char* p = p_;  // a local, so that it stays in a register
            while (p != end_ && kPlain[static_cast<unsigned char>(*p)]) ++p;
            p_ = p;
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\') return escaped(start, out);
            // Raw control characters, a line break among them, are not allowed inside a JSON
            // string.
            if (c < 0x20) return false;
            if (c < 0x80) {
                ++p_;
            } else if (!utf8()) {
                return false;
            }
        }
    }

    // The rest of a string that has an escape, written unescaped to the document's buffer.
    bool escaped(const char* start, std::string_view& out) {
        std::string& buffer = doc_.unescaped_;
        // Never longer than the text, so the buffer never moves and earlier views stay valid.
        if (!reserved_) buffer.reserve(static_cast<std::size_t>(end_ - start) + 1);
        // The first reservation serves later strings too: they lie further on in the text, and an
        // escape of two bytes shrinks to one.
        reserved_ = true;
        // The buffer is shared by all strings with escapes, so this one begins where the last
        // ended. For a\nb, the "a" is copied first, then a line feed and "b" follow: three bytes
        // from four.
        const std::size_t from = buffer.size();
        buffer.append(start, p_);
        for (;;) {
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(buffer).substr(from);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const char* at = p_;
                if (!utf8()) return false;
                buffer.append(at, p_);
                continue;
            }
            ++p_;
            if (c != '\\') {
                buffer.push_back(static_cast<char>(c));
                continue;
            }
            if (p_ == end_) return false;
            switch (*p_++) {
                case '"':
                    buffer.push_back('"');
                    break;
                case '\\':
                    buffer.push_back('\\');
                    break;
                case '/':
                    buffer.push_back('/');
                    break;
                case 'b':
                    buffer.push_back('\b');
                    break;
                case 'f':
                    buffer.push_back('\f');
                    break;
                case 'n':
                    buffer.push_back('\n');
                    break;
                case 'r':
                    buffer.push_back('\r');
                    break;
                case 't':
                    buffer.push_back('\t');
                    break;
                default:  // \u and its surrogate rules: rare in scenes, left to the full parser
                    return false;
            }
        }
    }

    // One multi-byte UTF-8 sequence, well-formed as Unicode defines it (no overlong forms, no
    // surrogates, nothing past U+10FFFF).
    bool utf8() {
        // The lead byte fixes the length and the range of the second byte, where the special cases
        // lie: after 0xED it stops at 0x9F, as ED A0 80 would be the surrogate U+D800. Leads 0x80
        // to 0xC1 and above 0xF4 match no branch, so the length stays 0.
        const auto c = static_cast<unsigned char>(*p_);
        const auto in = [this](int k, unsigned lo, unsigned hi) {
            // Tests the bound before reading, so a sequence cut off by the end of the text fails.
            if (end_ - p_ <= k) return false;
            const auto b = static_cast<unsigned char>(p_[k]);
            return b >= lo && b <= hi;
        };
        int length = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = in(1, 0x80, 0xBF) ? 2 : 0;
        else if (c == 0xE0)
            length = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            length = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xED)
            length = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xF0)
            length = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            length = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        else if (c == 0xF4)
            length = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        p_ += length;
        return length > 0;
    }

    // False when there is no digit at all, which is how "1." and "1e" are turned down.
    bool digits() {
        const char* from = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != from;
    }

    // As the full parser: a whole number is an integer while it fits 64 bits, else a double.
    bool number(Node& n) {
        // value() has checked that a byte is there. Any character that starts no other value also
        // lands here and fails for want of a digit.
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_) return false;
        // A leading zero stands alone: "012" is read as 0, and the caller then fails on the "1"
        // that follows.
        if (*p_ == '0')
            ++p_;
        else if (!digits())
            return false;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
            whole = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
            whole = false;
        }
        // The sign picks the type: -5 becomes Integer, 5 Unsigned. 18446744073709551615 still fits
        // as Unsigned; one more falls through and is read as a double.
        if (whole && *start == '-') {
            const auto r = std::from_chars(start, p_, n.value.integer);
            if (r.ec == std::errc() && r.ptr == p_) {
                n.kind = Kind::Integer;
                return true;
            }
        } else if (whole) {
            const auto r = std::from_chars(start, p_, n.value.whole);
            if (r.ec == std::errc() && r.ptr == p_) {
                n.kind = Kind::Unsigned;
                return true;
            }
        }
        // Out of range (overflow, underflow) is the full parser's to decide.
        const auto r = fromChars(start, p_, n.value.real);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        n.kind = Kind::Float;
        return true;
    }

    SceneJson& doc_;
    // The next unread byte. A reader that succeeds leaves it just past what it took.
    const char* p_;
    const char* end_;
    const int maxDepth_;
    std::vector<uint32_t> stack_;  // entries of the containers being read
    bool reserved_ = false;        // the document's buffer for unescaped strings
};

bool SceneJson::parse(std::string_view text, int maxDepth) {
    nodes_.clear();
    kids_.clear();
    unescaped_.clear();
    // About one value per 16 bytes in a scene file; growing past that is still fine.
    nodes_.reserve(text.size() / 16 + 1);
    kids_.reserve(text.size() / 16 + 1);
    Parser parser(*this, text, maxDepth);
    const bool ok = parser.run();
    // With the nodes gone, root() gives a Value that tests false, so no half-read tree can be
    // seen.
    if (!ok) {
        nodes_.clear();
        kids_.clear();
    }
    return ok;
}

void SceneJson::adopt(const nlohmann::json& root) {
    nodes_.clear();
    kids_.clear();
    unescaped_.clear();
    add(root);
}

// Appends j's node, then its descendants, and returns its index. Children are added before this
// container's run goes into kids_, which keeps each run contiguous. Nodes are reached by index
// throughout, because the recursion can reallocate nodes_.
uint32_t SceneJson::add(const nlohmann::json& j) {
    using T = nlohmann::json::value_t;
    const auto index = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    std::vector<uint32_t> entries;
    switch (j.type()) {
        case T::boolean:
            nodes_[index].kind = Kind::Bool;
            nodes_[index].flag = j.get<bool>();
            return index;
        case T::number_integer:
            nodes_[index].kind = Kind::Integer;
            nodes_[index].value.integer = j.get<int64_t>();
            return index;
        case T::number_unsigned:
            nodes_[index].kind = Kind::Unsigned;
            nodes_[index].value.whole = j.get<uint64_t>();
            return index;
        case T::number_float:
            nodes_[index].kind = Kind::Float;
            nodes_[index].value.real = j.get<double>();
            return index;
        case T::string:
            // Takes a reference to the tree's own string: a copy would die at the end of the
            // statement and leave the node's pointer dangling.
            setText(nodes_[index], j.get_ref<const std::string&>());
            return index;
        case T::array:
            for (const nlohmann::json& e : j) entries.push_back(add(e));
            nodes_[index].kind = Kind::Array;
            break;
        case T::object:
            // The tree's own order is key order already.
            for (auto it = j.begin(); it != j.end(); ++it) {
                const uint32_t e = add(it.value());
                nodes_[e].key = it.key().data();
                nodes_[e].keySize = static_cast<uint32_t>(it.key().size());
                entries.push_back(e);
            }
            nodes_[index].kind = Kind::Object;
            break;
        default:
            return index;  // null
    }
    nodes_[index].first = static_cast<uint32_t>(kids_.size());
    nodes_[index].size = static_cast<uint32_t>(entries.size());
    kids_.insert(kids_.end(), entries.begin(), entries.end());
    return index;
}

SceneJson::Value SceneJson::root() const {
    return nodes_.empty() ? Value() : Value(this, &nodes_.front());
}

// An Unsigned above the int64 maximum wraps (18446744073709551615 gives -1), a Float loses its
// fraction (2.9 gives 2), and a value that is not a number gives 0.
int64_t SceneJson::Value::integer() const {
    switch (kind()) {
        case Kind::Integer:
            return node_->value.integer;
        case Kind::Unsigned:
            return static_cast<int64_t>(node_->value.whole);
        case Kind::Float:
            return static_cast<int64_t>(node_->value.real);
        default:
            return 0;
    }
}

// A negative Integer wraps: -1 gives 18446744073709551615.
uint64_t SceneJson::Value::whole() const {
    switch (kind()) {
        case Kind::Integer:
            return static_cast<uint64_t>(node_->value.integer);
        case Kind::Unsigned:
            return node_->value.whole;
        case Kind::Float:
            return static_cast<uint64_t>(node_->value.real);
        default:
            return 0;
    }
}

// Whole numbers beyond 2^53 may be rounded: 9007199254740993 gives 9007199254740992.
double SceneJson::Value::real() const {
    switch (kind()) {
        case Kind::Integer:
            return static_cast<double>(node_->value.integer);
        case Kind::Unsigned:
            return static_cast<double>(node_->value.whole);
        case Kind::Float:
            return node_->value.real;
        default:
            return 0;
    }
}

SceneJson::Value SceneJson::Value::operator[](std::size_t i) const {
    // Two steps: the container's run in kids_ gives the node's index, then nodes_ gives the node.
    // `i` must be below size(), and the value an array or object, since a string's size is its
    // length.
    return Value(doc_, &doc_->nodes_[doc_->kids_[node_->first + i]]);
}

SceneJson::Value SceneJson::Value::find(std::string_view key) const {
    const uint32_t* begin = doc_->kids_.data() + node_->first;
    const uint32_t* end = begin + node_->size;
    const auto& nodes = doc_->nodes_;
    const auto keyOf = [&nodes](uint32_t e) {
        return std::string_view(nodes[e].key, nodes[e].keySize);
    };
    if (node_->size <= 8) {  // the usual object: a look at each key beats the halving
        for (const uint32_t* it = begin; it != end; ++it)
            if (keySame(keyOf(*it), key)) return Value(doc_, &nodes[*it]);
        return Value();
    }
    // Halving works only because parse() and adopt() leave members in the order of keyLess. It
    // finds the first key not less than `key`, which may be a different one, hence the equality
    // test after it.
    const uint32_t* it = std::lower_bound(
        begin, end, key, [&keyOf](uint32_t e, std::string_view k) { return keyLess(keyOf(e), k); });
    if (it == end || keyOf(*it) != key) return Value();
    return Value(doc_, &nodes[*it]);
}

nlohmann::json SceneJson::Value::toJson() const {
    switch (kind()) {
        case Kind::Bool:
            return node_->flag;
        case Kind::Integer:
            return node_->value.integer;
        case Kind::Unsigned:
            return node_->value.whole;
        case Kind::Float:
            return node_->value.real;
        case Kind::String:
            // Copies the characters, so the result does not depend on the document's text.
            return std::string(text());
        case Kind::Array:
            return nlohmann::json::array();
        case Kind::Object:
            return nlohmann::json::object();
        default:
            return nullptr;
    }
}

}  // namespace bl
