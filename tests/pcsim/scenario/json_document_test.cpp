// The document tree as the web page hands it over, in JSON: read to the same scenario as
// the YAML gives, and refused clearly when it is not a tree.
#include "scenario/json_document.h"

#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario.h"
#include "scenario/scenario_file.h"

namespace {

// The same scenario is written twice: as YAML text, and as the JSON tree a parser on the page
// hands over for that text. In the tree each node carries its kind, line and column, plus entries,
// items or text. Reading either one must give the same step names, step lines and actions.
TEST(JsonDocument, ReadsToTheScenarioTheYamlGives) {
    const char* yaml = "steps:\n  - hold: {key: up, for: 2s}\n  - dump:\n  - set-time: \"07:30\"\n";
    // The lines and columns here follow the YAML text above, because the step lines are compared.
    // The dump step's value is a null node, which is what "dump:" with nothing after it gives.
    const char* json = R"({"ok": true, "root": {"kind": "map", "line": 1, "column": 1, "entries": [
        [{"kind": "scalar", "line": 1, "column": 1, "text": "steps"},
         {"kind": "list", "line": 2, "column": 3, "items": [
            {"kind": "map", "line": 2, "column": 5, "entries": [
               [{"kind": "scalar", "line": 2, "column": 5, "text": "hold"},
                {"kind": "map", "line": 2, "column": 11, "entries": [
                   [{"kind": "scalar", "line": 2, "column": 12, "text": "key"},
                    {"kind": "scalar", "line": 2, "column": 17, "text": "up"}],
                   [{"kind": "scalar", "line": 2, "column": 21, "text": "for"},
                    {"kind": "scalar", "line": 2, "column": 26, "text": "2s"}]]}]]},
            {"kind": "map", "line": 3, "column": 5, "entries": [
               [{"kind": "scalar", "line": 3, "column": 5, "text": "dump"},
                {"kind": "null", "line": 3, "column": 10}]]},
            {"kind": "map", "line": 4, "column": 5, "entries": [
               [{"kind": "scalar", "line": 4, "column": 5, "text": "set-time"},
                {"kind": "scalar", "line": 4, "column": 15, "text": "07:30"}]]}]}]]}})";
    const ScenarioLoad fromYaml = LoadScenario(yaml, "same.yaml");
    // The JSON is first turned into a document tree, and the same reader then turns that tree into
    // steps. The file name only labels the messages.
    const ScenarioLoad fromJson = ReadScenario(ReadJsonDocument(json), "same.yaml");
    ASSERT_TRUE(fromJson.ok) << fromJson.error;
    ASSERT_EQ(fromJson.scenario.steps.size(), fromYaml.scenario.steps.size());
    for (size_t i = 0; i < fromYaml.scenario.steps.size(); ++i) {
        EXPECT_EQ(fromJson.scenario.steps[i].name, fromYaml.scenario.steps[i].name);
        EXPECT_EQ(fromJson.scenario.steps[i].line, fromYaml.scenario.steps[i].line);
        EXPECT_TRUE(fromJson.scenario.steps[i].action == fromYaml.scenario.steps[i].action);
    }
}

// A parse failure reported by the page keeps its line and column, so the message points into the
// page's YAML just as a local parse error would.
TEST(JsonDocument, AParserErrorKeepsItsPlace) {
    const ScenarioLoad load = ReadScenario(
        ReadJsonDocument(R"({"ok": false, "line": 2, "column": 7, "error": "bad indentation"})"),
        "page.yaml");
    EXPECT_EQ(load.error, "page.yaml:2:7: not a readable YAML file: bad indentation");
}

// Each case lacks something a tree needs: readable JSON, the ok flag, a node kind, a known kind, a
// map entry with both key and value, scalar text as a string, or a root that is a node object.
// None of these is the YAML's fault, so the error carries no place and always starts with the same
// prefix.
TEST(JsonDocument, WhatIsNoTreeIsRefusedAsTheFrontEndsFault) {
    const char* cases[] = {
        "not json",
        R"({"root": {}})",
        R"({"ok": true, "root": {"line": 1}})",
        R"({"ok": true, "root": {"kind": "set"}})",
        R"({"ok": true, "root": {"kind": "map", "entries": [[{"kind": "null"}]]}})",
        R"({"ok": true, "root": {"kind": "scalar", "text": 5}})",
        R"({"ok": true, "root": [1, 2]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        const DocumentRead read = ReadJsonDocument(json);
        EXPECT_FALSE(read.ok);
        EXPECT_FALSE(read.errorPlace.known());
        EXPECT_EQ(read.error.rfind("the page handed over no document tree: ", 0), 0u) << read.error;
    }
}

}  // namespace
