#pragma once
// A fresh app with a data folder, and a local server whose answers each test sets per path; it counts
// the requests per path. Pictures are made here with SDL_image, so every byte served is known.

#include <SDL.h>
#include <SDL_image.h>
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

namespace promotion_test {

// A PNG of w x h pixels; `noise` makes it compress badly, so it is large.
inline std::string PngBytes(int w, int h, bool noise = false) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    Uint32 state = 12345;
    for (int i = 0; i < w * h; ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = noise ? state : 0xFF336699u;
    }
    std::string bytes;
    SDL_RWops* out = SDL_AllocRW();
    out->hidden.unknown.data1 = &bytes;
    out->size = [](SDL_RWops*) -> Sint64 { return -1; };
    out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    out->close = [](SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    };
    IMG_SavePNG_RW(surface, out, 1);
    SDL_FreeSurface(surface);
    return bytes;
}

// A small PNG whose header declares another size (the pixel data is left as it was).
inline std::string PngDeclaring(std::uint32_t w, std::uint32_t h) {
    std::string bytes = PngBytes(4, 4);
    for (int i = 0; i < 4; ++i) {
        bytes[std::size_t(16 + i)] = char((w >> (24 - 8 * i)) & 0xFF);
        bytes[std::size_t(20 + i)] = char((h >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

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
