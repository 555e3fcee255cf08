// One small fixture: every test starts from a freshly powered-on device.
#pragma once

#include <gtest/gtest.h>

#include "config/parameters.h"
#include "device.h"
#include "kernel/tasks.h"
#include "wiring/wiring.h"

inline void RunTicks(Device& dev, int ticks) {
    for (int i = 0; i < ticks; ++i) TickTasks(dev);
}

// A device after power-on and the firmware start-up, before its first tick. Its ticks run
// the firmware's task wiring, in which a test may replace a row's handler to watch or
// silence that task.
class FreshDevice : public ::testing::Test {
protected:
    void SetUp() override {
        PowerOnReset(dev);
        FirmwareStart(dev);
        for (int row = 0; row < kTaskTableSize; ++row) handlers_[row] = kTaskWiring[row];
    }
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) WalkTaskTable(dev, handlers_);
    }
    void UseHandler(Task task, TaskHandler handler) { handlers_[static_cast<int>(task)] = handler; }
    bool Armed(Task task) const { return TaskCount(dev, task) != 0; }

    Device dev;

private:
    TaskHandler handlers_[kTaskTableSize] = {};
};

// A started device that a test sets up through the installer's parameter setter.
class InstalledDevice : public FreshDevice {
protected:
    // The setter must accept the value.
    void SetParam(uint8_t n, uint8_t value) {
        ASSERT_EQ(SetParameter(dev, n, value), kParamOk) << "parameter " << int(n);
    }
};
