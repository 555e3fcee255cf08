#include "scenario/yaml_document.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <vector>

namespace {

// Far more nodes than any scenario holds; aliases of aliases could otherwise make a short
// file copy into an enormous tree.
constexpr size_t kMaxNodes = 1000000;

struct Refused {
    YAML::Mark mark;
    std::string message;
};

DocumentPlace PlaceOf(const YAML::Mark& mark) {
    if (mark.is_null()) return {};
    return {mark.line + 1, mark.column + 1};
}

class TreeBuilder {
public:
    DocumentNode Build(const YAML::Node& node) {
        if (++nodes_ > kMaxNodes)
            throw Refused{node.Mark(), "its aliases expand to more than " +
                                           std::to_string(kMaxNodes) + " values"};
        // yaml-cpp shares an aliased node; one inside itself would never end.
        if (std::any_of(path_.begin(), path_.end(), [&](const YAML::Node& n) { return n.is(node); }))
            throw Refused{node.Mark(), "an alias refers to a value that contains it"};
        DocumentNode out;
        out.place = PlaceOf(node.Mark());
        switch (node.Type()) {
            case YAML::NodeType::Scalar:
                out.kind = DocumentNode::Kind::Scalar;
                out.text = node.Scalar();
                break;
            case YAML::NodeType::Sequence:
                out.kind = DocumentNode::Kind::Sequence;
                path_.push_back(node);
                for (const YAML::Node& item : node) out.items.push_back(Build(item));
                path_.pop_back();
                break;
            case YAML::NodeType::Map:
                out.kind = DocumentNode::Kind::Map;
                path_.push_back(node);
                for (const auto& entry : node)
                    out.entries.push_back({Build(entry.first), Build(entry.second)});
                path_.pop_back();
                break;
            default:  // null, or undefined
                break;
        }
        return out;
    }

private:
    size_t nodes_ = 0;
    std::vector<YAML::Node> path_;  // the collections the node being built lies in
};

}  // namespace

DocumentRead ReadYamlDocument(const std::string& text) {
    DocumentRead read;
    try {
        read.root = TreeBuilder().Build(YAML::Load(text));
        read.ok = true;
    } catch (const YAML::Exception& e) {
        read.errorPlace = PlaceOf(e.mark);
        read.error = e.msg;
    } catch (const Refused& refused) {
        read.errorPlace = PlaceOf(refused.mark);
        read.error = refused.message;
    }
    return read;
}
