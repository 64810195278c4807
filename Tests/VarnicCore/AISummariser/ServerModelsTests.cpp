#include "VarnicCore/AISummariser/ServerModels.h"

#include "HTTP/LocalServer.h"
#include "VarnicCore/AISummariser/URLSessionTransport.h"

#include <gmock/gmock.h>

#include <chrono>
#include <stop_token>
#include <string>

namespace varnic {
namespace {

using Kind = ServerAnswer::Kind;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ServerModelsTest : public testing::Test {
protected:
    ServerAnswer ask(const std::string& address, const std::optional<std::string>& key = std::nullopt) {
        return ServerModels::ask(address, key, transport, {});
    }

    LocalServer server;
    URLSessionTransport transport{std::chrono::seconds(2)};
};

TEST_F(ServerModelsTest, ask_givesTheModelsInTheServersOrder) {
    const ServerAnswer answer = ask("  " + server.url("good") + "/ ");
    EXPECT_EQ(answer.kind, Kind::models) << answer.sentence;
    EXPECT_THAT(answer.models, ElementsAre("small", "larger:7b"));
    EXPECT_EQ(answer.sentence, "The server answers and has 2 models.");
    EXPECT_EQ(ask(server.url("no-models")).sentence, "The server answers, but has no model yet.");
    EXPECT_THAT(ask(server.url("no-models")).models, IsEmpty());
}

TEST_F(ServerModelsTest, ask_whatIsNoModelServer_isTold) {
    struct Case {
        std::string address;
        Kind kind;
        const char* sentence;
    };

    for (const auto& [address, kind, sentence] :
         {Case{server.url("status-401"), Kind::refused, "wants a key"},
          Case{server.url("not-json"), Kind::notAnAPI, "a page"},
          Case{server.url("status-404"), Kind::notAnAPI, "404 not found"},
          Case{server.url("redirect"), Kind::notAnAPI, "302"},
          Case{server.url("no-http"), Kind::notHTTP, "no web server"},
          Case{server.url("silent"), Kind::timedOut, "in time"},
          Case{server.url("hang-up"), Kind::unreachable, "can’t be reached"},
          Case{server.url("endless-body"), Kind::notAnAPI, "16 MB"},
          Case{"http://127.0.0.1:1/v1", Kind::unreachable, "can’t be reached"},
          Case{"http://nowhere.invalid/v1", Kind::unreachable, "can’t be reached"},
          Case{"", Kind::badAddress, "No address"}, Case{"http://local host:1/v1", Kind::badAddress, "no blanks"},
          Case{"localhost:11434", Kind::badAddress, "begins with http"},
          Case{"ftp://localhost/v1", Kind::badAddress, "begins with http"},
          Case{"http:///v1", Kind::badAddress, "no address of a server"},
          Case{"http://sam:secret@localhost:1/v1", Kind::badAddress, "Leave the name and the password out"}}) {
        const ServerAnswer answer = ask(address);
        EXPECT_EQ(answer.kind, kind) << address << ": " << answer.sentence;
        EXPECT_THAT(answer.sentence, HasSubstr(sentence)) << address;
        EXPECT_THAT(answer.sentence, testing::Not(HasSubstr("secret")));
        EXPECT_THAT(answer.models, IsEmpty());
    }
    EXPECT_EQ(ask("http://127.0.0.1:1/v1").sentence, "The server can’t be reached.") << "once";
    EXPECT_EQ(ask(server.url("status-403"), "sk-wrong").sentence, "The server doesn’t accept the key.");
}

TEST_F(ServerModelsTest, ask_stopped_throws) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(static_cast<void>(ServerModels::ask(server.url("silent"), {}, transport, stop.get_token())),
                 http::Cancellation);
}

} // namespace
} // namespace varnic
