/*
 * Runs shader programs on a headless OpenGL ES 2.0 context and checks what reaches the driver. The
 * fixture owns the context, and its build helper takes a program through compile, attribute
 * binding, link, selection and uniform lookup, in that order. Some tests read exception texts; the
 * caching tests reset the GL call counters after building and then compare exact counts. The
 * selected program is static state shared by all ShaderProgram objects, so it is forgotten before
 * each test.
 */
#include "com/tessarine/core/graphics/gles2/ShaderProgram.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/graphics/gles2/ProgramSources.h"
#include "support/GLCallCounter.h"
#include "support/HeadlessGLApplication.h"

using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::graphics::gles2::ProgramSources;
using com::tessarine::core::graphics::gles2::ShaderProgram;

namespace {

class ShaderProgramTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here, so nothing below it runs without a renderer. Each test gets a
    // new context, in which GL may hand out the same program names again; a selection remembered
    // from the previous test could then make use() skip a call that is needed.
    void SetUp() override {
        if (!application.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
        ShaderProgram::forgetCurrent();
    }

    // A linked program of the solid-colour sources, selected.
    void build(ShaderProgram& program) {
        const ProgramSources::Program& source = ProgramSources::get(ProgramSources::SOLID_COLOR);
        program.initWithString(source.vertexSource, source.fragmentSource);
        // GL applies a bound attribute location only at the next link, so this has to come before
        // link().
        glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_POSITION, "position");
        program.link();
        // glUniform calls write to the selected program, so a caller that builds two programs must
        // select the first again before setting its uniforms.
        ShaderProgram::use(program.getProgram());
        program.addUniform("color", ShaderProgram::UNIFORM_COLOR);
    }

    testsupport::HeadlessGLApplication application;
};

// Returns the text of the IllegalArgumentException, or a marker that contains none of the expected
// texts, so a missing exception fails the caller's search. Another exception type passes through
// and fails the test.
std::string thrownMessage(const char* vertex, const char* fragment) {
    ShaderProgram program;
    try {
        program.initWithString(vertex, fragment);
    } catch (const IllegalArgumentException& exception) {
        return exception.what();
    }
    return "nothing thrown";
}

TEST_F(ShaderProgramTest, EveryBuiltInProgramCompilesAndLinks) {
    for (uint32 index = 0; index < ProgramSources::PROGRAM_COUNT; ++index) {
        const ProgramSources::Program& source = ProgramSources::get(index);
        ShaderProgram program;
        program.initWithString(source.vertexSource, source.fragmentSource);
        glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_POSITION, "position");
        ASSERT_NO_THROW(program.link()) << "program " << index;
        for (std::size_t uniform = 0; uniform < source.uniformCount; ++uniform) {
            // GL gives location -1 for a name that is not an active uniform, so a misspelt name in
            // the source table, or a uniform the shader never uses, fails here.
            EXPECT_GE(program.addUniform(source.uniforms[uniform].name, source.uniforms[uniform].slot), 0)
                << "program " << index << " uniform " << source.uniforms[uniform].name;
        }
        program.deleteProgram();
        EXPECT_EQ(0u, program.getProgram());
    }
}

TEST_F(ShaderProgramTest, ABrokenShaderThrowsItsLogAndSource) {
    // Only the vertex shader is broken, by an undeclared identifier; the fragment source is a
    // valid one, so the error can come from one stage only.
    const char* broken = "void main() { gl_Position = undefinedThing; }";
    const ProgramSources::Program& source = ProgramSources::get(ProgramSources::SOLID_COLOR);
    const std::string message = thrownMessage(broken, source.fragmentSource);
    EXPECT_NE(std::string::npos, message.find("Error compiling shader: ")) << message;
    EXPECT_NE(std::string::npos, message.find("undefinedThing")) << "the log names the fault: " << message;
    EXPECT_NE(std::string::npos, message.find(std::string(" Source: ") + broken)) << message;
}

TEST_F(ShaderProgramTest, ANullSourceIsRefusedBeforeAnythingIsCreated) {
    const ProgramSources::Program& source = ProgramSources::get(ProgramSources::SOLID_COLOR);
    EXPECT_NE(std::string::npos, thrownMessage(nullptr, source.fragmentSource).find("Received a NULL vertexShader"));
    EXPECT_NE(std::string::npos, thrownMessage(source.vertexSource, nullptr).find("Received a NULL fragmentShader"));
    // With both sources null the vertex shader is the one reported, which fixes the order of the
    // checks.
    EXPECT_NE(std::string::npos, thrownMessage(nullptr, nullptr).find("Received a NULL vertexShader"));
}

TEST_F(ShaderProgramTest, AnUnchangedUniformValueIsSentOncePerProgram) {
    ShaderProgram first;
    ShaderProgram second;
    build(first);
    build(second);

    // Building already selects programs and may send values, so the counters start from zero only
    // now.
    testsupport::resetGLCallCounts();
    ShaderProgram::use(first.getProgram());
    first.setUniform4f(ShaderProgram::UNIFORM_COLOR, 0.25f, 0.5f, 0.75f, 1.0f);
    // Same four values as the line before: the count stays at 1.
    first.setUniform4f(ShaderProgram::UNIFORM_COLOR, 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(1u, testsupport::glCallCounts().uniform4f);

    ShaderProgram::use(second.getProgram());
    second.setUniform4f(ShaderProgram::UNIFORM_COLOR, 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(2u, testsupport::glCallCounts().uniform4f) << "the cache is per program";

    ShaderProgram::use(first.getProgram());
    // Only the last component differs, 0.5 against 1.0, so the comparison has to cover all four
    // values.
    first.setUniform4f(ShaderProgram::UNIFORM_COLOR, 0.25f, 0.5f, 0.75f, 0.5f);
    EXPECT_EQ(3u, testsupport::glCallCounts().uniform4f) << "a changed value is sent";
}

TEST_F(ShaderProgramTest, AddingAUniformBeyondTheTableGrowsItPastTheSlot) {
    ShaderProgram program;
    // The table has its 4 entries before any GL program exists.
    EXPECT_EQ(4u, program.getUniformTableSize());
    build(program);
    // The slot matters here, not the name: "color" is reused because it is a uniform these sources
    // have. Storing it takes the table from 4 entries to 8.
    program.addUniform("color", ShaderProgram::UNIFORM_MODEL_MATRIX);
    EXPECT_EQ(8u, program.getUniformTableSize());
}

TEST_F(ShaderProgramTest, SelectingTheCurrentProgramCostsNoGLCall) {
    ShaderProgram first;
    ShaderProgram second;
    build(first);
    build(second);
    testsupport::resetGLCallCounts();
    // The second build left its program selected, so this is a real change and counts 1. The
    // repeat adds nothing, and going back to the second program makes 2.
    ShaderProgram::use(first.getProgram());
    ShaderProgram::use(first.getProgram());
    ShaderProgram::use(second.getProgram());
    EXPECT_EQ(2u, testsupport::glCallCounts().useProgram);
    ShaderProgram::reselectCurrent();
    EXPECT_EQ(3u, testsupport::glCallCounts().useProgram) << "after another GL user the cached program is re-issued";
}

} // namespace
