// The seam to the app's Java side, shaped like it: classes by name, static and instance calls
// with return values, new objects, method ids for raw calls with a signature, and proxies that
// implement a Java interface by name in C++.
//
// One `NativeSide` serves the process: the Android build talks to the real Java side, the
// desktop build plugs in the stand-in `DesktopNativeSide`, tests plug in `FakeNativeSide`.
// Calls are made on the main thread. The Java side calls proxies back on whatever thread it
// likes; the seam only delivers, it keeps no queue of its own (the receiver hands answers over
// to the main thread). Failures of a call (unknown class or method, wrong arguments) raise
// `NativeException` to the caller. The seam never logs argument or answer texts: they can carry
// tokens and login data.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

class NativeObject;
class NativeProxy;
using NativeObjectPtr = std::shared_ptr<NativeObject>;
using NativeProxyPtr = std::shared_ptr<NativeProxy>;

/// A value crossing the seam: nothing (void, or a null reference), boolean, int, long, double,
/// String, an object of the Java side, or a proxy handed to it.
using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double,
                                 std::string, NativeObjectPtr, NativeProxyPtr>;
using NativeArgs = std::vector<NativeValue>;

/// A call of the Java side that failed: no such class, method or constructor, or arguments that
/// do not fit it.
class NativeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An object living on the Java side.
class NativeObject {
public:
    explicit NativeObject(std::string className) : className_(std::move(className)) {}
    virtual ~NativeObject() = default;
    const std::string& ClassName() const { return className_; }

private:
    std::string className_;
};

/// A C++ object implementing a Java interface; the Java side calls `Invoke` for each method of
/// the interface, on any thread.
class NativeProxy {
public:
    explicit NativeProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~NativeProxy() = default;
    const std::string& InterfaceName() const { return interfaceName_; }
    virtual NativeValue Invoke(const std::string& method, const NativeArgs& args) = 0;

private:
    std::string interfaceName_;
};

/// A method looked up once by name and signature, for raw calls.
struct NativeMethodId {
    std::string className;
    std::string name;
    std::string signature;
};

class NativeSide {
public:
    virtual ~NativeSide() = default;

    /// Whether the Java side has a class of this qualified name ("com.example.AppActivity").
    virtual bool HasClass(const std::string& className) = 0;
    /// A static method of a class.
    virtual NativeValue CallStatic(const std::string& className, const std::string& method,
                                   const NativeArgs& args) = 0;
    /// An instance method of an object.
    virtual NativeValue Call(const NativeObjectPtr& target, const std::string& method,
                             const NativeArgs& args) = 0;
    /// A new object of a class ("java.util.HashMap", "java.lang.Double", ...).
    virtual NativeObjectPtr New(const std::string& className, const NativeArgs& args) = 0;
    /// The method of a class with this name and signature ("(Ljava/lang/Object;)V").
    virtual NativeMethodId GetMethodId(const std::string& className, const std::string& name,
                                       const std::string& signature) = 0;
    /// Calls a method found by `GetMethodId` on an object.
    virtual NativeValue CallRaw(const NativeObjectPtr& target, const NativeMethodId& method,
                                const NativeArgs& args) = 0;

    /// The side the process talks to; throws NativeException when none was installed.
    static NativeSide& Current();
    /// Installs the side (null removes it). Main thread, at start-up or in a test's set-up.
    static void Install(std::shared_ptr<NativeSide> side);
};

/// The String held by a value, or nothing for a null reference. Throws NativeException for a
/// value of another kind.
std::optional<std::string> NativeString(const NativeValue& value);

/// A short description of a value's kind ("String", "int", ...), for error messages.
const char* NativeKindName(const NativeValue& value);

}  // namespace Engine
