#pragma once
// A fresh app with a data folder, and a local server whose answers each test sets per path; it counts
// the requests per path. Pictures are made here with SDL_image, so every byte served is known.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/App.h"
#include "engine/render/ImageDecoder.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace promotion_test {

using testing_support::PngBytes;
using testing_support::PngDeclaring;

struct Answer {
    int status = 200;
    std::string body;
    std::string type = "image/png";
    std::string redirect;  // a Location for a 302
    bool stall = false;    // headers, then silence
    std::size_t size = 0;  // a body of this many bytes streamed instead of `body`
};

class PromotionWorld : public testing::Test {
  protected:
    testing_support::TempDir data;
    testing_support::LocalHttpServer http;
    std::unique_ptr<engine::App> app;

    void SetUp() override {
        http.server.Get(R"(/(.*))",
                        [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        ASSERT_TRUE(http.Start());
        engine::AppOptions options;
        options.dataDir = data.path();
        options.remoteSettingsUrl = http.Url("/config.json");
        app = std::make_unique<engine::App>(options);
    }
    void TearDown() override {
        stopping_ = true;
        app.reset();
        http.Stop();
    }

    void Serve(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    [[nodiscard]] int Requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return requests_[path];
    }
    [[nodiscard]] std::string Url(const std::string& path) const { return http.Url(path); }

    // Steps frames until `done` holds or `seconds` of real time pass; answers `done()`.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            app->Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Steps for `seconds` of real time (long enough for local requests to end).
    void StepFor(double seconds) {
        StepUntil([] { return false; }, seconds);
    }

  private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            ++requests_[req.path];
            const auto it = answers_.find(req.path);
            if (it == answers_.end()) {
                res.status = 404;
                return;
            }
            answer = it->second;
        }
        if (!answer.redirect.empty()) {
            res.set_redirect(answer.redirect);
            return;
        }
        res.status = answer.status;
        if (answer.stall) {
            res.set_chunked_content_provider(answer.type, [this](std::size_t, httplib::DataSink&) {
                for (int i = 0; i < 300 && !stopping_; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return false;
            });
            return;
        }
        if (answer.size > 0) {
            const std::size_t size = answer.size;
            res.set_content_provider(
                size, answer.type, [size](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    static const std::string block(64 * 1024, 'x');
                    sink.write(block.data(), std::min({length, block.size(), size - offset}));
                    return true;
                });
            return;
        }
        res.set_content(answer.body, answer.type);
    }

    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> requests_;
    std::atomic<bool> stopping_ = false;
};

}  // namespace promotion_test
