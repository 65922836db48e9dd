#include "framework/util/gui_tools.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "engine/reflect/type_registry.h"

namespace BraeUtility {

std::string GuiTools::GetFuncName(const Engine::Object* obj, std::string_view method) {
    if (obj == nullptr) return "<null>";
    // The registered name is the one scene data uses ("BraeUtility.AutoDestroy"); a type
    // nobody registered has only its readable name.
    const Engine::TypeInfo* type = Engine::TypeRegistry::Get().Find(std::type_index(typeid(*obj)));
    std::string name = type != nullptr ? type->Name() : obj->TypeName();
    const auto slash = name.rfind('/');
    if (slash != std::string::npos && slash > 0) name.erase(0, slash + 1);
    if (!method.empty()) name += "/" + std::string(method);
    return name;
}

std::string GuiTools::RemoveSpaceInString(std::string_view ori) {
    std::string out(ori);
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

}  // namespace BraeUtility
