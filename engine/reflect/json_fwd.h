// The JSON token types the registry reads and writes, named once for the reflect and scene
// headers.
#pragma once

#include "json/jtoken.h"

namespace Engine {
namespace Json = ZPlugin::Data::Json;
/// A JSON token made by a writer.
using JsonPtr = Json::JTokenPtr;
}  // namespace Engine
