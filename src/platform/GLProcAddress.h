#ifndef PLATFORM_GLPROCADDRESS_H
#define PLATFORM_GLPROCADDRESS_H

namespace platform {

/*! Looks up a GL entry point by name (eglGetProcAddress, SDL_GL_GetProcAddress). */
typedef void* (*GLProcAddressLoader)(const char* name);

/*!
 The GL entry point of that name for the context current on the calling
 thread, looked up through the loader of the GL surface that made it
 current: how code reaches extension functions (OES_framebuffer_object's
 among them) that the OpenGL ES 1.1 library does not export. Null when no
 surface's context is current here, or when the name is unknown.
*/
void* getGLProcAddress(const char* name);

/*!
 For the GL surfaces: loader answers getGLProcAddress on the calling thread
 from now on (a surface calls it when it makes its context current, and with
 null when it releases it).
*/
void setCurrentGLProcAddressLoader(GLProcAddressLoader loader);

} // namespace platform

#endif
