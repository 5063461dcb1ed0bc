#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bl {

// The JSON text of a scene file as a flat, read-only tree. parse() is the quick reader for
// well-formed files: it turns down anything it is not sure of (a fault, an escape it leaves to
// the full parser, a number out of range, a key given twice, deep nesting), and the caller then
// reads the file with the full parser, whose messages carry the position, and adopt()s its
// tree. Either way the checks that follow see the same values, with the members of each object
// in key order.
class SceneJson {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    class Value;

    // True when the whole text is one well-formed value that the full parser reads the same.
    bool parse(std::string_view text, int maxDepth);
    // The full parser's tree; it must outlive this document.
    void adopt(const nlohmann::json& root);

    Value root() const;

private:
    // Small, as a scene has about one for every 16 bytes of text; the file's limit keeps every
    // length within 32 bits.
    struct Node {
        const char* key = nullptr;  // a member of an object: its key
        union {
            const char* text = nullptr;  // String
            int64_t integer;
            uint64_t whole;
            double real;
        } value;
        uint32_t keySize = 0;
        uint32_t size = 0;   // String: its length; Array, Object: the number of entries
        uint32_t first = 0;  // Array, Object: the first of its entries in kids_
        Kind kind = Kind::Null;
        bool flag = false;
    };
    class Parser;

    uint32_t add(const nlohmann::json& j);

    std::vector<Node> nodes_;
    std::vector<uint32_t> kids_;  // the entries of each array and object, as indices of nodes_
    std::string unescaped_;       // strings with escapes; reserved once, so views stay valid
};

// One value of the document; cheap to copy. A missing member is a Value that tests false.
class SceneJson::Value {
public:
    Value() = default;
    explicit operator bool() const { return node_ != nullptr; }

    Kind kind() const { return node_->kind; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isInteger() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    bool isNumber() const { return isInteger() || kind() == Kind::Float; }

    bool flag() const { return node_->flag; }
    std::string_view text() const { return {node_->value.text, node_->size}; }
    int64_t integer() const;  // any number, converted as a cast would
    uint64_t whole() const;
    double real() const;

    // Array and Object: entries in order; an object's are its members in key order.
    std::size_t size() const { return isArray() || isObject() ? node_->size : 0; }
    Value operator[](std::size_t i) const;
    std::string_view key() const { return {node_->key, node_->keySize}; }  // of a member
    Value find(std::string_view key) const;                                // Object

    // The value in the full parser's form, for messages that show it (containers empty).
    nlohmann::json toJson() const;

private:
    friend class SceneJson;
    Value(const SceneJson* doc, const Node* node) : doc_(doc), node_(node) {}
    const SceneJson* doc_ = nullptr;
    const Node* node_ = nullptr;
};

}  // namespace bl
