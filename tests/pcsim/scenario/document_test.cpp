// The document tree between YAML and the scenario reader: the YAML adapter builds the tree a
// file means, and the reader gives the same scenario and the same messages from a tree,
// however it was built.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/yaml_document.h"

// How a place shows in a failed comparison.
void PrintTo(const DocumentPlace& place, std::ostream* os) {
    *os << place.line << ":" << place.column;
}

namespace {

using Kind = DocumentNode::Kind;

// ---- The YAML adapter ----

TEST(YamlDocument, KeepsKindsTextsPlacesAndTheOrderOfEntries) {
    const DocumentRead read = ReadYamlDocument(
        "b: 'two words'\n"
        "a:\n"
        "  - 1\n"
        "  - [x, ~]\n"
        "b: again\n"
        "c:\n");
    ASSERT_TRUE(read.ok) << read.error;
    const DocumentNode& root = read.root;
    ASSERT_EQ(root.kind, Kind::Map);
    EXPECT_EQ(root.place, (DocumentPlace{1, 1}));
    // Entries stay in the order written, a key written twice included.
    std::vector<std::string> keys;
    for (const DocumentEntry& e : root.entries) keys.push_back(e.key.text);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "b", "c"}));

    const DocumentNode& quoted = root.entries[0].value;
    EXPECT_EQ(quoted.kind, Kind::Scalar);
    EXPECT_EQ(quoted.text, "two words");
    EXPECT_EQ(quoted.place, (DocumentPlace{1, 4}));

    const DocumentNode& list = root.entries[1].value;
    ASSERT_EQ(list.kind, Kind::Sequence);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.items[0].text, "1");
    EXPECT_EQ(list.items[0].place, (DocumentPlace{3, 5}));
    const DocumentNode& inner = list.items[1];
    ASSERT_EQ(inner.kind, Kind::Sequence);
    EXPECT_EQ(inner.place, (DocumentPlace{4, 5}));
    EXPECT_EQ(inner.items[1].kind, Kind::Null);  // "~"
    EXPECT_EQ(root.entries[3].value.kind, Kind::Null);  // nothing written
}

TEST(YamlDocument, CopiesWhatAnAliasNames) {
    const DocumentRead read = ReadYamlDocument("x: &v [1, 2]\ny: *v\n");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.root.entries[1].value.kind, Kind::Sequence);
    EXPECT_EQ(read.root.entries[1].value.items[1].text, "2");
}

struct RefusedCase {
    const char* name;
    const char* yaml;
    DocumentPlace place;  // not known: anywhere in the file
    const char* says;
};

class YamlRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(YamlRefused, WithThePlaceAndTheReason) {
    const DocumentRead read = ReadYamlDocument(GetParam().yaml);
    ASSERT_FALSE(read.ok);
    if (GetParam().place.known()) {
        EXPECT_EQ(read.errorPlace, GetParam().place);
    } else {
        EXPECT_TRUE(read.errorPlace.known());
    }
    EXPECT_NE(read.error.find(GetParam().says), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YamlRefused,
    ::testing::Values(
        RefusedCase{"syntax", "steps: [ {ticks: 1\n", {2, 1}, "end of map flow not found"},
        // An alias inside its own anchor would copy out for ever.
        RefusedCase{"alias_inside_itself", "steps: &s [1, *s]\n", {1, 15}, "contains it"},
        RefusedCase{"second_document", "steps: []\n---\nsteps: [dump: ]\n", {2, 1},
                    "a second YAML document starts here; a scenario is one document"},
        // Ten aliases of ten aliases, seven deep: ten million values from a few lines.
        RefusedCase{"aliases_that_explode",
                    "a: &a [x, x, x, x, x, x, x, x, x, x]\n"
                    "b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
                    "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\n"
                    "d: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
                    "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\n"
                    "f: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e]\n"
                    "g: &g [*f, *f, *f, *f, *f, *f, *f, *f, *f, *f]\n",
                    {},
                    "expand to more than"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The reader over a tree built by hand, as a front end with its own parser builds it ----

DocumentNode Node(Kind kind, int line, int column) {
    DocumentNode n;
    n.kind = kind;
    n.place = {line, column};
    return n;
}

DocumentNode Scalar(const char* text, int line, int column) {
    DocumentNode n = Node(Kind::Scalar, line, column);
    n.text = text;
    return n;
}

DocumentNode Map(std::vector<DocumentEntry> entries, int line, int column) {
    DocumentNode n = Node(Kind::Map, line, column);
    n.entries = std::move(entries);
    return n;
}

DocumentNode Sequence(std::vector<DocumentNode> items, int line, int column) {
    DocumentNode n = Node(Kind::Sequence, line, column);
    n.items = std::move(items);
    return n;
}

DocumentRead Tree(DocumentNode root) {
    DocumentRead read;
    read.ok = true;
    read.root = std::move(root);
    return read;
}

// "steps:\n  - STEP: VALUE\n", as a tree: the step's name at 2:5, its value at 2:VALUE_COLUMN.
DocumentRead OneStep(const char* step, DocumentNode value) {
    return Tree(Map({{Scalar("steps", 1, 1),
                      Sequence({Map({{Scalar(step, 2, 5), std::move(value)}}, 2, 5)}, 2, 3)}},
                    1, 1));
}

struct TreeCase {
    const char* name;
    const char* yaml;
    DocumentRead tree;  // the same document, built by hand
};

class ReaderOverTrees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ReaderOverTrees, GiveWhatTheYamlGives) {
    const ScenarioLoad fromYaml = LoadScenario(GetParam().yaml, "same.yaml");
    const ScenarioLoad fromTree = ReadScenario(GetParam().tree, "same.yaml");
    EXPECT_EQ(fromTree.ok, fromYaml.ok);
    EXPECT_EQ(fromTree.error, fromYaml.error);
    ASSERT_EQ(fromTree.scenario.steps.size(), fromYaml.scenario.steps.size());
    for (size_t i = 0; i < fromYaml.scenario.steps.size(); ++i) {
        EXPECT_EQ(fromTree.scenario.steps[i].name, fromYaml.scenario.steps[i].name);
        EXPECT_EQ(fromTree.scenario.steps[i].line, fromYaml.scenario.steps[i].line);
        EXPECT_TRUE(fromTree.scenario.steps[i].action == fromYaml.scenario.steps[i].action);
    }
}

DocumentRead Unreadable() {
    DocumentRead read;
    read.errorPlace = {2, 1};
    read.error = "end of map flow not found";
    return read;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderOverTrees,
    ::testing::Values(
        TreeCase{"hold", "steps:\n  - hold: {key: up, for: 2s}\n",
                 OneStep("hold", Map({{Scalar("key", 2, 12), Scalar("up", 2, 17)},
                                      {Scalar("for", 2, 21), Scalar("2s", 2, 26)}},
                                     2, 11))},
        TreeCase{"bad_value", "steps:\n  - set-time: noon\n",
                 OneStep("set-time", Scalar("noon", 2, 15))},
        TreeCase{"empty_value_placed_at_its_step", "steps:\n  - screenshot:\n",
                 OneStep("screenshot", DocumentNode{})},
        TreeCase{"unknown_step", "steps:\n  - clik: up\n", OneStep("clik", Scalar("up", 2, 11))},
        TreeCase{"unreadable", "steps: [ {ticks: 1\n", Unreadable()}),
    [](const auto& info) { return std::string(info.param.name); });

// A tree without places is refused at the start of the file; an unreadable document without
// a place, by the file alone.
TEST(ReaderOverTrees, MissingPlacesFallBackToTheFileStart) {
    DocumentRead read = Tree(Map({{Scalar("speed", 0, 0), Scalar("2", 0, 0)}}, 0, 0));
    const ScenarioLoad load = ReadScenario(read, "-");
    ASSERT_FALSE(load.ok);
    EXPECT_EQ(load.error.rfind("<stdin>:1:1: unknown key 'speed' in a scenario", 0), 0u)
        << load.error;
    read.root = Sequence({}, 0, 0);
    read.root.place = {};
    EXPECT_EQ(ReadScenario(read, "-").error.rfind("<stdin>:1:1: a scenario is a map", 0), 0u);
    DocumentRead unreadable;
    unreadable.error = "no document";
    EXPECT_EQ(ReadScenario(unreadable, "x.yaml").error,
              "x.yaml: not a readable YAML file: no document");
}

}  // namespace
