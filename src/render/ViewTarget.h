#pragma once

#include "render/Gl.h"

namespace bl {

// The offscreen picture the 3D view is drawn into, at a size of its own (a share of the
// window's when the frame rate needs it): a colour texture and a depth buffer, and, when
// multisampled, renderbuffers that resolve into that texture. Owns its GL objects.
class ViewTarget {
public:
    ViewTarget() = default;
    ~ViewTarget();
    ViewTarget(const ViewTarget&) = delete;
    ViewTarget& operator=(const ViewTarget&) = delete;

    // Makes the buffers for `width` x `height` with `samples` per pixel (0 or 1: none), only
    // when any of those changed. False when the driver refuses the buffers.
    bool prepare(int width, int height, int samples);
    // Binds the buffer to draw the view into.
    void bindForDrawing() const;
    // Makes the drawn view readable as texture(): the multisampled buffer resolved.
    void resolve() const;

    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void release();

    GLuint texture_ = 0, textureFbo_ = 0, depth_ = 0;
    GLuint msFbo_ = 0, msColour_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace bl
