// A service for the program's own tests: it answers the rotation questions,
// asks for a frame period, counts ticks, draws a green rectangle in every
// frame, and tells on standard output every notice it hears, so that a test
// can read the run from the program's output.

#include <GLES2/gl2.h>

#include <cstdio>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/util/GLContext.h"

namespace shelltest {

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

class TickingDecisionMaker : public ApplicationAdapter, public Service, public ApplicationDecisionMaker {
    QPLX_CLASS_OBJECT
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "shell-test"; }

    void init(const SPServiceContext& context) override {
        const Float64 defaultPeriod(1.0 / 60.0);
        const float64 period = context->getCheckedDefaultValue<Float64>("framePeriod", defaultPeriod)->float64Value();
        Application::getInstance()->setFrameInterval(static_cast<float32>(period));
        tell("init");
    }
    void end() override { tell("end"); }
    void dependenciesSolved(const SPServiceContext&) override {}

    void applicationLaunched(const SPApplicationEvent&) override { tell("launched"); }
    void applicationActivated(const SPApplicationEvent&) override { tell("activated"); }
    void applicationDeactivating(const SPApplicationEvent&) override { tell("deactivating"); }
    void applicationSuspended(const SPApplicationEvent&) override { tell("suspended"); }
    void applicationActivatingFromSuspension(const SPApplicationEvent&) override { tell("activating"); }
    void applicationFinished(const SPApplicationEvent&) override {
        std::printf("shelltest: ticks %u\n", ticks);
        tell("finished");
    }
    void applicationEvent(const SPApplicationEvent& event) override {
        std::printf("shelltest: event %u\n", static_cast<unsigned>(event->getType()));
        std::fflush(stdout);
    }
    void applicationTick(const SPApplicationEvent&) override {
        ++ticks;
        drawRectangle();
    }

    SPApplicationDecisionMakerResponse makeADecision(const SPApplicationDecisionMakerData& data) override {
        if (data->getType() == 1) {
            return std::make_shared<ApplicationDecisionMakerResponse>(1, UInt32::New(5));
        }
        return SPApplicationDecisionMakerResponse();
    }

private:
    static void tell(const char* notice) {
        std::printf("shelltest: %s\n", notice);
        std::fflush(stdout);
    }

    // A green rectangle 40 by 30 pixels, 10 pixels from the bottom left corner, on a blue screen.
    static void drawRectangle() {
        const std::shared_ptr<util::GLContext> context = Application::getInstance()->getGLContext();
        // OpenGL ES 1.1 binds framebuffers through an extension; nothing else binds one here, and the
        // default framebuffer is bound from the start.
        if (context->isOpenGLES2()) {
            glBindFramebuffer(GL_FRAMEBUFFER, context->getDefaultFramebuffer());
        }
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 10, 40, 30);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    uint32 ticks = 0;
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::TickingDecisionMaker)
