// The RPC router (exact names, replacing, removing, marked methods of registered objects) and the
// messages' JSON frames both ways.
#include "services/rpc/rpc_router.h"

#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "json/json_exception.h"
#include "services/rpc/rpc_messages.h"
#include "services/rpc/ws_client.h"

namespace RpcTest {

using ZPlugin::RPC::RPCInvokeAttribute;
using ZPlugin::RPC::RPCReq;

// A handler script: marked methods in the type and in its base, one unmarked.
class BaseHandler : public Engine::Behaviour {
public:
    std::vector<std::string> calls;
    // Records the action the request carries, not the name the handler was looked up by, so the
    // two can differ in a test.
    void Hello(const RPCReq& req) { calls.push_back("Hello:" + req.Action); }
};

class ChatHandler : public BaseHandler {
public:
    void Send(const RPCReq& req) { calls.push_back("Send:" + req.Param["text"]->OptString()); }
    // Reflected below without the marker, so the router has to tell it apart from Send by the
    // marker alone.
    void Secret(const RPCReq&) { calls.push_back("Secret"); }
};

// A plain type held by shared pointer.
struct Counter {
    int count = 0;
    // Takes the request by value where the other handlers take a const reference; the router has
    // to accept both forms.
    void Add(RPCReq) { ++count; }
};

// Marked methods of the wrong shape.
struct Returns {
    int Answer(const RPCReq&) { return 1; }
};
struct TwoArgs {
    void Both(const RPCReq&, int) {}
};

// Never registered.
class Stranger : public Engine::Behaviour {};

// The router finds handlers through this reflection data. Returns and TwoArgs carry the marker on
// purpose, so that their signatures are what gets them refused, while Stranger is left out to give
// the unregistered type error.
ENGINE_REFLECT(RpcRouterTestTypes) {
    const std::vector<std::string> marked{RPCInvokeAttribute::Marker};
    Engine::Class<BaseHandler, Engine::Behaviour>("RpcTest.BaseHandler")
        .Method("Hello", &BaseHandler::Hello, {"req"}, marked);
    Engine::Class<ChatHandler, BaseHandler>("RpcTest.ChatHandler")
        .Method("Send", &ChatHandler::Send, {"req"}, marked)
        .Method("Secret", &ChatHandler::Secret, {"req"});
    Engine::Class<Counter>("RpcTest.Counter").Method("Add", &Counter::Add, {"req"}, marked);
    Engine::Class<Returns>("RpcTest.Returns").Method("Answer", &Returns::Answer, {"req"}, marked);
    Engine::Class<TwoArgs>("RpcTest.TwoArgs").Method("Both", &TwoArgs::Both, {"req", "n"}, marked);
}

}  // namespace RpcTest

namespace {

using ZPlugin::Data::Json::JInvalidTypeException;
using ZPlugin::Data::Json::JNone;
using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JObjectPtr;
using ZPlugin::Data::Json::JTokenPtr;
using ZPlugin::RPC::OnRPCReq;
using ZPlugin::RPC::RPCReq;
using ZPlugin::RPC::RPCResp;
using ZPlugin::RPC::RPCRouter;

// Frames are compared as text, so the order of their members counts as well as their values.
std::string Compact(const JObjectPtr& o) {
    return o->ToString();
}

// Each handler only records its tag, which shows which registration a looked-up name leads to.
TEST(RPCRouter, FindsHandlersByExactModuleAndMethod) {
    RPCRouter router;
    std::vector<std::string> calls;
    auto handler = [&](std::string tag) -> OnRPCReq {
        return [&calls, tag](const RPCReq&) { calls.push_back(tag); };
    };
    router.Register("Chat", "Send", handler("first"));
    router.Register("Chat", "Send", handler("second"));  // replaces
    // One dot with nothing after it still counts as Module.Method, with an empty method name; the
    // cases below reach it as "Chat." and not as "Chat".
    router.Register("Chat.", handler("empty method"));
    router.Register("Room.Join", handler("join"));
    EXPECT_THROW(
        {
            try {
                // Two dots are refused. The message is checked in the inner catch, then the
                // exception is thrown on so that EXPECT_THROW can check its type.
                router.Register("Chat.Send.X", handler("x"));
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "RPC action should be Module.Method");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_THROW(router.Register("Chat", handler("x")), std::invalid_argument);

    // The action matches none of the registered names: Get alone picks the handler, and calling it
    // does not look at the action again.
    const RPCReq req(1, "Any.Thing", nullptr);
    struct Case {
        const char* action;
        const char* reaches;  // null: no handler
    };
    for (const Case& c : std::vector<Case>{{"Chat.Send", "second"},
                                           {"Chat.", "empty method"},
                                           {"Room.Join", "join"},
                                           {"chat.send", nullptr},
                                           {"Chat.Send.X", nullptr},
                                           {"Chat", nullptr},
                                           {"Chat.Other", nullptr},
                                           {"", nullptr}}) {
        // Cleared for each case, so the comparison also proves that exactly one handler ran. For
        // "Chat.Send" the list is just "second", without "first".
        calls.clear();
        OnRPCReq h = router.Get(c.action);
        if (c.reaches == nullptr) {
            EXPECT_FALSE(h) << c.action;
            continue;
        }
        ASSERT_TRUE(h) << c.action;
        h(req);
        EXPECT_EQ(calls, std::vector<std::string>{c.reaches}) << c.action;
    }

    // Removing one method leaves the rest of its module in place; removing by module name alone,
    // further down, drops what remains of Chat but not Room.
    router.Remove("Chat", "Send");
    EXPECT_FALSE(router.Get("Chat.Send"));
    EXPECT_TRUE(router.Get("Chat."));
    router.Remove("Nobody", "Send");  // an unknown module is no error
    router.Remove("Chat");
    EXPECT_FALSE(router.Get("Chat."));
    EXPECT_TRUE(router.Get("Room.Join"));
    router.RemoveAll();
    EXPECT_FALSE(router.Get("Room.Join"));
}

TEST(RPCRouter, RegistersTheMarkedMethodsOfAnObject) {
    Engine::HeadlessRunner runner;
    auto* chat = Engine::SceneObject::Create("Chat")->AddComponent<RpcTest::ChatHandler>();
    RPCRouter router;
    router.Register("Chat", *chat);
    // This one request goes to every handler in the test, which is why Hello, reached as
    // "Chat.Hello", records "Hello:Chat.Send".
    RPCReq req(3, "Chat.Send", JObject::Parse(R"({"text":"hi"})"));
    ASSERT_TRUE(router.Get("Chat.Send"));
    router.Get("Chat.Send")(req);
    router.Get("Chat.Hello")(req);  // from the registered base
    EXPECT_EQ(chat->calls, (std::vector<std::string>{"Send:hi", "Hello:Chat.Send"}));
    EXPECT_FALSE(router.Get("Chat.Secret")) << "a method without the marker is never reachable";

    // A shared object is held weakly.
    auto counter = std::make_shared<RpcTest::Counter>();
    router.Register("Count", counter);
    router.Get("Count.Add")(req);
    EXPECT_EQ(counter->count, 1);
    // Fetched while the counter is alive. The reset then drops the last owner, because the
    // router's hold is weak, and the kept handler must throw instead of calling into a freed
    // object.
    OnRPCReq add = router.Get("Count.Add");
    counter.reset();
    EXPECT_THROW(add(req), Engine::MissingReference);

    // Once the engine object is destroyed its handlers say so.
    OnRPCReq send = router.Get("Chat.Send");
    // No frame is stepped between this call and the check, so the handler has to notice the
    // destruction at once.
    Engine::Destroy(&chat->sceneObject());
    EXPECT_THROW(send(req), Engine::MissingReference);
}

TEST(RPCRouter, RefusesObjectsItCannotServe) {
    Engine::HeadlessRunner runner;
    RPCRouter router;
    struct Case {
        // Wrapped in a function so that the registration runs, and throws, inside the try block
        // below and not while the table is built.
        std::function<void()> registers;
        const char* message;
    };
    auto* stranger = Engine::SceneObject::Create("S")->AddComponent<RpcTest::Stranger>();
    for (const Case& c : std::vector<Case>{
             {[&] { router.Register("M", std::make_shared<RpcTest::Returns>()); },
              "RPC handler RpcTest.Returns.Answer must take one RPCReq and return nothing"},
             {[&] { router.Register("M", std::make_shared<RpcTest::TwoArgs>()); },
              "RPC handler RpcTest.TwoArgs.Both must take one RPCReq and return nothing"},
             {[&] { router.Register("M", *stranger); }, "unregistered type"},
             {[&] { router.Register("M", std::make_shared<int>(1)); }, "unregistered type"},
         }) {
        try {
            c.registers();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            // Looks for a part of the message, since the last two cases give only a fragment of
            // the text they expect.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A refused registration must leave nothing behind: Answer was marked, yet no handler can be
    // found for it.
    EXPECT_FALSE(router.Get("M.Answer"));
}

// Whether OnResp is set decides the kind of frame: the same request writes "Push" without it and
// "Req" with it.
TEST(RPCMessages, RequestsAndRepliesWriteTheirFrames) {
    auto param = JObject::Parse(R"({"a":1})");
    RPCReq req(7, "Chat.Send", param);
    EXPECT_EQ(Compact(req.ToJson()), R"({"T":"Push","ID":7,"A":"Chat.Send","P":{"a":1}})");
    EXPECT_FALSE(req.NeedResp());
    req.RetSuccess(JTokenPtr(5));  // a push: nothing happens, nothing fails
    std::vector<std::string> replies;
    // Replies are kept as text in the order they arrive, so the three calls below can be compared
    // in one go.
    req.OnResp = [&](const RPCResp& r) {
        EXPECT_EQ(r.Req->ID, 7);
        EXPECT_FALSE(r.IsNetErr);
        replies.push_back(RPCResp(r).ToJson()->ToString());
    };
    EXPECT_TRUE(req.NeedResp());
    EXPECT_EQ(Compact(req.ToJson()), R"({"T":"Req","ID":7,"A":"Chat.Send","P":{"a":1}})");
    // A null parameter leaves "P" out of the frame altogether; it is not written as null.
    EXPECT_EQ(Compact(RPCReq(8, "M.N", nullptr).ToJson()), R"({"T":"Push","ID":8,"A":"M.N"})");

    req.RetSuccess(JTokenPtr("ok"));
    // The second argument of RetError travels as "P", not as "EX". Null here gives a frame with
    // "E" alone, while the next call writes both "E" and "P".
    req.RetError("bad", nullptr);
    req.RetError("worse", JObject::Parse(R"({"why":2})"));
    EXPECT_EQ(replies, (std::vector<std::string>{
                           R"({"T":"Resp","ID":7,"P":"ok"})", R"({"T":"Resp","ID":7,"E":"bad"})",
                           R"({"T":"Resp","ID":7,"E":"worse","P":{"why":2}})"}));

    struct Case {
        RPCResp resp;
        const char* frame;
    };
    // The replies share one copy of the request, and their "ID" of 7 comes from it; the first case
    // has no request and so writes no "ID".
    auto shared = std::make_shared<const RPCReq>(req);
    // A missing-member token and a JSON null differ: JNone drops "P" from the frame, while the
    // token made from an empty optional writes "P":null.
    for (Case& c : std::vector<Case>{
             {RPCResp(nullptr, std::nullopt, nullptr, nullptr), R"({"T":"Resp"})"},
             {RPCResp(shared, std::nullopt, JNone::New("P"), nullptr), R"({"T":"Resp","ID":7})"},
             {RPCResp(shared, std::nullopt, JTokenPtr(std::optional<int>()), nullptr),
              R"({"T":"Resp","ID":7,"P":null})"},
             {RPCResp(shared, "e", JTokenPtr(1), JObject::Parse(R"({"x":true})")),
              R"({"T":"Resp","ID":7,"E":"e","P":1,"EX":{"x":true}})"},
         }) {
        EXPECT_EQ(Compact(c.resp.ToJson()), c.frame);
    }
}

// Parameters are read leniently and the header strictly. A "P" that is absent, an array or null
// becomes an empty object, whereas "ID" must be a number and "A" a text: "ID":"1" is refused and
// not converted.
TEST(RPCMessages, ReceivedFramesAreReadDefensively) {
    struct Case {
        const char* frame;
        const char* param;  // null: the frame raises the JSON type error
    };
    for (const Case& c : std::vector<Case>{
             {R"({"T":"Req","ID":1,"A":"M.N","P":{"k":"v"}})", R"({"k":"v"})"},
             {R"({"T":"Req","ID":1,"A":"M.N"})", "{}"},
             {R"({"T":"Req","ID":1,"A":"M.N","P":[1]})", "{}"},
             {R"({"T":"Req","ID":1,"A":"M.N","P":null})", "{}"},
             {R"({"T":"Req","A":"M.N"})", nullptr},
             {R"({"T":"Req","ID":"1","A":"M.N"})", nullptr},
             {R"({"T":"Req","ID":1})", nullptr},
             {R"({"T":"Req","ID":1,"A":3})", nullptr},
         }) {
        JObjectPtr data = JObject::Parse(c.frame);
        if (c.param == nullptr) {
            EXPECT_THROW(RPCReq{data}, JInvalidTypeException) << c.frame;
            continue;
        }
        RPCReq req(data);
        EXPECT_EQ(req.ID, 1);
        EXPECT_EQ(req.Action, "M.N");
        // Handlers can index Param without a null check, because a received request has an object
        // there even when the frame had none.
        ASSERT_TRUE(req.Param) << c.frame;
        EXPECT_EQ(Compact(req.Param), c.param) << c.frame;
    }

    auto req = std::make_shared<const RPCReq>(4, "M.N", nullptr);
    // The request is passed in beside the frame. Unlike a request's "P", a reply's may be any
    // token, so the array [1] is kept as it came.
    RPCResp full(req, JObject::Parse(R"({"T":"Resp","ID":4,"E":"no","P":[1],"EX":{"n":1}})"));
    EXPECT_EQ(full.Error, "no");
    EXPECT_FALSE(full.Success());
    EXPECT_EQ(full.Ret->ToString(), "[1]");
    ASSERT_TRUE(full.Extra);
    EXPECT_EQ(Compact(full.Extra), R"({"n":1})");
    // Both optional parts have the wrong type here, a number for "E" and an array for "EX". They
    // are dropped without an exception, so the reply counts as a success and writes back only its
    // "ID".
    RPCResp bare(req, JObject::Parse(R"({"T":"Resp","ID":4,"E":5,"EX":[1]})"));
    EXPECT_TRUE(bare.Success()) << "an error that is not text is none";
    ASSERT_TRUE(bare.Ret);
    EXPECT_TRUE(bare.Ret->IsNone()) << "no \"P\": the missing-member token";
    EXPECT_FALSE(bare.Extra);
    EXPECT_EQ(Compact(bare.ToJson()), R"({"T":"Resp","ID":4})");
}

}  // namespace

namespace {

// The next id is the last one plus one, moved past ids still awaiting a reply, and it starts again
// at 1 after the largest 32-bit value.
TEST(WsClientIds, StayPositiveThirtyTwoBitAndSkipThoseAwaiting) {
    using ZPlugin::RPC::WsClient;
    const std::set<std::int32_t> awaiting{1, 2, 7};
    auto taken = [&](std::int32_t id) { return awaiting.count(id) > 0; };
    struct Case {
        std::int32_t last;
        std::int32_t next;
    };
    // From 0 the ids 1 and 2 are taken, which gives 3; from 6 the 7 is taken, which gives 8.
    // INT32_MAX wraps to 1 and then skips to 3, never passing through zero or a negative number.
    for (const Case& c :
         std::vector<Case>{{0, 3}, {5, 6}, {6, 8}, {INT32_MAX - 1, INT32_MAX}, {INT32_MAX, 3}}) {
        EXPECT_EQ(WsClient::NextRequestId(c.last, taken), c.next) << c.last;
    }
    // Without a predicate no id counts as taken, so the wrap stops at 1.
    EXPECT_EQ(WsClient::NextRequestId(INT32_MAX, nullptr), 1);
}

}  // namespace

namespace {

// The fields are looked up by name through reflection, so renaming one or changing its default in
// the client fails here.
TEST(WsClientScript, ItsSettingsAreSceneFieldsWithTheirDefaults) {
    Engine::HeadlessRunner runner;
    ZPlugin::RPC::WsClient* client = ZPlugin::RPC::WsClient::Create();
    EXPECT_EQ(client->sceneObject().name(), "WsClient");
    const Engine::TypeInfo* type = Engine::TypeRegistry::Get().Find("ZPlugin.RPC.WsClient");
    ASSERT_NE(type, nullptr);
    Engine::Instance instance = Engine::Instance::Of(client);
    struct Case {
        const char* field;
        std::any value;
    };
    for (const Case& c : std::vector<Case>{{"URL", std::string()},
                                           {"EncryptKey", std::string()},
                                           {"EncryptIV", std::string()},
                                           {"AutoReconnect", true},
                                           {"AutoPing", true},
                                           {"WriteLog", false}}) {
        ASSERT_NE(type->FindField(c.field), nullptr) << c.field;
        std::any got = instance.Get(c.field);
        // The pointer form of any_cast gives null on another type instead of throwing, which sends
        // the text fields to the else branch.
        if (const bool* b = std::any_cast<bool>(&c.value)) {
            EXPECT_EQ(std::any_cast<bool>(got), *b) << c.field;
        } else {
            EXPECT_EQ(std::any_cast<std::string>(got), "") << c.field;
        }
    }
    // Creating the client does not connect it by itself, even with AutoReconnect on.
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->Ping, 0);
}

}  // namespace
