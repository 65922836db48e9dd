// The account service, run for one test: HTTPS on 127.0.0.1 with the loopback test authority's
// certificate (the client verifies it). Users live in memory. Logins and registration answer
// {"code", "msg", "data": {"username", "password", "open_id", "token", "id_card"}} with a fresh
// token that always holds "+", "/", "=", "&", "#" and "%"; a visitor login makes an account with
// a generated password; a card binding succeeds for a known token and an identity number of the
// 18- or 15-character form. Every request is recorded (path, fields in the order sent). Faults
// are switched per test.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/net/loopback_http_server.h"

namespace AccountTest {

struct PeerRequest {
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;

    std::string Field(const std::string& name) const {
        for (const auto& [k, v] : fields)
            if (k == name) return v;
        return {};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& f : fields)
            names.push_back(f.first);
        return names;
    }
};

class AccountPeer {
public:
    enum class Fault {
        None,
        Hold,         // the answer waits until the test (or the peer's end) lets it go
        Http500,      // status 500, the body echoing the posted fields
        NotJson,      // a body that is no JSON
        CodeOnly,     // {"code": 1}
        NoToken,      // code 0, data without a token
        Echo,         // data and msg echo the password, the identity number and the name
        CardRefused,  // the binding answers {"code": 5} without a message
        CodeAsText,   // {"code": "0", ...}: a code that is no number
        Partial,      // code 0, data with an open id, a token and "id_card" true only
    };

    AccountPeer() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res);
        };
        for (const char* path :
             {"/ucenter/user/login_with_username", "/ucenter/user/login_with_visitor",
              "/ucenter/user/register_with_username", "/ucenter/user/bind_card"}) {
            server_->Post(path, handle);
        }
        base_ = server_.Start();
    }
    ~AccountPeer() { server_.Stop(); }

    const std::string& Base() const { return base_; }
    void SetFault(Fault fault) {
        std::lock_guard lock(mutex_);
        fault_ = fault;
    }
    /// Adds an account; `bound` marks its card as bound.
    void AddUser(const std::string& name, const std::string& password, bool bound = false) {
        std::lock_guard lock(mutex_);
        users_[name] = User{password, bound};
    }
    std::vector<PeerRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    /// The last token handed out.
    std::string LastToken() const {
        std::lock_guard lock(mutex_);
        return lastToken_;
    }
    std::string PasswordOf(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = users_.find(name);
        return it == users_.end() ? std::string() : it->second.password;
    }
    /// Lets held answers go.
    void Release() { server_.Hold().Open(); }

    /// The form body's fields in their order, decoded.
    static std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
        std::vector<std::pair<std::string, std::string>> out;
        std::size_t at = 0;
        while (at <= body.size() && !body.empty()) {
            std::size_t end = body.find('&', at);
            if (end == std::string::npos) end = body.size();
            const std::string pair = body.substr(at, end - at);
            const std::size_t eq = pair.find('=');
            out.emplace_back(Decode(pair.substr(0, eq)),
                             eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1)));
            at = end + 1;
            if (end == body.size()) break;
        }
        return out;
    }
    static std::string Decode(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

private:
    struct User {
        std::string password;
        bool bound = false;
    };

    static std::string Escape(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out;
    }

    std::string FreshToken() {
        ++serial_;
        return "t" + std::to_string(serial_) + "+/=&#%z";
    }

    std::string LoginReply(const std::string& name, const User& user, const std::string& token,
                           const PeerRequest& request, Fault fault) const {
        if (fault == Fault::Partial) {
            return "{\"code\":0,\"data\":{\"open_id\":\"o-" + Escape(name) + "\",\"token\":\"" +
                   Escape(token) + "\",\"id_card\":true}}";
        }
        if (fault == Fault::CodeAsText) {
            return "{\"code\":\"0\",\"data\":{\"username\":\"" + Escape(name) + "\",\"token\":\"" +
                   Escape(token) + "\"}}";
        }
        if (fault == Fault::NoToken) {
            return "{\"code\":0,\"msg\":\"\",\"data\":{\"username\":\"" + Escape(name) +
                   "\",\"open_id\":\"o-" + Escape(name) + "\"}}";
        }
        std::string msg;
        if (fault == Fault::Echo) msg = "echo " + request.Field("pwd") + " " + token;
        return "{\"code\":0,\"msg\":\"" + Escape(msg) + "\",\"data\":{\"username\":\"" +
               Escape(name) + "\",\"password\":\"" + Escape(user.password) + "\",\"open_id\":\"o-" +
               Escape(name) + "\",\"token\":\"" + Escape(token) +
               "\",\"id_card\":" + (user.bound ? "true" : "false") + "}}";
    }

    static bool CardForm(const std::string& id) {
        auto digits = [](const std::string& s, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                if (s[i] < '0' || s[i] > '9') return false;
            return true;
        };
        if (id.size() == 15) return digits(id, 15);
        if (id.size() == 18) {
            const char last = id[17];
            return digits(id, 17) && ((last >= '0' && last <= '9') || last == 'x' || last == 'X');
        }
        return false;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        PeerRequest request{req.path, ParseForm(req.body)};
        Fault fault;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            fault = fault_;
        }
        if (fault == Fault::Hold) server_.Hold().Wait();
        if (fault == Fault::Http500) {
            res.status = 500;
            res.set_content("echo " + req.body, "text/plain");
            return;
        }
        if (fault == Fault::NotJson) {
            res.set_content("<html>busy</html>", "text/html");
            return;
        }
        if (fault == Fault::CodeOnly) {
            res.set_content("{\"code\":1}", "application/json");
            return;
        }
        std::lock_guard lock(mutex_);
        std::string body;
        if (request.path == "/ucenter/user/bind_card") {
            const std::string token = request.Field("token");
            bool known = false;
            for (auto& [name, user] : users_) {
                if (tokens_[name] == token && !token.empty()) {
                    known = true;
                    if (CardForm(request.Field("cardid")) && fault != Fault::CardRefused)
                        user.bound = true;
                    else
                        known = false;
                }
            }
            if (fault == Fault::Echo) {
                body = "{\"code\":3,\"msg\":\"refused " + Escape(request.Field("cardname")) + " " +
                       Escape(request.Field("cardid")) + "\"}";
            } else if (fault == Fault::CardRefused) {
                body = "{\"code\":5}";
            } else {
                body = known ? "{\"code\":0}" : "{\"code\":2,\"msg\":\"card refused\"}";
            }
        } else if (request.path == "/ucenter/user/login_with_visitor") {
            const std::string name = "guest" + std::to_string(++serial_);
            users_[name] = User{"pw" + std::to_string(serial_) + "+&%", false};
            lastToken_ = tokens_[name] = FreshToken();
            body = LoginReply(name, users_[name], lastToken_, request, fault);
        } else {
            const std::string name = request.Field("username");
            const bool registering = request.path == "/ucenter/user/register_with_username";
            auto it = users_.find(name);
            if (registering && it != users_.end()) {
                body = "{\"code\":4,\"msg\":\"name taken\"}";
            } else if (registering) {
                users_[name] = User{request.Field("pwd"), false};
                lastToken_ = tokens_[name] = FreshToken();
                body = LoginReply(name, users_[name], lastToken_, request, fault);
            } else if (it == users_.end() || it->second.password != request.Field("pwd")) {
                body = "{\"code\":1,\"msg\":\"wrong user name or password\"}";
            } else {
                lastToken_ = tokens_[name] = FreshToken();
                body = LoginReply(name, it->second, lastToken_, request, fault);
            }
        }
        res.set_content(body, "application/json");
    }

    Engine::Testing::LoopbackHttpServer server_{true};
    std::string base_;
    mutable std::mutex mutex_;
    Fault fault_ = Fault::None;
    std::map<std::string, User> users_;
    std::map<std::string, std::string> tokens_;
    std::vector<PeerRequest> requests_;
    std::string lastToken_;
    int serial_ = 0;
};

}  // namespace AccountTest
