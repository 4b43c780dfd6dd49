#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace app {
namespace {

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

std::string Line(const char* what, const std::vector<double>& v) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s ms: p50 %.3f  p99 %.3f  max %.3f\n", what, Percentile(v, 0.5),
                  Percentile(v, 0.99), v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
    return buffer;
}

}  // namespace

void FrameStats::Add(double updateMs, double drawMs) {
    update_.push_back(updateMs);
    draw_.push_back(drawMs);
}

std::string FrameStats::Report() const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char head[160];
    std::snprintf(head, sizeof head, "frames: %zu\nlaunch to first frame ms: %.1f\npeak resident MB: %.1f\n",
                  update_.size(), firstFrameMs_, double(usage.ru_maxrss) / 1024.0);
    return head + Line("update", update_) + Line("draw", draw_);
}

}  // namespace app
