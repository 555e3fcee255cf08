// What the scenario tests share: a started simulator that runs scenario text, and the table
// form of a scenario the reader refuses. Outside any unnamed namespace, so that one file's
// cases can be instantiated over another file's test.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/simulator_core.h"
#include "core/state_dump.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

// A started simulator running the real firmware, as the program starts it.
class ScenarioRun : public ::testing::Test {
protected:
    void SetUp() override {
        core.Start();
        core.Repaint();
    }
    int Run(const std::string& yaml) {
        const ScenarioLoad load = LoadScenario(yaml, "run.yaml");
        EXPECT_TRUE(load.ok) << load.error;
        if (!load.ok) return -1;
        return ScenarioRunner(core, out, err).Run(load.scenario);
    }
    DumpJson At(const char* path) {
        const DumpJson dump = BuildStateDump(core.device(), core.room());
        const DumpJson* value = FindDumpValue(dump, path);
        return value != nullptr ? *value : DumpJson();
    }

    SimulatorCore core;
    std::ostringstream out, err;
};

// A scenario the reader refuses: where its message points and what it says.
struct LoadErrorCase {
    const char* name;
    const char* yaml;
    const char* where;  // "file:line:column"
    const char* says;
};

// The test is in scenario_test.cpp; the device header's cases are in device_header_test.cpp.
class ScenarioLoadError : public ::testing::TestWithParam<LoadErrorCase> {};
