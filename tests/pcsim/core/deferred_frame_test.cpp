// Deferred drawing must give the very pixels that drawing every call gives.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/deferred_frame.h"
#include "core/pictures.h"
#include "core/renderer.h"
#include "core/simulator_core.h"
#include "pcsim/picture_diff.h"

namespace {

// What deferring rests on: a full redraw paints every segment's pixels whatever the LCD
// showed before, so redrawing twice equals painting the background and redrawing once.
TEST(DeferredFrame, AFullRedrawDependsOnlyOnTheMapOverTheBackground) {
    auto dev = std::make_unique<Device>();
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial) {
        Picture eager(kClientWidth, kClientHeight), once(kClientWidth, kClientHeight);
        LcdRenderer drawsAll(eager), drawsOnce(once);
        for (LcdRenderer* r : {&drawsAll, &drawsOnce}) {
            r->LoadPictures(BuiltInPictures());
            r->SetLcdOrigin(kLcdOriginX, kLcdOriginY);
            r->PaintBackground(*dev);
        }
        for (int k = 0; k < 3; ++k) {
            for (uint8_t& byte : dev->display.SegmentMap) byte = static_cast<uint8_t>(random());
            drawsAll.RedrawAll(*dev);
        }
        drawsOnce.RedrawAll(*dev);
        const FrameDiff d = Diff(eager, once);
        ASSERT_EQ(d.count, 0) << "trial " << trial << ": pixels differ in (" << d.left << ", "
                              << d.top << ") to (" << d.right << ", " << d.bottom << ")";
    }
}

TEST(DeferredFrame, GivesTheHooksBackAndDrawsWhatIsPending) {
    SimulatorCore core;
    core.Start();
    Device& dev = core.device();
    const RendererHooks before = dev.renderer;
    {
        DeferredFrame deferred(dev);
        EXPECT_NE(dev.renderer.context, before.context);
        core.TakeFrameChanged();
        dev.display.SegmentMap[4] = 1;  // "Locked"
        dev.renderer.RedrawAll(dev.renderer.context, dev);
        EXPECT_FALSE(core.TakeFrameChanged());  // noted, not drawn
    }
    EXPECT_TRUE(core.TakeFrameChanged());  // drawn on the way out
    EXPECT_EQ(dev.renderer.context, before.context);
    EXPECT_EQ(dev.renderer.RedrawAll, before.RedrawAll);
}

}  // namespace
