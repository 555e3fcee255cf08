// A document tree handed over as JSON: how a front end with a YAML parser of its own (the
// web page's) gives the scenario reader what the YAML adapter gives it natively.
//
//   {"ok": true, "root": NODE}
//   {"ok": false, "line": L, "column": C, "error": "the parser's own words"}
//   NODE: {"kind": "null" | "scalar" | "list" | "map", "line": L, "column": C,
//          "text": "..." (scalar), "items": [NODE, ...] (list),
//          "entries": [[KEY NODE, VALUE NODE], ...] (map)}
#pragma once

#include <string>

#include "scenario/document.h"

// Reads the JSON above. JSON that is not of that shape is refused as the document's error,
// at line 0 (a fault of the front end, not of the user's file).
DocumentRead ReadJsonDocument(const std::string& json);
