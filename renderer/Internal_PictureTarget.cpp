#include "renderer/Internal_PictureTarget.h"

#include "renderer/Internal_GLExtensions.h"

namespace Renderer {

namespace PictureTargetDetail {

const ExtensionEntryPoints& Calls() {
    return GetExtensionEntryPoints();
}

bool Supported() {
    const ExtensionEntryPoints& gl = Calls();
    return gl.glGenFramebuffers != nullptr && gl.glDeleteFramebuffers != nullptr &&
           gl.glBindFramebuffer != nullptr && gl.glCheckFramebufferStatus != nullptr &&
           gl.glFramebufferRenderbuffer != nullptr && gl.glFramebufferTexture2D != nullptr &&
           gl.glGenRenderbuffers != nullptr && gl.glDeleteRenderbuffers != nullptr &&
           gl.glBindRenderbuffer != nullptr && gl.glRenderbufferStorageMultisample != nullptr &&
           gl.glBlitFramebuffer != nullptr;
}

GLuint MakeRenderbuffer(GLsizei width, GLsizei height, GLsizei samples, GLenum format,
                        GLenum attachment) {
    const ExtensionEntryPoints& gl = Calls();
    GLuint renderbuffer = 0;
    gl.glGenRenderbuffers(1, &renderbuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
    return renderbuffer;
}

// Copies the whole width x height from the read to the draw framebuffer.
void CopyWhole(GLuint from, GLuint to, GLint width, GLint height) {
    const ExtensionEntryPoints& gl = Calls();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool Complete() {
    return Calls().glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace PictureTargetDetail

bool PictureTarget::Make(std::int32_t pictureWidth, std::int32_t pictureHeight) {
    using namespace PictureTargetDetail;
    if (Exists() && width == pictureWidth && height == pictureHeight)
        return true;
    Release();
    if (!Supported() || pictureWidth <= 0 || pictureHeight <= 0)
        return false;
    // The window's format: a picture drawn here blends, tests and samples
    // exactly as one drawn into the window (destination alpha included).
    GLint alphaBits = 0;
    GLint windowSamples = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    const GLenum colorFormat = alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
    width = pictureWidth;
    height = pictureHeight;
    samples = windowSamples > 0 ? windowSamples : 0;

    const ExtensionEntryPoints& gl = Calls();
    gl.glGenFramebuffers(1, &target);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target);
    color = MakeRenderbuffer(width, height, samples, colorFormat, GL_COLOR_ATTACHMENT0);
    depthStencil =
        MakeRenderbuffer(width, height, samples, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
    bool complete = Complete();
    if (complete && samples > 0) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGenTextures(1, &resolvedTexture);
        glBindTexture(GL_TEXTURE_2D, resolvedTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), width, height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        gl.glGenFramebuffers(1, &resolved);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, resolved);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                  resolvedTexture, 0);
        complete = Complete();
    }
    if (!complete) {
        Release();
        return false;
    }
    Bind();
    return true;
}

void PictureTarget::Release() {
    using namespace PictureTargetDetail;
    if (!Exists())
        return;
    const ExtensionEntryPoints& gl = Calls();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (GLuint* framebuffer : {&target, &resolved})
        if (*framebuffer != 0)
            gl.glDeleteFramebuffers(1, framebuffer);
    for (GLuint* renderbuffer : {&color, &depthStencil})
        if (*renderbuffer != 0)
            gl.glDeleteRenderbuffers(1, renderbuffer);
    if (resolvedTexture != 0)
        glDeleteTextures(1, &resolvedTexture);
    target = color = depthStencil = resolved = resolvedTexture = 0;
    width = height = samples = 0;
    copiedFromWindow = false;
}

void PictureTarget::Bind() const {
    using namespace PictureTargetDetail;
    Calls().glBindFramebuffer(GL_FRAMEBUFFER, target);
    // What is drawn from here on is in the target only.
    copiedFromWindow = false;
}

void PictureTarget::CopyFromWindow() const {
    using namespace PictureTargetDetail;
    // A multisampled target cannot be copied into; its single-sampled
    // picture can (a multisampled window resolves as it is copied).
    CopyWhole(0, samples > 0 ? resolved : target, width, height);
    copiedFromWindow = true;
}

GLuint PictureTarget::Resolve() const {
    using namespace PictureTargetDetail;
    if (samples <= 0)
        return target;
    if (!copiedFromWindow) {
        // A copy is cut by the scissor test: the whole picture is wanted.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        CopyWhole(target, resolved, width, height);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
    }
    return resolved;
}

void PictureTarget::BindForReading() const {
    using namespace PictureTargetDetail;
    const GLuint source = Resolve();
    Calls().glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    Calls().glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void PictureTarget::Show(const Math::Letterbox& placement, std::int32_t textureUnits) const {
    using namespace PictureTargetDetail;
    const ExtensionEntryPoints& gl = Calls();
    const GLuint source = Resolve();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (samples > 0) {
        DrawResolved(placement, textureUnits);
        return;
    }
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    const GLint left = placement.x;
    const GLint bottom = placement.Bottom();
    const bool ownSize = placement.width == width && placement.height == height;
    gl.glBlitFramebuffer(0, 0, width, height, left, bottom, left + placement.width,
                         bottom + placement.height, GL_COLOR_BUFFER_BIT,
                         ownSize ? GL_NEAREST : GL_LINEAR);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PictureTarget::DrawResolved(const Math::Letterbox& placement,
                                 std::int32_t textureUnits) const {
    using namespace PictureTargetDetail;
    if (placement.width <= 0 || placement.height <= 0)
        return;
    const ExtensionEntryPoints& gl = Calls();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Unit 0 alone textures the square; the others are off until the pop.
    if (gl.glActiveTextureARB != nullptr) {
        for (GLint unit = textureUnits - 1; unit >= 0; --unit) {
            gl.glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
            glDisable(GL_TEXTURE_1D);
            glDisable(GL_TEXTURE_2D);
            for (GLenum generator :
                 {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
                glDisable(generator);
        }
    }
    for (GLenum capability :
         {GL_LIGHTING, GL_FOG, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_BLEND,
          GL_CULL_FACE, GL_SCISSOR_TEST, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE, GL_COLOR_SUM,
          GL_TEXTURE_1D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
        glDisable(capability);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resolvedTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, placement.areaWidth, placement.areaHeight);
    for (GLenum stack : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(stack);
        glPushMatrix();
        glLoadIdentity();
    }
    // The placement in the drawable's normalised coordinates, y up.
    const auto normal = [](double pixel, double size) { return 2.0 * pixel / size - 1.0; };
    const double left = normal(placement.x, placement.areaWidth);
    const double right = normal(placement.x + placement.width, placement.areaWidth);
    const double bottom = normal(placement.Bottom(), placement.areaHeight);
    const double top = normal(placement.Bottom() + placement.height, placement.areaHeight);
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(left, bottom);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(right, bottom);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(right, top);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(left, top);
    glEnd();
    for (GLenum stack : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
        glMatrixMode(stack);
        glPopMatrix();
    }
    glPopAttrib();
}

} // namespace Renderer
