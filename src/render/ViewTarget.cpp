/*
 * Builds and frees the OpenGL buffers of an offscreen view. prepare() must succeed before
 * bindForDrawing(), and resolve() comes after drawing. When multisampled, drawing goes to a second
 * framebuffer of renderbuffers and resolve() copies its colour into the texture; otherwise drawing
 * lands in the texture directly. A zero GL name means "not made", and the other methods choose
 * their path by that.
 */
#include "render/ViewTarget.h"

#include "render/GlTexture.h"

namespace bl {

ViewTarget::~ViewTarget() {
    release();
}

void ViewTarget::release() {
    if (texture_) glDeleteTextures(1, &texture_);
    GLuint renderbuffers[] = {depth_, msColour_, msDepth_};
    for (GLuint r : renderbuffers)
        if (r) glDeleteRenderbuffers(1, &r);
    GLuint framebuffers[] = {textureFbo_, msFbo_};
    for (GLuint f : framebuffers)
        if (f) glDeleteFramebuffers(1, &f);
    // Zeroed names make a second release() do nothing and make the next prepare() build afresh.
    texture_ = textureFbo_ = depth_ = msFbo_ = msColour_ = msDepth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool ViewTarget::prepare(int width, int height, int samples) {
    // 1 and below become 0, so going from 0 to 1 sample rebuilds nothing.
    samples = samples > 1 ? samples : 0;
    if (texture_ && width == width_ && height == height_ && samples == samples_) return true;
    release();
    // Linear: a view drawn smaller than the window is stretched smoothly onto it.
    texture_ = makeLinearTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &textureFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, textureFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // Depth goes with the framebuffer that is drawn into: this one without multisampling, else
    // msFbo_ below.
    if (!samples) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The size is stored on success alone; a failure leaves no half-made buffers for the next call
    // to reuse.
    if (!ok) {
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void ViewTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : textureFbo_);
}

void ViewTarget::resolve() const {
    // Source and destination rectangles are equal, as a multisample resolve requires. Depth is not
    // copied.
    if (msFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, textureFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bl
