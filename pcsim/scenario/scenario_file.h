// Scenario files: YAML text read into a scenario (through yaml_document.h).
#pragma once

#include <iosfwd>
#include <string>

#include "scenario/scenario.h"

// Loads a scenario from its text; `source` names it in messages.
ScenarioLoad LoadScenario(const std::string& text, const std::string& source);
// Reads the file (or `in` when the path is "-") and loads it.
ScenarioLoad LoadScenarioFile(const std::string& path, std::istream& in);
