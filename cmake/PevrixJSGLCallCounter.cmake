# The GL call counter of the tests and benchmarks: a program linked with it
# reaches a few GL entry points through counting wrappers (the linker's
# --wrap), so that no counting hook lives in the graphics code.
#
#   pevrixjs_count_gl_calls(<target>)
set(PEVRIXJS_COUNTED_GL_CALLS glDrawElements glBindTexture glUseProgram glUniform1i glUniform1f glUniform2f
    glUniform4f glUniformMatrix4fv glEnable glDisable glScissor glBufferData glDeleteTextures
    # The WebGL binding's arguments.
    glUniform1fv glUniform1iv glUniform3fv glUniform4fv glViewport glEnableVertexAttribArray
    glDisableVertexAttribArray glActiveTexture glVertexAttribPointer glDrawArrays glDeleteShader glVertexAttrib4fv
    glReadPixels glTexImage2D glClear glBlendFunc glCopyTexImage2D glGenerateMipmap)

function(pevrixjs_count_gl_calls target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GLCallCounter.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  foreach(call IN LISTS PEVRIXJS_COUNTED_GL_CALLS)
    target_link_options(${target} PRIVATE "LINKER:--wrap=${call}")
  endforeach()
endfunction()
