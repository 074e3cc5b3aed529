#ifndef BENCH_RAWGLSPRITES_H
#define BENCH_RAWGLSPRITES_H

#include <cstdint>
#include <vector>

/*!
 @class RawGLSprites
 The floor the sprite scenes are measured against: blended textured quads
 drawn in plain OpenGL ES 2.0 without the graphics context. A frame writes
 every vertex (the 20-byte layout the batch renderer sends: x, y, u, v,
 RGBA8) into one array, uploads it with one glBufferSubData and draws it with
 one glDrawElements over an index buffer made once.

 Needs the GL context current; changes GL state behind the 2D renderer's
 back, so the caller announces it (GraphicsContext::notifyExternalGLStateChanged).
*/
class RawGLSprites {
public:
    /*! Room for maxSprites quads; the program, buffers and indices are made here. */
    RawGLSprites(uint32_t maxSprites, uint32_t viewWidth, uint32_t viewHeight);
    ~RawGLSprites();

    RawGLSprites(const RawGLSprites&) = delete;
    RawGLSprites& operator=(const RawGLSprites&) = delete;

    /*! Starts a frame's list of quads. */
    void begin();
    /*! Queues the whole texture at (x, y, width, height), as it is. */
    void add(float x, float y, float width, float height);
    /*! Uploads and draws the queued quads with texture, blending (ONE, ONE_MINUS_SRC_ALPHA). */
    void draw(uint32_t texture);

private:
    struct Vertex {
        float x, y, u, v;
    };

    uint32_t maxSprites;
    uint32_t program;
    uint32_t vertexBuffer;
    uint32_t indexBuffer;
    int projectionLocation;
    float projection[16];
    std::vector<Vertex> vertices;
};

#endif
