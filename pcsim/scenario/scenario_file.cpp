#include "scenario/scenario_file.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <istream>
#include <iterator>

#include "scenario/yaml_document.h"

ScenarioLoad LoadScenario(const std::string& text, const std::string& source) {
    return ReadScenario(ReadYamlDocument(text), source);
}

ScenarioLoad LoadScenarioFile(const std::string& path, std::istream& in) {
    std::string text;
    ScenarioLoad load;
    try {
        if (path == "-") {
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                load.error = path + ": cannot read the scenario: " + std::strerror(errno);
                return load;
            }
            text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    } catch (const std::exception&) {  // a read that fails, such as on a folder
        load.error = SourceName(path) + ": cannot read the scenario: " + std::strerror(errno);
        return load;
    }
    return LoadScenario(text, path);
}
