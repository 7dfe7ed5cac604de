/*
 * Creates and frees the GL objects the renderer draws with, and keeps image textures and per-frame
 * buffers up to date on the GPU. createTarget and createShadowMap free what their argument already
 * holds before building anew; failures come back as false or an id of 0, with a text in error. The
 * destroy functions put the handles back to 0, so a second call does nothing. Most calls leave
 * what they worked on bound, so callers cannot count on earlier bindings.
 */
#include "engine/render/internal/RenderGl.h"

#include <vector>

namespace snap::gl {

namespace {

GLuint compile(GLenum kind, const char* source, const char* name, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                " did not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint renderbuffer(GLenum format, int w, int h, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return rb;
}

bool framebuffer(GLuint& fbo, GLuint color, GLuint depth, std::string& error) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (color) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

}  // namespace

Program buildProgram(const char* name, const char* vs, const char* fs, std::string& error) {
    Program p;
    GLuint v = compile(GL_VERTEX_SHADER, vs, name, error);
    // The fragment shader is skipped when the vertex shader failed, so error keeps the first
    // message instead of being overwritten.
    GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, name, error) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // A linked program no longer needs its shader objects; GL keeps an attached one until the
    // program itself goes, so they are dropped here whether or not linking worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader ") + name + " did not link: " + log;
        glDeleteProgram(p.id);
        p.id = 0;
    }
    return p;
}

void destroy(Program& p) {
    if (p.id) glDeleteProgram(p.id);
    p.id = 0;
}

bool createTarget(Target& t, int w, int h, int samples, std::string& error) {
    // Makes the call usable for a resize: the old buffers go first. After a failure t keeps what
    // was made so far, which destroy(t) can free.
    destroy(t);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    t.width = w;
    t.height = h;
    // Asking for more samples than the driver allows is a GL error, so 8 becomes 4 where the limit
    // is 4.
    t.samples = std::min(samples, static_cast<int>(maxSamples));
    t.resolveColor = renderbuffer(GL_RGBA8, w, h, 0);
    t.resolveDepth = renderbuffer(GL_DEPTH_COMPONENT24, w, h, 0);
    if (!framebuffer(t.resolveFbo, t.resolveColor, t.resolveDepth, error)) return false;
    if (t.samples <= 0) {
        // Without multisampling both sets of names point at the same objects, so drawing lands
        // straight in the picture that is read and shown.
        t.drawFbo = t.resolveFbo;
        t.drawColor = t.resolveColor;
        t.drawDepth = t.resolveDepth;
        return true;
    }
    t.drawColor = renderbuffer(GL_RGBA8, w, h, t.samples);
    t.drawDepth = renderbuffer(GL_DEPTH_COMPONENT24, w, h, t.samples);
    return framebuffer(t.drawFbo, t.drawColor, t.drawDepth, error);
}

void destroy(Target& t) {
    // Shared names are skipped here, as the block below deletes them.
    if (t.drawFbo && t.drawFbo != t.resolveFbo) {
        glDeleteFramebuffers(1, &t.drawFbo);
        glDeleteRenderbuffers(1, &t.drawColor);
        glDeleteRenderbuffers(1, &t.drawDepth);
    }
    if (t.resolveFbo) {
        glDeleteFramebuffers(1, &t.resolveFbo);
        glDeleteRenderbuffers(1, &t.resolveColor);
        glDeleteRenderbuffers(1, &t.resolveDepth);
    }
    t = Target{};
}

bool createShadowMap(ShadowMap& s, int size, std::string& error) {
    destroy(s);
    s.size = size;
    glGenTextures(1, &s.depth);
    glBindTexture(GL_TEXTURE_2D, s.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The lookup compares a given depth with the stored one and returns how much passes, 1 for
    // lit; with linear filtering the results of neighbouring texels can be blended. ES 3.0 treats
    // a linearly filtered depth texture without this mode as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.depth, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // The comparing depth texture must not stay bound on the active unit, where plain samplers
    // would read it: WebGL 2 refuses every draw that does ("Mismatch between texture format and
    // sampler type"). The scene binds it on its own unit before each use.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

void destroy(ShadowMap& s) {
    if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
    if (s.depth) glDeleteTextures(1, &s.depth);
    s = ShadowMap{};
}

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [id, e] : entries_) glDeleteTextures(1, &e.texture);
    entries_.clear();
}

GLuint TextureCache::get(const Image& image, int64_t frame) {
    // An unseen id gets a blank entry here, whose texture 0 forces the upload below.
    Entry& e = entries_[image.id];
    if (!e.texture || e.version != image.version || e.width != image.width || e.height != image.height ||
        e.channels != image.channels)
        upload(e, image);
    e.lastUsed = frame;
    return e.texture;
}

void TextureCache::upload(Entry& e, const Image& image) {
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    // Rows are packed without padding. With GL's default of 4, a one-channel image 5 wide would be
    // read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t need = static_cast<size_t>(image.width) * image.height * image.channels;
    const bool valid = image.width > 0 && image.height > 0 && image.pixels.size() >= need &&
                       (image.channels == 1 || image.channels == 4);
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    if (!valid)  // a broken image shows as white rather than reading past its pixels
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
    else if (image.channels == 1)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    // No mipmaps are uploaded, and GL's default minifying filter needs them, so without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The image's own values are noted even when the white pixel was used, so a broken image is
    // not uploaded again each frame, only after its version, size or channels change.
    e.version = image.version;
    e.width = image.width;
    e.height = image.height;
    e.channels = image.channels;
}

void TextureCache::evictUnused(int64_t frame, int64_t keep) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keep 60, a texture last used in frame 100 survives frame 160 and goes in frame 161.
        if (frame - it->second.lastUsed > keep) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void StreamBuffer::upload(const void* data, size_t bytes) {
    if (!id) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    // Orphaning the old storage each frame spares a wait on draws still reading it.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Capacity at least doubles when it grows, so slowly rising needs do not resize it every
    // frame: from 100, a need of 150 gives 200 and one of 500 gives 500.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void destroy(StreamBuffer& b) {
    if (b.id) glDeleteBuffers(1, &b.id);
    b.id = 0;
    b.capacity = 0;
}

}  // namespace snap::gl
