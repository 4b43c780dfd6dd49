#pragma once
// An analytics provider that keeps what the fan-out handed it, for tests of the code that reports
// events. Installed on the current app's AnalyticsManager by RecordingAnalytics::Install.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"

namespace testing_support {

class RecordingAnalytics : public pz::AnalyticsAbstract {
  public:
    // "Name" for a bare event, "Name:value" for the string and number forms (map events with one
    // entry), "Name:k=v,k=v" for longer maps; levels as "Start|g|i", "Complete|g|i|score", "Fail|g|i".
    std::vector<std::string> calls;

    void OnEvent(const std::string& name) override { calls.push_back(name); }
    void OnEvent(const std::string& name, float value) override {
        calls.push_back(fmt::format("{}:{}", name, value));
    }
    void OnEvent(const std::string& name, const pz::EventParams& values) override {
        if (values.size() == 1 && values[0].first == name) {
            calls.push_back(name + ":" + values[0].second);
            return;
        }
        std::string text = name + ":";
        for (const auto& [k, v] : values) text += (text.back() == ':' ? "" : ",") + k + "=" + v;
        calls.push_back(text);
    }
    void StartLevel(const std::string& a, const std::string& b) override {
        calls.push_back("Start|" + a + "|" + b);
    }
    void FinishLevel(const std::string& a, const std::string& b, int score) override {
        calls.push_back(fmt::format("Complete|{}|{}|{}", a, b, score));
    }
    void FinishLevel(const std::string& a, const std::string& b) override {
        calls.push_back("Complete|" + a + "|" + b);
    }
    void FailLevel(const std::string& a, const std::string& b) override {
        calls.push_back("Fail|" + a + "|" + b);
    }
    void OnAdEvent(const std::string& form, const std::string& action, const std::string& type) override {
        calls.push_back("Ad|" + form + "|" + action + "|" + type);
    }
    void SetCustomDimension01(const std::string& s) override { calls.push_back("Dimension01|" + s); }

    // Adds a recorder to the current app's fan-out (starting the fan-out with it when it has not
    // started yet); answers it.
    static RecordingAnalytics& Install() {
        auto recorder = std::make_unique<RecordingAnalytics>();
        RecordingAnalytics& ref = *recorder;
        pz::AnalyticsManager* manager = pz::AnalyticsManager::Instance();
        if (manager->isReady) {
            manager->analyticsList.push_back(std::move(recorder));
        } else {
            pz::AnalyticsManager::Providers providers;
            providers.push_back(std::move(recorder));
            manager->Init(std::move(providers));
        }
        return ref;
    }
};

}  // namespace testing_support
