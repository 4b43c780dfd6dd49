#pragma once
// One button of the in-house library's message dialog.

#include <string>

#include "engine/Math.h"
#include "platform/core/Callback.h"

namespace screens {

struct MsgBtnData {
    int id = 0;
    std::string text;
    engine::Color textColor = engine::Color::White();
    engine::Color bgColor = {0, 0, 0, 1};
    int textSize = 35;
    pz::Callback<> callback;

    // Runs the callback when one is set.
    void SefeCallback() const {
        if (callback) callback();
    }
};

}  // namespace screens
