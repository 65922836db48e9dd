// The registry: names, base links, factories, fields and methods by name with typed arguments.
#include "engine/reflect/type_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/reflect/reflect.h"

namespace ReflectTest {

// The virtual destructor and the three doubles give this part real size. With 8-byte pointers it
// takes 8 + 24 = 32 bytes, which is how far into a Derived its Base part then starts.
struct Unrelated {
    virtual ~Unrelated() = default;
    double padding[3] = {1, 2, 3};
};

class Base {
public:
    virtual ~Base() = default;
    int hp = 10;
    int Heal(int amount) { return hp += amount; }
    virtual std::string Who() const { return "base"; }
};

// Unrelated comes first, so the Base part does not sit at the start of the object: a wrong
// pointer adjustment reads garbage here.
class Derived : public Unrelated, public Base {
public:
    float speed = 1.5f;
    std::int64_t big = 0;
    std::string label = "car";
    bool flag = true;
    // Methods that return void leave a text here, so a test can see that they ran and with which
    // converted values.
    std::string lastCall;

    std::string Who() const override { return "derived"; }
    std::string Describe(int n, const std::string& s) const { return s + std::to_string(n); }
    void Scale(float f, double d) { lastCall = std::to_string(f * d); }
    void Grow(std::int64_t v) { big += v; }
    bool IsReady() const { return flag; }
    void Callback(std::function<void(bool)> cb) { lastCall = cb ? "cb" : "none"; }
    // A value computed from speed, with no member behind it: speed 1.5 reads as 3, and writing 10
    // stores 5.
    float GetDouble() const { return speed * 2; }
    void SetDouble(float v) { speed = v / 2; }
};

// Has a pure virtual method, so it can be registered and looked up but not created.
class Abstract {
public:
    virtual ~Abstract() = default;
    virtual void Run() = 0;
};

// Derived names Base alone as its registered base. Unrelated is left out and stays unknown to the
// registry. "who" gets a null setter, which makes it read-only. For Grow, the first list names the
// parameters and the second gives the markers.
ENGINE_REFLECT(ReflectTestTypes) {
    Engine::Class<Base>("ReflectTest.Base")
        .Field("hp", &Base::hp)
        .Method("Heal", &Base::Heal, {"amount"});
    Engine::Class<Derived, Base>("ReflectTest.Sub.Derived")
        .Field("speed", &Derived::speed)
        .Field("big", &Derived::big)
        .Field("label", &Derived::label)
        .Field("flag", &Derived::flag)
        .Property("doubled", &Derived::GetDouble, &Derived::SetDouble)
        .Property("who", &Derived::Who, nullptr)
        .Method("Describe", &Derived::Describe, {"n", "s"})
        .Method("Scale", &Derived::Scale)
        .Method("Grow", &Derived::Grow, {"v"}, {"Admin", "Logged"})
        .Method("IsReady", &Derived::IsReady)
        .Method("Callback", &Derived::Callback);
    Engine::Class<Abstract>("ReflectTest.Abstract");
}

}  // namespace ReflectTest

namespace {

using Engine::ArgumentError;
using Engine::Instance;
using Engine::PackArgs;
using Engine::TypeRegistry;
using ReflectTest::Derived;

TEST(TypeRegistry, NamesBasesAndFactories) {
    const auto& reg = TypeRegistry::Get();
    const Engine::TypeInfo* derived = reg.Find("ReflectTest.Sub.Derived");
    const Engine::TypeInfo* base = reg.Find<ReflectTest::Base>();
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(derived, reg.Find<Derived>());
    EXPECT_EQ(derived->ShortName(), "Derived");
    EXPECT_EQ(derived->Base(), base);
    EXPECT_TRUE(derived->IsA(*base));
    EXPECT_FALSE(base->IsA(*derived));

    // A name that was never registered reaches nothing, also by case or without namespace.
    EXPECT_EQ(reg.Find("ReflectTest.Sub.derived"), nullptr);
    EXPECT_EQ(reg.Find("Derived"), nullptr);
    EXPECT_EQ(reg.Find<ReflectTest::Unrelated>(), nullptr);

    EXPECT_FALSE(reg.Find<ReflectTest::Abstract>()->CanCreate());
    // The caller owns the raw object and must hand it back to DestroyRaw of the same type.
    void* made = derived->CreateRaw();
    ASSERT_NE(made, nullptr);
    // made is a void pointer to the whole Derived. Casting it straight to Base would skip the
    // offset of the Base part, so Upcast has to move the pointer first.
    auto* asBase = static_cast<ReflectTest::Base*>(derived->Upcast(made, *base));
    EXPECT_EQ(asBase->Who(), "derived");
    EXPECT_EQ(asBase->hp, 10);
    // Takes the pointer that CreateRaw returned, not asBase, which points into the middle of the
    // object.
    derived->DestroyRaw(made);
}

TEST(TypeRegistry, FieldsByNameWalkTheBaseThroughAdjustedPointers) {
    Derived d;
    d.hp = 42;
    ReflectTest::Base* asBase = &d;
    // asBase does not hold the address of d itself. Instance::Of has to recover both the Derived
    // type and the start of the object, or the speed and label accesses below would hit the wrong
    // memory.
    Instance inst = Instance::Of(asBase);  // found by dynamic type
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst.type->Name(), "ReflectTest.Sub.Derived");

    // any_cast throws unless the stored type matches exactly, so this also checks that Get hands
    // out an int.
    EXPECT_EQ(std::any_cast<int>(inst.Get("hp")), 42);
    inst.Set("hp", 7);
    EXPECT_EQ(d.hp, 7);
    inst.Set("speed", 3);  // int widens to float
    EXPECT_FLOAT_EQ(d.speed, 3.0f);
    inst.Set("label", std::string("bus"));
    EXPECT_EQ(d.label, "bus");
    // Goes through SetDouble, so speed becomes 10 / 2 = 5.
    inst.Set("doubled", 10.0f);
    EXPECT_FLOAT_EQ(d.speed, 5.0f);
    EXPECT_EQ(std::any_cast<std::string>(inst.Get("who")), "derived");

    // Errors leave the value alone.
    EXPECT_THROW(inst.Set("hp", std::string("x")), ArgumentError);
    EXPECT_EQ(d.hp, 7);
    // Two kinds of error are kept apart: ArgumentError for a value of the wrong type, FieldError
    // for a field that is read-only or does not exist.
    EXPECT_THROW(inst.Set("who", std::string("x")), Engine::FieldError);
    EXPECT_THROW(inst.Get("missing"), Engine::FieldError);
}

TEST(TypeRegistry, MethodsByNameConvertArgumentsOrRefuseThem) {
    Derived d;
    Instance inst = Instance::Of(&d);

    // The literal "n=" has to arrive as a std::string, and the arguments bind by position: 5 to n,
    // the text to s.
    EXPECT_EQ(std::any_cast<std::string>(inst.Call("Describe", PackArgs(5, "n="))), "n=5");
    // hp starts at 10, so healing by 5 returns 15. The call must adjust the pointer to the Base
    // part, or d.hp would not change.
    EXPECT_EQ(std::any_cast<int>(inst.Call("Heal", PackArgs(5))), 15);  // declared on the base
    EXPECT_EQ(d.hp, 15);
    // A void method returns an empty any. The product 2 * 3 is stored through std::to_string,
    // which prints six decimals.
    EXPECT_FALSE(inst.Call("Scale", PackArgs(2, 3)).has_value());  // int -> float and double
    EXPECT_EQ(d.lastCall, "6.000000");
    inst.Call("Grow", PackArgs(std::int32_t{4}));  // int32 -> int64
    EXPECT_EQ(d.big, 4);
    EXPECT_TRUE(std::any_cast<bool>(inst.Call("IsReady")));
    inst.Call("Callback", {std::any()});  // an empty value is a null callback
    EXPECT_EQ(d.lastCall, "none");
    inst.Call("Callback", PackArgs(std::function<void(bool)>([](bool) {})));
    EXPECT_EQ(d.lastCall, "cb");

    struct Bad {
        const char* name;
        std::vector<std::any> args;
        const char* inMessage;
    };
    // Conversions may widen but not lose information. In the Scale case the second argument, a
    // float for a double, would be fine; the first, a double for a float, is refused. "expected
    // long" relies on std::int64_t being long on this platform.
    const Bad bad[] = {
        {"Describe", PackArgs(5), "takes 2 argument(s), got 1"},
        {"Describe", PackArgs(5, "a", 1), "takes 2 argument(s), got 3"},
        {"Describe", PackArgs("a", 5), "argument 0"},
        {"Heal", PackArgs(1.5f), "expected int, got float"},
        {"Grow", PackArgs(1.0), "expected long"},
        {"Scale", PackArgs(1.0, 2.0f), "argument 0"},  // no double -> float narrowing
        {"IsReady", PackArgs(true), "takes 0"},
        {"NoSuchMethod", {}, "has no method"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // Reset for each case, so a Heal that ran despite its bad argument would show: 1.5f cut to
        // 1 would leave hp at 2.
        d.hp = 1;
        try {
            inst.Call(b.name, b.args);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.inMessage), std::string::npos) << e.what();
        }
        EXPECT_EQ(d.hp, 1);  // nothing ran
    }
}

TEST(TypeRegistry, MethodDescriptionsForMessages) {
    const Engine::TypeInfo* t = TypeRegistry::Get().Find<Derived>();
    const Engine::MethodInfo* describe = t->FindMethod("Describe");
    ASSERT_NE(describe, nullptr);
    // The parameter names come from the registration, and const std::string& is shown simply as
    // string.
    EXPECT_EQ(describe->Signature(), "string Describe(int n, string s)");
    EXPECT_FALSE(describe->ReturnsVoid());
    EXPECT_TRUE(t->FindMethod("Scale")->ReturnsVoid());
    // A lookup on Derived also finds inherited methods, and owner then names the class that
    // registered them.
    EXPECT_EQ(t->FindMethod("Heal")->owner->Name(), "ReflectTest.Base");
    EXPECT_EQ(t->FindMethod("heal"), nullptr);
    // Markers are what was given at registration, compared exactly.
    EXPECT_TRUE(t->FindMethod("Grow")->HasMarker("Logged"));
    EXPECT_TRUE(t->FindMethod("Grow")->HasMarker("Admin"));
    EXPECT_FALSE(t->FindMethod("Grow")->HasMarker("admin"));
    EXPECT_FALSE(t->FindMethod("Scale")->HasMarker("Logged"));
}

}  // namespace
