// The identity through which the analytics client reads the application's identifiers. The
// client reads every property afresh for each request and never stores one.
#pragma once

#include <string>

#include "json/jtoken.h"

namespace ZPlugin::OrbitCenter {

class OrbitConfig {
public:
    virtual ~OrbitConfig() = default;
    /// The application id on the analytics platform (32 upper-case hex digits).
    virtual std::string AppID() const = 0;
    /// The device id.
    virtual std::string UDID() const = 0;
    /// The package type.
    virtual std::string PkgType() const = 0;
    /// The package version text.
    virtual std::string PkgVersion() const = 0;
    /// The device information object.
    virtual Data::Json::JObjectPtr DeviceInfo() const = 0;
};

}  // namespace ZPlugin::OrbitCenter
