#pragma once
// A template's label in the player's language: the text of `key` from the localization table,
// written on its node's Text whenever it is enabled (so a language change shows on the next show).

#include <string>

#include "engine/Component.h"

namespace screens {

class LocalizedText : public engine::Component {
  public:
    std::string key;

    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace screens
