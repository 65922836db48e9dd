/*
 * Draws a finished draw list with one OpenGL shader program and caches the GPU copies of meshes,
 * textures and render targets. Execute first sweeps out copies whose source is gone, then runs the
 * passes in order; for each item it fetches the copies through MeshFor and TextureFor, sets the
 * blend, depth, cull and scissor state, and draws. Copies are keyed by object id, and those of
 * meshes and textures are uploaded again when the source's version changes. The GL context must be
 * current for every call, from construction to destruction.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/screen.h"

namespace Engine {

namespace {

// The attribute locations 0 to 3 must match the order in which MeshFor lays out the vertex floats.
// Normals go through the inverse transpose of the model matrix so that they stay perpendicular to
// the surface under uneven scaling. u_uvST holds the texture scale in xy and the offset in zw.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform vec4 u_uvST;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_normal = mat3(transpose(inverse(u_model))) * a_normal;
    v_uv = a_uv * u_uvST.xy + u_uvST.zw;
    v_color = a_color;
}
)";

// Texture, material colour and vertex colour multiply, so a white one has no effect. Mode 1 adds
// ambient and diffuse light, mode 2 turns the result grey, and any other value leaves it as it is.
// u_lightDir points the way the light travels, hence the minus: light going (0, -1, 0) onto a
// normal of (0, 1, 0) gives a lambert of 1.
const char* kFragmentShader = R"(#version 330 core
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform int u_mode;
out vec4 o_color;
void main() {
    vec4 c = texture(u_tex, v_uv) * u_color * v_color;
    if (u_mode == 1) {
        float lambert = max(dot(normalize(v_normal), -u_lightDir), 0.0);
        c.rgb *= u_ambient + u_lightColor * lambert;
    } else if (u_mode == 2) {
        float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = vec3(g);
    }
    o_color = c;
}
)";

// Returns a shader the caller must delete. On failure it reads the log before deleting the shader,
// since the log goes with it, and throws.
unsigned Compile(GLenum type, const char* source) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("GL shader compile failed: ") + log);
    }
    return s;
}

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

}  // namespace

// A mesh's buffers on the GPU. The weak pointer lets the mesh die while its copy is cached, which
// is how Sweep knows what to free. The ranges count indices, not bytes.
struct GlRenderBackend::GpuMesh {
    std::weak_ptr<const Mesh> source;
    std::uint64_t version = 0;
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // offset, count per sub-mesh
};

// The GPU copy of a Texture2D; render textures live in GpuTarget instead.
struct GlRenderBackend::GpuTexture {
    std::weak_ptr<const Texture> source;
    std::uint64_t version = 0;
    unsigned id = 0;
};

// A framebuffer with its colour texture and, if the target asks for one, a depth buffer; otherwise
// depth stays 0. It has no version because its pixels come from drawing, not from an upload.
struct GlRenderBackend::GpuTarget {
    std::weak_ptr<const RenderTexture> source;
    unsigned fbo = 0, color = 0, depth = 0;
};

GlRenderBackend::GlRenderBackend() {
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The linked program keeps what it needs, so the shader objects can go: GL frees them once
    // they are no longer attached to a program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("GL program link failed");
    u_.mvp = glGetUniformLocation(program_, "u_mvp");
    u_.model = glGetUniformLocation(program_, "u_model");
    u_.color = glGetUniformLocation(program_, "u_color");
    u_.tex = glGetUniformLocation(program_, "u_tex");
    u_.uvST = glGetUniformLocation(program_, "u_uvST");
    u_.lightDir = glGetUniformLocation(program_, "u_lightDir");
    u_.lightColor = glGetUniformLocation(program_, "u_lightColor");
    u_.ambient = glGetUniformLocation(program_, "u_ambient");
    u_.mode = glGetUniformLocation(program_, "u_mode");

    // One white pixel stands in wherever an item has no usable texture, so the shader can sample
    // without a special case. The filters must be set: GL's default minifying filter expects
    // mipmaps, and without them the texture would count as incomplete.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
}

// Deletes GL objects, so the context must still exist here. GL ignores the name 0, which covers
// targets without a depth buffer.
GlRenderBackend::~GlRenderBackend() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t->id);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteTextures(1, &t->color);
        glDeleteRenderbuffers(1, &t->depth);
    }
    glDeleteTextures(1, &whiteTexture_);
    glDeleteProgram(program_);
}

// Creates the buffers and the vertex layout once per mesh id, then refills the buffers whenever
// the mesh's version differs from the one uploaded. The layout survives a refill because
// glBufferData keeps the buffer's name.
GlRenderBackend::GpuMesh& GlRenderBackend::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = meshes_[mesh->id()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ebo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
        const int stride = kFloatsPerVertex * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        std::size_t offset = 0;
        // The offset counts floats: the attributes start at 0, 3, 6 and 8, which is 0, 12, 24 and
        // 32 bytes into a 48-byte vertex.
        for (int a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += sizes[a];
        }
    }
    if (slot->version != mesh->version()) {
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& uv = mesh->uv();
        const auto& c = mesh->colors();
        std::vector<float> data;
        data.reserve(v.size() * kFloatsPerVertex);
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The layout is fixed, so a mesh without normals, uvs or colours gets fill-in values
            // for them. An array that is present must have an entry for each vertex.
            Vector3 nn = n.empty() ? Vector3::Back() : n[i];
            Vector2 tt = uv.empty() ? Vector2() : uv[i];
            Color cc = c.empty() ? Color::White() : c[i];
            data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tt.x, tt.y, cc.r,
                                     cc.g, cc.b, cc.a});
        }
        std::vector<std::uint32_t> indices;
        slot->ranges.clear();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& tris = mesh->GetTriangles(s);
            // All sub-meshes share one index buffer. Two of 6 and 3 indices give the ranges (0, 6)
            // and (6, 3).
            slot->ranges.emplace_back(indices.size(), tris.size());
            indices.insert(indices.end(), tris.begin(), tris.end());
        }
        // The element buffer binding belongs to the vertex array, so the vertex array must be
        // bound first; otherwise the indices would go into another mesh's buffer. The array buffer
        // binding does not, and is set separately.
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_DYNAMIC_DRAW);
        slot->version = mesh->version();
    }
    return *slot;
}

// Returns the GL name to sample from: a render texture's colour attachment, the cached copy of a
// 2D texture, or the white pixel for null, empty or other kinds of texture. Only the 2D path
// leaves the texture bound, so callers bind the result themselves.
unsigned GlRenderBackend::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return whiteTexture_;
    if (auto rt = std::dynamic_pointer_cast<const RenderTexture>(texture))
        return TargetFor(rt).color;
    auto tex2d = std::dynamic_pointer_cast<const Texture2D>(texture);
    if (!tex2d || tex2d->width() == 0 || tex2d->height() == 0) return whiteTexture_;
    auto& slot = textures_[texture->id()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        slot->source = texture;
        glGenTextures(1, &slot->id);
    }
    glBindTexture(GL_TEXTURE_2D, slot->id);
    if (slot->version != texture->version()) {
        // Both keep row 0 at the bottom, so the pixels go up as they are.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex2d->width(), tex2d->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, tex2d->GetPixels32().data());
        slot->version = texture->version();
    }
    // Filter and wrap are set on each call, not just on upload, so they take effect whether or not
    // a change to them raises the version.
    const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return slot->id;
}

// Builds the framebuffer on first use, with storage of the size the target has then; later calls
// return the same one. Building leaves framebuffer 0 bound, so a caller that wants to draw into
// the target binds it after this returns.
GlRenderBackend::GpuTarget& GlRenderBackend::TargetFor(
    const std::shared_ptr<const RenderTexture>& target) {
    auto& slot = targets_[target->id()];
    if (!slot) {
        slot = std::make_unique<GpuTarget>();
        slot->source = target;
        glGenTextures(1, &slot->color);
        glBindTexture(GL_TEXTURE_2D, slot->color);
        // A null pointer reserves the storage without filling it; the pixels are undefined until a
        // pass clears or draws them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->width(), target->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &slot->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, slot->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot->color, 0);
        if (target->hasDepth()) {
            glGenRenderbuffers(1, &slot->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, slot->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->width(),
                                  target->height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      slot->depth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return *slot;
}

// Frees the copies whose source object no longer exists. What the current list draws cannot be
// swept, since its items and passes hold shared pointers to their meshes, textures and targets.
void GlRenderBackend::Sweep() {
    std::erase_if(meshes_, [](auto& e) {
        if (!e.second->source.expired()) return false;
        glDeleteVertexArrays(1, &e.second->vao);
        glDeleteBuffers(1, &e.second->vbo);
        glDeleteBuffers(1, &e.second->ebo);
        return true;
    });
    std::erase_if(textures_, [](auto& e) {
        if (!e.second->source.expired()) return false;
        glDeleteTextures(1, &e.second->id);
        return true;
    });
    std::erase_if(targets_, [](auto& e) {
        if (!e.second->source.expired()) return false;
        glDeleteFramebuffers(1, &e.second->fbo);
        glDeleteTextures(1, &e.second->color);
        glDeleteRenderbuffers(1, &e.second->depth);
        return true;
    });
}

void GlRenderBackend::Execute(const DrawList& list) {
    Sweep();
    // The program must be in use before any uniform is set, as glUniform writes to the current
    // one.
    glUseProgram(program_);
    glUniform1i(u_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    Vector3 lightDir = list.light.direction.Normalized();
    glUniform3f(u_.lightDir, lightDir.x, lightDir.y, lightDir.z);
    // A disabled light becomes black, which leaves lit items with the ambient part alone.
    const float li = list.light.enabled ? list.light.intensity : 0.0f;
    glUniform3f(u_.lightColor, list.light.color.r * li, list.light.color.g * li,
                list.light.color.b * li);
    glUniform3f(u_.ambient, list.ambient.r, list.ambient.g, list.ambient.b);
    // Clockwise triangles face the viewer in our left-handed frame.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const CameraPass& pass : list.passes) {
        if (pass.target) {
            glBindFramebuffer(GL_FRAMEBUFFER, TargetFor(pass.target).fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        const GLint x = GLint(pass.pixelRect.x), y = GLint(pass.pixelRect.y);
        const GLsizei w = GLsizei(pass.pixelRect.width), h = GLsizei(pass.pixelRect.height);
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor, so this keeps a camera with a
        // partial rectangle from clearing the rest of its target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // glClear also obeys the depth mask. If the last item of the previous pass had depth
        // writes off, the depth buffer would otherwise keep its old contents.
        glDepthMask(GL_TRUE);
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            const Color& c = pass.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Matrix4x4 viewProj = pass.projection * pass.view;
        for (const DrawItem& item : pass.items) {
            const MaterialSnapshot& m = item.material;
            if (!m.shader || !item.mesh) continue;
            const ShaderInfo& info = m.shader->info();
            GpuMesh& gm = MeshFor(item.mesh);
            // This test must follow MeshFor, which fills the ranges.
            if (item.subMesh < 0 || std::size_t(item.subMesh) >= gm.ranges.size()) continue;
            auto [offset, count] = gm.ranges[std::size_t(item.subMesh)];
            if (count == 0) continue;

            // Each item sets its whole state, so nothing carries over from the item before it.
            switch (info.blend) {
                case BlendMode::Opaque:
                    glDisable(GL_BLEND);
                    break;
                case BlendMode::Alpha:
                    glEnable(GL_BLEND);
                    // Alpha has its own factors so that coverage builds up in the target: 0.5
                    // drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would
                    // give 0.5.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case BlendMode::Additive:
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                    break;
            }
            if (info.zTest) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            glDepthMask(info.zWrite ? GL_TRUE : GL_FALSE);
            if (info.cullBack)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            if (item.clipped) {
                glScissor(GLint(item.clip.x), GLint(item.clip.y), GLsizei(item.clip.width),
                          GLsizei(item.clip.height));
            } else {
                // Resets the scissor to the pass rectangle, or an item without a clip would be cut
                // by the one before it.
                glScissor(x, y, w, h);
            }
            const Matrix4x4 mvp = viewProj * item.matrix;
            // No transpose is needed, because Matrix4x4 stores its elements column by column as GL
            // does.
            glUniformMatrix4fv(u_.mvp, 1, GL_FALSE, mvp.m.data());
            glUniformMatrix4fv(u_.model, 1, GL_FALSE, item.matrix.m.data());
            glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform4f(u_.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
            glUniform1i(u_.mode, info.program == ShaderProgram::Lit    ? 1
                                 : info.program == ShaderProgram::Grey ? 2
                                                                       : 0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
            glBindVertexArray(gm.vao);
            // The last argument is a byte offset into the bound index buffer: a range starting at
            // index 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(offset * sizeof(std::uint32_t)));
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDepthMask(GL_TRUE);
}

// Copies the back buffer into a new texture, or returns null while the screen has no size. Call it
// after Execute and before the buffers are swapped, since the back buffer's contents are undefined
// after a swap.
std::shared_ptr<Texture2D> GlRenderBackend::ReadScreen() {
    const int w = Screen::Width(), h = Screen::Height();
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<Color32> pixels(std::size_t(w) * std::size_t(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // GL returns the bottom row first, as our textures keep them.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->SetPixels32(pixels);
    tex->Apply();
    return tex;
}

}  // namespace Engine
