#include "platform/net/NatsConnection.h"

#include "support/NatsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <set>
#include <thread>

using Platform::Net::NatsConnection;
using Platform::Net::NatsOptions;
using TestSupport::NatsServer;

namespace {

// The bound for anything the server answers in milliseconds on loopback: generous, for a machine
// far past its cores. Waits end as soon as their condition holds.
constexpr int kPatienceMs = 30000;

std::unique_ptr<NatsConnection> ConnectTo(const std::string& url) {
    NatsOptions options;
    options.servers = url;
    options.connectTimeoutMs = kPatienceMs;
    std::string error;
    auto connection = NatsConnection::Connect(options, &error);
    EXPECT_TRUE(connection) << error;
    return connection;
}

std::optional<Platform::Net::NatsMessage> Await(Platform::Net::NatsSubscription& subscription) {
    return subscription.Next(kPatienceMs);
}

// A connection that tries again every 100 ms after a drop, for tests that take the server away.
std::unique_ptr<NatsConnection> Reconnecting(const NatsServer& server) {
    NatsOptions options;
    options.servers = server.Url();
    options.connectTimeoutMs = kPatienceMs;
    options.reconnectWaitMs = 100;
    return NatsConnection::Connect(options);
}

// Polls `condition` until it holds or `seconds` have passed; whether it held.
bool WaitFor(const std::function<bool()>& condition, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

TEST(NatsConnection, RefusesWhenNoServerListens) {
    NatsOptions options;
    options.servers = "nats://127.0.0.1:" + std::to_string(TestSupport::FreeLoopbackPort());
    options.connectTimeoutMs = 500;
    std::string error;
    EXPECT_EQ(NatsConnection::Connect(options, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(NatsConnection, PublishesSubscribesAndAnswersRequests) {
    NatsServer server;
    auto a = ConnectTo(server.Url());
    auto b = ConnectTo(server.Url());
    ASSERT_TRUE(a && b);
    auto inbox = b->Subscribe("hr.test.>");
    ASSERT_TRUE(inbox);
    ASSERT_TRUE(b->Flush(kPatienceMs));

    const std::string bytes("with\0zero", 9);
    ASSERT_TRUE(a->Publish("hr.test.one", bytes));
    auto got = Await(*inbox);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->subject, "hr.test.one");
    EXPECT_EQ(got->data, bytes);

    // The answering side runs on its own thread, as a service would in its own process.
    std::thread responder([&] {
        if (auto request = Await(*inbox)) {
            b->Publish(request->reply, "re:" + request->data);
        }
    });
    auto reply = a->Request("hr.test.ask", "ping", kPatienceMs);
    responder.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "re:ping");
    EXPECT_FALSE(a->Request("hr.nobody", "x", 300));
}

TEST(NatsConnection, QueueGroupGivesEachMessageToOneMember) {
    NatsServer server;
    auto sender = ConnectTo(server.Url());
    auto first = ConnectTo(server.Url());
    auto second = ConnectTo(server.Url());
    ASSERT_TRUE(sender && first && second);
    auto s1 = first->Subscribe("hr.work", "workers");
    auto s2 = second->Subscribe("hr.work", "workers");
    ASSERT_TRUE(first->Flush(kPatienceMs) && second->Flush(kPatienceMs));
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(sender->Publish("hr.work", std::to_string(i)));
    }
    ASSERT_TRUE(sender->Flush(kPatienceMs));
    std::multiset<std::string> seen;
    const auto take = [&](int waitMs) {
        for (auto* s : {s1.get(), s2.get()}) {
            while (auto m = s->Next(waitMs)) {
                seen.insert(m->data);
            }
        }
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            take(0);
            return seen.size() >= static_cast<std::size_t>(kCount);
        },
        kPatienceMs / 1000));
    take(300);  // a copy sent to both members would show up here
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(seen.count(std::to_string(i)), 1u) << i;
    }
}

TEST(NatsConnection, KeyValueWritesAreCompareAndSet) {
    NatsServer server;
    auto a = ConnectTo(server.Url());
    auto b = ConnectTo(server.Url());
    ASSERT_TRUE(a && b);
    auto kvA = a->KeyValue("hr_test", 60);
    auto kvB = b->KeyValue("hr_test", 60);
    ASSERT_TRUE(kvA && kvB);

    EXPECT_FALSE(kvA->Get("seat"));
    auto created = kvA->Create("seat", "alice");
    ASSERT_TRUE(created);
    EXPECT_FALSE(kvB->Create("seat", "bob")) << "a second create of one key must lose";

    auto seen = kvB->Get("seat");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->value, "alice");
    EXPECT_EQ(seen->revision, *created);

    auto updated = kvB->Update("seat", "bob", seen->revision);
    ASSERT_TRUE(updated);
    EXPECT_FALSE(kvA->Update("seat", "carol", seen->revision)) << "an update from a stale revision must lose";
    EXPECT_EQ(kvA->Get("seat")->value, "bob");

    EXPECT_TRUE(kvA->Delete("seat"));
    EXPECT_FALSE(kvB->Get("seat"));
    EXPECT_TRUE(kvB->Create("seat", "dave")) << "a deleted key is free again";
}

TEST(NatsConnection, StreamDeliversEarlierMessagesAndCatchesUpAfterTheServerComesBack) {
    NatsServer server;
    auto writer = Reconnecting(server);
    auto reader = Reconnecting(server);
    ASSERT_TRUE(writer && reader);
    ASSERT_TRUE(writer->EnsureStream("HR_TEST", "hr.room.>", 600));
    ASSERT_TRUE(writer->EnsureStream("HR_TEST", "hr.room.>", 600)) << "ensuring an existing stream is fine";

    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(writer->Publish("hr.room.r1.blue", std::to_string(i)));
    }
    ASSERT_TRUE(writer->Flush(kPatienceMs));
    auto sub = reader->SubscribeStream("hr.room.r1.blue");
    ASSERT_TRUE(sub);
    for (int i = 0; i < 5; ++i) {
        auto m = Await(*sub);
        ASSERT_TRUE(m) << i;
        EXPECT_EQ(m->data, std::to_string(i));
    }

    server.Stop();
    // The clients learn of the loss from their sockets, later than the server's exit on a busy
    // machine; until then a publish goes to a dead socket, not to the reconnect buffer.
    ASSERT_TRUE(WaitFor([&] { return !writer->IsConnected() && !reader->IsConnected(); }, 60));
    // Published while the server is down: buffered by the client and sent on reconnect.
    for (int i = 5; i < 10; ++i) {
        EXPECT_TRUE(writer->Publish("hr.room.r1.blue", std::to_string(i)));
    }
    server.Restart();
    // The reconnect count is raised from the library's callback thread, after the status changed.
    ASSERT_TRUE(WaitFor(
        [&] {
            return writer->IsConnected() && reader->IsConnected() && writer->Reconnects() >= 1 &&
                   reader->Reconnects() >= 1;
        },
        60));
    for (int i = 10; i < 12; ++i) {
        ASSERT_TRUE(writer->Publish("hr.room.r1.blue", std::to_string(i)));
    }
    for (int i = 5; i < 12; ++i) {
        auto m = Await(*sub);
        ASSERT_TRUE(m) << "missing " << i;
        EXPECT_EQ(m->data, std::to_string(i));
    }
}

// The server may come back without the reader's consumer (it restarted before the consumer was
// written, or dropped it while nobody read it): the stream subscription is made anew after the
// reconnect, from the message after the last one taken.
TEST(NatsConnection, StreamSubscriptionOutlivesItsConsumerAcrossAReconnect) {
    NatsServer server;
    auto writer = Reconnecting(server);
    auto reader = Reconnecting(server);
    ASSERT_TRUE(writer && reader);
    ASSERT_TRUE(writer->EnsureStream("HR_GONE", "hr.gone.>", 600));
    auto sub = reader->SubscribeStream("hr.gone.x");
    ASSERT_TRUE(sub);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(writer->Publish("hr.gone.x", std::to_string(i)));
    }
    for (int i = 0; i < 2; ++i) {
        auto m = Await(*sub);
        ASSERT_TRUE(m) << i;
        EXPECT_EQ(m->data, std::to_string(i));
    }

    server.Restart();
    ASSERT_TRUE(WaitFor([&] { return reader->IsConnected() && reader->Reconnects() >= 1; }, 60));
    // The server forgets every consumer of the stream before the reader reads again.
    const auto names = writer->Request("$JS.API.CONSUMER.NAMES.HR_GONE", "", kPatienceMs);
    ASSERT_TRUE(names);
    const std::regex quoted("\"([A-Za-z0-9_-]+)\"");
    const std::string list = names->substr(names->find("\"consumers\""));
    int deleted = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator();
         ++it) {
        if ((*it)[1] != "consumers") {
            ASSERT_TRUE(
                writer->Request("$JS.API.CONSUMER.DELETE.HR_GONE." + (*it)[1].str(), "", kPatienceMs));
            ++deleted;
        }
    }
    // None when the restart itself lost the consumer (a busy server stopped before writing it down).
    ASSERT_LE(deleted, 1) << *names;
    for (int i = 3; i < 5; ++i) {
        ASSERT_TRUE(writer->Publish("hr.gone.x", std::to_string(i)));
    }
    // Message 2 was still queued in the old subscription when it went: it comes again, once.
    for (int i = 2; i < 5; ++i) {
        auto m = Await(*sub);
        ASSERT_TRUE(m) << "missing " << i;
        EXPECT_EQ(m->data, std::to_string(i));
    }
    EXPECT_FALSE(sub->Next(200));
    // Made anew by this side at once: the client library's own recovery waits for missed
    // heartbeats, longer than a live room's ten seconds of patience.
    EXPECT_EQ(sub->Renewals(), 1);
}

TEST(NatsConnection, ClusterCarriesMessagesAndKeysBetweenNodes) {
    auto nodes = NatsServer::Cluster(3);
    auto a = ConnectTo(nodes[0]->Url());
    auto c = ConnectTo(nodes[2]->Url());
    ASSERT_TRUE(a && c);
    EXPECT_NE(a->ConnectedServer(), c->ConnectedServer());

    // Routes and the JetStream leader take a moment to form after the three processes start.
    std::unique_ptr<Platform::Net::NatsKeyValue> kvA;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!kvA && std::chrono::steady_clock::now() < deadline) {
        kvA = a->KeyValue("hr_cluster", 60);
        if (!kvA) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    ASSERT_TRUE(kvA);
    auto kvC = c->KeyValue("hr_cluster", 60);
    ASSERT_TRUE(kvC);
    ASSERT_TRUE(kvA->Create("k", "from-a"));
    EXPECT_FALSE(kvC->Create("k", "from-c"));
    EXPECT_EQ(kvC->Get("k")->value, "from-a");

    auto sub = c->Subscribe("hr.x");
    ASSERT_TRUE(c->Flush(kPatienceMs));
    std::optional<Platform::Net::NatsMessage> m;
    while (!m && std::chrono::steady_clock::now() < deadline) {
        a->Publish("hr.x", "hello");
        m = sub->Next(200);
    }
    ASSERT_TRUE(m);
    EXPECT_EQ(m->data, "hello");
}
