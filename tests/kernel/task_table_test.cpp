/*
 * Drives WalkTaskTable directly with handlers the test installs, and records each call in the
 * global g_log under a slot the handler chooses. That slot need not match the row's index. The
 * tests pin down the row rules. A count of 0 never fires, and a count k fires after k ticks. A
 * periodic row fires again every reload from then on until stopped. Rows are walked in index
 * order, so a handler that arms a later row sees it fire in the same walk. A last test runs the
 * real firmware and checks that some rows are never armed.
 */
#include <gtest/gtest.h>

#include "device.h"
#include "support/device_fixture.h"

namespace {

// Records the order and tick of handler calls made by the rows under test.
struct CallLog {
    // Call counts indexed by the handler's chosen slot.
    int calls[kTaskTableSize] = {};
    uint64_t lastTick[kTaskTableSize] = {};
};
// Global because a TaskHandler receives only the Device, so a handler has nowhere else to record
// its calls.
CallLog g_log;

// Row is the log slot and not necessarily the table row: ClockTask is probed through slot 12.
template <int Row>
void Probe(Device& dev) {
    ++g_log.calls[Row];
    g_log.lastTick[Row] = dev.kernel.ticksRun;
}

// Sets its own row's count to 0 from inside its call. The test shows the period ends there, with
// one call in total.
void StopOwnRow(Device& dev) {
    ++g_log.calls[7];
    StartTask(dev, Task::SpareTask7, 0);
}

void ArmNeighbours(Device& dev) {
    ++g_log.calls[15];
    StartTask(dev, Task::SpareTask16, 1);  // higher index: fires in this tick
    StartTask(dev, Task::SpareTask7, 1);   // lower index: fires on the next tick
}

// The kernel's walk driven with handlers of the test's own: every row starts without one.
class TaskTableTest : public ::testing::Test {
protected:
    // g_log outlives each test, so it is reset along with the device.
    void SetUp() override {
        PowerOnReset(dev);
        g_log = CallLog{};
    }
    void Use(Task task, TaskHandler handler) { handlers_[static_cast<int>(task)] = handler; }
    // Each tick is one walk that uses only handlers_, never the firmware's own handlers.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) WalkTaskTable(dev, handlers_);
    }
    Device dev;

private:
    // Null entries for rows with no handler installed.
    TaskHandler handlers_[kTaskTableSize] = {};
};

TEST_F(TaskTableTest, EveryRowStartsIdleWithRunningEqualToAutoReload) {
    for (const TaskEntry& row : dev.kernel.tasks) {
        EXPECT_EQ(row.count, 0u);
        EXPECT_EQ(row.running, row.autoReload);
    }
    Use(Task::SpareTask7, Probe<7>);
    Tick(50);
    EXPECT_EQ(g_log.calls[7], 0);  // a row with count 0 is never called
}

// The row fires at ticks 1, 5, 9 and 13: the first count of 1, then ClockTask's reload of 4.
TEST_F(TaskTableTest, PeriodicRowArmedWithOneFiresNextTickThenEveryReload) {
    Use(Task::ClockTask, Probe<12>);
    StartTask(dev, Task::ClockTask, 1);
    int fired[4] = {};
    int n = 0;
    for (int tick = 1; tick <= 13; ++tick) {
        const int before = g_log.calls[12];
        Tick();
        if (g_log.calls[12] != before) fired[n++] = tick;
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(fired[0], 1);
    EXPECT_EQ(fired[1], 5);
    EXPECT_EQ(fired[2], 9);
    EXPECT_EQ(fired[3], 13);
}

// A stopped row keeps its running value of 1, so re-arming needs no reload. A new count of 3 fires
// on the third tick, then every 2 ticks, which is this row's reload.
TEST_F(TaskTableTest, StoppedPeriodicRowKeepsRunningAndRestartsWithNewCount) {
    Use(Task::SpareTask30, Probe<30>);
    StartTask(dev, Task::SpareTask30, 1);
    Tick();
    StartTask(dev, Task::SpareTask30, 0);
    const TaskEntry& row = dev.kernel.tasks[30];
    EXPECT_EQ(row.count, 0u);
    EXPECT_EQ(row.running, 1);
    Tick(10);
    EXPECT_EQ(g_log.calls[30], 1);

    StartTask(dev, Task::SpareTask30, 3);
    Tick(2);
    EXPECT_EQ(g_log.calls[30], 1);
    Tick();
    EXPECT_EQ(g_log.calls[30], 2);  // after k ticks
    Tick(2);
    EXPECT_EQ(g_log.calls[30], 3);  // then every reload (2) ticks
}

// Armed with 5, the row is re-armed with 4 after 3 ticks. It fires 4 ticks later, never at the
// original fifth tick, and once only, with its count left at 0.
TEST_F(TaskTableTest, OneShotFiresOnceAndReArmingReplacesTheCount) {
    Use(Task::SpareTask15, Probe<15>);
    StartTask(dev, Task::SpareTask15, 5);
    Tick(3);
    StartTask(dev, Task::SpareTask15, 4);  // replaces the 2 ticks left
    Tick(3);
    EXPECT_EQ(g_log.calls[15], 0);
    Tick();
    EXPECT_EQ(g_log.calls[15], 1);
    Tick(20);
    EXPECT_EQ(g_log.calls[15], 1);
    EXPECT_EQ(TaskCount(dev, Task::SpareTask15), 0u);
}

TEST_F(TaskTableTest, HandlerStoppingItsOwnPeriodicRowEndsThePeriod) {
    Use(Task::SpareTask7, StopOwnRow);
    StartTask(dev, Task::SpareTask7, 1);
    Tick(10);
    EXPECT_EQ(g_log.calls[7], 1);
    EXPECT_EQ(TaskCount(dev, Task::SpareTask7), 0u);
}

// Row 15 arms rows 16 and 7 from inside its call. Row 16 comes later in the same walk and fires at
// once. Row 7 was already passed and waits for the next walk.
TEST_F(TaskTableTest, ArmingAHigherRowFiresThisTickALowerRowNextTick) {
    Use(Task::SpareTask15, ArmNeighbours);
    Use(Task::SpareTask16, Probe<16>);
    Use(Task::SpareTask7, Probe<7>);
    StartTask(dev, Task::SpareTask15, 1);
    Tick();
    EXPECT_EQ(g_log.calls[16], 1);
    EXPECT_EQ(g_log.calls[7], 0);
    Tick();
    EXPECT_EQ(g_log.calls[7], 1);
}

// Runs the full firmware for 2000 ticks and checks after every tick that none of these rows has a
// count. The first spare flag is never set either.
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
