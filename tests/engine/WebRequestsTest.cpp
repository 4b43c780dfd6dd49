/*
 * Runs web requests from a real App against a local HTTP server whose routes answer well, badly,
 * too much or too slowly, and checks the error, status, body and timing that come back. A request
 * starts with Get() on the WebRequests service and its callback runs inside App::Step(), so a test
 * has to step frames while it waits; Fetch() wraps that loop. The last two tests need no server:
 * they check which addresses UrlPolicy lets through and the order in which MainThreadQueue runs
 * posted tasks.
 */
#include "engine/net/WebRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/App.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/UrlPolicy.h"
#include "support/LocalHttpServer.h"

using engine::WebRequest;
using engine::WebResponse;
using Error = engine::WebResponse::Error;

namespace {

constexpr std::size_t kFiftyMegabytes = 50u * 1024 * 1024;

// The server is declared before the app and so destroyed after it, which keeps the peer alive
// while the app shuts down. SetUp() registers the routes before Start(); if that fails, the fatal
// assertion keeps the test body from running.
struct WebRequestsTest : testing::Test {
    testing_support::LocalHttpServer http;
    engine::App app;

    void SetUp() override {
        auto& s = http.server;
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        s.Get("/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // A provider with a total length makes the server announce Content-Length, so a client
            // can see the size before the body arrives.
            res.set_content_provider(kFiftyMegabytes, "application/json",
                                     [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         static const std::string block(64 * 1024, ' ');
                                         sink.write(block.data(), std::min(length, block.size()));
                                         return offset < kFiftyMegabytes;
                                     });
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Chunked transfer announces no length and this provider never ends it, so a client
            // can notice the excess only by counting the bytes it receives.
            res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, ' ');
                return sink.write(block.data(), block.size());
            });
        });
        s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
                // One byte about each 20 ms keeps the connection active, at most some 75 bytes in
                // the 1.5 s that To() allows. A timeout that restarted with each byte would never
                // fire here; only one over the whole request does.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return sink.write("{", 1);
            });
        });
        s.Get("/silent", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            res.set_content("late", "text/plain");
        });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/away", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://example.com/config.json");
        });
        s.Get("/away-keyed", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://example.com/config.json?key=secret-of-the-redirect");
        });
        s.Get("/twice", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/once"); });
        s.Get("/once", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        ASSERT_TRUE(http.Start());
    }

    // Sends one request and steps frames until its callback ran (at most `seconds` of real time).
    std::optional<WebResponse> Fetch(WebRequest request, double seconds = 10) {
        // Stays empty until the callback fills it, so an empty return means that the time ran out,
        // unlike a response that carries an error.
        std::optional<WebResponse> result;
        app.Service<engine::WebRequests>().Get(std::move(request),
                                               [&result](const WebResponse& r) { result = r; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!result && std::chrono::steady_clock::now() < until) {
            app.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    }
    WebRequest To(const std::string& url) {
        WebRequest request;
        request.url = url;
        request.timeoutSeconds = 1.5;
        return request;
    }
};

}  // namespace

TEST_F(WebRequestsTest, AnAnswerReachesTheCallbackOnTheMainThreadInALaterFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> calledOn;
    auto& requests = app.Service<engine::WebRequests>();
    requests.Get(To(http.Url("/ok")), [&](const WebResponse& r) {
        calledOn = std::this_thread::get_id();
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.body, "hello");
        EXPECT_EQ(r.Header("content-type"), "text/plain");
    });
    EXPECT_EQ(requests.InFlight(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(calledOn) << "only a frame delivers results";
    for (int i = 0; i < 5000 && !calledOn; ++i) {
        app.Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(calledOn);
    EXPECT_EQ(*calledOn, mainThread);
    EXPECT_EQ(requests.InFlight(), 0);
}

TEST_F(WebRequestsTest, BadPeersAndAddressesEndInAClearError) {
    testing_support::ResettingPeer resetting;
    // An error page is no transport error: /500 gives Error::None with status 500, and only ok()
    // turns false. Oversized and timed-out answers report status 0 although the server had begun
    // to reply, while refused or excess redirects keep their 302. The 127.0.0.1.example.com row
    // catches a check that looks only at how the host begins.
    const struct {
        std::string url;
        Error error;
        long status;
    } cases[] = {
        {http.Url("/500"), Error::None, 500},
        {http.Url("/big"), Error::TooLarge, 0},
        {http.Url("/big-chunked"), Error::TooLarge, 0},
        {http.Url("/endless"), Error::Timeout, 0},
        {http.Url("/loop"), Error::TooManyRedirects, 302},
        {http.Url("/away"), Error::RefusedAddress, 302},
        {"http://example.com/config.json", Error::RefusedAddress, 0},
        {"http://127.0.0.1.example.com/config.json", Error::RefusedAddress, 0},
        {"ftp://127.0.0.1/config.json", Error::RefusedAddress, 0},
        {"file:///etc/passwd", Error::RefusedAddress, 0},
        {"not an address", Error::RefusedAddress, 0},
        {resetting.Url("/config.json"), Error::Network, 0},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        auto request = To(c.url);
        // Only the cap may end these: the test server's chunked answer moves about a megabyte a second,
        // far less on a busy machine.
        if (c.error == Error::TooLarge) request.timeoutSeconds = 15;
        // Fetch() waits 5 s longer than the request's own timeout, so the request's error arrives
        // before the loop gives up: 6.5 s against 1.5 s, or 20 s against 15 s for the size cases.
        const auto response = Fetch(request, request.timeoutSeconds + 5);
        ASSERT_TRUE(response) << c.url;
        EXPECT_EQ(response->error, c.error) << c.url << ": " << response->errorText;
        EXPECT_EQ(response->status, c.status) << c.url;
        EXPECT_FALSE(response->ok()) << c.url;
        if (c.error != Error::None) {
            EXPECT_TRUE(response->body.empty()) << c.url;
        }
        EXPECT_FALSE(response->Describe().empty());
        // Nothing waits much past its own timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - started,
                  std::chrono::duration<double>(request.timeoutSeconds + 3.5))
            << c.url;
    }
}

// Service keys travel in the query; a refused address, first or redirected to, is told without it.
TEST_F(WebRequestsTest, ARefusedAddressIsToldWithoutItsQuery) {
    // The first address is refused as given, the second only after the local server redirects to
    // it. The message must still name host and path, but the word that begins both key values must
    // not occur in it.
    for (const std::string& url :
         {std::string("http://example.com/config.json?key=secret-of-the-address"), http.Url("/away-keyed")}) {
        const auto response = Fetch(To(url));
        ASSERT_TRUE(response) << url;
        EXPECT_EQ(response->error, Error::RefusedAddress) << url;
        EXPECT_NE(response->errorText.find("http://example.com/config.json"), std::string::npos)
            << response->errorText;
        EXPECT_EQ(response->errorText.find("secret"), std::string::npos) << response->errorText;
    }
}

TEST_F(WebRequestsTest, RedirectsWithinTheLimitAreFollowedAndAClosedPortFailsToConnect) {
    const auto followed = Fetch(To(http.Url("/twice")));
    ASSERT_TRUE(followed);
    EXPECT_TRUE(followed->ok());
    EXPECT_EQ(followed->body, "hello");
    EXPECT_EQ(followed->url, http.Url("/ok"));

    auto limited = To(http.Url("/twice"));
    // /twice leads to /once and that to /ok, two redirects, so a limit of 1 stops at the second.
    limited.maxRedirects = 1;
    EXPECT_EQ(Fetch(limited)->error, Error::TooManyRedirects);

    const std::string closed = http.Url("/ok");
    http.Stop();
    const auto refused = Fetch(To(closed));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, Error::Connect) << refused->errorText;
}

TEST_F(WebRequestsTest, ClosingTheAppCancelsARequestInFlightWithoutCallingBack) {
    // One server trickling an endless body, one saying nothing for 3 s: closing waits for neither.
    bool called = false;
    const auto started = std::chrono::steady_clock::now();
    {
        // The inner scope destroys the app while both requests are open; `called` lives outside
        // it, so the callbacks' reference stays valid through the shutdown. Neither request can
        // finish by itself within the 2 s limit, so a destructor that waited for the silent route
        // would fail the test.
        engine::App closing;
        for (const char* path : {"/endless", "/silent"}) {
            auto request = To(http.Url(path));
            request.timeoutSeconds = 60;
            closing.Service<engine::WebRequests>().Get(request,
                                                       [&called](const WebResponse&) { called = true; });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        closing.Step(1.f / 60.f);
    }
    EXPECT_FALSE(called);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(UrlPolicyTest, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://config.example.com/a.json", true},
        {"http://127.0.0.1:8080/a", true},
        {"http://127.1.2.3/a", true},
        {"http://localhost/a", true},
        {"http://[::1]:9/a", true},
        {"http://example.com/a", false},
        {"http://127.0.0.1.nip.io/a", false},
        {"http://10.0.0.1/a", false},
        {"ftp://127.0.0.1/a", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"https//missing-colon", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(engine::UrlPolicy::Allowed(c.url, why), c.allowed) << c.url;
        // A reason must be given exactly when the address is refused.
        EXPECT_EQ(why.empty(), c.allowed) << c.url;
    }
}

TEST(MainThreadQueueTest, PostsFromAnyThreadRunInOrderAtTheNextFrame) {
    engine::App app;
    std::vector<int> ran;
    std::thread other([&] {
        // `i` is captured by value because the loop variable is gone when the tasks run. The
        // join() below makes these three posts precede the main thread's own.
        for (int i = 0; i < 3; ++i) app.mainThread().Post([&ran, i] { ran.push_back(i); });
    });
    other.join();
    EXPECT_TRUE(ran.empty());
    // A task posted while the queue runs waits for the next frame.
    app.mainThread().Post([&] { app.mainThread().Post([&ran] { ran.push_back(99); }); });
    // This frame runs 0, 1, 2 and the outer task, whose inner post stays queued for the second
    // frame. A queue that drained until empty would run 99 here, and a task that reposts itself
    // would never let the frame end.
    app.Step(0.f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(app.mainThread().empty());
    app.Step(0.f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 99}));
    EXPECT_TRUE(app.mainThread().empty());
}
