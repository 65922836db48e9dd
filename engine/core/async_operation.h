// The common face of work that finishes in a later frame (scene loads, asset loads, web
// requests), so routines can wait for any of them.
#pragma once

namespace Engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    /// 0 to 1; operations that cannot tell give 0 until done, then 1.
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

}  // namespace Engine
