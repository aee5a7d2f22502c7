#include "renderer/Internal_PictureTarget.h"

#include "renderer/Internal_GLExtensions.h"

namespace Renderer {

namespace PictureTargetDetail {

const ExtensionEntryPoints& Calls() {
    return GetExtensionEntryPoints();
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

// A width x height texture of format as the bound framebuffer's colour, its
// contents undefined; the texture bound before stays bound.
GLuint MakeColorTexture(GLsizei width, GLsizei height, GLenum format) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // BGRA is the layout of the window's own pixels on most drivers.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    Calls().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture,
                                   0);
    return texture;
}

// Copies the whole width x height from the read to the draw framebuffer,
// whatever the scissor test (which cuts a copy).
void CopyWhole(GLuint from, GLuint to, GLint width, GLint height) {
    const ExtensionEntryPoints& gl = Calls();
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

bool Complete() {
    return Calls().glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Whether placement leaves any of its area to bars.
bool LeavesBars(const Math::Letterbox& placement) {
    return placement.width <= 0 || placement.height <= 0 || placement.x > 0 || placement.y > 0 ||
           placement.x + placement.width < placement.areaWidth ||
           placement.y + placement.height < placement.areaHeight;
}

// The picture's texel at each pixel, as the fixed-function pipeline's
// GL_REPLACE gives it (the same bytes), for about 33 of llvmpipe's
// instructions a pixel where the fixed-function square takes 39 (it divides
// every pixel's coordinates by q, among others). The square comes in the
// drawable's normalised coordinates; the sampler reads unit 0, as every
// sampler does until told.
constexpr const char* VertexSource = R"(#version 110
varying vec2 place;
void main() {
    gl_Position = gl_Vertex;
    place = gl_MultiTexCoord0.xy;
}
)";
constexpr const char* FragmentSource = R"(#version 110
uniform sampler2D picture;
varying vec2 place;
void main() {
    gl_FragColor = texture2D(picture, place);
}
)";

bool ProgramsSupported() {
    const ExtensionEntryPoints& gl = Calls();
    return gl.glCreateShader != nullptr && gl.glShaderSource != nullptr &&
           gl.glCompileShader != nullptr && gl.glGetShaderiv != nullptr &&
           gl.glDeleteShader != nullptr && gl.glCreateProgram != nullptr &&
           gl.glAttachShader != nullptr && gl.glLinkProgram != nullptr &&
           gl.glGetProgramiv != nullptr && gl.glUseProgram != nullptr &&
           gl.glDeleteProgram != nullptr;
}

// A compiled shader of kind, or 0.
GLuint CompileShader(GLenum kind, const char* source) {
    const ExtensionEntryPoints& gl = Calls();
    const GLuint shader = gl.glCreateShader(kind);
    if (shader == 0)
        return 0;
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The linked program that shows the picture, or 0 where the driver has no
// programs or refuses this one (the fixed-function pipeline shows it then).
GLuint MakePictureProgram() {
    if (!ProgramsSupported())
        return 0;
    const ExtensionEntryPoints& gl = Calls();
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, VertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FragmentSource);
    GLuint program = vertex != 0 && fragment != 0 ? gl.glCreateProgram() : 0;
    if (program != 0) {
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        gl.glLinkProgram(program);
        GLint linked = GL_FALSE;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            gl.glDeleteProgram(program);
            program = 0;
        }
    }
    // Attached shaders go with their program.
    for (GLuint shader : {vertex, fragment})
        if (shader != 0)
            gl.glDeleteShader(shader);
    return program;
}

} // namespace PictureTargetDetail

bool PictureTarget::IsSupported() {
    using namespace PictureTargetDetail;
    const ExtensionEntryPoints& gl = Calls();
    return gl.glGenFramebuffers != nullptr && gl.glDeleteFramebuffers != nullptr &&
           gl.glBindFramebuffer != nullptr && gl.glCheckFramebufferStatus != nullptr &&
           gl.glFramebufferRenderbuffer != nullptr && gl.glFramebufferTexture2D != nullptr &&
           gl.glGenRenderbuffers != nullptr && gl.glDeleteRenderbuffers != nullptr &&
           gl.glBindRenderbuffer != nullptr && gl.glRenderbufferStorageMultisample != nullptr &&
           gl.glBlitFramebuffer != nullptr;
}

bool PictureTarget::Make(std::int32_t pictureWidth, std::int32_t pictureHeight) {
    using namespace PictureTargetDetail;
    if (Exists() && width == pictureWidth && height == pictureHeight)
        return true;
    Release();
    if (!IsSupported() || pictureWidth <= 0 || pictureHeight <= 0)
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
    if (samples > 0)
        colorBuffer = MakeRenderbuffer(width, height, samples, colorFormat, GL_COLOR_ATTACHMENT0);
    else
        pictureTexture = MakeColorTexture(width, height, colorFormat);
    depthStencil =
        MakeRenderbuffer(width, height, samples, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
    bool complete = Complete();
    if (complete && samples > 0) {
        gl.glGenFramebuffers(1, &resolved);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, resolved);
        pictureTexture = MakeColorTexture(width, height, colorFormat);
        complete = Complete();
    }
    if (!complete) {
        Release();
        return false;
    }
    pictureFilter = GL_LINEAR;
    pictureProgram = MakePictureProgram();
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
    for (GLuint* renderbuffer : {&colorBuffer, &depthStencil})
        if (*renderbuffer != 0)
            gl.glDeleteRenderbuffers(1, renderbuffer);
    if (pictureTexture != 0)
        glDeleteTextures(1, &pictureTexture);
    if (pictureProgram != 0)
        gl.glDeleteProgram(pictureProgram);
    target = colorBuffer = depthStencil = resolved = pictureTexture = pictureProgram = 0;
    width = height = samples = 0;
    pictureFilter = 0;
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

void PictureTarget::Resolve() const {
    using namespace PictureTargetDetail;
    if (samples > 0 && !copiedFromWindow)
        CopyWhole(target, resolved, width, height);
}

void PictureTarget::BindForReading() const {
    using namespace PictureTargetDetail;
    Resolve();
    Calls().glBindFramebuffer(GL_READ_FRAMEBUFFER, samples > 0 ? resolved : target);
    Calls().glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void PictureTarget::Show(const Math::Letterbox& placement, std::int32_t textureUnits) const {
    using namespace PictureTargetDetail;
    Resolve();
    Calls().glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawPicture(placement, textureUnits);
}

void PictureTarget::DrawPicture(const Math::Letterbox& placement,
                                std::int32_t textureUnits) const {
    using namespace PictureTargetDetail;
    const ExtensionEntryPoints& gl = Calls();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);

    // The bars: the whole drawable cleared and the picture drawn over it.
    // Scissored to the bars, llvmpipe draws the clears as squares shaded
    // pixel by pixel: about 22 instructions a pixel, 11.5 million a frame
    // for the bars of 1920 x 1080, where the whole clear takes under 4
    // million (callgrind).
    if (LeavesBars(placement)) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (placement.width <= 0 || placement.height <= 0) {
        glPopAttrib();
        return;
    }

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
    glBindTexture(GL_TEXTURE_2D, pictureTexture);
    // Scaled, each window pixel mixes the four picture pixels around the
    // point it shows; at its own size each shows its one pixel.
    const GLint filter =
        placement.width == width && placement.height == height ? GL_NEAREST : GL_LINEAR;
    if (filter != pictureFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        pictureFilter = filter;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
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
    if (pictureProgram != 0)
        gl.glUseProgram(pictureProgram);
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
    // The renderer draws with the fixed-function pipeline: no program.
    if (pictureProgram != 0)
        gl.glUseProgram(0);
    for (GLenum stack : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
        glMatrixMode(stack);
        glPopMatrix();
    }
    glPopAttrib();
}

} // namespace Renderer
