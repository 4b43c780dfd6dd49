/*
 * Fetches the record from the current app, which must already exist.
 */
#include "screens/dialogs/CurrentTopDialog.h"

#include "engine/App.h"

namespace screens {

CurrentTopDialog& CurrentTopDialog::Instance() {
    return engine::App::Current()->Service<CurrentTopDialog>();
}

}  // namespace screens
