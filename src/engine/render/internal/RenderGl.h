// Thin OpenGL ES 3.0 helpers for the renderer: shader programs, offscreen targets (colour +
// depth, optionally multisampled), the shadow depth map and the image texture cache.
// Needs a current ES 3.0 context. Not here: what gets drawn (Renderer).
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/UiDrawList.h"

namespace snap::gl {

// A linked program; empty (id 0) with the compiler's message in error when it failed.
struct Program {
    GLuint id = 0;
    GLint uniform(const char* name) const { return glGetUniformLocation(id, name); }
};
Program buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                     std::string& error);
void destroy(Program& p);

// Where a frame is drawn: a multisampled buffer (when samples > 0) resolved into a plain
// RGBA8 one, which screenshots read and the window shows.
struct Target {
    int width = 0, height = 0, samples = 0;
    GLuint drawFbo = 0, drawColor = 0, drawDepth = 0;  // equal to the resolve ones when samples == 0
    GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
};
bool createTarget(Target& t, int width, int height, int samples, std::string& error);
void destroy(Target& t);

struct ShadowMap {
    int size = 0;
    GLuint fbo = 0, depth = 0;
};
bool createShadowMap(ShadowMap& s, int size, std::string& error);
void destroy(ShadowMap& s);

// Textures for Images, uploaded when first seen or when the image's version changes, cached
// by Image::id and dropped after a while unused.
class TextureCache {
  public:
    ~TextureCache();
    GLuint get(const Image& image, int64_t frame);
    void evictUnused(int64_t frame, int64_t keepFrames);
    void clear();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        GLuint texture = 0;
        uint64_t version = 0;
        int width = 0, height = 0, channels = 0;
        int64_t lastUsed = 0;
    };
    void upload(Entry& e, const Image& image);
    std::unordered_map<uint64_t, Entry> entries_;
};

// A buffer that grows to what each frame needs and is refilled every frame.
struct StreamBuffer {
    GLuint id = 0;
    GLenum target = GL_ARRAY_BUFFER;
    size_t capacity = 0;
    void upload(const void* data, size_t bytes);
};
void destroy(StreamBuffer& b);

}  // namespace snap::gl
