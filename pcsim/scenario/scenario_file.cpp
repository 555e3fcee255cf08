/*
 * Links reading a file to reading a scenario: it reads the text from a file, or from standard
 * input when the path is "-", up to the scenario size limit, parses it as a YAML document and
 * hands it to ReadScenario.
 */
#include "scenario/scenario_file.h"

#include "core/input_file.h"
#include "scenario/yaml_document.h"

ScenarioLoad LoadScenario(const std::string& text, const std::string& source) {
    return ReadScenario(ReadYamlDocument(text), source);
}

ScenarioLoad LoadScenarioFile(const std::string& path, std::istream& in) {
    const InputFile file = path == "-" ? ReadInputStream(in, kMaxScenarioFileSize)
                                       : ReadInputFile(path, kMaxScenarioFileSize);
    if (file.status == InputFile::Status::Read) return LoadScenario(file.bytes, path);
    ScenarioLoad load;
    load.error = file.status == InputFile::Status::TooLarge
                     ? ScenarioTooLarge(path)
                     : SourceName(path) + ": cannot read the scenario: " + file.reason;
    return load;
}
