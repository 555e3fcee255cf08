// A document as the scenario reader reads it: nothing, a text, a list or a map, each node
// with the place it was written. The YAML reader (yaml_document.h) builds one from a file;
// a front end with a YAML parser of its own builds the same tree from that parser's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a node was written: 1-based line and column, 0 when not known.
struct DocumentPlace {
    int line = 0;
    int column = 0;

    bool known() const { return line > 0; }
    bool operator==(const DocumentPlace&) const = default;
};

struct DocumentEntry;

struct DocumentNode {
    enum class Kind : uint8_t {
        Null,      // nothing written (an empty value, "~" or "null")
        Scalar,    // a text, as written without its quotes
        Sequence,  // a list
        Map,       // entries in the order written; a key may come twice
    };

    Kind kind = Kind::Null;
    DocumentPlace place;
    std::string text;                    // a scalar's text
    std::vector<DocumentNode> items;     // a sequence's items
    std::vector<DocumentEntry> entries;  // a map's entries

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsSequence() const { return kind == Kind::Sequence; }
    bool IsMap() const { return kind == Kind::Map; }
    // Items of a sequence, entries of a map, 0 for the rest.
    size_t size() const;
};

struct DocumentEntry {
    DocumentNode key;
    DocumentNode value;
};

inline size_t DocumentNode::size() const {
    return kind == Kind::Sequence ? items.size() : kind == Kind::Map ? entries.size() : 0;
}

// A document read from text: its root, or where and why the text is not one.
struct DocumentRead {
    bool ok = false;
    DocumentNode root;
    DocumentPlace errorPlace;
    std::string error;  // the parser's own words
};
