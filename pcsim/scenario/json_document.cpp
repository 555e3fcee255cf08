/*
 * Turns the JSON tree a front end hands over into the DocumentNode tree the scenario reader reads.
 * ReadJsonDocument either passes the root to a fresh TreeReader, which builds the nodes
 * recursively, or copies the front end's own parse error. Any exception on either path becomes the
 * document's error instead.
 */
#include "scenario/json_document.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::json;

// Far more nodes and nesting than any scenario holds, as the YAML adapter allows.
constexpr size_t kMaxNodes = 1000000;
constexpr int kMaxDepth = 1000;

class TreeReader {
public:
    DocumentNode Read(const Json& json, int depth) {
        if (!json.is_object()) throw std::invalid_argument("a node is not an object");
        // nodes_ counts every node of the tree across the recursion, while depth follows one path
        // from the root at 0, so 1001 levels and 1,000,000 nodes are the most that are read.
        if (++nodes_ > kMaxNodes || depth > kMaxDepth)
            throw std::invalid_argument("the tree is larger than a scenario can be");
        DocumentNode node;
        // A missing line or column reads as 0, a place PlaceOf treats as unknown.
        node.place = {json.value("line", 0), json.value("column", 0)};
        const std::string kind = json.at("kind").get<std::string>();
        if (kind == "null") {
            node.kind = DocumentNode::Kind::Null;
        } else if (kind == "scalar") {
            node.kind = DocumentNode::Kind::Scalar;
            node.text = json.at("text").get<std::string>();
        } else if (kind == "list") {
            node.kind = DocumentNode::Kind::Sequence;
            for (const Json& item : json.at("items")) node.items.push_back(Read(item, depth + 1));
        } else if (kind == "map") {
            node.kind = DocumentNode::Kind::Map;
            for (const Json& entry : json.at("entries")) {
                if (!entry.is_array() || entry.size() != 2)
                    throw std::invalid_argument("a map entry is not a [key, value] pair");
                node.entries.push_back({Read(entry[0], depth + 1), Read(entry[1], depth + 1)});
            }
        } else {
            throw std::invalid_argument("unknown node kind '" + kind + "'");
        }
        return node;
    }

private:
    size_t nodes_ = 0;
};

}  // namespace

DocumentRead ReadJsonDocument(const std::string& text) {
    DocumentRead read;
    try {
        const Json json = Json::parse(text);
        if (json.at("ok").get<bool>()) {
            read.root = TreeReader().Read(json.at("root"), 0);
            read.ok = true;
        } else {
            read.errorPlace = {json.value("line", 0), json.value("column", 0)};
            read.error = json.at("error").get<std::string>();
        }
    } catch (const std::exception& e) {
        // The partial read is dropped: ok false, an empty root and the place 0:0.
        read = DocumentRead{};
        read.error = std::string("the page handed over no document tree: ") + e.what();
    }
    return read;
}
