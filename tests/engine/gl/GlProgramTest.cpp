#include "engine/gl/GlProgram.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gl/OffscreenContext.h"

namespace wg::gl {
namespace {

// The version directive follows the opening parenthesis directly because GLSL ES allows nothing,
// not even a newline, before it.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

class GlProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The context comes first since compiling shaders needs a current one. A failed ASSERT in
        // SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(_context.Create(16, 16, error)) << error;
        Log::SetSink(&_log);
    }
    // The sink is a member of the fixture, so the log must let go of it before the fixture is
    // destroyed.
    void TearDown() override { Log::SetSink(nullptr); }

    OffscreenContext _context;
    CaptureLogSink _log;
};

TEST_F(GlProgramTest, GoodSourcesLink) {
    GlProgram program;
    std::string error;
    EXPECT_TRUE(program.Build("plain", kVertex, kFragment, error)) << error;
    EXPECT_TRUE(program.IsValid());
    EXPECT_TRUE(error.empty());
}

// Each broken stage gives false, one line naming the shader and the stage, and the driver's log in
// the engine log rather than in the error line.
TEST_F(GlProgramTest, BrokenStageGivesOneLineAndLogsTheDriverLog) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* stage;
    };
    // Fails on types: a vec3 is assigned to a vec4 output. The vertex source below fails on an
    // undeclared name instead.
    const char* badFragment = "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec3(1.0); }\n";
    const char* badVertex = "#version 300 es\nvoid main() { gl_Position = undefinedThing; }\n";
    // Both compile, but the fragment stage reads a varying the vertex stage never writes.
    const char* readsVarying = "#version 300 es\nprecision mediump float;\nin vec3 vMissing;\nout vec4 c;\n"
                               "void main() { c = vec4(vMissing, 1.0); }\n";
    // Each broken source is paired with one that compiles, so the stage named in the row is the
    // one that stops the build.
    const Case cases[] = {{badVertex, kFragment, "vertex"}, {kVertex, badFragment, "fragment"},
                          {kVertex, readsVarying, "link"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Without this the count of one error below would include the previous cases.
        _log.Clear();
        GlProgram program;
        std::string error;
        EXPECT_FALSE(program.Build("broken", c.vertex, c.fragment, error));
        EXPECT_FALSE(program.IsValid());
        EXPECT_NE(error.find("shader 'broken'"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(_log.Count(LogLevel::Error), 1u) << _log.Joined();
        EXPECT_TRUE(_log.Contains(std::string(c.stage) + " log")) << _log.Joined();
    }
}

// Start-up hands every program to the driver before asking about any: each still gets its own answer.
TEST_F(GlProgramTest, ProgramsStartedTogetherFinishWithTheirOwnResults) {
    const char* badFragment = "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = 1; }\n";
    GlProgram good, broken, again;
    good.Start("good", kVertex, kFragment);
    broken.Start("broken", kVertex, badFragment);
    again.Start("again", kVertex, kFragment);
    EXPECT_FALSE(good.IsValid()) << "not usable before Finish";
    std::string error;
    EXPECT_TRUE(again.Finish(error)) << error;
    EXPECT_FALSE(broken.Finish(error));
    EXPECT_NE(error.find("shader 'broken': the fragment shader"), std::string::npos) << error;
    error.clear();
    EXPECT_TRUE(good.Finish(error)) << error;
    EXPECT_TRUE(good.Finish(error)) << "a second Finish changes nothing";
    EXPECT_TRUE(good.IsValid() && again.IsValid() && !broken.IsValid());
    EXPECT_NE(good.Id(), again.Id());
}

} // namespace
} // namespace wg::gl
