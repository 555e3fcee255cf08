#include <gtest/gtest.h>

#include "device.h"
#include "support/device_fixture.h"

namespace {

// Records the order and tick of handler calls made by the rows under test.
struct CallLog {
    int calls[kTaskTableSize] = {};
    uint64_t lastTick[kTaskTableSize] = {};
};
CallLog g_log;

template <int Row>
void Probe(Device& dev) {
    ++g_log.calls[Row];
    g_log.lastTick[Row] = dev.kernel.ticksRun;
}

void StopOwnRow(Device& dev) {
    ++g_log.calls[7];
    StartTask(dev, Task::SpareTask7, 0);
}

void ArmNeighbours(Device& dev) {
    ++g_log.calls[15];
    StartTask(dev, Task::SpareTask16, 1);  // higher index: fires in this tick
    StartTask(dev, Task::SpareTask7, 1);   // lower index: fires on the next tick
}

class TaskTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        PowerOnReset(dev);
        g_log = CallLog{};
    }
    void Use(Task task, TaskHandler handler) {
        dev.kernel.tasks[static_cast<int>(task)].handler = handler;
    }
    Device dev;
};

TEST_F(TaskTableTest, EveryRowStartsIdleWithRunningEqualToAutoReload) {
    for (const TaskEntry& row : dev.kernel.tasks) {
        EXPECT_EQ(row.count, 0u);
        EXPECT_EQ(row.running, row.autoReload);
    }
    Use(Task::SpareTask7, Probe<7>);
    RunTicks(dev, 50);
    EXPECT_EQ(g_log.calls[7], 0);  // a row with count 0 is never called
}

TEST_F(TaskTableTest, PeriodicRowArmedWithOneFiresNextTickThenEveryReload) {
    Use(Task::ClockTask, Probe<12>);
    StartTask(dev, Task::ClockTask, 1);
    int fired[4] = {};
    int n = 0;
    for (int tick = 1; tick <= 13; ++tick) {
        const int before = g_log.calls[12];
        TickTasks(dev);
        if (g_log.calls[12] != before) fired[n++] = tick;
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(fired[0], 1);
    EXPECT_EQ(fired[1], 5);
    EXPECT_EQ(fired[2], 9);
    EXPECT_EQ(fired[3], 13);
}

TEST_F(TaskTableTest, StoppedPeriodicRowKeepsRunningAndRestartsWithNewCount) {
    Use(Task::SpareTask30, Probe<30>);
    StartTask(dev, Task::SpareTask30, 1);
    TickTasks(dev);
    StartTask(dev, Task::SpareTask30, 0);
    const TaskEntry& row = dev.kernel.tasks[30];
    EXPECT_EQ(row.count, 0u);
    EXPECT_EQ(row.running, 1);
    RunTicks(dev, 10);
    EXPECT_EQ(g_log.calls[30], 1);

    StartTask(dev, Task::SpareTask30, 3);
    RunTicks(dev, 2);
    EXPECT_EQ(g_log.calls[30], 1);
    TickTasks(dev);
    EXPECT_EQ(g_log.calls[30], 2);  // after k ticks
    RunTicks(dev, 2);
    EXPECT_EQ(g_log.calls[30], 3);  // then every reload (2) ticks
}

TEST_F(TaskTableTest, OneShotFiresOnceAndReArmingReplacesTheCount) {
    Use(Task::SpareTask15, Probe<15>);
    StartTask(dev, Task::SpareTask15, 5);
    RunTicks(dev, 3);
    StartTask(dev, Task::SpareTask15, 4);  // replaces the 2 ticks left
    RunTicks(dev, 3);
    EXPECT_EQ(g_log.calls[15], 0);
    TickTasks(dev);
    EXPECT_EQ(g_log.calls[15], 1);
    RunTicks(dev, 20);
    EXPECT_EQ(g_log.calls[15], 1);
    EXPECT_EQ(TaskCount(dev, Task::SpareTask15), 0u);
}

TEST_F(TaskTableTest, HandlerStoppingItsOwnPeriodicRowEndsThePeriod) {
    Use(Task::SpareTask7, StopOwnRow);
    StartTask(dev, Task::SpareTask7, 1);
    RunTicks(dev, 10);
    EXPECT_EQ(g_log.calls[7], 1);
    EXPECT_EQ(TaskCount(dev, Task::SpareTask7), 0u);
}

TEST_F(TaskTableTest, ArmingAHigherRowFiresThisTickALowerRowNextTick) {
    Use(Task::SpareTask15, ArmNeighbours);
    Use(Task::SpareTask16, Probe<16>);
    Use(Task::SpareTask7, Probe<7>);
    StartTask(dev, Task::SpareTask15, 1);
    TickTasks(dev);
    EXPECT_EQ(g_log.calls[16], 1);
    EXPECT_EQ(g_log.calls[7], 0);
    TickTasks(dev);
    EXPECT_EQ(g_log.calls[7], 1);
}

TEST_F(FreshDevice, RowsThisSystemNeverArmsStayIdle) {
    const Task never[] = {Task::OutputFlushTask,  Task::OutputFlushTimer, Task::SpareTimeoutTask,
                          Task::SpareFlagTask,    Task::SpareTask7,       Task::OutputRefreshTask,
                          Task::ScheduleGuardTimer, Task::SpareTask15,    Task::SpareTask16,
                          Task::StatusFrameTask,  Task::SpareOutputTask,  Task::SpareTask30};
    for (int tick = 0; tick < 2000; ++tick) {
        TickTasks(dev);
        for (Task t : never) ASSERT_EQ(TaskCount(dev, t), 0u) << "row " << static_cast<int>(t);
    }
    EXPECT_EQ(dev.kernel.spareFlags[0], 0);
}

}  // namespace
