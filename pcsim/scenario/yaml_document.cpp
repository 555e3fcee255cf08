/*
 * Parses YAML with yaml-cpp's event parser and builds a DocumentNode tree straight from the
 * events. TreeBuilder keeps a stack of open lists and maps and puts each finished value into the
 * innermost one, or makes it the root. It also keeps copies of anchored values for later aliases.
 * It refuses a second document, an alias to an unknown or enclosing anchor, and a tree over
 * kMaxValues values by throwing Refused. ReadYamlDocument catches Refused and yaml-cpp's
 * exceptions and turns them into an error with a 1-based place.
 */
#include "scenario/yaml_document.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Thrown from inside the event handlers, through yaml-cpp's parser, to be caught in
// ReadYamlDocument with the place of the refusal.
struct Refused {
    YAML::Mark mark;
    std::string message;
};

// yaml-cpp marks count from 0, so one is added to each; a null mark gives an empty place.
DocumentPlace PlaceOf(const YAML::Mark& mark) {
    if (mark.is_null()) return {};
    return {mark.line + 1, mark.column + 1};
}

// Builds our tree straight from the parser's events, never holding yaml-cpp's own tree
// beside it. Aliases are copied out, counted against the limit on values.
class TreeBuilder final : public YAML::EventHandler {
public:
    // Moves the root out, so the builder holds an empty root afterwards; call it once, after
    // parsing ends.
    DocumentNode TakeRoot() { return std::move(root_); }

    void OnDocumentStart(const YAML::Mark& mark) override {
        // documents_ counts document starts, so the throw comes as the second one begins, before
        // any of its values are read.
        if (++documents_ > 1)
            throw Refused{mark, "a second YAML document starts here; a scenario is one document"};
    }
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        Count(1, mark, false);
        DocumentNode node;
        node.place = PlaceOf(mark);
        Add(std::move(node), anchor, 1);
    }

    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
        Count(1, mark, false);
        DocumentNode node;
        node.kind = DocumentNode::Kind::Scalar;
        node.place = PlaceOf(mark);
        node.text = value;
        Add(std::move(node), anchor, 1);
    }

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An alias to a collection still on the open stack would have to copy a node that is not
        // finished.
        if (std::any_of(open_.begin(), open_.end(), [&](const Open& o) { return o.anchor == anchor; }))
            throw Refused{mark, "an alias refers to a value that contains it"};
        const auto it = anchored_.find(anchor);
        if (it == anchored_.end()) throw Refused{mark, "an alias refers to no anchor"};
        // The copy counts as many values as its anchored original did, so an alias of a 1000-value
        // list adds 1000 and nested aliases grow the count quickly.
        Count(it->second.values, mark, true);
        // Anchor 0 is passed so the copy is not registered again under its original's anchor.
        Add(DocumentNode(it->second.node), 0, it->second.values);
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Begin(mark, DocumentNode::Kind::Sequence, anchor);
    }
    void OnSequenceEnd() override { End(); }

    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        Begin(mark, DocumentNode::Kind::Map, anchor);
    }
    void OnMapEnd() override { End(); }

private:
    // Far more values than any scenario holds; a short file of aliases of aliases could
    // otherwise copy out into an enormous tree.
    static constexpr size_t kMaxValues = 1000000;

    // A list or map being read, and where it started in the count of values.
    struct Open {
        DocumentNode node;
        YAML::anchor_t anchor;
        size_t valuesBefore;
        std::optional<DocumentNode> key;  // a map's key waiting for its value
    };
    struct Anchored {
        DocumentNode node;
        size_t values;
    };

    // values_ only ever grows; once it passes kMaxValues the throw ends the parse, and the message
    // tells an alias expansion from a plain large file.
    void Count(size_t values, const YAML::Mark& mark, bool alias) {
        values_ += values;
        if (values_ <= kMaxValues) return;
        throw Refused{mark, alias ? "its aliases expand to more than " + std::to_string(kMaxValues) +
                                        " values"
                                  : "it holds more than " + std::to_string(kMaxValues) +
                                        " values, far more than a scenario"};
    }

    void Begin(const YAML::Mark& mark, DocumentNode::Kind kind, YAML::anchor_t anchor) {
        Count(1, mark, false);
        // valuesBefore is taken after this collection's own count, minus one, so the collection
        // counts itself. A map holding one key and one scalar value reaches values_ 3 from 0,
        // giving 3 at End.
        Open open{DocumentNode{}, anchor, values_ - 1, std::nullopt};
        open.node.kind = kind;
        open.node.place = PlaceOf(mark);
        open_.push_back(std::move(open));
    }

    void End() {
        Open done = std::move(open_.back());
        open_.pop_back();
        // The finished collection's count, including all it holds and its expanded aliases, is
        // what an alias to its anchor will later add.
        Add(std::move(done.node), done.anchor, values_ - done.valuesBefore);
    }

    // A finished value goes into the list or map it lies in, or becomes the root.
    void Add(DocumentNode node, YAML::anchor_t anchor, size_t values) {
        // The anchored copy is stored before the node is moved. An anchor name used again replaces
        // the earlier value for later aliases.
        if (anchor != 0) anchored_[anchor] = {node, values};
        if (open_.empty()) {
            root_ = std::move(node);
            return;
        }
        Open& parent = open_.back();
        if (parent.node.kind == DocumentNode::Kind::Sequence) {
            parent.node.items.push_back(std::move(node));
        } else if (!parent.key) {
            parent.key = std::move(node);
        } else {
            parent.node.entries.push_back({std::move(*parent.key), std::move(node)});
            parent.key.reset();
        }
    }

    DocumentNode root_;
    std::vector<Open> open_;
    std::map<YAML::anchor_t, Anchored> anchored_;
    size_t values_ = 0;
    int documents_ = 0;
};

}  // namespace

DocumentRead ReadYamlDocument(const std::string& text) {
    DocumentRead read;
    try {
        std::istringstream in(text);
        YAML::Parser parser(in);
        TreeBuilder builder;
        // A second document is refused as it starts.
        while (parser.HandleNextDocument(builder)) {
        }
        read.root = builder.TakeRoot();
        read.ok = true;
    } catch (const YAML::Exception& e) {
        // A syntax error from yaml-cpp carries its own mark and message; ok is not set on either
        // error path.
        read.errorPlace = PlaceOf(e.mark);
        read.error = e.msg;
    } catch (const Refused& refused) {
        read.errorPlace = PlaceOf(refused.mark);
        read.error = refused.message;
    }
    return read;
}
