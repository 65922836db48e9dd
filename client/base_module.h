// The contract every client module keeps with the client host: Init hands the
// module a continuation to call once it is ready for the next module, then every
// module gets Ready in creation order, and Destroy when the host goes away.
#pragma once

#include <functional>

namespace GameClient {

/// A parameterless completion.
using Action = std::function<void()>;

class BaseModule {
public:
    virtual ~BaseModule() = default;

    /// Starts the module; `cb` is called once, now or later, when the next module may start.
    virtual void Init(Action cb) = 0;
    /// Called on every module, in creation order, after the last Init has finished.
    virtual void Ready() = 0;
    /// Called on every module when the client object is destroyed.
    virtual void Destroy() = 0;
};

}  // namespace GameClient
