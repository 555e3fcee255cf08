// The arithmetic of the control loop, step by step: error, integral, demand, limiter.
#include <gtest/gtest.h>

#include "control_fixture.h"

namespace {

class StageArithmetic : public ControlDevice {};

TEST_F(StageArithmetic, ErrorIsHalvedBeforeTheDifferenceAndClampedToTenDegrees) {
    struct Case {
        int16_t target, room;
        uint8_t coolMode;
        int16_t error;
    };
    // Heating uses target minus room and cooling uses room minus target. Each value is shifted
    // right by one before the subtraction, so one degree F (256 units) becomes 128. The result is
    // clamped to plus or minus 1280, which is 10 F. For example, cooling at F(75) against F(69)
    // gives -6 x 128 = -768.
    const Case cases[] = {
        {F(70), F(69), 0, 128},
        {F(72), F(70), 0, 256},
        {F(69), F(70), 0, -128},
        {0x4601, 0x4500, 0, 128},  // each value loses its lowest bit on its own
        {0x4600, 0x4501, 0, 128},
        {0, -3, 0, 2},            // arithmetic shift: -3 >> 1 = -2
        {F(90), F(60), 0, 1280},  // 30 F, clamped to 10 F
        {F(40), F(90), 0, -1280},
        {F(75), F(69), 1, -768},  // cooling: room minus target
        {F(60), F(80), 1, 1280},
        {F(90), F(60), 1, -1280},
    };
    for (const Case& c : cases) {
        Side(c.coolMode);
        SetTargets(c.target, c.target);
        SetRoom(c.room);
        EXPECT_EQ(controlError(dev), c.error)
            << c.target << " " << c.room << " " << int(c.coolMode);
    }
}

TEST_F(StageArithmetic, IntegralIncrementFollowsWindowGainAndOvershoot) {
    struct Case {
        uint8_t type, tuningSet;
        int16_t error;
        uint8_t stages;
        int16_t increment;
    };
    const Case cases[] = {
        // one stage: window 2048 / (64 / 8) = 256
        {1, 2, 256, 1, 128},  // Ki 16: 4096 x 1024 >> 15
        {1, 2, 257, 1, 0},    // above the window
        {1, 2, 100, 1, 50},
        {1, 1, 256, 1, 64},     // Ki 8
        {1, 3, 100, 1, 100},    // Ki 32
        {1, 2, -1, 1, -1},      // the arithmetic shift rounds down
        {1, 2, -127, 1, -64},   // still the normal gain
        {1, 2, -128, 1, -508},  // past the overshoot of 2 F: KiOver 127
        {1, 1, -128, 1, -256},  // KiOver 64
        {1, 2, -1280, 1, -5080},
        // two heat-pump stages with auxiliary heat: the auxiliary offset widens the window
        {6, 2, 640, 2, 128},  // (6144 / 4 + 3584) / 8 = 640
        {6, 2, 641, 2, 0},
        {6, 1, 704, 2, 64},  // offset 6: (8192 / 4 + 3584) / 8 = 704; Ki 8
        {6, 1, 705, 2, 0},
        {6, 3, 576, 2, 256},  // offset 2: window 576, Ki 32, error limited to 256
        {6, 3, 577, 2, 0},
    };
    // Tuning sets 1, 2 and 3 give Ki 8, 16 and 32, and the increment is error x Ki x 1024 >> 15.
    // For example, -128 x 127 x 1024 >> 15 = -508. An error above the window gives 0.
    for (const Case& c : cases) {
        SetType(c.type);
        ASSERT_EQ(SetParameter(dev, param::HeatingTuning, c.tuningSet), kParamOk);
        Side(0);
        EXPECT_EQ(integralIncrement(dev, c.error, c.stages), c.increment)
            << int(c.type) << " set " << int(c.tuningSet) << " e " << c.error;
    }
}

TEST_F(StageArithmetic, CoolingUsesItsOwnTuningSet) {
    ASSERT_EQ(SetParameter(dev, param::HeatingTuning, 3), kParamOk);
    ASSERT_EQ(SetParameter(dev, param::CoolingTuning, 1), kParamOk);
    // Each side reads its own tuning parameter. Switching the side changes Ki from 8 to 32 for the
    // same error.
    Side(1);
    EXPECT_EQ(integralIncrement(dev, 256, 1), 64);  // Ki 8 of set 1
    Side(0);
    EXPECT_EQ(integralIncrement(dev, 256, 1), 256);  // Ki 32 of set 3
}

TEST_F(StageArithmetic, IntegralLimitGrowsWithTheSecondStage) {
    struct Case {
        uint8_t tuningSet, stages;
        int16_t limit;
    };
    // With 0 or 1 stages the limit stays at 6144 for set 2. With two stages on type 6 it rises to
    // 20480, 18432 and 16384 for sets 1, 2 and 3.
    const Case cases[] = {{2, 0, 6144}, {2, 1, 6144}, {1, 2, 20480}, {2, 2, 18432}, {3, 2, 16384}};
    SetType(6);
    Side(0);
    for (const Case& c : cases) {
        ASSERT_EQ(SetParameter(dev, param::HeatingTuning, c.tuningSet), kParamOk);
        EXPECT_EQ(integralLimit(dev, c.stages), c.limit)
            << int(c.tuningSet) << " " << int(c.stages);
    }
}

TEST_F(StageArithmetic, DemandAndPercent) {
    struct Case {
        int16_t error, integral, demand;
        int32_t percent;
    };
    // In these rows demand is 8 x error plus a quarter of the integral, held between -512 and
    // 8192: 100 x 8 + 1000 / 4 = 1050. The percent runs from 0 at -512 to 100 at 8192, and a
    // demand of 0 shows 5.
    const Case cases[] = {
        {256, 0, 2048, 29},  // +2.0 F
        {0, 0, 0, 5},
        {-1, 0, -8, 5},
        {100, 1000, 1050, 17},
        {0, 3, 0, 5},         // a quarter of the integral, truncated
        {-1280, 0, -512, 0},  // clamped
        {1280, 6144, 8192, 100},
        {-128, 6144, 512, 11},
    };
    Side(0);
    for (const Case& c : cases) {
        const int16_t demand = demandFor(dev, c.error, 1, c.integral);
        EXPECT_EQ(demand, c.demand) << c.error << " " << c.integral;
        EXPECT_EQ(demandPercentOf(demand), c.percent) << c.error << " " << c.integral;
    }
}

TEST_F(StageArithmetic, CycleRateCoefficientsComeFromTheRomAndStopAtTwelve) {
    const struct {
        uint8_t index;
        int16_t k;
    } cases[] = {{0, 187}, {1, 187}, {2, 378}, {5, 969}, {12, 2476}, {13, 2476}, {255, 2476}};
    // Any index above 12, even 255, returns the coefficient for 12, so the table lookup never goes
    // past its last entry.
    for (const auto& c : cases) EXPECT_EQ(cycleRateCoefficient(c.index), c.k) << int(c.index);
}

TEST_F(StageArithmetic, CycleAccumulatorStepsTowardsTheRunningStages) {
    struct Case {
        uint16_t accumulator;
        uint8_t stagesOn;
        int16_t k;
        uint16_t next;
    };
    const Case cases[] = {
        {0, 1, 187, 46},       // 8192 x 187 >> 15
        {8192, 1, 187, 8192},  // settled
        {8192, 0, 187, 8145},  // decays; the shift rounds down
        {1, 0, 187, 0},        // so it reaches 0
        {0, 0, 187, 0},         {0, 3, 2476, 1857},
        {16384, 1, 969, 16141},  // above one stage: falls, rounding down
    };
    // Each step adds (stagesOn x 8192 - accumulator) x k >> 15. For example, 8192 with no stages
    // gives -8192 x 187 >> 15 = -47, so the result is 8145. The arithmetic shift rounds down,
    // which lets an accumulator of 1 reach 0.
    for (const Case& c : cases)
        EXPECT_EQ(cycleAccumulatorStep(c.accumulator, c.stagesOn, c.k), c.next)
            << c.accumulator << " " << int(c.stagesOn) << " " << c.k;
}

TEST_F(StageArithmetic, StageKindsFollowTheEquipmentType) {
    struct Case {
        uint8_t type, electric;
        uint8_t cool1, heat1, heat2, emHeat1;
    };
    constexpr uint8_t X = kNoStage;
    const Case cases[] = {
        {1, 0, 4, 1, X, X}, {1, 1, 4, 5, X, X}, {2, 0, X, 1, X, X},
        {4, 0, 4, X, X, X}, {5, 0, 4, 4, X, X}, {6, 0, 4, 4, 5, 5},
        {7, 1, 4, 5, X, X}, {9, 0, 4, 4, 5, 5}, {11, 0, 4, 4, 5, 5},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        dev.config.parameters[param::ElectricHeat] = c.electric;
        computeStageKinds(dev);
        const uint8_t* kind = loop().stageKind;
        EXPECT_EQ(kind[out::Cool1], c.cool1) << int(c.type);
        EXPECT_EQ(kind[out::Heat1], c.heat1) << int(c.type);
        EXPECT_EQ(kind[out::Heat2], c.heat2) << int(c.type);
        EXPECT_EQ(kind[out::EmHeat1], c.emHeat1) << int(c.type);
        // Every output index other than the four stage outputs checked above holds kNoStage for
        // each type in the table.
        for (int i : {0, 1, 2, 3, 4, 6, 7, 10, 12, 13, 14, 15}) EXPECT_EQ(kind[i], X) << i;
    }
}

TEST_F(StageArithmetic, AvailableStages) {
    struct Case {
        uint8_t type, mode, coolMode, hpNoAux, modeChanged;
        int16_t room;
        uint8_t stages;
    };
    const Case cases[] = {
        {6, kModeHeat, 0, 0, 0, F(69), 2},
        {6, kModeHeat, 0, 1, 0, F(69), 1},  // recovery without auxiliary heat
        {5, kModeHeat, 0, 1, 0, F(69), 1},  // never below one stage
        {6, kModeEmHeat, 0, 0, 0, F(69), 1},
        {6, kModeCool, 1, 0, 0, F(69), 1},
        {1, kModeHeat, 0, 0, 0, F(69), 1},
        {4, kModeCool, 1, 0, 0, F(69), 1},
        {6, kModeOff, 0, 0, 0, F(69), 0},
        {6, kModeHeat, 0, 0, 0, NoValue, 0},
        {6, kModeHeat, 0, 0, 1, F(69), 0},  // the run that notices a side change
    };
    for (const Case& c : cases) {
        SetType(c.type);
        SetMode(c.mode);
        loop().coolMode = c.coolMode;
        loop().modeChanged = c.modeChanged;
        dev.occupancy.hpNoAux = c.hpNoAux;
        SetRoom(c.room);
        computeStageKinds(dev);
        // No mode, a missing room reading, or the run that first sees a side change all give 0
        // stages. With hpNoAux, type 6 in heat drops from 2 stages to 1.
        EXPECT_EQ(availableStages(dev), c.stages) << int(c.type) << " mode " << int(c.mode);
    }
}

TEST_F(StageArithmetic, ThresholdsPerSide) {
    struct Case {
        uint8_t type, mode, coolMode, heatSet;
        int8_t stage2, stage3;
    };
    const Case cases[] = {
        {1, kModeHeat, 0, 2, 2, 4},
        {6, kModeHeat, 0, 1, 6, 4},  // heat pump with auxiliary heat:
                                     // the auxiliary offset
        {6, kModeHeat, 0, 2, 4, 4},
        {6, kModeEmHeat, 0, 1, 2, 4},
        {6, kModeCool, 1, 1, 2, 4},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        SetMode(c.mode);
        ASSERT_EQ(SetParameter(dev, param::HeatingTuning, c.heatSet), kParamOk);
        loop().coolMode = c.coolMode;
        // In these rows only type 6 heating moves the stage-2 threshold: set 1 gives 6 and set 2
        // gives 4. Emergency heat and cooling on the same type keep 2.
        const SideTuning side = sideTuning(dev);
        EXPECT_EQ(side.threshold[0], 0);
        EXPECT_EQ(side.threshold[1], c.stage2) << int(c.type) << " mode " << int(c.mode);
        EXPECT_EQ(side.threshold[2], c.stage3) << int(c.type) << " mode " << int(c.mode);
    }
}

}  // namespace
