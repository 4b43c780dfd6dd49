#include "UiArt.h"

namespace artgen {

void UiArt::AddTo(AtlasPacker& atlas) {
    (void)atlas;
}
void UiArt::AddBackgrounds(AtlasPacker& atlas) {
    (void)atlas;
}

}  // namespace artgen
