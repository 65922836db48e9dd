// Back ends execute the draw list. The null back end keeps the last list (and a count of frames)
// for tests and headless runs; the OpenGL back end (gl/) draws it into the window.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace Engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void Execute(const DrawList& list) = 0;
    /// The screen's pixels as last drawn (row 0 at the bottom), or null when the back end keeps
    /// none.
    virtual std::shared_ptr<Texture2D> ReadScreen() { return nullptr; }
    /// The largest texture side the back end accepts.
    virtual int maxTextureSize() const { return 4096; }
};

class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void Execute(const DrawList& list) override;
    /// The list of the last frame.
    const DrawList& lastList() const { return *last_; }
    std::uint64_t framesExecuted() const { return frames_; }

private:
    DrawList copy_;
    const DrawList* last_ = &copy_;
    std::uint64_t frames_ = 0;
};

}  // namespace Engine
