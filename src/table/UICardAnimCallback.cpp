#include "table/UICardAnimCallback.h"

namespace table {

void UICardAnimCallback::OnShakeStop() {
    if (shakeCallback) shakeCallback();
}

void UICardAnimCallback::OnFlipStop() {
    if (flipCallback) flipCallback();
}

}  // namespace table
