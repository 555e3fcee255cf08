// A scenario drawn only when a picture is wanted gives the very pixels that drawing every
// firmware call gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>

#include "core/png_codec.h"
#include "core/simulator_core.h"
#include "pcsim/at_home_steps.h"
#include "pcsim/picture_diff.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

// The same scenario run twice, drawing every call and deferring: each screenshot and the
// final frame agree. It blinks, moves the switch arrow, changes what the arrow depends on
// without a repaint (the picture keeps the old arrow until the next one), and waits.
TEST(DeferredFrame, ScreenshotsMatchDrawingEveryCall) {
    const std::string dir = ::testing::TempDir();
    const std::string yaml =
        std::string("steps:\n"
                    "  - set-parameter: {n: 35, value: 8}\n"
                    "  - set-parameter: {n: 22, value: 3}\n") +
        kAtHomeSteps +
        "  - click: up\n"
        "  - ticks: 3\n"
        "  - screenshot: SHOT1\n"
        "  - click: switch-closed\n"
        "  - ticks: 1\n"
        "  - set-parameter: {n: 22, value: 0}\n"
        "  - screenshot: SHOT2\n"
        "  - delay: 5m\n"
        "  - screenshot: SHOT3\n";
    Picture shots[2][3];
    Picture finals[2];
    for (int deferred = 0; deferred < 2; ++deferred) {
        std::string text = yaml;
        for (int i = 0; i < 3; ++i) {
            const std::string tag = "SHOT" + std::to_string(i + 1);
            const std::string path = dir + "deferred_" + std::to_string(getpid()) + "_" +
                                     std::to_string(deferred) + "_" + std::to_string(i) + ".png";
            text.replace(text.find(tag), tag.size(), path);
        }
        const ScenarioLoad load = LoadScenario(text, "deferred.yaml");
        ASSERT_TRUE(load.ok) << load.error;
        SimulatorCore core;
        core.Start();
        core.Repaint();
        std::ostringstream out, err;
        ASSERT_EQ(ScenarioRunner(core, out, err, kQuartersPerWhole, deferred == 1).Run(load.scenario),
                  kScenarioPassed)
            << err.str();
        int taken = 0;
        for (const ScenarioStep& step : load.scenario.steps) {
            const auto* shot = step.action.As<Screenshot>();
            if (shot == nullptr) continue;
            std::string error;
            ASSERT_TRUE(ReadPngFile(shot->path, shots[deferred][taken++], error)) << error;
        }
        ASSERT_EQ(taken, 3);
        finals[deferred] = core.frame();
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Diff(shots[0][i], shots[1][i]).count, 0) << "shot " << i + 1;
    EXPECT_EQ(Diff(finals[0], finals[1]).count, 0);
    EXPECT_GT(Diff(shots[0][0], shots[0][1]).count, 0);  // the arrow moved in between
}

}  // namespace
