// YAML text to a document tree, through yaml-cpp: the only code of the shell that knows it.
#pragma once

#include <string>

#include "scenario/document.h"

// Reads one YAML document. A syntax error gives yaml-cpp's message and place; a second
// document, an alias that contains itself, or more values than a scenario ever holds
// (aliases copied out included) are refused there too.
DocumentRead ReadYamlDocument(const std::string& text);
